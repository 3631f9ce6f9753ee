#!/usr/bin/env bash
# Builds the tests into ./build and runs the widget tests with screenshots on:
# every test that renders a view, panel or dialog writes a PNG of it into
# build/screenshots/ (or the folder given). Usage: scripts/screenshots.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-$PWD/build/screenshots}"
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
mkdir -p "$out"
for sub in foundation views panels mainwindow wizard; do
  exe="build/tests/test_$sub"
  [ -x "$exe" ] || continue
  if SORVANTA_SCREENSHOTS="$out" QT_QPA_PLATFORM=offscreen "$exe" >"$out/test_$sub.log" 2>&1; then
    echo "== $sub: passed"
  else
    echo "== $sub: FAILED, see $out/test_$sub.log"
  fi
done
ls -1 "$out"/*.png 2>/dev/null || echo "no screenshots written"
