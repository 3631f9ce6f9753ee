#!/usr/bin/env bash
# Records the two tutorial videos in German and in English into video/<lang>/:
# the program runs under Xvfb (1280 x 720, scaled to 960 x 540) with a
# private PulseAudio server, driven by the developer tool make_video, which
# records the screen with GStreamer (WebM: VP9, 10 frames a second, and Opus
# sound from the server's speakers: accompaniment, singer, playback) and
# sings through the server's pipe microphone with a synthesized voice.
#   scripts/make-videos.sh [de|en ...]     (default: both languages)
# Needs a configured build in ./build (scripts/configure-build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build"
if [ $# -gt 0 ]; then langs=("$@"); else langs=(de en); fi
cmake --build "$build" --target sorvanta make_video -j "$(nproc)" >/dev/null
module="$build/module"
driver="$build/tools/make_video"

# The singer's home as the file dialog shows it: a short, ordinary path,
# not the build's. Made afresh for each recording and removed afterwards;
# a folder of that name that we did not make is left alone.
home_root=/tmp/home
home="$home_root/anna"
home_made=""
make_home() {
  if [ -e "$home" ] && [ ! -e "$home/.sorvanta-video" ]; then
    echo "$home exists and is not ours; not recording"; exit 1
  fi
  rm -rf "$home"
  mkdir -p "$home"
  home_made=1
  touch "$home/.sorvanta-video"
}
remove_home() {
  [ -n "$home_made" ] || return 0
  rm -rf "$home"
  rmdir "$home_root" 2>/dev/null || true
  home_made=""
}

tmp="$(mktemp -d)"
pulse_pid=""
silence_pid=""
cleanup() {
  [ -n "$silence_pid" ] && kill "$silence_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null || true
  rm -rf "$tmp"
  remove_home
}
trap cleanup EXIT

# A PulseAudio server of our own: a null sink as the speakers, a pipe source
# as the microphone (22050 Hz mono, fed by the driver's singer).
start_pulse() {
  local d="$tmp/pulse"
  rm -rf "$d"; mkdir -p "$d/rt"; chmod 700 "$d/rt"
  cat > "$d/default.pa" <<EOF
load-module module-native-protocol-unix socket=$d/rt/native auth-anonymous=1
load-module module-null-sink sink_name=sv_null
load-module module-pipe-source source_name=sv_mic file=$d/mic.fifo format=s16le rate=22050 channels=1
set-default-source sv_mic
set-default-sink sv_null
EOF
  env -u PULSE_SERVER HOME="$d" XDG_RUNTIME_DIR="$d/rt" XDG_CONFIG_HOME="$d/config" PULSE_RUNTIME_PATH="$d/rt/pulse" \
    pulseaudio -n -F "$d/default.pa" --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
    --disable-shm=true --use-pid-file=false --log-target=stderr >"$d/log" 2>&1 &
  pulse_pid=$!
  for _ in $(seq 100); do
    if [ -S "$d/rt/native" ] && [ -p "$d/mic.fifo" ]; then
      # Silence into the speakers all the time, so that their monitor, which
      # the recorder hears, runs at the pace of real time.
      pacat --server="unix:$d/rt/native" --raw --format=s16le --rate=48000 --channels=2 /dev/zero &
      silence_pid=$!
      return 0
    fi
    sleep 0.1
  done
  echo "PulseAudio did not start:"; cat "$d/log"; exit 1
}
stop_pulse() {
  kill "$silence_pid" 2>/dev/null || true
  wait "$silence_pid" 2>/dev/null || true
  silence_pid=""
  kill "$pulse_pid" 2>/dev/null || true
  wait "$pulse_pid" 2>/dev/null || true
  pulse_pid=""
}

# The module folder of a language: the build's, with a distribution file of
# that language (the build's own follows the builder's locale).
module_for() {
  local lang="$1"
  local m="$tmp/module-$lang"
  rm -rf "$m"; mkdir -p "$m/language"
  for f in "$module"/*; do
    [ "$(basename "$f")" = language ] || ln -s "$f" "$m/"
  done
  for l in de en; do ln -s "$module/language/$l" "$m/language/$l"; done
  if [ "$lang" = de ]; then printf 'language=de\n'; else printf 'language=gb\n'; fi > "$m/language/distrib.ini"
  echo "$m"
}

# The singer's music folder, holding the language's examples (the German
# ones where a language has none of its own); prints the MIDI template.
music_for() {
  local lang="$1" dir src f
  if [ "$lang" = de ]; then dir="$home/Musik"; else dir="$home/Music"; fi
  src="$module/example/$lang"
  ls "$src"/*.mid >/dev/null 2>&1 || src="$module/example/de"
  mkdir -p "$dir"
  cp -L "$src"/* "$dir/"
  f="$(ls "$dir"/*.mid | head -1)"
  echo "$f"
}

record() {
  local lang="$1" scenario="$2" out="$3"
  make_home
  mkdir -p "$home/.config/miradon-software"
  printf '[gui]\naskVideo=false\n' > "$home/.config/miradon-software/sorvanta.1.conf"
  local template
  template="$(music_for "$lang")"
  start_pulse
  echo "== $lang $scenario -> $out"
  rm -f "$out"
  local mod
  mod="$(module_for "$lang")"
  # From the home folder, as a desktop starts programs.
  (cd "$home" && env PULSE_SERVER="unix:$tmp/pulse/rt/native" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=xcb \
    SORVANTA_VIDEO_SCENARIO="$scenario" SORVANTA_VIDEO_OUT="$out" \
    SORVANTA_VIDEO_FIFO="$tmp/pulse/mic.fifo" SORVANTA_VIDEO_TEMPLATE="$template" \
    timeout 600 xvfb-run -a -s "-screen 0 1280x720x24" "$driver" "-moduleDir=$mod" -noSplashWait) \
    2>&1 | if [ -n "${SORVANTA_VIDEO_VERBOSE:-}" ]; then cat; else grep -E "^E2E|ERROR|rror" || true; fi
  stop_pulse
  remove_home
  [ -s "$out" ] || { echo "no video written: $out"; exit 1; }
  ls -l "$out"
}

# SORVANTA_VIDEO_ONLY=score or free makes one of the two.
for lang in "${langs[@]}"; do
  mkdir -p "video/$lang"
  # (if, not &&: a skipped last video must not make the script's status a failure)
  if [ "${SORVANTA_VIDEO_ONLY:-score}" = score ]; then
    record "$lang" score "$root/video/$lang/svt-$lang-1-PracticingWithScore.webm"
  fi
  if [ "${SORVANTA_VIDEO_ONLY:-free}" = free ]; then
    record "$lang" free "$root/video/$lang/svt-$lang-2-FreePracticing.webm"
  fi
done
