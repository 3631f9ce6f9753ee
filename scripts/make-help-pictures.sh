#!/usr/bin/env bash
# Renews the pictures of the help pages (help/images) from the window and
# sound setup tests' screenshots of the program in German and English. The build cannot run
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
# The sound setup's pages, once with each language's catalogues.
tr="$PWD/build/module/translations"
for lang in de en; do
  mkdir -p "$tmp/wizard_$lang"
  # Qt's own texts (the wizard's buttons) in German as the program shows them.
  cats="/usr/share/qt5/translations/qtbase_de.qm"
  [ "$lang" = de ] || cats="$tr/sorvanta_$lang.qm:$tr/include_$lang.qm"
  SORVANTA_TEST_CATALOGUES="$cats" SORVANTA_SCREENSHOTS="$tmp/wizard_$lang" QT_QPA_PLATFORM=offscreen \
    build/tests/test_wizard --gtest_filter='WizardTest.ScreenshotsOfEveryPage' >"$tmp/log" 2>&1 \
    || { cat "$tmp/log"; exit 1; }
done
mkdir -p help/images
for lang in de en; do
  cp "$tmp/mainwindow_take_$lang.png" "help/images/window_take_$lang.png"
  cp "$tmp/mainwindow_docks_$lang.png" "help/images/window_panels_$lang.png"
  cp "$tmp/course_dialog_stars_$lang.png" "help/images/course_$lang.png"
  cp "$tmp/wizard_$lang/wizard-06-wavein-threshold.png" "help/images/setup_threshold_$lang.png"
done
ls -l help/images
