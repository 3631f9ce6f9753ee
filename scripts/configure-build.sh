#!/usr/bin/env bash
# Configures and builds into ./build. Usage: scripts/configure-build.sh [extra cmake args]
# The program's language follows the caller's locale (German for de*,
# English otherwise) unless -DSORVANTA_LANGUAGE=de|gb|us|un chooses one.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release \
  -DSORVANTA_LOCALE="${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}" "$@" >/dev/null
cmake --build build -j "$(nproc)"
