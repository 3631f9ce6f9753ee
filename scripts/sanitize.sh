#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# into ./build-san and runs the test suite there. Any memory error, leak or
# undefined behaviour in our code fails the test that hit it. Then the
# seeded random walk through the window (scripts/walk.sh) and a short run of
# every fuzz target (below).
# Usage: scripts/sanitize.sh [ctest args, e.g. -L document]
# SORVANTA_JOBS: parallel build jobs (default: all processors; the tests
# run on half as many).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${SORVANTA_JOBS:-$(nproc)}
ubsan=undefined,float-cast-overflow
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANTA_ASAN=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=$ubsan -fno-sanitize-recover=$ubsan" \
  -DCMAKE_C_FLAGS="-fsanitize=$ubsan -fno-sanitize-recover=$ubsan" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-san -j "$jobs"

# shellcheck source=scripts/sanitizer-env.sh
. scripts/sanitizer-env.sh
(cd build-san && ctest --output-on-failure -j "$(( jobs / 2 > 0 ? jobs / 2 : 1 ))" "$@")

# The seeded random walk through the whole window on this build, from a
# seed drawn now and printed (scripts/walk.sh; SORVANTA_WALK_ACTIONS): a
# sanitizer's report, a crash, a hang or a dialog left open fails it. A walk
# from one fixed seed would only ever prove that seed.
SORVANTA_JOBS=$jobs scripts/walk.sh build-san 1

# Fuzz targets of the file readers (libFuzzer, clang, ASan and UBSan) in
# ./build-fuzz, each run for a short while (FUZZ_SECONDS, default 20) from
# its seeds: the test data, and the stored records that the record tests
# write (SORVANTA_FUZZ_SEEDS). A finding is kept in build-fuzz/artifacts
# and fails the script. SORVANTA_SKIP_FUZZ=1 leaves this part out.
if [ "${SORVANTA_SKIP_FUZZ:-0}" = 1 ]; then
  exit 0
fi
cd "$root"
if ! command -v clang++ >/dev/null; then
  echo "sanitize.sh: no clang++, fuzz targets not run" >&2
  exit 0
fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DSORVANTA_ASAN=ON -DSORVANTA_FUZZ=ON -DSORVANTA_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
# The fuzz targets link no widgets (as the link_closure test checks for
# their libraries in the ordinary build).
fuzzers=$(find build-fuzz/fuzz -maxdepth 1 -name 'fuzz_*' -type f -executable | tr '\n' '|')
cmake "-DPROGRAMS=${fuzzers%|}" -P tests/layering/check_link_closure.cmake

seeds=build-fuzz/seeds
rm -rf "$seeds"
SORVANTA_FUZZ_SEEDS="$root/$seeds" build-san/tests/test_document \
  --gtest_filter='ProjectBody.RoundTrip*:CourseTransferTest.ImportedProgress*' >/dev/null
SORVANTA_FUZZ_SEEDS="$root/$seeds" build-san/tests/test_sound --gtest_filter='ConfigSound.*' >/dev/null
SORVANTA_FUZZ_SEEDS="$root/$seeds" build-san/tests/test_analysis --gtest_filter='WavePool.*' >/dev/null
declare -A corpus=(
  [midifile]="tests/testdata/midi"
  [scorefile]="tests/testdata/musicxml tests/import/fixtures"
  [projectbody]="$seeds/projectbody"
  [configsound]="$seeds/configsound"
  [courseimport]="$seeds/courseimport"
  [wavepool]="$seeds/wavepool"
)
mkdir -p build-fuzz/artifacts
failed=()
for exe in build-fuzz/fuzz/fuzz_*; do
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  name=$(basename "$exe" | sed 's/^fuzz_//')
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  echo "== fuzz $name (${FUZZ_SECONDS:-20} s)"
  # shellcheck disable=SC2086
  if ! "$exe" -max_total_time="${FUZZ_SECONDS:-20}" -rss_limit_mb=4096 -timeout=30 \
      -artifact_prefix="build-fuzz/artifacts/$name-" -print_final_stats=1 \
      "$work" ${corpus[$name]:-} >"build-fuzz/$name.log" 2>&1; then
    failed+=("$name")
    tail -40 "build-fuzz/$name.log"
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "build-fuzz/$name.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "sanitize.sh: fuzz findings in: ${failed[*]} (inputs in build-fuzz/artifacts)" >&2
  exit 1
fi
