#!/usr/bin/env bash
# The whole program under Xvfb: started with a MIDI file on its command
# line in a fresh settings store (no sound server), it shows its window,
# opens the file, writes a picture of the window and quits cleanly. The
# program runs as the end-to-end suite's child (scenario "window",
# tests/e2e/test_e2e_window.cpp), whose driver answers the start's dialogs
# as a user would, on the program's module folder.
# Usage: window_xvfb.sh <test_e2e> <module folder> <midi file> <picture>
set -uo pipefail
prg="$1"; module="$2"; midi="$3"; shot="$4"
if ! command -v xvfb-run >/dev/null; then
  echo "SKIP: xvfb-run is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/cfg/miradon-software" "$(dirname "$shot")"
# The first start's video offer is not part of this test.
printf '[gui]\naskVideo=false\n' > "$tmp/cfg/miradon-software/sorvanta.1.conf"
rm -f "$shot"
# xvfb-run's own folder lies in ours as well: a timeout ends it before it
# can remove the folder. The timeout only catches a hang: alone the run takes
# about 7 s, beside a busy suite a minute and more (Xvfb's start alone 15 s).
out="$(env -u PULSE_SERVER XDG_CONFIG_HOME="$tmp/cfg" XDG_DATA_HOME="$tmp/data" HOME="$tmp" TMPDIR="$tmp" \
  XDG_RUNTIME_DIR="$tmp/run" QT_QPA_PLATFORM=xcb \
  SORVANTA_E2E_SCENARIO=window SORVANTA_E2E_SHOTS="$tmp/shots" \
  timeout 300 xvfb-run -a -s "-screen 0 1280x800x24" "$prg" "-moduleDir=$module" -noSplashWait "$midi" 2>&1)"
rc=$?
echo "$out"
[ $rc -eq 0 ] || { echo "FAIL: exit code $rc"; exit 1; }
name="$(basename "${midi%.*}")"
# Not through a pipe: with pipefail, grep -q ending at its first match can
# fail the echo that still writes into the pipe (SIGPIPE).
grep -q "^window: $name\[\*\] - Sorvanta 1$" <<<"$out" || { echo "FAIL: the file was not opened"; exit 1; }
cp "$tmp/shots/e2e_window.png" "$shot" 2>/dev/null
[ -s "$shot" ] || { echo "FAIL: no picture of the window"; exit 1; }
grep -q "dockState" "$tmp/cfg/miradon-software/sorvanta.1.conf" || { echo "FAIL: settings not written at the close"; exit 1; }
echo "OK: $shot"
