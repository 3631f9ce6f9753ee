#!/usr/bin/env bash
# Checks the layout of the C++ lines that a change touches against
# .clang-format; the rest of the tree is left as it is.
# Usage: scripts/check-format.sh [BASE]
# BASE (default: the merge base with main) is the commit to compare with;
# committed and uncommitted changes since then are checked. Prints the
# layout clang-format wants and fails when it differs.
# Reformat the same lines in place: stage the files (git add), then
# git clang-format BASE (it changes the working tree only).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v git-clang-format >/dev/null; then
  echo "check-format.sh: git-clang-format is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
base=${1:-$(git merge-base HEAD main)}
out=$(git clang-format --diff --extensions cpp,h "$base" -- ) || true
case "$out" in
  ""|"no modified files to format"|"clang-format did not modify any files")
    echo "check-format.sh: the changed lines since ${base:0:12} follow .clang-format"
    ;;
  *)
    printf '%s\n' "$out"
    echo "check-format.sh: the lines above differ from .clang-format (fix: git add the files, then git clang-format ${base:0:12})" >&2
    exit 1
    ;;
esac
