#!/bin/sh
# Support ranges of a strong QTL as the population grows: simulates the F2 of
# bench/run_scale.sh (10 chromosomes of 11 markers 10 cM apart, 2% missing genotypes; a QTL at
# 35 cM on chromosome 1 with a = 0.5, d = 0.3, one at 72 cM on chromosome 3 and an epistatic
# pair; h2 0.5) at each size, maps it with `coravel run --no-epistasis`, and prints every QTL
# of the result with its position, support range and width and the standard error of its
# additive effect. The range is where P stays below 10 times the peak's P: with a
# growing population F grows, the profile steepens and the range should shrink with SE(A).
# Usage: bench/run_support_ranges.sh [-b build directory, default build-plain]
#        [-k folder: keep the simulated data and result files there] [size ...]
#        (default sizes 2000 5000 10000)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-plain"
keep=
while getopts b:k: option; do
  case $option in
    b) build=$OPTARG ;;
    k) keep=$OPTARG ;;
    *) echo "usage: $0 [-b build directory] [-k folder] [size ...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- 2000 5000 10000
coravel="$build/cli/coravel"
simulate="$build/tools/coravel-simulate"
for program in "$coravel" "$simulate"; do
  [ -x "$program" ] || { echo "run_support_ranges.sh: no program $program; build first" >&2; exit 1; }
done
if [ -n "$keep" ]; then
  mkdir -p "$keep" || exit 1
  work=$keep
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/coravel_ranges.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
status=0
printf '%11s %-8s %9s %13s %8s %8s\n' individuals QTL position range width 'SE(A)'
for n in "$@"; do
  prefix="$work/f2_$n"
  if ! "$simulate" --population F2 --individuals "$n" --chromosomes 10 --markers 11 \
    --spacing 10 --missing 0.02 --qtl chr=1,pos=35,a=0.5,d=0.3 --qtl chr=3,pos=72,a=0.4,d=-0.2 \
    --epistasis q1=1,q2=2,aa=0.35 --h2 0.5 --seed 20261219 --out "$prefix" >"$prefix.sim.log" 2>&1
  then
    echo "run_support_ranges.sh: simulating $n individuals failed:" >&2
    tail -n 5 "$prefix.sim.log" >&2
    status=1
    continue
  fi
  if ! "$coravel" run --map "$prefix.map" --data "$prefix.txt" --no-epistasis \
    --result "$prefix.crv" >"$prefix.log" 2>&1; then
    echo "run_support_ranges.sh: coravel run failed for $n individuals:" >&2
    tail -n 5 "$prefix.log" >&2
    status=1
    continue
  fi
  # The rows of "_QTL_effect": label, markers, position, range, A, SE(A), ...
  awk -v n="$n" '
    $1 == "_QTL_effect" { table = 1; getline; next }
    table && NF == 0 { table = 0 }
    table { split($4, r, "-"); qtl[++count] = $1; pos[count] = $3; range[count] = $4;
            width[count] = r[2] - r[1]; se[count] = $6 }
    END { for (k = 1; k <= count; ++k)
            printf "%11s %-8s %9s %13s %8.1f %8s\n", n, qtl[k], pos[k], range[k], width[k],
                   se[k] }' "$prefix.crv"
done
exit $status
