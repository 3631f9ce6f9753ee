#!/usr/bin/env bash
# Remakes the example files in example/de and example/en: the practice
# templates (a MIDI file, a compressed and a plain MusicXML score per
# language) from scripts/examples/songs.py, then a finished project per
# language with a sung take, rendered by the software synthesizer and
# analysed and rated by the kernel (the developer tool make_example_take).
# Commit the results; the build copies them into the module folder.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 scripts/examples/make_templates.py example
cmake -S . -B build >/dev/null
cmake --build build --target tonaris make_example_take -j "$(nproc)"
build/tools/make_example_take build/module "example/de/Stille Nacht.mid" "example/de/Stille Nacht (gesungen).sorvt" 2
build/tools/make_example_take build/module "example/en/Silent Night.mid" "example/en/Silent Night (sung).sorvt" 1
# The build copies the examples at configure time.
cmake -S . -B build >/dev/null
ls -l example/de example/en
