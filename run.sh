#!/usr/bin/env bash
# Installs what is missing, builds and starts Sorvanta. Usage: ./run.sh [file]
# The build takes the program's language from the caller's locale
# (scripts/configure-build.sh), unless SORVANTA_LANGUAGE was chosen.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/configure-build.sh
exec build/module/bin/sorvanta "$@"
