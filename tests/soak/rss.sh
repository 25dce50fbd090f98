#!/usr/bin/env bash
# Black-box play of the real program for a long time, watching its resident
# memory: on its own Xvfb, "Jugar" is pressed, random keys are typed (the
# game's keys and others) until the game ends, its box is dismissed with
# Return, and the next game starts. VmRSS is sampled every ten seconds; at
# the end it must lie within RSS_SLACK_KB (default 512) of its value after
# the first minute. Not part of `make test`: `make soak-rss SOAK_MINUTES=60`.
#   rss.sh PROGRAM [MINUTES] [OUT_DIR]
set -euo pipefail
exe=$(realpath "$1")
minutes=${2:-60}
out=${3:-$(mktemp -d)}
slack=${RSS_SLACK_KB:-512}
mkdir -p "$out"
for tool in Xvfb xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "soak-rss: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
x_name=soak-rss
. "$(dirname "$0")/../xserver.sh"
x_start 1280x1024
export XDG_RUNTIME_DIR=$x_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$exe" >"$out/galdrix.log" 2>&1 &
game=$!
x_track "$game"
main=$(x_wait_window "$game")
x_geometry "$main"
# "Jugar", in the middle of the button.
jugar_x=$((X + 214)) jugar_y=$((Y + 386))
# Not Return, space or Escape: typed into a box that has just opened, they
# would close it unseen.
keys=(4 6 2 5 8 4 6 8 8 Left Right Up Down KP_4 KP_6 KP_5 KP_Add a z 1 9)

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$game/status"; }
# The box is a second window of the process; prints its id.
box() {
  local wid
  for wid in $(xdotool search --onlyvisible --pid "$game" 2>/dev/null); do
    [ "$wid" = "$main" ] || { echo "$wid"; return 0; }
  done
  return 1
}

box_gone() {
  box >/dev/null || return 0
  xdotool windowfocus "$1" key Return 2>/dev/null || true
  return 1
}

start=$SECONDS
end=$((start + minutes * 60))
next_sample=$start
first_minute=""
games=0 boxes=0
echo "soak-rss: $minutes min, pid $game" | tee "$out/rss.log"
xdotool mousemove "$jugar_x" "$jugar_y" click 1
while ((SECONDS < end)); do
  kill -0 "$game" 2>/dev/null || x_fail "the game ended during the soak: $(cat "$out/galdrix.log")"
  if ((SECONDS >= next_sample)); then
    now=$(rss)
    echo "$((SECONDS - start)) s: VmRSS $now kB, $games games, $boxes boxes" >>"$out/rss.log"
    [ -z "$first_minute" ] && ((SECONDS - start >= 60)) && first_minute=$now
    next_sample=$((next_sample + 10))
  fi
  if wid=$(box); then
    # The box may still be on its way to the screen: focus and Return are
    # repeated until it has gone.
    xdotool windowfocus "$wid" key Return 2>/dev/null || true
    x_wait_until "the box to close" box_gone "$wid"
    boxes=$((boxes + 1))
    games=$((games + 1))
    xdotool mousemove "$jugar_x" "$jugar_y" click 1
    continue
  fi
  # A few keys at a player's pace (xdotool spaces them 50 ms apart), then
  # the box is looked for again.
  xdotool windowfocus "$main" 2>/dev/null || true
  xdotool key --delay 50 "${keys[RANDOM % ${#keys[@]}]}" "${keys[RANDOM % ${#keys[@]}]}" \
    "${keys[RANDOM % ${#keys[@]}]}" "${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null || true
done
last=$(rss)
echo "$((SECONDS - start)) s: VmRSS $last kB, $games games, $boxes boxes" >>"$out/rss.log"
cat "$out/rss.log"
[ -n "$first_minute" ] || x_fail "the soak ran for less than a minute"
growth=$((last - first_minute))
echo "soak-rss: after the first minute $first_minute kB, at the end $last kB, growth $growth kB over $minutes min ($games games, $boxes boxes)"
((growth <= slack)) || x_fail "resident memory grew by $growth kB, more than $slack kB"
echo "soak-rss: passed"
