#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests; ./test.sh
# builds those) and starts Sorvanta. Usage: ./run.sh [file]
# The build takes the program's language from the caller's locale
# (scripts/configure-build.sh), unless SORVANTA_LANGUAGE was chosen.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/configure-build.sh --target sorvanta_program
exec build/module/bin/sorvanta "$@"
