#!/usr/bin/env bash
# Measures the latencies of the input, MIDI and wave-output paths through a
# private PulseAudio server (see bench/sound_latency.cpp), and the software
# synthesizer's first note after a rest and its connection to the server, and
# how soon the capture receives what the pipe microphone is given, and how
# late the re-synthesis's position notices come.
# Repeats N times (default 3). Then the whole program with the set-up's default latencies:
# takes sung from the first note heard from the speakers, and how far each
# curve lies from its target tones (scripts/measure-e2e.sh heard), and the
# e2e case that checks such a take against a bound of 75 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSORVANTA_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target sound_latency -j "$(nproc)" >/dev/null
for i in $(seq "${1:-3}"); do
  echo "== run $i"
  build-bench/bench/sound_latency
done
# The software synthesizer at rest and its server (tests/gaps): the first
# note after the stream paused against a note while it ran (goal: within
# 30 ms of it, and no later than the default MIDI latency and 60 ms), and
# how long the stream takes to connect to an answering server (goal: 3 s).
# The suite checks only what holds on any machine.
cmake --build build-bench --target test_synth_gaps -j "$(nproc)" >/dev/null
for i in $(seq "${1:-3}"); do
  echo "== synthesizer at rest, run $i (load $(cut -d' ' -f1-3 /proc/loadavg))"
  build-bench/tests/test_synth_gaps --gtest_filter='SynthIdle.*:SynthConnect.TheStream*' |
    awk '/note heard after .* while running/ {
           print
           run = $4; idle = $8; lat = $16
           d = idle - run; if (d < 0) d = -d
           printf "after the pause %+.1f ms against running (goal within 30 ms): %s; %.1f ms against the latency %d ms + 60 ms: %s\n",
                  idle - run, (d <= 30 ? "met" : "MISSED"), idle, lat, (idle <= lat + 60 ? "met" : "MISSED")
         }
         /answering server: the stream connected after/ {
           print; printf "connect (goal within 3 s): %s\n", ($7 <= 3.0 ? "met" : "MISSED")
         }
         /(missing|stopped) server: the stream/ { print }'
done
# How soon the sound written into the pipe microphone reaches the capture
# (tests/analysis/e2e/test_pulsecapture.cpp; goal: median under 80 ms).
cmake --build build-bench --target test_analysis_e2e -j "$(nproc)" >/dev/null
for i in $(seq "${1:-3}"); do
  echo "== capture, run $i (load $(cut -d' ' -f1-3 /proc/loadavg))"
  build-bench/tests/test_analysis_e2e --gtest_filter='PulseCapture.MelodyThroughAPrivateServer' |
    awk '/^median delay from the pipe to the capture:/ {
           print; printf "goal under 80 ms: %s\n", ($9 < 80 ? "met" : "MISSED")
         }'
done
# The wave output closing a device whose speakers went away (goal: within
# 2 s; tests/sound/e2e/test_waveout_device_gone.cpp).
cmake --build build-bench --target test_sound_e2e -j "$(nproc)" >/dev/null
build-bench/tests/test_sound_e2e --gtest_filter='WaveOutputOnARealDevice.RunsOnAPrivateServer' |
  awk '/^closing a dead device took/ { print; printf "goal within 2000 ms: %s\n", ($6 < 2000 ? "met" : "MISSED") }'
# How late the re-synthesis's position notices reach the GUI thread after
# they are due (bench/bench_resynth.cpp; goal: within one interval, 50 ms).
cmake --build build-bench --target bench_resynth -j "$(nproc)" >/dev/null
build-bench/bench/bench_resynth --benchmark_filter=PositionNoticeDelay --benchmark_format=json 2>/dev/null |
  python3 -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
print("re-synthesis position notices: %d, late by %.1f ms median, %.1f ms at most" %
      (b["notices"], b["late_median_ms"], b["late_max_ms"]))
print("goal within %d ms: %s" % (b["goal_max_ms"], "met" if b["late_max_ms"] <= b["goal_max_ms"] else "MISSED"))'
scripts/measure-e2e.sh heard
cmake --build build --target test_e2e -j "$(nproc)" >/dev/null
build/tests/test_e2e --gtest_also_run_disabled_tests --gtest_filter='CE2eTest.DISABLED_TakeStartedOnTheFirstHeardNote' |
  grep -E '^(E2E|\[  (PASSED|FAILED))'
