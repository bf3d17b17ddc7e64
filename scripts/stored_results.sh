#!/usr/bin/env bash
# The stored results of the examples: every case of tests/example_results/cases.txt is a run of
# `coravel run` on an example with small settings on one thread, and its result file (without
# the time line) is kept beside the list. The tests rerun each case and compare byte for byte,
# so that every change of results shows in the diff of a commit. A data file written FILE:SCALE
# in a case is FILE with SCALE added to its `_Genotypes` line (derive_data), which switches on
# the individual genotypic values without a second copy of the example.
# Usage:
#   scripts/stored_results.sh check CASE [build]   rerun one case and compare it
#   scripts/stored_results.sh update [build]       rewrite every stored result
#   scripts/stored_results.sh list                 the names of the cases
# [build] is a build directory (default build-plain) or the program `coravel` itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
store=$root/tests/example_results
cases=$store/cases.txt

usage() {
  echo "usage: scripts/stored_results.sh check CASE [build] | update [build] | list" >&2
  exit 2
}

# The arguments of one case, with the example folder filled in.
case_args() {
  local line
  line=$(grep -E "^$1[[:space:]]" "$cases") || { echo "stored_results.sh: no case \"$1\" in $cases" >&2; exit 2; }
  echo "${line#"$1"}" | sed "s|@EX@|$root/examples|g"
}

# Runs one case into the file $3: the result file without its time line, or, where the run is
# refused, its exit status and the message (from the last line of standard error that begins
# with "coravel: " to the end, so that the place a message names follows it, with the example
# folder written as @EX@; the lines before it are progress, which depends on the clock). $2 is
# the program.
run_case() {
  local name=$1 coravel=$2 out=$3 args word status=0
  local -a words=()
  args=$(case_args "$name")
  # shellcheck disable=SC2086  # the arguments are words of the case line
  for word in $args; do
    if [[ $word == *.txt:* ]]; then
      derive_data "${word%:*}" "${word##*:}" "$out.txt"
      word=$out.txt
    fi
    words+=("$word")
  done
  "$coravel" run "${words[@]}" --result "$out.crv" >"$out.stdout" 2>"$out.stderr" || status=$?
  if [ "$status" = 0 ]; then
    grep -v '^Time used: ' "$out.crv" >"$out"
  else
    {
      echo "exit status $status"
      awk '/^coravel: /{ found = 1; message = "" } found { message = message $0 "\n" }
           { last = $0 } END { if (found) printf "%s", message; else print last }' "$out.stderr" |
        sed "s|$root/examples|@EX@|g"
    } >"$out"
  fi
  rm -f "$out.crv" "$out.stdout" "$out.stderr" "$out.txt"
}

# Writes to $3 the data file $1 with the display scale $2 of the individual genotypic values
# added to its `_Genotypes` line.
derive_data() {
  sed -E "s/^(_Genotypes[[:space:]]+[0-9]+)[[:space:]]*\$/\1\t$2/" "$1" >"$3"
  grep -qE "^_Genotypes[[:space:]]+[0-9]+[[:space:]]+$2\$" "$3" ||
    { echo "stored_results.sh: no plain _Genotypes line in $1 to add the scale $2 to" >&2; exit 2; }
}

# The program: $1 is the program itself or a build directory (default build-plain).
program() {
  local where=${1:-$root/build-plain} coravel
  if [ -f "$where" ] && [ -x "$where" ]; then
    echo "$where"
    return
  fi
  coravel=$(find "$where" -maxdepth 2 -type f -name coravel -perm -u+x 2>/dev/null | head -n 1)
  [ -n "$coravel" ] || { echo "stored_results.sh: no program coravel in $where; build first" >&2; exit 1; }
  echo "$coravel"
}

names() { grep -E '^[A-Za-z0-9]' "$cases" | awk '{print $1}'; }

cmd=${1:-}
case $cmd in
  list) names ;;
  check)
    name=${2:-}
    [ -n "$name" ] || usage
    coravel=$(program "${3:-}")
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    run_case "$name" "$coravel" "$tmp/$name.crv"
    if ! cmp -s "$store/$name.crv" "$tmp/$name.crv"; then
      echo "The result of case $name differs from tests/example_results/$name.crv:" >&2
      diff "$store/$name.crv" "$tmp/$name.crv" | head -n 60 >&2 || true
      echo "If the change is deliberate, rewrite the stored results with" >&2
      echo "  scripts/stored_results.sh update [build directory]" >&2
      echo "and say in the commit which results change and why." >&2
      exit 1
    fi
    ;;
  update)
    coravel=$(program "${2:-}")
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    export -f run_case case_args derive_data
    export root cases
    names | xargs -P "$(nproc)" -I{} bash -c 'run_case "$1" "$2" "$3/$1.crv"' _ {} "$coravel" "$tmp"
    rm -f "$store"/*.crv
    cp "$tmp"/*.crv "$store"/
    echo "stored_results.sh: rewrote $(names | wc -l) results in tests/example_results" >&2
    ;;
  *) usage ;;
esac
