#!/usr/bin/env bash
# Brings the English catalogue's source texts up to date with the sources
# (existing translations are kept, texts gone from the sources dropped) and
# tells how many texts still lack a translation.
#   scripts/update-translations.sh
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate -silent -locations none -no-obsolete src app -ts translations/sorvanta_en.ts
n=$(grep -c 'type="unfinished"' translations/sorvanta_en.ts || true)
echo "translations/sorvanta_en.ts: $n texts without translation"
