#!/usr/bin/env bash
# The video dialog on real X displays: a large one shows the picture at its
# full 960 x 540, a small one at 288 x 162; on both the video plays with
# frames arriving. Usage: video_xvfb.sh <test_core> [screenshot folder]
set -uo pipefail
bin="$1"; shots="${2:-}"
if ! command -v xvfb-run >/dev/null; then
  echo "SKIP: xvfb-run is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
# GStreamer keeps its plugin registry in the cache folder: a private one, not
# the user's. xvfb-run's own folder lies in it too, since a timeout ends
# xvfb-run before it can remove that folder.
gstcache="$(mktemp -d)"
trap 'rm -rf "$gstcache"' EXIT
export TMPDIR="$gstcache"
if ! XDG_CACHE_HOME="$gstcache" gst-inspect-1.0 vp9dec >/dev/null 2>&1 && ! [ -e /usr/lib/x86_64-linux-gnu/gstreamer-1.0/libgstvpx.so ]; then
  echo "SKIP: GStreamer's VP9 decoder is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
rc=0
for run in "1280x800 960x540" "520x240 288x162"; do
  set -- $run
  echo "== screen $1, picture $2"
  # xvfb-run -a can race another test for a display number: try again then.
  for attempt in 1 2; do
    out="$(env -u PULSE_SERVER QT_QPA_PLATFORM=xcb SORVANTA_VIDEO_EXPECT="$2" ${shots:+SORVANTA_SCREENSHOTS="$shots"} \
      timeout 270 xvfb-run -a -s "-screen 0 ${1}x24" "$bin" --gtest_filter='VideoDlgXvfb.*' 2>&1)"
    r=$?
    echo "$out"
    [ $r -ne 0 ] && [ $attempt -eq 1 ] && grep -q "xvfb-run: error" <<<"$out" && continue
    [ $r -eq 0 ] || rc=1
    break
  done
done
exit $rc
