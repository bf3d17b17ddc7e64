#!/usr/bin/env bash
# Times one run of `coravel run` with every analysis setting at its default (epistasis with the
# full two-locus model, the 2D scan, 1000 permutations, Gibbs sample size 20000) on the
# simulated F2 example with an epistatic pair, and reports wall time and peak memory.
# Usage: bench/run_default_f2.sh [build directory, default build-plain] [extra coravel options]
# CORAVEL_EXAMPLE names another example of examples/ (default f2_epi; f2_epi_env is the same
# design in two environments, run by the full epistasis-by-environment model).
set -euo pipefail
trap 'echo "run_default_f2.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-plain"}
[ $# -gt 0 ] && shift
example=${CORAVEL_EXAMPLE:-f2_epi}
coravel="$build/cli/coravel"
[ -x "$coravel" ] || {
  echo "run_default_f2.sh: no program $coravel; build it first (scripts/build.sh plain build-plain coravel)" >&2
  exit 1
}
[ -x /usr/bin/time ] || {
  echo "run_default_f2.sh: /usr/bin/time not found; install the Debian package time" >&2
  exit 1
}
[ -f "$root/examples/$example.map" ] || {
  echo "run_default_f2.sh: no example \"$example\" in $root/examples" >&2
  exit 1
}
result=$(mktemp "${TMPDIR:-/tmp}/coravel_f2_default.XXXXXX.crv")
log=$(mktemp "${TMPDIR:-/tmp}/coravel_f2_default.XXXXXX.log")
trap 'rm -f "$result" "$log"' EXIT
if ! /usr/bin/time -v "$coravel" run --map "$root/examples/$example.map" \
  --data "$root/examples/$example.txt" --result "$result" "$@" >/dev/null 2>"$log"; then
  echo "run_default_f2.sh: the run of $example failed:" >&2
  grep -v -E '^\s' "$log" | tail -n 20 >&2
  exit 1
fi
grep -E "Elapsed \(wall clock\)|Maximum resident set size" "$log"
