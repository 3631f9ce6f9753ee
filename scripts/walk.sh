#!/usr/bin/env bash
# The seeded random walk through the real window (tests/walk): the program
# on the end-to-end harness (private PulseAudio server, Xvfb with openbox,
# the pipe microphone) driven by thousands of actions that a generator draws
# from the walk's seed, as a quick user would do them. It fails on a
# sanitizer's report, a crash, a hang, a dialog left open, a Return or Space
# that records, plays or changes the take while the walk's focus is on a
# control, a take or notation that an action changed without recording or
# editing it, no Return or no Space checked so, or no squeezed glyph
# stamped, and then prints the seed, the number of the action and the last
# 30 actions. It prints how many actions of each kind did nothing.
#
# What replays: the same seed draws the same actions with the same keys,
# points and fractions, in any build. Which widget, panel, menu command or
# letter a fraction picks depends on what shows at that moment, and that
# depends on the machine's speed (a strip still fading in, a window manager
# still placing a window); each pick is logged ("pick <widget path>"), and
# SORVANTA_WALK_REPLAY=<build>/walk-<seed>.log replays the walk of that log:
# its seed, its length and every pick, each waited for until it shows.
# Timings (how long a play or a recording lasts) follow the draws; what the
# program does in that time may still differ.
# A replay that does not find a logged pick, or finds it elsewhere among
# what shows, says so at that action ("NOT AS LOGGED") and names those
# actions at its end.
# A developer tool; scripts/sanitize.sh runs it on its build after the suite.
#
# Usage: scripts/walk.sh [build folder] [number of walks]
#   (build folder: default build; build-san is the sanitizers' build of
#   scripts/sanitize.sh, run with its options). With a number of walks, it
#   draws that many seeds at random (printing each), walks them one after
#   the other and prints a table: seed, actions run, result, the failing
#   action and its message, the time. Without, it walks one seed.
# Environment: SORVANTA_WALK_SEED (the one walk's seed; default 1),
# SORVANTA_WALK_ACTIONS (1800), SORVANTA_WALK_REPLAY (a walk's log to
# replay; its seed and length win), SORVANTA_WALK_WEIGHTS (other weights
# for kinds of action, "octave note=40,held key=20", to reach them sooner),
# SORVANTA_JOBS (build jobs; default: all processors).
# Each walk writes <build folder>/walk-<seed>.log as it goes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd) # for scripts/sanitizer-env.sh
dir=build
walks=
if [ $# -ge 1 ] && [[ ! $1 =~ ^[0-9]+$ ]]; then
  dir=$1
  shift
fi
if [ $# -ge 1 ]; then
  walks=$1
fi
if grep -q '^SORVANTA_ASAN:BOOL=ON' "$dir/CMakeCache.txt" 2>/dev/null; then
  # shellcheck source=scripts/sanitizer-env.sh
  . scripts/sanitizer-env.sh
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$dir" -j "${SORVANTA_JOBS:-$(nproc)}" --target walk_e2e >/dev/null
if [ -z "$walks" ]; then
  exec "$dir/tests/walk_e2e" --gtest_filter=Walk.SeededWalk
fi

# One line of the table from a walk's log: the actions it ran, the failing
# action and its message.
summarise() {
  local log=$1 out=$2 last fail
  last=$(grep -aoE '^WALK [0-9]+:' "$log" 2>/dev/null | tail -1 | grep -oE '[0-9]+' || true)
  fail=$(grep -aE '^(E2E FAIL|WALK FAIL|==[0-9]+==ERROR|.*runtime error)' "$log" "$out" 2>/dev/null |
    head -1 | cut -d: -f2- | cut -c1-300 || true)
  if [ -z "$fail" ]; then
    fail=$(grep -aE 'the program (crashed|did not end in time|ended with exit code)' "$out" 2>/dev/null | head -1 || true)
  fi
  echo "${last:-}|${fail//|//}"
}

declare -a rows
for ((i = 0; i < walks; i++)); do
  seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  echo "walk $((i + 1)) of $walks: seed $seed"
  start=$(date +%s)
  out="$dir/walk-$seed.out"
  if SORVANTA_WALK_SEED=$seed "$dir/tests/walk_e2e" --gtest_filter=Walk.SeededWalk >"$out" 2>&1; then
    result=clean
  else
    result=FAILED
  fi
  secs=$(($(date +%s) - start))
  IFS='|' read -r last fail <<<"$(summarise "$dir/walk-$seed.log" "$out")"
  if [ -z "$last" ]; then
    actions=0
  elif [ "$result" = clean ]; then
    actions=$last
  else
    actions=$((last + 1))
    fail="action $last: $fail"
  fi
  echo "  $result after $actions actions in ${secs} s (log: $dir/walk-$seed.log)"
  rows+=("$seed|$actions|$result|$fail|${secs} s")
done
echo
echo "| seed | actions run | result | failing action and message | time |"
echo "|---|---|---|---|---|"
failed=0
for row in "${rows[@]}"; do
  IFS='|' read -r seed actions result fail secs <<<"$row"
  [ "$result" = clean ] || failed=$((failed + 1))
  echo "| $seed | $actions | $result | ${fail:--} | $secs |"
done
[ "$failed" -eq 0 ]
