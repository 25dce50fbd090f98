#!/usr/bin/env bash
# Input floods against the real program on its own Xvfb, as a careless user
# or a stuck key would send them: ROUNDS rounds (default 3) of 50,000 key
# presses and 10,000 clicks at full speed, each followed by the About window
# opened with "?" and closed with Escape, then QUIET seconds (default 60) of
# nothing. Measured each round: resident memory before the flood and after
# the quiet, and how long "?" took to show the About window. At the end "X"
# must close the game. The baseline is taken after a warm-up (a game played
# to its end with a short flood, its box dismissed, the About window shown
# once), so that what the toolkit builds once for a box, the About window
# and its fonts is not counted as growth. Fails when resident memory after a
# round's quiet lies more than FLOOD_SLACK_KB (default 1024) above the
# baseline, or when "?" or "X" takes more than ANSWER_MS (default 1000)
# after the quiet. Not part of `make test`: `make soak-flood`.
#   flood.sh PROGRAM [ROUNDS] [OUT_DIR]
set -euo pipefail
exe=$(realpath "$1")
rounds=${2:-3}
out=${3:-$(mktemp -d)}
quiet=${QUIET:-60}
slack=${FLOOD_SLACK_KB:-1024}
answer_ms=${ANSWER_MS:-1000}
keys_per_round=${FLOOD_KEYS:-50000}
clicks_per_round=${FLOOD_CLICKS:-10000}
mkdir -p "$out"
for tool in Xvfb xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "soak-flood: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
x_name=soak-flood
. "$(dirname "$0")/../xserver.sh"
x_start 1280x1024
export XDG_RUNTIME_DIR=$x_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Under a flood the game may take minutes to work through what was sent.
X_WAIT=${FLOOD_WAIT:-600}

"$exe" >"$out/galdrix.log" 2>&1 &
game=$!
x_track "$game"
main=$(x_wait_window "$game")
start_rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$game/status")
x_geometry "$main"
jugar_x=$((X + 214)) jugar_y=$((Y + 386))
about_x=$((X + 309)) close_x=$((X + 370)) title_y=$((Y + 15))
# In the well, where a click does nothing but reach the game.
well_x=$((X + 120)) well_y=$((Y + 200))

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$game/status"; }
# What the resident memory is made of: the heap and other private memory,
# pages of mapped files (libraries, fonts), shared memory (window images).
parts() { awk '/^Rss(Anon|File|Shmem):/ { printf "%s%s %s kB", sep, substr($1, 4, length($1) - 4), $2; sep = ", " }' "/proc/$game/status"; }
ms() { date +%s%3N; }
# Windows of the game besides the main one: the About window or a box.
others() {
  local wid
  for wid in $(xdotool search --onlyvisible --pid "$game" 2>/dev/null); do
    [ "$wid" = "$main" ] || echo "$wid"
  done
}
no_others() { [ -z "$(others)" ]; }
about_shown() { xdotool search --onlyvisible --pid "$game" --name '^Acerca de' >/dev/null 2>&1; }
# A game that ended under the flood leaves its box open: Return closes it.
dismiss() {
  local wid
  for wid in $(others); do xdotool windowfocus "$wid" key Return 2>/dev/null || true; done
  no_others
}

# The keys of the game and some others, 1000 to an xdotool command.
keys=(4 6 2 5 8 Left Right Up Down KP_4 KP_6 KP_5 KP_8 a z 1 9)
script=$out/keys.xdo
: >"$script"
for ((i = 0; i < keys_per_round / 1000; i++)); do
  line="key --delay 0"
  for ((j = 0; j < 1000; j++)); do line+=" ${keys[RANDOM % ${#keys[@]}]}"; done
  echo "$line" >>"$script"
done

# The warm-up: the same steps, a fiftieth of the flood.
xdotool mousemove "$jugar_x" "$jugar_y" click 1
xdotool windowfocus "$main" 2>/dev/null || true
xdotool key --delay 0 $(for ((i = 0; i < 1000; i++)); do echo "${keys[RANDOM % 5]}"; done)
xdotool mousemove "$well_x" "$well_y" click --repeat 200 --delay 0 1
x_wait_until "the warm-up's box dismissed" dismiss
xdotool mousemove "$about_x" "$title_y" click 1
x_wait_until "the About window in the warm-up" about_shown
xdotool key Escape
x_wait_until "the About window closed" no_others
warm=$(rss)
sleep "$quiet"
before=$(rss)
echo "soak-flood: VmRSS at the start $start_rss kB, after the warm-up $warm kB, after its quiet $before kB ($(parts))" | tee "$out/flood.log"
echo "soak-flood: $rounds rounds of $keys_per_round keys and $clicks_per_round clicks, $quiet s quiet; VmRSS before: $before kB" |
  tee -a "$out/flood.log"
worst=0
for ((r = 1; r <= rounds; r++)); do
  xdotool mousemove "$jugar_x" "$jugar_y" click 1
  xdotool windowfocus "$main" 2>/dev/null || true
  start=$(ms)
  xdotool "$script"
  xdotool mousemove "$well_x" "$well_y" click --repeat "$clicks_per_round" --delay 0 1
  sent=$(($(ms) - start))
  flooded=$(rss)
  # "?" right after the flood: the About window must come once the game has
  # worked through what was sent.
  x_wait_until "boxes left by the flood dismissed" dismiss
  t=$(ms)
  xdotool mousemove "$about_x" "$title_y" click 1
  x_wait_until "the About window after flood $r" about_shown
  about_after_flood=$(($(ms) - t))
  xdotool key Escape
  x_wait_until "the About window closed" no_others
  # The quiet, measured as such: nothing is sent for QUIET seconds.
  sleep "$quiet"
  settled=$(rss)
  t=$(ms)
  xdotool mousemove "$about_x" "$title_y" click 1
  x_wait_until "the About window after the quiet of round $r" about_shown
  about_after_quiet=$(($(ms) - t))
  xdotool key Escape
  x_wait_until "the About window closed" no_others
  echo "round $r: sent in $sent ms; VmRSS $flooded kB after the flood, $settled kB after $quiet s quiet ($((settled - before)) kB above the start: $(parts)); \"?\" answered in $about_after_flood ms after the flood, $about_after_quiet ms after the quiet" |
    tee -a "$out/flood.log"
  ((settled - before > worst)) && worst=$((settled - before))
  ((about_after_quiet <= answer_ms)) || x_fail "\"?\" took $about_after_quiet ms after the quiet of round $r"
done
t=$(ms)
xdotool mousemove "$close_x" "$title_y" click 1
x_wait_exit "$game"
closed=$(($(ms) - t))
wait "$game" || x_fail "the game ended with status $?: $(cat "$out/galdrix.log")"
echo "soak-flood: \"X\" closed the game in $closed ms; the most resident memory above the start after a quiet: $worst kB" |
  tee -a "$out/flood.log"
((closed <= answer_ms)) || x_fail "\"X\" took $closed ms"
((worst <= slack)) || x_fail "resident memory stayed $worst kB above the start, more than $slack kB"
echo "soak-flood: passed"
