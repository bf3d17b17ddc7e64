#!/usr/bin/env bash
# How often epistatic pairs are reported beside real main-effect QTL, over many simulated crosses.
#
# Simulates backcross (BC1) and F2 data sets with 4 or 5 main-effect QTL (heritability 5-15 %
# each, one QTL per chromosome at a random position, 200-400 individuals) and maps each with
# `coravel run` at its defaults (epistasis and the 2D scan on). Without a planted pair every
# reported pair is false; the summary gives the share of data sets that report one and the true
# QTL missing from "_QTL_effect" while a reported pair has a locus near them (dropped for a pair).
# With --planted every data set also gets one additive-by-additive pair between two loci without
# main effects, and the summary gives the share in which that pair is found (a reported pair with
# one locus within 20 cM of each planted locus).
#
# Usage: bench/run_pair_false_positives.sh [options]
#   --build DIR         build directory holding cli/coravel and tools/coravel-simulate
#                       [build-plain]
#   --out DIR           working directory: data sets, result files and summaries [bench-pairs]
#   --sets N            data sets per population [200]
#   --jobs N            runs at a time, each on one thread [4]
#   --planted           plant one epistatic pair in every data set
#   --permutations N    permutations of each run [1000]
#   --label NAME        name of the result set, to compare two builds on the same data [run]
# The data sets depend only on --sets and --planted, so two builds labelled differently map the
# same files. The summary is written to OUT/summary-LABEL.txt and printed.
set -euo pipefail
trap 'echo "run_pair_false_positives.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-plain"
out="$root/bench-pairs"
sets=200
jobs=4
planted=0
permutations=1000
label=run
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --sets) sets=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --planted) planted=1; shift ;;
    --permutations) permutations=$2; shift 2 ;;
    --label) label=$2; shift 2 ;;
    *) echo "run_pair_false_positives.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd)
coravel="$build/cli/coravel"
simulate="$build/tools/coravel-simulate"
for program in "$coravel" "$simulate"; do
  [ -x "$program" ] || { echo "run_pair_false_positives.sh: no program $program; build it first" >&2; exit 1; }
done
kind=null
[ "$planted" = 1 ] && kind=planted
data="$out/data-$kind"
results="$out/results-$kind-$label"
mkdir -p "$data" "$results"

# One line per data set: name, population, then the simulator's arguments. Effects follow from
# the heritabilities with residual SD 1: h_q = v_q / (sum v + v_pair + 1), v_q = a_q^2 var(x),
# var(x) = 1/4 in a backcross (x = 1 or 0) and 1/2 in an F2 (x = 1, 0, -1).
plan="$data/plan.txt"
if [ ! -f "$plan" ]; then
  awk -v sets="$sets" -v planted="$planted" 'BEGIN {
    srand(5251949 + planted);
    for (p = 0; p < 2; ++p) {
      pop = p == 0 ? "BC1" : "F2";
      varx = p == 0 ? 0.25 : 0.5;
      varxx = p == 0 ? 0.1875 : 0.25;
      for (k = 1; k <= sets; ++k) {
        n = 200 + int(rand() * 201);
        nq = 4 + int(rand() * 2);
        # nq of the 5 chromosomes, in a random order.
        for (c = 1; c <= 5; ++c) chr[c] = c;
        for (c = 5; c > 1; --c) { s = 1 + int(rand() * c); x = chr[c]; chr[c] = chr[s]; chr[s] = x; }
        sum = 0;
        for (q = 1; q <= nq; ++q) { h[q] = 0.05 + rand() * 0.10; sum += h[q]; }
        hp = planted ? 0.10 : 0;
        rest = 1 - sum - hp;
        args = sprintf("--population %s --individuals %d --chromosomes 5 --markers 11 --spacing 10 --missing 0.02 --residual-sd 1 --seed %d", pop, n, 1000 * (p + 1) + k + 100000 * planted);
        truth = "";
        for (q = 1; q <= nq; ++q) {
          pos = 5 + int(rand() * 91);
          a = sqrt(h[q] / rest / varx);
          if (rand() < 0.5) a = -a;
          args = args sprintf(" --qtl chr=%d,pos=%d,a=%.4f", chr[q], pos, a);
          truth = truth sprintf(" %d:%d", chr[q], pos);
        }
        if (planted) {
          # The pair joins two chromosomes at positions away from their main QTL when shared.
          c1 = 1 + int(rand() * 5);
          do { c2 = 1 + int(rand() * 5); } while (c2 == c1);
          p1 = 5 + int(rand() * 91);
          p2 = 5 + int(rand() * 91);
          aa = sqrt(hp / rest / varxx);
          if (rand() < 0.5) aa = -aa;
          args = args sprintf(" --qtl chr=%d,pos=%d,a=0 --qtl chr=%d,pos=%d,a=0 --epistasis q1=%d,q2=%d,aa=%.4f", c1, p1, c2, p2, nq + 1, nq + 2, aa);
          pair = sprintf("%d:%d,%d:%d", c1, p1, c2, p2);
        } else {
          pair = "-";
        }
        printf "%s%03d\t%s\t%s\t%s\t%s\n", tolower(pop), k, pop, substr(truth, 2), pair, args;
      }
    }
  }' >"$plan"
