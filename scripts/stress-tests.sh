#!/usr/bin/env bash
# Runs the whole test suite N times on a machine made busy on purpose, to
# find tests that fail by chance: ctest at twice the processor count, with
# one busy loop per core beside it. Every run's output, each failure's own
# output and whatever a run left in its temporary folder are kept in a log
# folder; the summary lists every failure.
#
# Usage: scripts/stress-tests.sh [-n RUNS] [-b BUILD_DIR] [-o LOG_DIR] [--no-load] [ctest args...]
#   -n RUNS      how often the suite runs (5)
#   -b BUILD_DIR a configured and built tree (build)
#   -o LOG_DIR   where the logs go (BUILD_DIR/stress-logs/<date-time>)
#   --no-load    no busy loops (the same runs on an otherwise quiet machine)
#   e.g. scripts/stress-tests.sh -n 3 -L sound   runs only the sound tests
# Exit status: 0 when every run passed and left neither files nor processes
# behind, 1 otherwise.
set -uo pipefail
cd "$(dirname "$0")/.."

runs=5
build=build
logs=
load=1
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    -b) build=$2; shift 2 ;;
    -o) logs=$2; shift 2 ;;
    --no-load) load=0; shift ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) ctest_args+=("$1"); shift ;;
  esac
done
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "stress-tests.sh: $build is not a built tree (scripts/configure-build.sh makes one)" >&2
  exit 2
fi
build=$(cd "$build" && pwd)
cores=$(nproc)
jobs=$((2 * cores))
[ -n "$logs" ] || logs=$build/stress-logs/$(date +%Y%m%d-%H%M%S)
mkdir -p "$logs"
logs=$(cd "$logs" && pwd)

# The busy loops are plain subshells without children, so their pids are all
# there is to end. They end on every way out of this script: at the end, on
# Ctrl-C, on a kill by TERM or HUP; and should this script be killed without
# a chance to end them, each loop sees within a moment that it is gone.
busy=()
scratch=
suite=
stop_busy()
{
  if [ ${#busy[@]} -gt 0 ]; then
    kill "${busy[@]}" 2>/dev/null
    wait "${busy[@]}" 2>/dev/null
    busy=()
  fi
}
# The processes that a run left running: every process of a run carries the
# run's temporary folder in its environment (TMPDIR), also those that a test
# started in a process group of its own (an X server, a sound server).
run_procs()
{
  # One grep over all environments (a grep per process takes minutes on a
  # busy machine); entries of an environment end in NUL.
  local re
  re=$(printf '%s' "$1" | sed 's/[].[^$*+?(){}|\\]/\\&/g')
  grep -lszE -e "$re/" -e "^TMPDIR=$re\$" /proc/[0-9]*/environ 2>/dev/null \
    | sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p' | grep -vx "$$"
}
kill_run_procs()
{
  local pids
  pids=$(run_procs "$1")
  [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086
  kill -TERM $pids 2>/dev/null
  sleep 1
  pids=$(run_procs "$1")
  # shellcheck disable=SC2086
  [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
  return 0
}
cleanup()
{
  # ctest runs in a process group of its own (below): the group is the suite
  # with every test it started.
  if [ -n "$suite" ]; then
    kill -TERM -- "-$suite" 2>/dev/null
    wait "$suite" 2>/dev/null
  fi
  stop_busy
  if [ -n "$scratch" ]; then
    kill_run_procs "$scratch"
    rm -rf "$scratch"
  fi
}
trap cleanup EXIT
trap 'echo "stress-tests.sh: interrupted" >&2; exit 130' INT TERM HUP
if [ "$load" = 1 ]; then
  parent=$$
  for _ in $(seq "$cores"); do
    ( while kill -0 "$parent" 2>/dev/null; do for ((i = 0; i < 200000; ++i)); do :; done; done ) &
    busy+=($!)
  done
fi

# Each run gets a temporary folder of its own (short, for the sockets of
# private sound servers); what is left in it after the run is a leftover.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/stress.XXXXXX")

echo "stress-tests.sh: $runs runs of ctest -j $jobs in $build, $([ "$load" = 1 ] && echo "$cores busy loops" || echo "no busy loops"); logs in $logs"
failed_runs=0
summary=$logs/summary.txt
: >"$summary"
for run in $(seq "$runs"); do
  dir=$logs/run-$run
  mkdir -p "$dir"
  tmp=$scratch/$run
  mkdir -p "$tmp"
  start=$(date +%s)
  # In the background and a group of its own, so that a signal to this
  # script ends the suite at once (a foreground ctest would be waited for).
  TMPDIR=$tmp setsid ctest --test-dir "$build" -j "$jobs" --output-on-failure "${ctest_args[@]}" \
    >"$dir/ctest.log" 2>&1 </dev/null &
  suite=$!
  wait "$suite"
  rc=$?
  suite=
  secs=$(( $(date +%s) - start ))
  # Each finished test's line, followed by its output when it failed.
  awk -v dir="$dir" '
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
      out = ""
      if ($0 !~ / Passed / && $0 !~ /Not Run|Skipped/) {
        name = $4
        out = dir "/" name ".log"
        print $0 > out
      }
      next
    }
    /^ +Start +[0-9]+: / { out = ""; next }
    /^[0-9]+% tests passed/ { out = "" }
    out != "" { print $0 > out }
  ' "$dir/ctest.log"
  fails=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$dir/ctest.log" | grep -vE ' Passed |Not Run|Skipped' || true)
  # What the run left: processes first (they may still write), then files.
  procs=
  for p in $(run_procs "$tmp"); do
    procs+="$(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | cut -c1-160)"$'\n'
  done
  kill_run_procs "$tmp"
  left=$(cd "$tmp" && find . -mindepth 1 -maxdepth 1 | sed 's|^\./||' | sort)
  {
    echo "== run $run: ctest exit $rc, $secs s"
    if [ -n "$fails" ]; then
      echo "$fails" | sed 's/^ */  FAILED /'
      for f in "$dir"/*.log; do
        [ "$(basename "$f")" = ctest.log ] && continue
        echo "  -- $(basename "$f" .log): failing cases and their messages"
        grep -E '^\[  FAILED  \]|Failure$|^Expected|^  Actual|Which is|actual:|timeout|Timeout|Segmentation|Abort|Error' "$f" \
          | sort -u | head -30 | sed 's/^/     /'
      done
    elif [ "$rc" != 0 ]; then
      echo "  ctest failed without a failing test (see $dir/ctest.log):"
      tail -5 "$dir/ctest.log" | sed 's/^/     /'
    fi
    if [ -n "$procs" ]; then
      echo "  left running (now ended):"
      printf '%s' "$procs" | sed 's/^/     /'
    fi
    if [ -n "$left" ]; then
      echo "  left in the temporary folder:"
      echo "$left" | sed 's/^/     /'
    fi
  } | tee -a "$summary"
  if [ "$rc" != 0 ] || [ -n "$left" ] || [ -n "$procs" ]; then
    failed_runs=$((failed_runs + 1))
  fi
  # Leftovers of one run must not be taken for the next one's.
  rm -rf "$tmp"
done
stop_busy
echo "stress-tests.sh: $failed_runs of $runs runs failed or left something behind; every failing test's output lies in $logs/run-*/<test>.log" | tee -a "$summary"
[ "$failed_runs" = 0 ]
