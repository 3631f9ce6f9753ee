#!/usr/bin/env bash
# Installs what is missing, builds and starts Sorvanta. Usage: ./run.sh [file]
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/configure-build.sh
exec build/module/bin/sorvanta "$@"
