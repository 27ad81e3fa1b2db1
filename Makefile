# Front door: every target first makes sure the Debian packages are there.
JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: deps build debug asan play test test-asan bench balance format clean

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

bench: build
	@scripts/run-benchmarks build/release

# libFuzzer (clang, ASan and UBSan) on the record decoder, the preference and design-data loaders
# and the script and command-line parser, FUZZ_SECONDS each.
fuzz: deps
	@cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j $(JOBS) --target fuzz_record fuzz_preferences fuzz_design fuzz_script
	@scripts/run-fuzz build/fuzz $(FUZZ_SECONDS)

# SOAK_KILLS kill -9s of the real game at random moments of scripted rounds.
soak: build
	@scripts/run-soak build/release/sixer $(SOAK_KILLS)

# A default balancing study (8 players x 200 rounds per skill); prints where the report is.
BALANCE_ARGS ?= --players 8 --rounds 200 --skill perfect,good,casual,random --policy balanced --seed 1
balance: build
	@scripts/install-deps balance
	@./build/release/sixer simulate $(BALANCE_ARGS) --out build/balance

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
