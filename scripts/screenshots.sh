#!/usr/bin/env bash
# Builds the tests into ./build and runs the widget tests with screenshots on:
# every test that renders a view, panel or dialog writes a PNG of it into
# build/screenshots/ (or the folder given). Usage: scripts/screenshots.sh [FOLDER [LANGUAGE]]
# With a LANGUAGE other than de (e.g. en) the program's catalogues of that
# language are installed in every test run; tests that check German texts
# then fail, the pictures are still written.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-$PWD/build/screenshots}"
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
mkdir -p "$out"
lang="${2:-de}"
if [ "$lang" != de ]; then
  tr="$PWD/build/module/translations"
  export SORVANTA_TEST_CATALOGUES="$tr/sorvanta_$lang.qm:$tr/include_$lang.qm"
fi
for sub in foundation core views panels mainwindow wizard; do
  exe="build/tests/test_$sub"
  [ -x "$exe" ] || continue
  if SORVANTA_SCREENSHOTS="$out" QT_QPA_PLATFORM=offscreen "$exe" >"$out/test_$sub.log" 2>&1; then
    echo "== $sub: passed"
  else
    echo "== $sub: FAILED, see $out/test_$sub.log"
  fi
done
# The video dialog playing, on a large and a small X display.
if tests/core/video_xvfb.sh build/tests/test_core "$out" >"$out/video_xvfb.log" 2>&1; then
  echo "== video on X: passed"
else
  echo "== video on X: FAILED or skipped, see $out/video_xvfb.log"
fi
ls -1 "$out"/*.png 2>/dev/null || echo "no screenshots written"
