#!/usr/bin/env bash
# Times `coravel run` with every analysis setting at its default (the triplet models with their
# three-dimensional scan, 1000 permutations, Gibbs sample size 20000) on the triplet examples,
# on one thread and on all cores, and reports wall time and peak memory of each run.
# Usage: bench/run_default_triplet.sh [build directory, default build-plain]
# CORAVEL_EXAMPLES lists the examples (default "dh_triplet dh_triplet_env bc1_triplet").
set -euo pipefail
trap 'echo "run_default_triplet.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-plain"}
coravel="$build/cli/coravel"
[ -x "$coravel" ] || {
  echo "run_default_triplet.sh: no program $coravel; build it first (scripts/build.sh plain build-plain coravel)" >&2
  exit 1
}
[ -x /usr/bin/time ] || {
  echo "run_default_triplet.sh: /usr/bin/time not found; install the Debian package time" >&2
  exit 1
}
result=$(mktemp "${TMPDIR:-/tmp}/coravel_triplet_default.XXXXXX.crv")
log=$(mktemp "${TMPDIR:-/tmp}/coravel_triplet_default.XXXXXX.log")
trap 'rm -f "$result" "$log"' EXIT
for example in ${CORAVEL_EXAMPLES:-dh_triplet dh_triplet_env bc1_triplet}; do
  [ -f "$root/examples/$example.map" ] || {
    echo "run_default_triplet.sh: no example \"$example\" in $root/examples" >&2
    exit 1
  }
  for threads in 1 "$(nproc)"; do
    if ! /usr/bin/time -v "$coravel" run --map "$root/examples/$example.map" \
      --data "$root/examples/$example.txt" --result "$result" --threads "$threads" \
      >/dev/null 2>"$log"; then
      echo "run_default_triplet.sh: the run of $example failed:" >&2
      grep -v -E '^\s' "$log" | tail -n 20 >&2
      exit 1
    fi
    wall=$(grep -E "Elapsed \(wall clock\)" "$log" | sed 's/.*: //')
    memory=$(grep -E "Maximum resident set size" "$log" | sed 's/.*: //')
    echo "$example threads $threads: wall $wall, peak memory $memory kB"
  done
done
