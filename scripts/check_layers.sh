#!/usr/bin/env bash
# Checks that every source folder includes only itself and the folders below it. The order is
# that of the top CMakeLists.txt: the libraries of `coravel_library`, lowest first, then the
# program folders it adds (tests and benchmarks aside). Prints every upward include and fails
# when there is one.
# Usage: scripts/check_layers.sh [source root, default the checkout of this script]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
mapfile -t layers < <(
  grep -oE '^[[:space:]]*(coravel_library|add_subdirectory)\([a-z_]+' "$root/CMakeLists.txt" |
    sed -E 's/.*\(//' | grep -vxE 'tests|bench')
[ ${#layers[@]} -gt 0 ] || { echo "check_layers.sh: no folders found in $root/CMakeLists.txt" >&2; exit 1; }
status=0
allowed=" "
for folder in "${layers[@]}"; do
  allowed+="$folder "
  [ -d "$root/$folder" ] || continue
  while IFS= read -r hit; do
    included=$(sed -E 's/.*#include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"${hit#*:*:}")
    case $allowed in
      *" $included "*) ;;
      *)
        echo "check_layers.sh: $folder/ includes $included/, which is not below it: $hit" >&2
        status=1
        ;;
    esac
  done < <(cd "$root" && grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' \
             "$folder"/*.cpp "$folder"/*.h 2>/dev/null || true)
done
[ "$status" = 0 ] && echo "check_layers.sh: ${layers[*]}: no upward include"
exit $status
