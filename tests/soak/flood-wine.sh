#!/usr/bin/env bash
# The Windows build under Wine against a bare Win32 window (bare-window.cpp,
# built here with MinGW-w64) in the same flood: FLOOD_KEYS key presses
# (default 50,000) and then FLOOD_CLICKS clicks in the well (default 10,000)
# at full speed. A program has worked through the flood when its process
# uses less than IDLE_PCT % of a processor (default 20) over a second after
# the last click was sent; the drain ends where that second starts. The keys
# move and turn the piece and include keys the game ignores, but no drop or
# step down, so that the game stays in play through the flood (a box of a
# game over would take the keys, and the run fails).
# Each of ROUNDS rounds (default 1) starts both programs afresh, the game
# first, each warmed up with a fiftieth of the flood, then QUIET seconds
# (default 60) of nothing before the flood and again after it. Prints per
# program and round the time from the first key sent to the end of the
# drain, the part of it after the last click was sent, the processor time
# the program used meanwhile, and resident memory before the flood and after
# the quiet; last the game's drain and processor time as multiples of the
# bare window's (medians). Fails only when a step does not happen
# within FLOOD_WAIT seconds (default 600): the figures are for reading.
# Runs inside tests/wine/session.sh (its own X server with openbox, one
# wineserver), which it starts itself when not already inside one.
#   flood-wine.sh PREFIX GALDRIX.EXE [ROUNDS] [OUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${GALDRIX_FLOOD_SESSION:-}" ]; then
  GALDRIX_FLOOD_SESSION=1 exec bash "$here/../wine/session.sh" "$1" bash "$0" "$@"
fi
prefix=$(realpath -m "$1")
exe=$(realpath "$2")
rounds=${3:-1}
out=${4:-$(mktemp -d)}
quiet=${QUIET:-60}
idle_pct=${IDLE_PCT:-20}
keys_per_round=${FLOOD_KEYS:-50000}
clicks_per_round=${FLOOD_CLICKS:-10000}
mkdir -p "$out"
cxx=x86_64-w64-mingw32-g++-posix
command -v "$cxx" >/dev/null || { echo "flood-wine: $cxx is not installed (scripts/install-deps.sh)"; exit 1; }
x_name=flood-wine
. "$here/../xserver.sh"
X_WAIT=${FLOOD_WAIT:-600}

"$cxx" -O2 -municode -mwindows -static -s "$here/bare-window.cpp" -o "$out/bare-window.exe" ||
  x_fail "could not build the bare window"

