#!/usr/bin/env bash
# Checks every C++ file in git against .clang-format and fails, listing the
# lines clang-format would change, when one differs.
# Usage: scripts/check-format.sh [--fix]
#   --fix   reformats the differing files in place instead
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format.sh: clang-format is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
files() { git ls-files -z -- '*.cpp' '*.h'; }
if [ "${1:-}" = "--fix" ]; then
  files | xargs -0 -r -P "$(nproc)" -n 20 clang-format -i
  exit 0
fi
if ! out=$(files | xargs -0 -r -P "$(nproc)" -n 20 clang-format --dry-run --Werror 2>&1); then
  printf '%s\n' "$out" | grep -E '(error|warning):' | head -n 40
  echo "check-format.sh: $(printf '%s\n' "$out" | grep -cE '(error|warning):') lines differ from .clang-format (fix: scripts/check-format.sh --fix)" >&2
  exit 1
fi
echo "check-format.sh: every C++ file follows .clang-format"
