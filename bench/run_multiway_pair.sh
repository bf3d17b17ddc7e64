#!/usr/bin/env bash
# Times a default `coravel run` (1000 permutations, Gibbs sample size 20000, epistasis on) of a
# simulated eight-parent RIL of 600 lines, 5 chromosomes of 15 markers, one QTL and one planted
# additive-by-additive pair, and prints wall time, CPU time, peak memory and the time each stage
# began (from the progress lines), so that the marker-pair selection's share can be read off.
# Usage: bench/run_multiway_pair.sh [build directory, default build-plain] [extra coravel options]
set -euo pipefail
trap 'echo "run_multiway_pair.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-plain"}
[ $# -gt 0 ] && shift
coravel="$build/cli/coravel"
simulate="$build/tools/coravel-simulate"
for program in "$coravel" "$simulate"; do
  [ -x "$program" ] || {
    echo "run_multiway_pair.sh: no program $program; build it first (scripts/build.sh plain build-plain)" >&2
    exit 1
  }
done
[ -x /usr/bin/time ] || {
  echo "run_multiway_pair.sh: /usr/bin/time not found; install the Debian package time" >&2
  exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/coravel_multiway_pair.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$simulate" multiway --parents 8 --individuals 600 --chromosomes 5 --markers 15 \
  --qtl-chr 1 --qtl-pos 30 --qtl-effects 0.6/0.4/0.2/0/-0.2/-0.4/-0.6/0 \
  --epi 2,40,4,70,0.5 --out "$work/mw600" >/dev/null
if ! /usr/bin/time -f "wall %e s, CPU %U s user + %S s system, peak memory %M KB" \
  -o "$work/time.txt" "$coravel" run --map "$work/mw600.map" --data "$work/mw600.txt" \
  --result "$work/mw600.crv" "$@" >/dev/null 2>"$work/progress.log"; then
  echo "run_multiway_pair.sh: the run failed:" >&2
  tr '\r' '\n' <"$work/progress.log" | tail -n 20 >&2
  exit 1
fi
cat "$work/time.txt"
echo "stages (elapsed time when each began):"
tr '\r' '\n' <"$work/progress.log" | sed -n 's/^\[ *[0-9]*%\] \(.*\), \([0-9:]*\) elapsed$/\2 \1/p' |
  awk '{t=$1; $1=""; if ($0 != last) print "  " t $0; last=$0}'
