#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# into ./build-san and runs the test suite there. Any memory error, leak or
# undefined behaviour in our code fails the test that hit it.
# Usage: scripts/sanitize.sh [ctest args, e.g. -L document]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
ubsan=undefined,float-cast-overflow
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANTA_ASAN=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=$ubsan -fno-sanitize-recover=$ubsan" \
  -DCMAKE_C_FLAGS="-fsanitize=$ubsan -fno-sanitize-recover=$ubsan" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-san -j "$(nproc)"

# Leaks are checked at every exit; Qt's and the system's own leaks are listed
# in tests/lsan.supp, which needs whole allocation stacks (the system
# libraries have no frame pointers). Death tests end in a fork that may leak.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-san
ctest --output-on-failure -j "$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))" "$@"
