#!/bin/sh
# Times `coravel run` with every analysis setting at its default on simulated F2 and backcross
# (BC1) populations of growing size, on one thread and on all of them, and reports wall time
# and peak memory of each run. The populations have 10 chromosomes of 11 markers 10 cM apart
# (2% missing genotypes, two QTL and an epistatic pair); at 300 individuals also 40 chromosomes. Every run that fails is reported with the tail of its output, and the script then
# exits with status 1.
# With -e 2 every individual is scored in two environments (environment effects 0.5 and -0.5, the
# first QTL's additive effect 0.2 higher in the first environment and 0.2 lower in the second),
# so the runs map QTL by environment and fit their variance components over both.
# Usage: bench/run_scale.sh [-b build directory, default build-plain] [-r repeats, default 1]
#                           [-e environments, 1 or 2, default 1]
#                           [size ...]   (default sizes 300 1000 3000; e.g. 10000 as well)
# Output: one line per run: population, individuals, chromosomes, threads, wall seconds and
# CPU seconds (user + system; both of the run with the median wall time over the repeats) and
# peak resident memory in MB (largest over the repeats). On a busy machine the CPU seconds of a
# one-thread run are the steadier figure.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-plain"
repeats=1
environments=1
while getopts b:r:e: option; do
  case $option in
    b) build=$OPTARG ;;
    r) repeats=$OPTARG ;;
    e) environments=$OPTARG ;;
    *) echo "usage: $0 [-b build directory] [-r repeats] [-e 1|2] [size ...]" >&2; exit 2 ;;
  esac
done
case $environments in
  1) first_qtl=chr=1,pos=35,a=0.5,d=0.3; env_options= ;;
  2) first_qtl=chr=1,pos=35,a=0.5,d=0.3,ae=0.2/-0.2; env_options="--environments 2 --env-effects 0.5,-0.5" ;;
  *) echo "run_scale.sh: -e takes 1 or 2" >&2; exit 2 ;;
esac
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- 300 1000 3000
coravel="$build/cli/coravel"
simulate="$build/tools/coravel-simulate"
for program in "$coravel" "$simulate" /usr/bin/time; do
  [ -x "$program" ] || { echo "run_scale.sh: no program $program; build first" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/coravel_scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
all_threads=$(nproc)
status=0

# simulate prefix population individuals chromosomes
simulate() {
  "$simulate" --population "$2" --individuals "$3" --chromosomes "$4" --markers 11 \
    --spacing 10 --missing 0.02 $env_options --qtl "$first_qtl" --qtl chr=3,pos=72,a=0.4,d=-0.2 \
    --epistasis q1=1,q2=2,aa=0.35 --h2 0.5 --seed 20261219 --out "$1" >"$1.sim.log" 2>&1
}

# measure prefix threads: prints "wall cpu megabytes" (median run, largest memory), or fails
measure() {
  : >"$work/runs"
  i=0
  while [ "$i" -lt "$repeats" ]; do
    i=$((i + 1))
    if ! /usr/bin/time -v "$coravel" run --map "$1.map" --data "$1.txt" --threads "$2" \
      --result "$work/result.crv" >"$work/run.log" 2>&1; then
      tail -n 5 "$work/run.log" >&2
      return 1
    fi
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/run.log" |
      awk -F: '{ s = 0; for (k = 1; k <= NF; ++k) s = s * 60 + $k; print s }')
    user=$(sed -n 's/.*User time (seconds): //p' "$work/run.log")
    system=$(sed -n 's/.*System time (seconds): //p' "$work/run.log")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/run.log")
    if [ -z "$wall" ] || [ -z "$user" ] || [ -z "$system" ] || [ -z "$rss" ]; then
      echo "no timing in the output of /usr/bin/time" >&2
      return 1
    fi
    echo "$wall $user $system $rss" >>"$work/runs"
  done
  sort -n "$work/runs" | awk '{ w[NR] = $1; c[NR] = $2 + $3; if ($4 > m) m = $4 }
    END { k = int((NR + 1) / 2); printf "%.2f %.2f %.0f\n", w[k], c[k], m / 1024 }'
}

printf '%-5s %11s %11s %7s %10s %10s %10s\n' population individuals chromosomes threads wall_s \
  cpu_s peak_MB
run_case() {  # population individuals chromosomes
  prefix="$work/$1_$2_$3"
  if ! simulate "$prefix" "$1" "$2" "$3"; then
    echo "run_scale.sh: simulating $1 with $2 individuals failed:" >&2
    tail -n 5 "$prefix.sim.log" >&2
    status=1
    return
  fi
  for threads in 1 "$all_threads"; do
    if result=$(measure "$prefix" "$threads"); then
      printf '%-5s %11s %11s %7s %10s %10s %10s\n' "$1" "$2" "$3" "$threads" $result
    else
      echo "run_scale.sh: coravel run failed for $1, $2 individuals, $3 chromosomes," \
        "$threads threads" >&2
      status=1
    fi
  done
  rm -f "$prefix".*
}

for n in "$@"; do
  for population in F2 BC1; do run_case "$population" "$n" 10; done
  [ "$n" != 300 ] || for population in F2 BC1; do run_case "$population" 300 40; done
done
exit $status
