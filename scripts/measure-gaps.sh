#!/usr/bin/env bash
# Measures the gaps the accompaniment leaves in the null sink's monitor of a
# private PulseAudio server (see tests/common/SynthGaps.h): during playback
# alone and during playback while the microphone records, on a quiet machine
# and with as many busy loops beside it as there are processors.
#
# The goal: no gap longer than 5 ms, quiet and busy alike; each line says
# whether its longest gap stays within it. Each line gives the gaps, how many
# of the chords were heard, the stream's underflows and longest wait for the
# server's request, and the longest run-queue wait of the server's main thread,
# with the load average before each run (other work on the machine counts).
# The test suite checks only what holds on any machine (every chord arrives,
# in order); this script holds the timing's goal.
#
# Usage: scripts/measure-gaps.sh [seconds] [quiet|busy|both] [frames,...]
# (defaults 60, both, and the synthesizer stream's own buffer; a list of
# buffer sizes in frames measures each in turn). SORVANTA_JOBS sets the
# build's parallel jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-60}"
what="${2:-both}"
IFS=, read -r -a buffers <<< "${3:-0}"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSORVANTA_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target sound_gaps -j "${SORVANTA_JOBS:-2}" >/dev/null
busy=()
stop_busy() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  busy=()
}
trap stop_busy EXIT
echo "machine: $(nproc) logical processors, load $(cut -d' ' -f1-3 /proc/loadavg); goal: no gap longer than 5 ms"
if [[ "$what" == quiet || "$what" == both ]]; then
  echo "== quiet"
  for frames in "${buffers[@]}"; do
    echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
    build-bench/bench/sound_gaps "$secs" both "$frames"
  done
fi
if [[ "$what" == busy || "$what" == both ]]; then
  echo "== $(nproc) busy loops beside it"
  for _ in $(seq "$(nproc)"); do
    bash -c 'while :; do :; done' &
    busy+=($!)
  done
  for frames in "${buffers[@]}"; do
    echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
    build-bench/bench/sound_gaps "$secs" both "$frames"
  done
  stop_busy
fi
