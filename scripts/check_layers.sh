#!/usr/bin/env bash
# Checks that every source folder depends only on itself and the folders below it. The order is
# that of the top CMakeLists.txt: the libraries of `coravel_library`, lowest first, then the
# program folders it adds (tests and benchmarks sit above them all).
#
# Usage:
#   scripts/check_layers.sh [SOURCE_ROOT]
#     Includes: every `#include "..."` or `#include <...>` in any source or header file of a
#     folder, its subfolders included, that names a project folder (a quoted path is first taken
#     relative to the including file, as the compiler does) must name the folder itself or one
#     listed before it.
#   scripts/check_layers.sh --symbols SOURCE_ROOT FOLDER=LIBRARY...
#     Links, after the build: every undefined symbol of a folder's static library must be defined
#     by the libraries of the folder itself or of folders listed before it. Symbols that no
#     project library defines (the standard library, Qt, VTK, GTest) are not ours to check, and
#     weak definitions that several libraries hold (inline functions, template instances) belong
#     to none of them.
# Prints every upward dependency and fails when there is one.
set -euo pipefail
name=check_layers.sh

symbols=false
if [ "${1:-}" = "--symbols" ]; then
  symbols=true
  shift
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
root=$(cd "$root" && pwd)

# The folders in their order, lowest first, and each one's level.
mapfile -t layers < <(
  grep -oE '^[[:space:]]*(coravel_library|add_subdirectory)\([a-z_]+' "$root/CMakeLists.txt" |
    sed -E 's/.*\(//' | grep -vxE 'tests|bench')
[ ${#layers[@]} -gt 0 ] || { echo "$name: no folders found in $root/CMakeLists.txt" >&2; exit 1; }
layers+=(tests bench)
declare -A level=()
for i in "${!layers[@]}"; do
  [ -n "${level[${layers[$i]}]:-}" ] || level[${layers[$i]}]=$i
done

status=0
upward() {
  echo "$name: $*" >&2
  status=1
}

# The project folder that an include names, or nothing: $1 the including file (relative to the
# root), $2 the delimiter (" or <), $3 the included path.
included_folder() {
  local file=$1 delimiter=$2 path=$3 resolved
  resolved=$path
  if [ "$delimiter" = '"' ] && [ -e "$root/${file%/*}/$path" ]; then
    resolved=${file%/*}/$path
    case $resolved in
      *..* | *./*) resolved=$(realpath -m --relative-to="$root" "$root/$resolved") ;;
    esac
  fi
  folder_named=
  case $resolved in
    */*) folder_named=${resolved%%/*} ;;
  esac
}

check_includes() {
  local folder hit file line delimiter path closing
  local pattern='^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]*)'
  for folder in "${layers[@]}"; do
    case $folder in tests | bench) continue ;; esac
    [ -d "$root/$folder" ] || continue
    while IFS= read -r hit; do
      [[ $hit =~ $pattern ]] || continue
      file=${BASH_REMATCH[1]} line=${BASH_REMATCH[2]}
      delimiter=${BASH_REMATCH[3]} path=${BASH_REMATCH[4]}
      included_folder "$file" "$delimiter" "$path"
      [ -n "$folder_named" ] && [ -n "${level[$folder_named]:-}" ] || continue
      if [ "${level[$folder_named]}" -gt "${level[$folder]}" ]; then
        closing='"'
        [ "$delimiter" = '<' ] && closing='>'
        upward "$folder/ includes $folder_named/, which is not below it:" \
          "$file:$line: #include $delimiter$path$closing"
      fi
    done < <(cd "$root" && find "$folder" -type f \
               \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' -o -name '*.c++' \
                  -o -name '*.h' -o -name '*.hh' -o -name '*.hpp' -o -name '*.hxx' -o -name '*.h++' \
                  -o -name '*.inl' -o -name '*.ipp' -o -name '*.tpp' -o -name '*.tcc' \) \
               -print0 | sort -z |
               xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' || true)
  done
  [ "$status" = 0 ] && echo "$name: ${layers[*]}: no upward include"
}

# nm -P lines of every library, each led by the level and folder of its library: "level folder
# library symbol type". Defined symbols: U is undefined, w and v undefined weak (never needed),
# W and V weak definitions, every other letter a strong definition.
library_symbols() {
  local pair folder library
  for pair in "$@"; do
    folder=${pair%%=*}
    library=${pair#*=}
    [ -n "${level[$folder]:-}" ] || { echo "$name: $folder/ is not a listed folder" >&2; exit 1; }
    [ -f "$library" ] || { echo "$name: $library is not built" >&2; exit 1; }
    nm -g -P "$library" |
      awk -v lvl="${level[$folder]}" -v folder="$folder" -v lib="$(basename "$library")" \
        'NF >= 2 && length($2) == 1 { print lvl, folder, lib, $1, $2 }'
  done
}

check_symbols() {
  [ $# -gt 0 ] || { echo "$name: no libraries given" >&2; exit 1; }
  local report
  report=$(library_symbols "$@" | awk '
    $5 == "U" { need[$1 SUBSEP $4] = $2 " " $3; next }
    $5 == "w" || $5 == "v" { next }
    {
      # The lowest level that defines the symbol, strongly or weakly, and its folder.
      if (!($4 in lowest) || $1 < lowest[$4]) { lowest[$4] = $1; lowest_folder[$4] = $2 }
      if ($5 == "W" || $5 == "V") {
        if (!(($4, $3) in weak_in)) { weak_in[$4, $3] = 1; weak_count[$4]++ }
      } else {
        strong[$4] = 1
      }
    }
    END {
      for (key in need) {
        split(key, parts, SUBSEP)
        lvl = parts[1] + 0; sym = parts[2]
        if (!(sym in lowest) || lowest[sym] <= lvl) continue
        if (!(sym in strong) && weak_count[sym] > 1) continue
        split(need[key], who, " ")
        print who[1] "\t" who[2] "\t" sym "\t" lowest_folder[sym]
      }
    }' | sort)
  if [ -n "$report" ]; then
    while IFS=$'\t' read -r folder library symbol definer; do
      upward "$folder/ ($library) needs $(c++filt "$symbol"), defined in $definer/," \
        "which is not below it"
    done <<<"$report"
  fi
  [ "$status" = 0 ] && echo "$name: $# libraries: no library needs a symbol of a folder above it"
}

if $symbols; then
  check_symbols "${@:2}"
else
  check_includes
fi
exit $status
