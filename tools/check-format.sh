#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ source differs from what
# clang-format makes of it with the project's .clang-format.
# With --fix it formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[[ "${1:-}" == --fix ]] && fix=1
clang_format=$(command -v clang-format || true)
if [[ -z "$clang_format" ]]; then
  echo "clang-format is not installed (tools/setup.sh --test installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')
bad=()
for f in "${files[@]}"; do
  [[ -f "$f" ]] || continue
  if ((fix)); then
    "$clang_format" -i "$f"
  elif ! "$clang_format" --dry-run -Werror "$f" >/dev/null 2>&1; then
    bad+=("$f")
  fi
done
if ((${#bad[@]})); then
  echo "Not formatted (run tools/check-format.sh --fix):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "${#files[@]} files formatted"
