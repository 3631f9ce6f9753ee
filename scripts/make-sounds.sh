#!/usr/bin/env bash
# Remakes the program's sounds in sounds/ through the software synthesizer.
# Commit the results; the build copies them into the module folder.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target make_sounds -j "$(nproc)"
build/tools/make_sounds sounds
ls -l sounds/*.bin
