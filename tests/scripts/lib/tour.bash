# A scripted tour of every screen, shared by the layout check (dumps, headless) and
# scripts/make-screenshots (dumps and screenshots, in the window). Source it after common.bash.
#
#   write_tour SOURCE_DIR SEED_SAVE OUT [shots]
#
# writes, under OUT, one data folder and one script per run of the tour (OUT/RUN.txt, OUT/RUN/) and
# OUT/runs (the runs' names and their content folders); every stop dumps OUT/NAME.json and, with
# "shots", also takes OUT/NAME.png. Stops whose name starts with "f_" are flight moments that only
# dump (many, close together, for the check).

write_tour() {
  local source_dir=$1 seed=$2 out=$3 shots=${4:-}
  local bar=Canvas/HudScreen/BatSelectionPanel/ButtonBar
  mkdir -p "$out"
  : >"$out/runs"
  # take NAME: a dump, and a screenshot when asked for.
  take() {
    echo "dump $out/$1.json"
    [[ -n "$shots" && "$1" != f_* ]] && echo "screenshot $out/$1.png"
    return 0
  }
  # flight NAME N: N flight moments a quarter of a second apart.
  flight() {
    local i
    for ((i = 1; i <= $2; i++)); do
      echo "wait 0.25"
      take "f_$1_$i"
    done
  }

  # A new player: the screens between rounds, each list and the settings, a weak shot's flight, its
  # distance label and result; then a centred shot's.
  "$seed" "$out/first" >/dev/null || return 1
  cat >"$out/first.txt" <<SCRIPT
wait-state METERTAP 10
wait 0.3
$(take meter_arming)
wait 1.2
$(take between_rounds)
click $bar/BatsButton
wait 1
$(take bat_list)
click $bar/BallsButton
wait 1
$(take ball_list)
click $bar/AvatarsButton
wait 1
$(take avatar_list)
click $bar/SettingsButton
wait 1
$(take settings)
click $bar/SettingsButton
wait 1
wait-marker 60 75 10
tap
wait 0.35
$(take feedback_word)
wait-state BALLHIT 10
wait 0.3
$(take flight_hit)
$(flight first 8)
wait-state BALLDISTANCEUI 300
wait 0.6
$(take distance_label)
wait-state RESULTUI 300
wait 1
$(take result)
click Canvas/ResultPopup/Panel/CollectButton
wait-state METERTAP 20
wait 1.2
wait-marker -3 3 10
tap
wait 0.35
$(take feedback_perfect)
wait-state BALLHIT 10
wait 0.3
$(take flight_perfect)
$(flight second 8)
$(take flight)
wait-state RESULTUI 300
wait 1
$(take result_best)
click Canvas/ResultPopup/Panel/CollectButton
wait-state METERTAP 20
wait 1
$(take next_meter)
SCRIPT
  echo "first $source_dir/content" >>"$out/runs"

  # Every shot levels up on this content, whatever the tuning.
  levels_every_shot "$source_dir" "$out/levels-content"
  # The onboarding reward, due at level 2 with a new best: its popup, then the meter after it.
  "$seed" "$out/onboard" mainLevel=1 >/dev/null || return 1
  printf '{"format": "sixer-preferences", "version": 1, "int": {"MAX_DISTANCE": 5, "ONBOARDING": 1}}\n' \
    >"$out/onboard/preferences.json"
  cat >"$out/onboard.txt" <<SCRIPT
wait-state METERTAP 10
wait 1.2
wait-marker -3 3 10
tap
wait-state RESULTUI 300
wait 1
click Canvas/ResultPopup/Panel/CollectButton
wait-state ONBOARDING_UI 20
wait 0.8
$(take onboarding)
click Canvas/OnboardingPopup/Panel/ClaimButton
wait-state METERTAP 20
wait 1
$(take after_onboarding)
SCRIPT
  echo "onboard $out/levels-content" >>"$out/runs"

  # A shot that levels up: the level-up popup opening and unlocking the next bat, and handing over to
  # the onboarding popup (due, with the shot a new best).
  "$seed" "$out/levelup" >/dev/null || return 1
  printf '{"format": "sixer-preferences", "version": 1, "int": {"MAX_DISTANCE": 5, "ONBOARDING": 1}}\n' \
    >"$out/levelup/preferences.json"
  cat >"$out/levelup.txt" <<SCRIPT
wait-state METERTAP 10
wait 1.2
tap
wait-state RESULTUI 300
wait 1
click Canvas/ResultPopup/Panel/CollectButton
wait-state LEVEL_UPGRADE 20
wait 0.6
$(take level_up)
wait 3.7
$(take level_up_unlock)
wait-state ONBOARDING_UI 30
wait 0.8
$(take level_up_onboarding)
click Canvas/OnboardingPopup/Panel/ClaimButton
wait-state METERTAP 30
wait 1
$(take after_level_up)
SCRIPT
  echo "levelup $out/levels-content" >>"$out/runs"

  # Level 9 with upgrades at level 8: the longest target and a flight past several milestones.
  "$seed" "$out/far" mainLevel=9 strngthLevel=8 speedLevel=8 bounceLevel=8 currCoin=500 >/dev/null || return 1
  printf '{"format": "sixer-preferences", "version": 1, "int": {"MAX_DISTANCE": 1342, "ONBOARDING": 2}}\n' \
    >"$out/far/preferences.json"
  cat >"$out/far.txt" <<SCRIPT
wait-state METERTAP 10
wait 1.2
$(take far_meter)
wait-marker -3 3 10
tap
wait-state BALLHIT 10
$(flight far 8)
wait 0.3
$(take far_milestone)
$(flight far_late 32)
$(take far_late)
wait-state RESULTUI 300
wait 1
$(take far_result)
SCRIPT
  echo "far $source_dir/content" >>"$out/runs"

  # The top level: the strip's "MAX" and the bat list with everything unlocked.
  "$seed" "$out/top" mainLevel=10 currSelectedWeapon=9 >/dev/null || return 1
  printf '{"format": "sixer-preferences", "version": 1, "int": {"MAX_DISTANCE": 912, "ONBOARDING": 2}}\n' \
    >"$out/top/preferences.json"
  cat >"$out/top.txt" <<SCRIPT
wait-state METERTAP 10
wait 1.2
$(take top_level)
click $bar/BatsButton
wait 1
$(take top_level_bats)
SCRIPT
  echo "top $source_dir/content" >>"$out/runs"
}
