#!/usr/bin/env bash
# Measures the latencies of the input, MIDI and wave-output paths through a
# private PulseAudio server (see bench/sound_latency.cpp). Repeats N times
# (default 3). Then the whole program with the set-up's default latencies:
# takes sung from the first note heard from the speakers, and how far each
# curve lies from its target tones (scripts/measure-e2e.sh heard; the suite's
# e2e test TakeStartedOnTheFirstHeardNote checks a looser bound).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSORVANTA_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target sound_latency -j "$(nproc)" >/dev/null
for i in $(seq "${1:-3}"); do
  echo "== run $i"
  build-bench/bench/sound_latency
done
scripts/measure-e2e.sh heard