fi

export coravel simulate data results permutations
one() {  # name, then the simulator arguments
  local name=$1; shift
  if [ ! -f "$data/$name.txt" ]; then
    # Word splitting of the arguments is intended.
    # shellcheck disable=SC2068
    "$simulate" $@ --formats own --out "$data/$name.part" >/dev/null
    mv "$data/$name.part.map" "$data/$name.map"
    mv "$data/$name.part.txt" "$data/$name.txt"
    rm -f "$data/$name.part".*
  fi
  [ -f "$results/$name.crv" ] && return 0
  "$coravel" run --map "$data/$name.map" --data "$data/$name.txt" --threads 1 \
    --permutations "$permutations" --result "$results/$name.crv" >"$results/$name.log" 2>&1 ||
    echo "run $name failed" >&2
}
export -f one
cut -f1,5 "$plan" | tr '\t' ' ' | xargs -P "$jobs" -L 1 bash -c 'one "$@"' _

# Per data set: reported pairs, true QTL missing from "_QTL_effect", of those the ones beside a
# pair locus, and whether the planted pair was found. Loci are matched within 20 cM.
summary="$out/summary-$kind-$label.txt"
awk -F'\t' -v results="$results" '
  function near(c1, p1, c2, p2) { return c1 == c2 && (p1 - p2 <= 20 && p2 - p1 <= 20); }
  {
    name = $1; pop = $2; ntrue = split($3, truth, " ");
    file = results "/" name ".crv";
    nq = 0; np = 0; section = "";
    while ((getline line < file) > 0) {
      if (line ~ /^_/) { section = line; sub(/[ \t].*/, "", section); header = 1; continue; }
      if (header) { header = 0; continue; }
      nf = split(line, f, /[ \t]+/);
      if (section == "_QTL_effect" && nf > 3 && f[1] ~ /^[0-9]+-[0-9]+$/) {
        split(f[1], l, "-"); ++nq; qc[nq] = l[1]; qp[nq] = f[3];
      } else if (section == "_epistasis_effect" && nf > 7 && f[1] ~ /^[0-9]+-[0-9]+$/) {
        ++np; split(f[1], l, "-"); ic[np] = l[1]; ip[np] = f[3];
        split(f[5], l, "-"); jc[np] = l[1]; jp[np] = f[7];
      }
    }
    close(file);
    ++sets[pop];
    if (np > 0) ++with_pair[pop];
    pairs[pop] += np;
    for (t = 1; t <= ntrue; ++t) {
      split(truth[t], tq, ":");
      found = 0;
      for (q = 1; q <= nq; ++q) if (near(tq[1], tq[2], qc[q], qp[q])) found = 1;
      ++true_qtl[pop];
      if (found) continue;
      ++missed[pop];
      beside = 0;
      for (k = 1; k <= np; ++k) {
        if (near(tq[1], tq[2], ic[k], ip[k]) || near(tq[1], tq[2], jc[k], jp[k])) beside = 1;
      }
      if (beside) ++dropped[pop];
    }
    if ($4 != "-") {
      split($4, pp, ","); split(pp[1], a, ":"); split(pp[2], b, ":");
      hit = 0;
      for (k = 1; k <= np; ++k) {
        if ((near(a[1], a[2], ic[k], ip[k]) && near(b[1], b[2], jc[k], jp[k])) ||
            (near(a[1], a[2], jc[k], jp[k]) && near(b[1], b[2], ic[k], ip[k]))) hit = 1;
      }
      ++planted_sets[pop];
      if (hit) ++planted_found[pop];
    }
  }
  END {
    printf "%-5s %6s %12s %10s %10s %12s %10s %14s\n", "pop", "sets", "with_pair", "share", "pairs", "true_QTL", "missed", "dropped_for_pair";
    for (pop in sets) {
      printf "%-5s %6d %12d %9.1f%% %10d %12d %10d %14d\n", pop, sets[pop], with_pair[pop],
        100 * with_pair[pop] / sets[pop], pairs[pop], true_qtl[pop], missed[pop], dropped[pop];
      if (planted_sets[pop] > 0) {
        printf "%-5s planted pair found in %d of %d (%.1f%%)\n", pop, planted_found[pop],
          planted_sets[pop], 100 * planted_found[pop] / planted_sets[pop];
      }
    }
  }' "$plan" | tee "$summary"
