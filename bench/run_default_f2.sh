#!/bin/sh
# Times one run of `coravel run` with every analysis setting at its default (epistasis with the
# full two-locus model, the 2D scan, 1000 permutations, Gibbs sample size 20000) on the
# simulated F2 example with an epistatic pair, and reports wall time and peak memory.
# Usage: bench/run_default_f2.sh [build directory, default build] [extra coravel options]
# CORAVEL_EXAMPLE names another example of examples/ (default f2_epi; f2_epi_env is the same
# design in two environments, run by the full epistasis-by-environment model).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
[ $# -gt 0 ] && shift
result=$(mktemp "${TMPDIR:-/tmp}/coravel_f2_default.XXXXXX.crv")
log=$(mktemp "${TMPDIR:-/tmp}/coravel_f2_default.XXXXXX.log")
trap 'rm -f "$result" "$log"' EXIT
example=${CORAVEL_EXAMPLE:-f2_epi}
/usr/bin/time -v "$build/app/coravel" run --map "$root/examples/$example.map" \
  --data "$root/examples/$example.txt" --result "$result" "$@" >/dev/null 2>"$log"
grep -E "Elapsed \(wall clock\)|Maximum resident set size" "$log"
