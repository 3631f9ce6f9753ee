#!/usr/bin/env bash
# Whether the GUI thread's event loop keeps up while the program records
# with the accompaniment and every dock open (the end-to-end harness's
# Measure.CpuWhileRecording): the GUI thread's busy share, how late a 100-ms
# timer of the loop fires (its longest gaps, each with the time the GUI
# thread ran and waited for a processor in it), the play cursor's updates per
# second and whether the cursor falls further and further behind the clock.
#
# normal: as the machine is. slow: the program, its sound server and its
# X server on one processor (taskset) beside two busy loops of the same
# niceness, so that it gets about a third of one processor.
#
# Usage: scripts/measure-keepup.sh [normal|slow|both] [BUILD_DIR]
# (defaults: both, build; the build must hold tests/measure_e2e). A developer
# tool; CI does not run it.
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-both}"
build="${2:-build}"
bin="$build/tests/measure_e2e"
[ -x "$bin" ] || { echo "no $bin: build the target measure_e2e first" >&2; exit 2; }
busy=()
stop_busy() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  busy=()
}
trap stop_busy EXIT
run() {
  local name="$1"; shift
  local log="$build/measure-keepup-$name.log"
  echo "== $name: load $(cut -d' ' -f1-3 /proc/loadavg), nproc $(nproc)"
  "$@" "$bin" --gtest_filter=Measure.CpuWhileRecording >"$log" 2>&1 || true
  grep -E '^MEASURED (loop|cpu)|Failure|\[  (PASSED|FAILED)' "$log" || true
  echo "full output: $log"
}
if [ "$what" = normal ] || [ "$what" = both ]; then
  run normal nice -n 10
fi
if [ "$what" = slow ] || [ "$what" = both ]; then
  for _ in 1 2; do
    taskset -c 0 nice -n 10 sh -c 'while :; do :; done' &
    busy+=("$!")
  done
  run slow taskset -c 0 nice -n 10
  stop_busy
fi
