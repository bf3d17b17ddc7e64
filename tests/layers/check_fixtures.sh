#!/usr/bin/env bash
# Plants one upward dependency of each kind in a copy of the clean fixture tree (clean/, with
# the files of one faults/ folder added) and checks that scripts/check_layers.sh fails on each,
# naming the fault, and passes on the clean tree. The symbol check runs on the static libraries
# of low/ and high/, built here from their .cpp files.
# Usage: tests/layers/check_fixtures.sh CHECK_SCRIPT CXX_COMPILER ARCHIVER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$1
cxx=$2
archiver=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
failures=0

# A fresh tree with the files of the fault (none for the clean tree).
plant() {
  rm -rf "$tree"
  cp -R "$here/clean" "$tree"
  [ -z "$1" ] || cp -R "$here/faults/$1/." "$tree/"
}

# The libraries of the planted tree, as FOLDER=LIBRARY arguments of the symbol check.
libraries=()
build_libraries() {
  local folder source
  libraries=()
  for folder in low high; do
    rm -f "$work/lib$folder.a" "$work"/*.o
    for source in "$tree/$folder"/*.cpp; do
      "$cxx" -std=c++20 -O0 -I"$tree" -c "$source" -o "$work/$(basename "$source" .cpp).o"
    done
    "$archiver" qc "$work/lib$folder.a" "$work"/*.o
    libraries+=("$folder=$work/lib$folder.a")
  done
}

# expect CASE STATUS TEXT COMMAND...: the command ends with STATUS and, when TEXT is not empty,
# prints TEXT.
expect() {
  local case=$1 expected=$2 text=$3 status=0 output
  shift 3
  output=$("$@" 2>&1) || status=$?
  if [ "$status" != "$expected" ]; then
    echo "check_fixtures.sh: $case: the check ended with $status instead of $expected:" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  elif [ -n "$text" ] && ! grep -qF -- "$text" <<<"$output"; then
    echo "check_fixtures.sh: $case: the check did not print \"$text\" but:" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  fi
}

plant ""
expect "clean tree, includes" 0 "no upward include" "$check" "$tree"
build_libraries
expect "clean tree, symbols" 0 "no library needs" "$check" --symbols "$tree" "${libraries[@]}"

upward='low/ includes high/, which is not below it:'
plant angle_include
expect "angle include" 1 "$upward low/reads_high.cpp:1: #include <high/high.h>" "$check" "$tree"
plant subfolder_include
expect "include in a subfolder" 1 "$upward low/detail/high_view.h:3: #include \"high/high.h\"" \
  "$check" "$tree"
plant hpp_include
expect "include in a .hpp file" 1 "$upward low/high_view.hpp:3: #include \"high/high.h\"" \
  "$check" "$tree"
plant relative_include
expect "relative include" 1 "$upward low/reads_high.cpp:1: #include \"../high/high.h\"" \
  "$check" "$tree"

# No include shows this one: only the libraries' symbols do.
plant upward_symbol
expect "upward symbol, includes" 0 "no upward include" "$check" "$tree"
build_libraries
expect "upward symbol" 1 \
  "low/ (liblow.a) needs high_value(), defined in high/, which is not below it" \
  "$check" --symbols "$tree" "${libraries[@]}"

[ "$failures" = 0 ] && echo "check_fixtures.sh: every planted fault found, the clean tree passes"
exit $((failures > 0))
