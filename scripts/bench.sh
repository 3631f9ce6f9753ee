#!/usr/bin/env bash
# Builds the benchmarks into ./build-bench and runs them (all, or those named).
# SORVANTA_JOBS sets the build jobs (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSORVANTA_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j "${SORVANTA_JOBS:-$(nproc)}"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in build-bench/bench/bench_*; do [ -x "$f" ] && names+=("$(basename "$f" | sed 's/^bench_//')"); done
fi
for n in "${names[@]}"; do
  echo "== $n"
  "build-bench/bench/bench_$n"
done
