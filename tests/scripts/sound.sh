#!/usr/bin/env bash
# What a player hears, recorded from the window through SDL's disk audio driver: the hit and every
# pickup are heard, nothing reaches full scale, and once the sound is switched off (the settings
# toggle, which sets "MasterVol") the game is silent, in that run and after a restart.
set -u
sixer=$1
source "$(dirname "$0")/lib/common.bash"
if [[ -z "${DISPLAY:-}" ]]; then
  echo "sound: no display, skipped (run under xvfb-run)"
  exit 0
fi
bar=Canvas/HudScreen/BatSelectionPanel
record() {  # record NAME SCRIPT: plays the script in the window, the sound into $tmp/NAME.raw
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/$1.raw" LIBGL_ALWAYS_SOFTWARE=1 \
    "$sixer" --data-dir "$tmp/d" --script "$2" --log "$tmp/$1.log" --quiet 2>/dev/null ||
    fail "the $1 run should play its script to the end (exit $?)"
}

# A round with the sound on, dumped every fifth of a second of the flight to see when pickups land.
{
  printf 'wait-state METERTAP 30\nwait 1\nwait-marker -3 3 30\ntap\nwait-state BALLHIT 30\n'
  for i in $(seq -w 0 20); do printf 'dump %s/flight%s.json\nwait 0.2\n' "$tmp" "$i"; done
  printf 'wait-state RESULTUI 60\n'
} >"$tmp/on.txt"
record on "$tmp/on.txt"
grep -q '^PlaySFxSoundCOLLECTABLES_SOUND$' "$tmp/on.log" || fail "the shot should pick something up"

# The sound switched off in the settings list, then a shot.
cat >"$tmp/off.txt" <<SCRIPT
wait-state METERTAP 30
wait 1
click $bar/ButtonBar/SettingsButton
wait 1
click $bar/Lists/SettingsList/SoundButton
wait 1.5
dump $tmp/muted.json
click $bar/ButtonBar/SettingsButton
wait 1
tap
wait-state BALLHIT 30
dump $tmp/offhit.json
wait 2
SCRIPT
record off "$tmp/off.txt"
[ "$(json "$tmp/muted.json" prefs.SOUND_ON)" = 0 ] || fail "the toggle should switch the sound off"

# A restart keeps it off from the first frame.
printf 'wait-state METERTAP 30\nwait 1\ntap\nwait-state BALLHIT 30\nwait 2\n' >"$tmp/restart.txt"
record restart "$tmp/restart.txt"

python3 - "$tmp" <<'PY' || exit 1
import glob, json, sys
from array import array
RATE = 48000
tmp = sys.argv[1]

def load(name):
    a = array("f")
    a.frombytes(open(f"{tmp}/{name}.raw", "rb").read())
    return a

def peak(a, t0, t1):  # seconds
    lo, hi = max(0, int(t0 * RATE)) * 2, max(0, int(t1 * RATE)) * 2
    return max((abs(x) for x in a[lo:hi]), default=0.0)

def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)

on = load("on")
top = peak(on, 0, len(on) / 2 / RATE)
if top >= 1.0 or top > 0.8901:
    fail(f"the mix should stay under the limiter's ceiling (0.89), its peak is {top:.4f}")
# The dumps say where the recording was at each moment (the frames handed to the device).
dumps = [json.load(open(f)) for f in sorted(glob.glob(f"{tmp}/flight*.json"))]
at = lambda d: d["audioFrames"] / RATE
hit = at(dumps[0])
level = peak(on, hit - 0.3, hit + 0.3)
if level < 0.3:
    fail(f"the hit should be heard at {hit:.2f} s of the recording (peak {level:.3f})")
# Every stretch of the flight in which something was picked up has sound in it.
picked = 0
for a, b in zip(dumps, dumps[1:]):
    got = lambda d: d["pickups"]["coinsCollected"] + d["pickups"]["diamondsCollected"]
    if got(b) > got(a):
        picked += 1
        level = peak(on, at(a) - 0.05, at(b) + 0.15)
        if level < 0.1:
            fail(f"pickups between {at(a):.2f} and {at(b):.2f} s should be heard (peak {level:.3f})")
if picked == 0:
    fail("the dumps should see pickups during the flight")

off = load("off")
muted = json.load(open(f"{tmp}/muted.json"))["audioFrames"] / RATE
offhit = json.load(open(f"{tmp}/offhit.json"))["audioFrames"] / RATE
end = len(off) / 2 / RATE
if end < offhit + 1.0:
    fail(f"the muted recording should run past the hit ({end:.2f} s against {offhit:.2f} s)")
# The click that switched the sound off is 1.5 s before the dump; a device buffer is 21 ms.
level = peak(off, muted + 0.05, end)
if level != 0.0:
    fail(f"after the sound is switched off the game should be silent, peak {level:.5f}")
level = peak(load("restart"), 0, 1e9)
if level != 0.0:
    fail(f"a restart with the sound off should be silent, peak {level:.5f}")
print(f"sound: hit heard at {hit:.2f} s, {picked} stretches of pickups heard, peak {top:.3f}, silent when off")
PY
echo "sound: all checks passed"
