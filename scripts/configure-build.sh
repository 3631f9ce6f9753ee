#!/usr/bin/env bash
# Configures and builds into ./build.
#   scripts/configure-build.sh [--target NAME] [extra cmake args]
# Without --target everything is built, the tests too; --target
# sorvanta_program builds the program and what it needs at run time only.
# The program's language follows the caller's locale (German for de*,
# English otherwise) unless -DSORVANTA_LANGUAGE=de|gb|us|un chooses one.
set -euo pipefail
cd "$(dirname "$0")/.."
target=()
if [[ ${1:-} == --target ]]; then
  target=(--target "$2")
  shift 2
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release \
  -DSORVANTA_LOCALE="${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}" "$@" >/dev/null
cmake --build build -j "$(nproc)" "${target[@]}"
