#!/usr/bin/env bash
# Measures the whole program on the end-to-end harness (private PulseAudio
# server, Xvfb, the pipe microphone) and prints every figure as a MEASURED
# line: microphone to pixel at the default and smaller input buffers, CPU
# while recording with accompaniment and every dock open, memory after a
# ten-minute take (with a minimal Qt window's memory beside it), exec to the
# main window's first paint (offscreen, no splash wait; and the GUI thread's
# processor time until then, which a busy machine hardly moves) and the CPU of every
# thread while the window idles, each beside a minimal Qt window started
# the same way in the same run. A developer tool; CI does not run it.
#
# heard: takes sung from the first note heard from the speakers, after a
# first start without calibration: how far each curve lies from the target.
#
# Usage: scripts/measure-e2e.sh [latency|heard|cpu|memory|start|idle|all]   (default: all)
# Environment: SORVANTA_MEASURE_BUFFERS=100,50,20 (input buffers in ms after
# the default one), SORVANTA_MEASURE_MINUTES=10 (length of the long take),
# SORVANTA_MEASURE_STARTS=5 (starts timed), SORVANTA_MEASURE_TAKES=5 (heard takes), SORVANTA_MEASURE_IDLE_SECS=30,
# SORVANTA_JOBS (build jobs; default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-all}"
case "$what" in
  latency) filter='Measure.MicrophoneToPixel' ;;
  heard) filter='Measure.HeardTakeOffset' ;;
  cpu) filter='Measure.CpuWhileRecording' ;;
  memory) filter='Measure.MemoryAfterTenMinuteTake' ;;
  start) filter='Measure.StartToFirstPaint' ;;
  idle) filter='Measure.Idle' ;;
  all) filter='Measure.*' ;;
  *) echo "usage: $0 [latency|heard|cpu|memory|start|idle|all]" >&2; exit 2 ;;
esac
cmake -S . -B build >/dev/null
cmake --build build -j "${SORVANTA_JOBS:-$(nproc)}" --target measure_e2e >/dev/null
log="build/measure-e2e-$what.log"
echo "machine: $(nproc) logical processors, load $(cut -d' ' -f1-3 /proc/loadavg)" | tee "$log"
build/tests/measure_e2e --gtest_filter="$filter" 2>&1 | tee -a "$log" | grep -E '^(MEASURED|machine|\[  (PASSED|FAILED)|.*Failure)'
echo "full output: $log"