ms() { date +%s%3N; }
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# Another window of the program's: a box of a game over, which takes the
# keys from then on.
no_box() {
  local wid
  for wid in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$wid" = "$main" ] || x_fail "$label showed another window (a game over?): $(xdotool getwindowname "$wid")"
  done
}
# Waits until the program has used less than IDLE_PCT (default 20) % of a
# processor over a second, as a game in play does with its timer ticking;
# sets drained to the start of that second and drained_cpu to the processor
# time (hundredths of a second) used by then.
wait_idle() {
  local end=$((SECONDS + X_WAIT)) times=() used=() now
  while :; do
    now=$(ms)
    times+=("$now") used+=("$(cpu)")
    while ((${#times[@]} > 1 && now - times[1] >= 1000)); do
      times=("${times[@]:1}") used=("${used[@]:1}")
    done
    if ((now - times[0] >= 1000 && (used[-1] - used[0]) * 1000 <= idle_pct * (now - times[0]))); then
      drained=${times[0]} drained_cpu=${used[0]}
      return 0
    fi
    ((SECONDS < end)) || x_fail "$label still busy after ${X_WAIT}s"
    sleep 0.1
  done
}

# The keys, 1000 to an xdotool command, the same for every program and round.
keys=(4 6 8 Left Right Up KP_4 KP_6 KP_8 a z 1 9)
script=$out/keys.xdo
: >"$script"
for ((i = 0; i < keys_per_round / 1000; i++)); do
  line="key --delay 0"
  for ((j = 0; j < 1000; j++)); do line+=" ${keys[RANDOM % ${#keys[@]}]}"; done
  echo "$line" >>"$script"
done
warm=$(for ((i = 0; i < 1000; i++)); do echo "${keys[RANDOM % ${#keys[@]}]}"; done)

# One program through one round: prints "drain after-send before after
# cpu" (ms, ms, kB, kB, and the processor time the flood cost it in ms).
one() {
  label=$1
  local title=$2 program=$3 t0 cpu0 sent before after job
  WINE_DEADLINE=$((X_WAIT * 4 + quiet * 4)) "$here/../wine/wine-run.sh" "$prefix" "$program" \
    >"$out/$label.log" 2>&1 &
  job=$!
  x_wait_until "the window of $label" x_titled "$title"
  main=$x_found
  # Input reaches a window only once the window manager has taken it in.
  x_wait_prop "$main" WM_STATE 'state: Normal'
  pid=$(xdotool getwindowpid "$main") || x_fail "no process named by the window of $label"
  local X Y WIDTH HEIGHT
  x_geometry "$main"
  local jugar_x=$((X + 214)) jugar_y=$((Y + 386)) well_x=$((X + 120)) well_y=$((Y + 200))

  xdotool mousemove "$jugar_x" "$jugar_y" click 1
  x_wait_until "the window of $label to hold the keyboard" x_active_and_focused "$main"
  # shellcheck disable=SC2086
  xdotool key --delay 0 $warm
  xdotool mousemove "$well_x" "$well_y" click --repeat 200 --delay 0 1
  wait_idle
  sleep "$quiet"
  no_box
  before=$(rss)

  cpu0=$(cpu) t0=$(ms)
  xdotool "$script"
  xdotool mousemove "$well_x" "$well_y" click --repeat "$clicks_per_round" --delay 0 1
  sent=$(ms)
  wait_idle
  no_box
  sleep "$quiet"
  after=$(rss)
  kill "$pid" 2>/dev/null || true
  x_wait_exit "$pid"
  wait "$job" 2>/dev/null || true
  echo "$((drained - t0)) $((drained > sent ? drained - sent : 0)) $before $after $(((drained_cpu - cpu0) * 10))"
}

figures=$out/figures.txt
: >"$figures"
for ((r = 1; r <= rounds; r++)); do
  for who in game bare; do
    drain="" after="" used=""
    if [ "$who" = game ]; then
      read -r drain backlog before after used < <(one game '^Galdrix' "$exe")
    else
      read -r drain backlog before after used < <(one bare '^bare window$' "$out/bare-window.exe")
    fi
    [ -n "${used:-}" ] || x_fail "the $who round $r did not finish"
    echo "$who $drain $backlog $before $after $used" >>"$figures"
    printf '%-4s round %d: drained in %6d ms (%6d ms after the last click was sent), %6d ms of processor time; VmRSS %6d kB before, %6d kB after %d s quiet (%+d kB)\n' \
      "$who" "$r" "$drain" "$backlog" "$used" "$before" "$after" "$quiet" $((after - before))
  done
done
python3 - "$figures" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
med = lambda who, i: statistics.median(float(r[i]) for r in rows if r[0] == who)
growth = lambda who: statistics.median(float(r[4]) - float(r[3]) for r in rows if r[0] == who)
print(f"drain {med('game', 1) / med('bare', 1):.2f}x the bare window's "
      f"(after the last click: {med('game', 2):.0f} ms vs {med('bare', 2):.0f} ms); "
      f"processor time {med('game', 5) / max(med('bare', 5), 1):.2f}x ({med('game', 5):.0f} ms vs {med('bare', 5):.0f} ms); "
      f"memory after the quiet {growth('game'):+.0f} kB (bare window {growth('bare'):+.0f} kB)")
PY
