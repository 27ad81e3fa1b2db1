# Front door: every target first makes sure the Debian packages are there.
JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: deps build debug asan clang play test test-asan test-clang bench balance format format-check clean web serve-web test-web screenshots

deps:
	@scripts/install-deps

build/release/build.ninja: | deps
	@cmake --preset release >/dev/null

build: deps build/release/build.ninja
	@cmake --build --preset release -j $(JOBS)

play: build
	./build/release/sixer $(ARGS)

test: build
	@scripts/run-tests build/release $(CTEST_ARGS)

debug: deps
	@cmake --preset debug >/dev/null && cmake --build --preset debug -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null && cmake --build --preset asan -j $(JOBS)

test-asan: asan
	@scripts/run-tests build/asan $(CTEST_ARGS)

# The second compiler, its warnings as errors too: make clang builds what the game is made of (the
# binary, its window module and the app library); make test-clang builds everything and runs it.
clang: deps
	@cmake --preset clang >/dev/null && cmake --build --preset clang -j $(JOBS)

test-clang: deps
	@cmake --preset clang >/dev/null && cmake --build --preset clang-tests -j $(JOBS)
	@scripts/run-tests build/clang $(CTEST_ARGS)

bench: build
	@scripts/run-benchmarks build/release

# docs/screenshots/ and the contact sheet in docs/hud.md, taken anew from the screen tour in the
# window (under Xvfb without a display).
screenshots: build
	@scripts/make-screenshots build/release

# libFuzzer (clang, ASan and UBSan) on the record decoder, the preference and design-data loaders
# and the script and command-line parser, FUZZ_SECONDS each.
fuzz: deps
	@cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j $(JOBS) --target fuzz_record fuzz_preferences fuzz_design fuzz_script fuzz_replay
	@scripts/run-fuzz build/fuzz $(FUZZ_SECONDS)

# SOAK_KILLS kill -9s of the real game at random moments of scripted rounds; SOAK_ARGS=--disk-load
# runs a bulk writer on the same disk meanwhile.
SOAK_ARGS ?=
soak: build
	@scripts/run-soak build/release/sixer $(or $(SOAK_KILLS),300) $(SOAK_ARGS)

# Three progression studies (24 players per skill, 400 rounds, balanced policy) on seeds the shipped
# tuning was not measured with, then every target of docs/balance.md with its 95 % interval (the
# controlled studies run on the same seeds); exits 1 when a target is not met. Not part of make test
# (it takes a while). Debian's python3 first: python3-matplotlib is installed for it.
BALANCE_PYTHON ?= $(shell test -x /usr/bin/python3 && echo /usr/bin/python3 || echo python3)
BALANCE_SEEDS ?= 717 828 939
BALANCE_ARGS ?= --players 24 --rounds 400 --skill perfect,good,casual,random --policy balanced
comma := ,
balance: build
	@scripts/install-deps balance
	@for s in $(BALANCE_SEEDS); do ./build/release/sixer simulate $(BALANCE_ARGS) --seed $$s --out build/balance/seed-$$s || exit 1; done
	@$(BALANCE_PYTHON) tools/balance_targets.py build/release/sixer build/balance/targets \
		--seeds $(subst $(eval) ,$(comma),$(strip $(BALANCE_SEEDS))) \
		--progression $(subst $(eval) ,$(comma),$(strip $(addprefix build/balance/seed-,$(BALANCE_SEEDS))))

format: deps
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

# CI: fails and names the files when one is not as clang-format (.clang-format) makes it.
format-check: deps
	@scripts/check-format

clean:
	rm -rf build

# The browser build (emscripten): the libraries once into a cache outside the checkout, then the
# game into build/web/. serve-web serves it on this machine; test-web checks it under node and in
# headless Chromium.
WEB_PORT ?= 8080
web: deps
	@scripts/make-web

serve-web: web
	@scripts/serve-web build/web/site $(WEB_PORT)

test-web: web build
	@scripts/test-web build/web
