#!/usr/bin/env bash
# Brings the English catalogues' source texts up to date with the sources
# (existing translations are kept, texts gone from the sources dropped) and
# lists the texts that still lack a translation.
#   scripts/update-translations.sh
# Two catalogues: "include" for the shared code library (src/foundation),
# "sorvanta" for everything else. A text whose code moves between the two
# keeps its translation.
set -euo pipefail
cd "$(dirname "$0")/.."
include_ts=translations/include_en.ts
sorvanta_ts=translations/sorvanta_en.ts
include_src=(src/foundation)
sorvanta_src=(app)
for d in src/*/; do
  d=${d%/}
  [[ $d == src/foundation ]] || sorvanta_src+=("$d")
done

run_lupdate() {
  lupdate -silent -locations none -no-obsolete -source-language de -target-language en \
    "${include_src[@]}" -ts "$include_ts"
  lupdate -silent -locations none -no-obsolete -source-language de -target-language en \
    "${sorvanta_src[@]}" -ts "$sorvanta_ts"
}

snapshot=$(mktemp)
trap 'rm -f "$snapshot"' EXIT
existing=()
for f in "$include_ts" "$sorvanta_ts"; do [[ -f $f ]] && existing+=("$f"); done
python3 scripts/carry-translations.py save "$snapshot" "${existing[@]}"
run_lupdate
carried=$(python3 scripts/carry-translations.py fill "$snapshot" "$include_ts" "$sorvanta_ts")
if [[ $carried != 0 ]]; then
  echo "$carried translations carried over between the catalogues"
  run_lupdate   # lupdate's own formatting again
fi
for f in "$include_ts" "$sorvanta_ts"; do
  n=$(grep -c 'type="unfinished"' "$f" || true)
  echo "$f: $n texts without translation"
  if [[ $n != 0 ]]; then
    # Context and first line of each, so that they are easy to find.
    python3 - "$f" <<'PY'
import sys
import xml.etree.ElementTree as ET
for context in ET.parse(sys.argv[1]).getroot().iter('context'):
    for message in context.iter('message'):
        if message.find('translation').get('type') == 'unfinished':
            print('  %s: %s' % (context.findtext('name'), message.findtext('source', '').split('\n')[0]))
PY
  fi
done
