#!/usr/bin/env bash
# Installs the desktop entry and the MIME type of "sorvt" projects for the
# current user, pointing at the program in ./build, so that a file manager
# opens projects with it. Run after a build.
set -euo pipefail
cd "$(dirname "$0")/.."
data="${XDG_DATA_HOME:-$HOME/.local/share}"
prg="$(pwd)/build/module/bin/sorvanta"
mkdir -p "$data/applications" "$data/mime/packages"
sed "s|^Exec=sorvanta|Exec=\"$prg\"|" resources/desktop/sorvanta.desktop > "$data/applications/sorvanta.desktop"
cp resources/desktop/sorvanta-mime.xml "$data/mime/packages/sorvanta.xml"
command -v update-mime-database >/dev/null && update-mime-database "$data/mime" || true
command -v update-desktop-database >/dev/null && update-desktop-database "$data/applications" || true
echo "Installed $data/applications/sorvanta.desktop and the MIME type application/x-sorvanta-project"
