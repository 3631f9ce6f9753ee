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
# A developer tool; scripts/sanitize.sh runs it on its build after the suite.
#
# Usage: scripts/walk.sh [build folder]   (default: build; build-san is the
# sanitizers' build of scripts/sanitize.sh, run with its options)
# Environment: SORVANTA_WALK_SEED (default 1), SORVANTA_WALK_ACTIONS (1800),
# SORVANTA_WALK_REPLAY (a walk's log to replay; its seed and length win),
# SORVANTA_JOBS (build jobs; default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
dir=${1:-build}
if grep -q '^SORVANTA_ASAN:BOOL=ON' "$dir/CMakeCache.txt" 2>/dev/null; then
  # shellcheck source=scripts/sanitizer-env.sh
  . scripts/sanitizer-env.sh
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$dir" -j "${SORVANTA_JOBS:-$(nproc)}" --target walk_e2e >/dev/null
exec "$dir/tests/walk_e2e" --gtest_filter=Walk.SeededWalk
