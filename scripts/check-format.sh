#!/usr/bin/env bash
# Checks that the C++ sources (src/, tests/, bench/, fuzz/) are formatted as the repository's
# .clang-format says, installing clang-format when it is missing. Prints the places that differ
# and fails when there are any. CMake files are not C++: clang-format is never run on them.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
command -v clang-format >/dev/null 2>&1 || ensure_packages clang-format
find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
  sort -z | xargs -0 clang-format --dry-run --Werror
