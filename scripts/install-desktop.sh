#!/usr/bin/env bash
# Installs the desktop entry and the MIME type of "sorvt" projects for the
# current user, pointing at the program in ./build, so that a file manager
# opens projects with it, and sets the program's language as an installer
# does: the distribution file language/distrib.ini of its module folder.
# Run after a build. Usage: scripts/install-desktop.sh [de|gb|us|un]
# The language is written by the build's configuration, by the same rule as
# every build: the argument is kept as its choice (SORVANTA_LANGUAGE), and
# without one the caller's locale decides (de* German, en_GB gb, en_US us,
# anything else un) unless an earlier choice was kept.
set -euo pipefail
cd "$(dirname "$0")/.."
module="$(pwd)/build/module"
prg="$module/bin/sorvanta"
[ -x "$prg" ] || { echo "No program in $prg: build first (./run.sh or scripts/configure-build.sh)" >&2; exit 1; }
case "${1:-}" in
  de|gb|us|un) choice=(-DSORVANTA_LANGUAGE="$1") ;;
  "") choice=() ;;
  *) echo "usage: $0 [de|gb|us|un]" >&2; exit 2 ;;
esac
cmake -S . -B build -DSORVANTA_LOCALE="${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}" "${choice[@]}" >/dev/null
data="${XDG_DATA_HOME:-$HOME/.local/share}"
mkdir -p "$data/applications" "$data/mime/packages"
sed "s|^Exec=sorvanta|Exec=\"$prg\"|" resources/desktop/sorvanta.desktop > "$data/applications/sorvanta.desktop"
cp resources/desktop/sorvanta-mime.xml "$data/mime/packages/sorvanta.xml"
command -v update-mime-database >/dev/null && update-mime-database "$data/mime" || true
command -v update-desktop-database >/dev/null && update-desktop-database "$data/applications" || true
echo "Installed $data/applications/sorvanta.desktop and the MIME type application/x-sorvanta-project"
echo "Language: $(cat "$module/language/distrib.ini") ($module/language/distrib.ini)"
