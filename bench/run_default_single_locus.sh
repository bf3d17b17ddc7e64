#!/usr/bin/env bash
# Times a default-size single-locus mapping run as a whole process: a simulated backcross of
# 300 individuals on 12 chromosomes of 15 markers (10 cM apart), 1000 permutations, Gibbs
# sample size 20000. Prints the wall time and the peak memory.
# Usage: bench/run_default_single_locus.sh [build-dir, default build-plain] [extra coravel options]
set -euo pipefail
trap 'echo "run_default_single_locus.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-plain}
shift || true
for program in "$build/tools/coravel-simulate" "$build/cli/coravel"; do
  [ -x "$program" ] || {
    echo "run_default_single_locus.sh: no program $program; build first (scripts/build.sh plain)" >&2
    exit 1
  }
done
[ -x /usr/bin/time ] || {
  echo "run_default_single_locus.sh: /usr/bin/time not found; install the Debian package time" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/coravel-simulate" --population BC1 --individuals 300 --chromosomes 12 \
  --markers 15 --spacing 10 --missing 0.02 --h2 0.5 \
  --qtl chr=2,pos=45,a=0.5 --qtl chr=7,pos=95,a=-0.4 --qtl chr=11,pos=30,a=0.3 \
  --formats own --out "$work/bench" >/dev/null
/usr/bin/time -f 'wall %e s, user %U s, sys %S s, peak memory %M KB' \
  "$build/cli/coravel" run --map "$work/bench.map" --data "$work/bench.txt" \
  --result "$work/bench.crv" --no-epistasis --permutations 1000 --gibbs 20000 "$@" >/dev/null
