#!/usr/bin/env bash
# Fails when the program's folders include each other against their layers,
# or when two parts of one folder include each other in a circle.
#
# A folder may include its own files and those of the folders named beside
# it, nothing else. Everything below a window knows no window; the windows
# know the shared look and the menus but not the application object, which
# alone knows them all. HACKING.md explains the table.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [shop]=""
  [history]="shop"
  [ui]=""
  [voice]="shop"
  [prices]="ui shop"
  [help]="ui shop"
  [update]="ui shop"
  [progress]="help ui shop"
  [counter]="prices voice ui shop"
  [app]="counter prices help update progress voice history ui shop"
)

sources() {
  git ls-files "$1/*.cpp" "$1/*.h" 2>/dev/null || find "$1" -name '*.cpp' -o -name '*.h'
}

status=0
for folder in "${!allowed[@]}"; do
  edges=()
  while IFS= read -r file; do
    [[ -f "$file" ]] || continue
    part=$(basename "${file%.*}")
    while IFS= read -r target; do
      # Generated headers (buildinfo.h, moc files) have no folder.
      [[ "$target" == */* ]] || continue
      to_folder=${target%%/*}
      if [[ -z "${allowed[$to_folder]+set}" ]]; then
        echo "$file includes \"$target\": not a folder of the program (include by folder/name.h)"
        status=1
      elif [[ "$to_folder" == "$folder" ]]; then
        to_part=$(basename "${target%.*}")
        [[ "$to_part" == "$part" ]] || edges+=("$part $to_part")
      elif [[ " ${allowed[$folder]} " != *" $to_folder "* ]]; then
        echo "$file includes \"$target\": $folder/ may include only: ${allowed[$folder]:-no other folder}"
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done < <(sources "$folder")
  # Within a folder the parts form no circle: tsort names one if there is.
  if ((${#edges[@]})); then
    if ! loop=$(printf '%s\n' "${edges[@]}" | tsort 2>&1 >/dev/null) || [[ -n "$loop" ]]; then
      echo "$folder/: parts include each other in a circle:"
      printf '%s\n' "$loop" | sed -n 's/^tsort: //p' | sed 's/^/  /'
      status=1
    fi
  fi
done

((status == 0)) && echo "layers kept: ${!allowed[*]}"
exit "$status"
