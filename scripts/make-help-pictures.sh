#!/usr/bin/env bash
# Renews the pictures of the help pages (help/images) from the window tests'
# screenshots of the program in German and English. The build cannot run
# the window tests, so the pictures are committed.
# Usage: scripts/make-help-pictures.sh   (after a build into ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/tests/test_mainwindow
[ -x "$exe" ] || { echo "build first: $exe is missing"; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
SORVANTA_SCREENSHOTS="$tmp" QT_QPA_PLATFORM=offscreen "$exe" \
  --gtest_filter='Languages/ScreensTest.*:Languages/CourseScreensTest.*' >"$tmp/log" 2>&1 \
  || { cat "$tmp/log"; exit 1; }
mkdir -p help/images
for lang in de en; do
  cp "$tmp/mainwindow_take_$lang.png" "help/images/window_take_$lang.png"
  cp "$tmp/mainwindow_docks_$lang.png" "help/images/window_panels_$lang.png"
  cp "$tmp/course_dialog_stars_$lang.png" "help/images/course_$lang.png"
done
ls -l help/images
