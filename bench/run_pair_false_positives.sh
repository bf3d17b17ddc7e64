#!/usr/bin/env bash
# How often epistatic pairs are reported beside real main-effect QTL, over many simulated crosses.
#
# Simulates backcross (BC1) and F2 data sets with 4 or 5 main-effect QTL (heritability 5-15 %
# each, one QTL per chromosome at a random position, 200-400 individuals, five chromosomes of
# 100 cM with a marker every 10 cM) and maps each with `coravel run` at its defaults (epistasis
# and the 2D scan on, 1000 permutations). Without a planted pair every reported pair is false;
# the summary gives the share of data sets that report one, the true QTL missing from
# "_QTL_effect" (missed), of those the ones with a reported pair locus near them (beside), and of
# those the ones that the 1D profile shows above its critical value within 20 cM (dropped for a
# pair: the scan saw the QTL, the effect table does not list it, a pair sits on it).
# With --planted every data set also gets one additive-by-additive pair, of one of three kinds
# in turn:
#   free    between two loci without main effects (anywhere, so sometimes near a main QTL),
#           10 % of the variance;
#   modest  the same, 5 % of the variance;
#   qtl     between two of the main-effect QTL, 7.5 % of the variance;
# and the summary gives, per kind, the share in which that pair is found (a reported pair with
# one locus within 20 cM of each planted locus). Shares come with exact (Clopper-Pearson) 95 %
# intervals. The variance of a pair is that of aa times the product of the additive codes (1/0
# in a backcross, so that two thirds of it lie in the main effects of its loci; 1/0/-1 in an F2).
#
# Usage: bench/run_pair_false_positives.sh [options]
#   --build DIR         build directory holding cli/coravel and tools/coravel-simulate
#                       [build-plain]
#   --program FILE      the mapping program to run instead of DIR/cli/coravel (another build's)
#   --out DIR           working directory: data sets, result files and summaries [bench-pairs]
#   --sets N            data sets per population [200]
#   --jobs N            runs at a time, each on one thread [3]
#   --planted           plant one epistatic pair in every data set
#   --permutations N    permutations of each run [1000]
#   --label NAME        name of the result set, to compare two builds on the same data [run]
#   --compare NAME      also compare with the result set NAME of the same data, set by set:
#                       data sets with a pair (null) or with the planted pair found (--planted)
#                       in one set and not the other, with the exact two-sided sign test (over
#                       the data sets that both result sets hold)
#   --designs           map the design grid instead: BC1, BC2 (backcross to the second parent,
#                       codes 0/-1) and F2, each with (a) 4-5 QTL on their own chromosomes and
#                       (b) 4-5 QTL of which two lie 50 cM apart on one chromosome, each with 200
#                       and with 400 individuals; --sets data sets per backcross design; with
#                       --planted the backcross designs add a fourth kind of pair:
#                         pure  a product of centred codes (+1/2, -1/2), so that neither locus has
#                               a main effect, 10 % of the variance
#   --f2-sets N         data sets per F2 design of the grid [--sets]
#   --no-run            map nothing; summarise the result files there are
# The data sets depend only on --sets and --planted (in the design grid every data set has its
# own seed, so the first N of a design are the same files whatever --sets is), so two builds
# labelled differently map the same files. Every run also lists all peaks (--show-all-peaks),
# and for the planted pairs whose own 2D peak passes the grid's critical
# value and that are listed, the summary compares the listed loci with that peak's: how many
# loci sit at the peak, how many cM they were moved, and their mean distance to the planted
# loci, listed and at the peak. The summary is written to OUT/summary-KIND-LABEL.txt and printed; OUT/sets-KIND-
# LABEL.txt holds one line per data set (name, population, kind, pairs, planted pair found,
# true QTL, missed, beside a pair, dropped for a pair).
#
# Figures of the current rules, on the design grid (--designs; December 2026; "before": the
# build of the previous round, "now": in a backcross the scan of marker-interval interactions
# tests each pair beside the main effects of both intervals, as in an F2; detection among
# main-effect QTL runs beside the 2D scan at 1 - (1 - a)^(1/4) in every population; a pair
# locus is merged with a QTL or another pair's locus only when that locus lies inside the
# locus's own support range). 1000 permutations per run, the same files for both builds. The
# null sets of "now" are 400 per backcross design where the issue's designs bind (BC1a200,
# BC1a400, BC2b200, BC2b400; BC1b200 351) and 200 elsewhere (BC2a400 211); "before" ran the
# first 100 of each (400 of BC1a200 and BC1a400, 152 of BC1b200); F2 50 per design.
#   data sets reporting a pair, no epistasis   before                        now
#     BC1a200                                  37/400  9.2 % [6.6, 12.5]    9/400  2.2 % [1.0, 4.2]
#     BC1a400                                  27/400  6.8 % [4.5,  9.7]    7/400  1.8 % [0.7, 3.6]
#     BC1b200                                   9/152  5.9 % [2.7, 10.9]    8/351  2.3 % [1.0, 4.4]
#     BC1b400                                   7/100  7.0 % [2.9, 13.9]    8/200  4.0 % [1.7, 7.7]
#     BC2a200                                   7/100  7.0 % [2.9, 13.9]    6/200  3.0 % [1.1, 6.4]
#     BC2a400                                  12/100 12.0 % [6.4, 20.0]    8/211  3.8 % [1.7, 7.3]
#     BC2b200                                   7/100  7.0 % [2.9, 13.9]    3/400  0.8 % [0.2, 2.2]
#     BC2b400                                   9/100  9.0 % [4.2, 16.4]   17/400  4.2 % [2.5, 6.7]
#     F2 a200 / a400 / b200 / b400             3 / 2 / 0 / 2 of 50          4 / 2 / 0 / 2 of 50
#   (set by set on the sets both ran, now / before only: BC1a200 5/33, BC1a400 3/23, BC1b200
#   1/7, BC1b400 0/5, BC2a200 1/6, BC2a400 2/9, BC2b200 0/7, BC2b400 0/7; sign P < 0.001 for
#   BC1a; F2 1/0: the same F2 sets, a pair kept at its own peak instead of merged into two QTL.)
#   planted pair found (60 per backcross design, 15 per kind; 24 per F2 design, 8 per kind)
#     backcross, all                           150/480 31.3 % [27.1, 35.6]  192/480 40.0 % [35.6, 44.5]
#       free / modest / qtl / pure             47 / 14 / 42 / 47 of 120     50 / 13 / 36 / 93 of 120
#     per design BC1a200 / a400 / b200 / b400  6 / 27 / 12 / 23 of 60       12 / 37 / 11 / 33
#                BC2a200 / a400 / b200 / b400  7 / 38 / 8 / 29 of 60        15 / 39 / 12 / 33
#     F2, all (free / modest / qtl)            60/96 (26 / 11 / 23)         60/96 (26 / 11 / 23)
#   (set by set, now / before only: pure 46/0, free 14/11, modest 8/9, qtl 2/8.)
# The pure interaction of centred codes (no main effect at either locus) is what the backcross
# scan beside main effects gains: before, the scan tested the product of the 1/0 (0/-1) codes on
# its own, mostly a main effect of each locus, and found 47 of 120; now 93. The qtl kind (both
# loci main-effect QTL) loses 6 of 42 to detection at the shared level. Where the false pairs
# of "before" came from: of the 37 BC1a200 null sets with a pair, 25 had a 2D grid passing its
# critical value and 12 only a pair from detection (BC1a400: 7 and 20); the issue's example
# pow_bc_n200_A_005 (BC2) lists no pair now (before: 2-7 62.0 x 4-3 20.0, P 0.038).
# Pair loci against their own 2D peak: over the planted pairs whose own peak (the highest peak at
# or above the grid's critical value within 20 cM of both planted loci) passes and that are
# listed, how many listed loci sit on the peak, how far they were moved, and the mean distance
# per locus to the planted position (listed; at the peak). A listed locus now lies inside its
# own peak's support range by construction; it still moves to a QTL or a narrower pair locus
# inside that range.
#                                              before                        now
#     F2 (same scan in both builds)            59 of 112 loci at the peak,   71 of 112, 149 cM;
#                                              253 cM moved; 3.36 cM (3.13)  2.71 cM (3.13)
#     backcross (the scan differs)             98 of 150, 405 cM;           191 of 296, 788 cM;
#                                              4.21 cM (4.01)                4.28 cM (4.15)
# On pow_f2_n200_B_002 the planted chr3 locus stays at 3-5 43.0 (range 40.0-58.0; truth 45), no
# longer merged into the other pair's 3-7 61.0 [53.0-68.0]; on examples/bc1_epi the pair locus
# C5M06-C5M07 50.0 still takes the QTL C5M05-C5M06 46.0 [34.0-57.0], which lies inside its own
# range (truth 55).
#
# Figures of the previous round (the same 800 null and 600 planted data sets per population as
# below). A pair is selected beside the main effects of both its loci; in a
# population with all three genotype classes (F2) the scan of marker-interval interactions tests
# each pair beside the main effects of both intervals; detection among main-effect QTL runs
# beside the 2D scan at 1 - (1 - a)^(1/4) with centred codes (F2) and at a in a backcross; a QTL
# at a locus of a listed pair keeps its row in "_QTL_effect".
#                                   issue's time    previous       now
#   data sets reporting a pair, no epistasis
#     BC1                           47/800 5.9 %    28/800 3.5 %   40/800 5.0 % [3.6, 6.7]
#     F2                            88/800 11.0 %   68/800 8.5 %   47/800 5.9 % [4.3, 7.7]
#   true QTL dropped for a pair, no epistasis (BC1/F2)
#                                   5 / 0           5 / 0          0 / 0
#   planted pair found (free / modest / qtl)
#     BC1                           211 (91/22/98)  201 (87/21/93) 210 (91/21/98)
#     F2                            425 (162/84/179) 424 (162/84/178) 423 (164/85/174)
#   true QTL counted as dropped, planted (BC1/F2)
#                                   19 / 1          8 / 1          1 / 1
# Set by set against the previous build: BC1 null 12 more sets with a pair (all from detection at
# the full level), F2 null 11 / 32 (sign P 0.002); planted BC1 +9 (4 free, 5 qtl, none lost), F2
# 11 found only now, 12 only before (P 1.0; the qtl kind 0 / 4). The two planted data sets still
# counted as "dropped" are no drops: the one-dimensional scan placed the QTL more than 20 cM from
# the truth (bc1313: 1-10 at 98 cM for a QTL at 76; f2348: 5-5 at 45 for 23), and a pair locus sits
# on the true position, apart from that QTL. With detection at 1 - (1 - a)^(1/4) in the backcross
# as well the backcross finds 189/600 planted pairs (86/17/86) and reports a pair in 24/800 null
# sets; with detection at the full level in the F2 as well the F2 reports a pair in 83/800 null
# sets (10.4 %). Selecting pairs so that no QTL a pair stands on loses its significance (a pair
# dropped when, beside it, the QTL's own effect fell to P >= the effect level) was tried and not
# kept: with the backcross's 1/0 codes a pure product of two loci leaves them no effect where
# the other locus is 0, so the rule dropped true pairs (BC1 free 87 -> 35 of 200).
#
# Earlier figures:
# Figures (December 2026; 800 null and 600 planted data sets per population, the same files for
# both builds; "before": the build in which a pair was tested against the main-effect QTL only
# and detection among main-effect QTL ran at the full level; "after": a pair is tested with the
# main effects of both its loci and, beside the 2D scan, detection among main-effect QTL runs at
# 1 - (1 - a)^(1/2)):
#   data sets reporting a pair, no epistasis     before                 after
#     BC1                                        47/800  5.9 % [4.3, 7.7]   28/800  3.5 % [2.3, 5.0]
#     F2                                         88/800 11.0 % [8.9,13.4]   68/800  8.5 % [6.7,10.7]
#     (set by set, after reports a pair only where before does: 19 and 20 fewer, sign P < 0.001)
#   true QTL dropped for a pair, no epistasis    BC1 5, F2 0               BC1 5, F2 0 (the same sets)
#   planted pair found                before                after               only before/after
#     BC1 free                         91/200 45.5 %         87/200 43.5 %            4/0
#     BC1 modest                       22/200 11.0 %         21/200 10.5 %            1/0
#     BC1 qtl                          98/200 49.0 %         93/200 46.5 %            5/0
#     BC1 all                         211/600 35.2 % [31.3, 39.1]  201/600 33.5 % [29.7, 37.4]  10/0 (sign P 0.002)
#     F2 free                         162/200 81.0 %        162/200 81.0 %            0/0
#     F2 modest                        84/200 42.0 %         84/200 42.0 %            0/0
#     F2 qtl                          179/200 89.5 %        178/200 89.0 %            1/0
#     F2 all                          425/600 70.8 % [67.0, 74.4]  424/600 70.7 % [66.8, 74.3]   1/0
#   true QTL dropped for a pair, planted   BC1 19, F2 1             BC1 8, F2 1
# Of the 11 planted pairs lost (10 BC1, 1 F2), 10 are found again with the full detection level
# and the new test kept (the eleventh, a modest BC1 pair, is lost to the test beside the main
# effects); 7 of the 11 lie in data sets whose 2D scan had no candidate pair at all. Keeping the
# full level wherever the 2D scan tested no pair of main-effect QTL finds 207/600 backcross
# pairs (4 fewer than before) but reports a pair in 88 of 800 null F2 data sets (11.0 %, as
# before), so it was not kept. In the F2, 44 of the 68 null data sets with a pair have a 2D grid
# that passes its own critical value (45 of the 57 grids built at all): the permutations of the
# partial scan run over candidate pairs that the selector chose on the same data; the other 24
# come from detection among main-effect QTL. The 5 backcross QTL dropped without epistasis are
# the same data sets in both builds: in each a reported pair has one locus on the QTL, which the
# 1D profile passes but the effect table leaves out (the pair's product column on the 1/0 codes
# is correlated with the QTL's own column in the final fit).
# A genome-wide floor for the partial 2D grid was tried and not kept: the grid's critical F was
# held at or above the F whose tail probability, on the grid's own degrees of freedom, equals
# the critical P of the marker-interaction scan over all interval pairs (whose permutation
# maxima do cover everything the selection could pick), so that the grid's permutation maxima,
# taken over the picked cells alone, no longer set the bar. On the same files (null: the first
# 400 data sets of each population; planted: the 600 backcross sets):
#                                    after                       floor                       floor, full level a
#   F2 null, a pair reported         34/400  8.5 % [6.0, 11.7]   26/400  6.5 % [4.3,  9.4]   37/400  9.2 % [6.6, 12.5]
#   BC1 null, a pair reported        11/400  2.8 % [1.4,  4.9]    5/400  1.2 % [0.4,  2.9]    9/400  2.2 % [1.0,  4.2]
#   BC1 planted pair found          201/600 33.5 % [29.7,37.4]  172/600 28.7 % [25.1,32.5]  181/600 30.2 % [26.5,34.0]
#     (free / modest / qtl)          87 / 21 / 93                68 / 12 / 92                72 / 12 / 97
# (before: 211/600 35.2 % [31.3, 39.1].) The floor is about 6.4-6.7 against the grid's own
# 3.5-4.4; of the 28 F2 null grids built, 13 still pass it, and the other 13 null F2 sets with a
# pair come from detection among main-effect QTL. Set by set the floor only removes pairs
# (F2 null 8 fewer, sign P 0.008; BC1 null 6 fewer, P 0.031), but it loses 29 planted backcross
# pairs (sign P < 0.001), mostly pairs of loci without main effects, and with detection among
# main-effect QTL back at the full level the F2 null share rises above the limit again. Any
# threshold that holds the grid to the genome-wide level is at least this strict, so the
# backcross power of the builds above rests on the grid's own threshold.
# Testing each interval pair's products beside the main effects of both intervals in the
# marker-interaction scan (every product column replaced by its residual on the mean and the
# four flanking marker codes, the permuted responses tested with the same columns) was measured
# on all files and not kept. It does what it aims at: null grids built BC1 339 -> 29/800, F2
# 57 -> 45/800 (near the 5 % level; of the null F2 scans that pass, those whose best cell lies
# on two true QTL fall from 23 of 86 to 8 of 51), and null sets with a pair
#                         after                       beside main effects         and shared level
#   BC1 null, a pair      28/800  3.5 % [2.3, 5.0]    15/800  1.9 % [1.1, 3.1]    15/800  1.9 %
#   F2 null, a pair       68/800  8.5 % [6.7,10.7]    60/800  7.5 % [5.8, 9.5]    42/800  5.2 % [3.8, 7.0]
#   BC1 planted found    201/600 (87 / 21 / 93)      194/600 (87 / 13 / 94)      188/600 (82 / 13 / 93)
#   F2 planted found     424/600 (162 / 84 / 178)    426/600 (164 / 85 / 177)    406/600 (159 / 70 / 177)
#   (free / modest / qtl; set by set against after: BC1 null 3/16, sign P 0.004; F2 null 11/19,
#   P 0.20; BC1 planted 19/26, P 0.37, modest 4/12, P 0.08; "shared level": the scan at
#   1 - (1 - a)^(1/2) as well, F2 null 3/29, P < 0.001, F2 modest 1/15, P 0.001.)
# The F2 share stays above 7 % because the scan (about 5 %, 37 of the 45 null grids end in a
# pair) and detection among main-effect QTL (23 null F2 sets, about its 2.5 %) add up; only a
# lower scan level brings it under, at the cost of planted pairs. On the examples the test beside
# main effects loses the planted pair and triplet of dh_triplet (the allele frequencies at
# C3M6-C3M7 are 0.41/0.59, so part of the AA effect lies along the main-effect codes: the best
# cell's F falls from 10.25 to 9.11 against a critical F of 9.11 with 100 and 9.48 with 1000
# permutations), which the end-to-end triplet test requires.
# Reproduce the design grid (the sets of one build take about 0.3 s of CPU each):
#   bench/run_pair_false_positives.sh --designs --sets 400 --f2-sets 50 --label now
#   bench/run_pair_false_positives.sh --designs --sets 100 --f2-sets 50 --label before \
#     --program OTHER/cli/coravel
#   bench/run_pair_false_positives.sh --designs --sets 400 --f2-sets 50 --label now --no-run \
#     --compare before
#   (and the same with --planted --sets 60 --f2-sets 24)
# Reproduce the figures below (about 10 minutes per build with 6 jobs on a quiet machine):
#   bench/run_pair_false_positives.sh --sets 800 --label after
#   bench/run_pair_false_positives.sh --sets 800 --label before --program OTHER/cli/coravel --compare after
#   (and the same with --sets 600 --planted)
#
set -euo pipefail
trap 'echo "run_pair_false_positives.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-plain"
program=
out="$root/bench-pairs"
sets=200
jobs=3
planted=0
permutations=1000
label=run
compare=
designs=0
f2_sets=
no_run=0
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --sets) sets=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --planted) planted=1; shift ;;
    --permutations) permutations=$2; shift 2 ;;
    --label) label=$2; shift 2 ;;
    --compare) compare=$2; shift 2 ;;
    --designs) designs=1; shift ;;
    --f2-sets) f2_sets=$2; shift 2 ;;
    --no-run) no_run=1; shift ;;
    *) echo "run_pair_false_positives.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd)
f2_sets=${f2_sets:-$sets}
coravel=${program:-"$build/cli/coravel"}
simulate="$build/tools/coravel-simulate"
for file in "$coravel" "$simulate"; do
  [ -x "$file" ] || { echo "run_pair_false_positives.sh: no program $file; build it first" >&2; exit 1; }
done
coravel=$(cd "$(dirname "$coravel")" && pwd)/$(basename "$coravel")
kind=null
[ "$planted" = 1 ] && kind=planted
data="$out/data-$kind"
results="$out/results-$kind-$label"
mkdir -p "$data" "$results"

# One line per data set: name, population, true QTL, planted pair, pair kind, then the
# simulator's arguments. Effects follow from the heritabilities with residual SD 1:
# h_q = v_q / (sum v + v_pair + 1), v_q = a_q^2 var(x), var(x) = 1/4 in a backcross (x = 1 or 0)
# and 1/2 in an F2 (x = 1, 0, -1); v_pair = aa^2 var(x y), 3/16 in a backcross and 1/4 in an F2.
# The simulator arguments of main-effect QTL q (chromosome chr[q], position pos[q], heritability
# h[q] of the variance rest leaves the residual) with a random sign, and its place in the truth.
plant_qtl='
  function plant_qtl(q,   a) {
    a = sqrt(h[q] / rest / varx);
    if (rand() < 0.5) a = -a;
    args = args sprintf(" --qtl chr=%d,pos=%d,a=%.4f", chr[q], pos[q], a);
    truth = truth sprintf(" %d:%d", chr[q], pos[q]);
  }
'
plan="$data/plan.txt"
[ "$designs" = 1 ] && plan="$data/plan-designs-$sets-$f2_sets.txt"
if [ "$designs" = 1 ] && [ ! -f "$plan" ]; then
  # The design grid: every data set draws from its own seed (design and number), so that the
  # first N sets of a design are the same files whatever --sets is.
  awk -v sets="$sets" -v f2_sets="$f2_sets" -v planted="$planted" "$plant_qtl"'BEGIN {
    nd = 0;
    for (p = 0; p < 3; ++p) for (l = 0; l < 2; ++l) for (s = 0; s < 2; ++s) {
      ++nd; dpop[nd] = p == 0 ? "BC1" : p == 1 ? "BC2" : "F2"; dlay[nd] = l == 0 ? "a" : "b";
      dn[nd] = s == 0 ? 200 : 400;
    }
    for (d = 1; d <= nd; ++d) {
      pop = dpop[d]; bc = pop != "F2";
      varx = bc ? 0.25 : 0.5;
      varxx = bc ? 0.1875 : 0.25;
      # Kinds of planted pair: a backcross also gets the pure interaction of centred codes.
      nk = 0; kinds[nk++] = "free"; kinds[nk++] = "modest"; kinds[nk++] = "qtl";
      if (bc) kinds[nk++] = "pure";
      design = pop dlay[d] dn[d];
      count = bc ? sets : f2_sets;
      for (k = 1; k <= count; ++k) {
        srand(5251949 + 7919 * planted + 100003 * d + k);
        n = dn[d];
        nq = 4 + int(rand() * 2);
        for (c = 1; c <= 5; ++c) chr[c] = c;
        for (c = 5; c > 1; --c) { x = 1 + int(rand() * c); y = chr[c]; chr[c] = chr[x]; chr[x] = y; }
        for (q = 1; q <= nq; ++q) pos[q] = 5 + int(rand() * 91);
        if (dlay[d] == "b") {
          # QTL 1 and 2 on one chromosome, 50 cM apart; the others on their own chromosomes.
          pos[1] = 5 + int(rand() * 41); pos[2] = pos[1] + 50;
          for (q = nq; q > 2; --q) chr[q] = chr[q - 1];
          chr[2] = chr[1];
        }
        sum = 0;
        for (q = 1; q <= nq; ++q) { h[q] = 0.05 + rand() * 0.10; sum += h[q]; }
        kind = planted ? kinds[(k - 1) % nk] : "-";
        hp = kind == "free" || kind == "pure" ? 0.10 : kind == "modest" ? 0.05 : kind == "qtl" ? 0.075 : 0;
        rest = 1 - sum - hp;
        args = sprintf("--population %s --individuals %d --chromosomes 5 --markers 11 --spacing 10 --missing 0.02 --residual-sd 1 --seed %d", pop, n, 100000 * (d + 20 * planted) + k);
        truth = "";
        for (q = 1; q <= nq; ++q) plant_qtl(q);
        pair = "-";
        if (planted) {
          # The pure kind: aa on the product of centred codes (+1/2, -1/2), variance 1/16;
          # planted as aa on the product of the simulator codes (1/0 in BC1, 0/-1 in BC2) with
          # -aa/2 (BC1) or +aa/2 (BC2) at both loci, which leaves neither locus a main effect.
          aa = sqrt(hp / rest / (kind == "pure" ? 0.0625 : varxx));
          if (rand() < 0.5) aa = -aa;
          if (kind == "qtl") {
            # Two of the main-effect QTL on two chromosomes (in layout b QTL 2 and 3).
            q1 = 1; q2 = dlay[d] == "b" ? 3 : 2;
            args = args sprintf(" --epistasis q1=%d,q2=%d,aa=%.4f", q1, q2, aa);
            pair = sprintf("%d:%d,%d:%d", chr[q1], pos[q1], chr[q2], pos[q2]);
          } else {
            c1 = 1 + int(rand() * 5);
            do { c2 = 1 + int(rand() * 5); } while (c2 == c1);
            p1 = 5 + int(rand() * 91);
            p2 = 5 + int(rand() * 91);
            m = kind == "pure" ? (pop == "BC1" ? -aa / 2 : aa / 2) : 0;
            args = args sprintf(" --qtl chr=%d,pos=%d,a=%.4f --qtl chr=%d,pos=%d,a=%.4f --epistasis q1=%d,q2=%d,aa=%.4f", c1, p1, m, c2, p2, m, nq + 1, nq + 2, aa);
            pair = sprintf("%d:%d,%d:%d", c1, p1, c2, p2);
          }
        }
        printf "%s%03d\t%s\t%s\t%s\t%s\t%s\n", tolower(design), k, design, substr(truth, 2), pair, kind, args;
      }
    }
  }' >"$plan"
fi
if [ ! -f "$plan" ]; then
  awk -v sets="$sets" -v planted="$planted" "$plant_qtl"'BEGIN {
    srand(5251949 + planted);
    kinds[0] = "free"; kinds[1] = "modest"; kinds[2] = "qtl";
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
        kind = planted ? kinds[(k - 1) % 3] : "-";
        hp = kind == "free" ? 0.10 : kind == "modest" ? 0.05 : kind == "qtl" ? 0.075 : 0;
        rest = 1 - sum - hp;
        args = sprintf("--population %s --individuals %d --chromosomes 5 --markers 11 --spacing 10 --missing 0.02 --residual-sd 1 --seed %d", pop, n, 1000 * (p + 1) + k + 100000 * planted);
        truth = "";
        for (q = 1; q <= nq; ++q) {
          pos[q] = 5 + int(rand() * 91);
          plant_qtl(q);
        }
        pair = "-";
        if (planted) {
          aa = sqrt(hp / rest / varxx);
          if (rand() < 0.5) aa = -aa;
          if (kind == "qtl") {
            # The first two main-effect QTL, on two random chromosomes.
            args = args sprintf(" --epistasis q1=1,q2=2,aa=%.4f", aa);
            pair = sprintf("%d:%d,%d:%d", chr[1], pos[1], chr[2], pos[2]);
          } else {
            # Two loci without main effects on two chromosomes, wherever the main QTL are.
            c1 = 1 + int(rand() * 5);
            do { c2 = 1 + int(rand() * 5); } while (c2 == c1);
            p1 = 5 + int(rand() * 91);
            p2 = 5 + int(rand() * 91);
            args = args sprintf(" --qtl chr=%d,pos=%d,a=0 --qtl chr=%d,pos=%d,a=0 --epistasis q1=%d,q2=%d,aa=%.4f", c1, p1, c2, p2, nq + 1, nq + 2, aa);
            pair = sprintf("%d:%d,%d:%d", c1, p1, c2, p2);
          }
        }
        printf "%s%03d\t%s\t%s\t%s\t%s\t%s\n", tolower(pop), k, pop, substr(truth, 2), pair, kind, args;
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
    --permutations "$permutations" --show-all-peaks --result "$results/$name.crv" >"$results/$name.log" 2>&1 ||
    echo "run $name failed" >&2
}
export -f one
if [ "$no_run" = 0 ]; then
  cut -f1,6 "$plan" | tr '\t' ' ' | xargs -P "$jobs" -L 1 bash -c 'one "$@"' _
fi

# Per data set: reported pairs, whether the planted pair was found, and the true QTL missing
# from "_QTL_effect" beside a pair locus. Loci are matched within 20 cM.
per_set() {  # results directory
  awk -F'\t' -v results="$1" '
    function near(c1, p1, c2, p2) { return c1 == c2 && (p1 - p2 <= 20 && p2 - p1 <= 20); }
    function abs(x) { return x < 0 ? -x : x; }
    {
      name = $1; pop = $2; ntrue = split($3, truth, " ");
      file = results "/" name ".crv";
      if ((getline line < file) <= 0) next;  # not run in this result set
      close(file);
      nq = 0; np = 0; section = ""; crit = ""; nprof = 0; npk = 0; crit2 = ""; in2d = 0;
      while ((getline line < file) > 0) {
        # The peaks of the 2D grid (--show-all-peaks): critical value, a header, one row per peak.
        if (line == "_all_peaks_2D") { in2d = 1; section = ""; continue; }
        if (in2d) {
          nf = split(line, f, /[ \t]+/);
          if (f[1] == "_critical_value") { crit2 = f[2]; continue; }
          if (f[1] == "QTL_i") continue;
          if (nf < 7 || f[1] !~ /^[0-9]+-[0-9]+$/) { in2d = 0; if (line !~ /^_/) continue; }
          else {
            ++npk; split(f[1], l, "-"); kc[npk] = l[1]; kp[npk] = f[3];
            split(f[4], l, "-"); lc[npk] = l[1]; lp[npk] = f[6]; kf[npk] = f[7];
            continue;
          }
        }
        if (section == "_plot_QTL") {
          # The 1D profile: critical value, interval numbers, positions, then the F values.
          nf = split(line, f, /[ \t]+/);
          if (f[1] == "_critical_value") { crit = f[2]; continue; }
          if (f[1] == "_interval") { for (k = 2; k < nf; ++k) piv[k - 1] = f[k]; nprof = nf - 2; continue; }
          if (f[1] == "_distance") { for (k = 2; k < nf; ++k) pds[k - 1] = f[k]; continue; }
          if (nf > 1 && f[1] !~ /^_/) { for (k = 1; k < nf; ++k) pf[k] = f[k]; section = ""; continue; }
        }
        if (line ~ /^_/) { section = line; sub(/[ \t].*/, "", section); header = section != "_plot_QTL"; continue; }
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
      missed = 0; beside = 0; dropped = 0;
      for (t = 1; t <= ntrue; ++t) {
        split(truth[t], tq, ":");
        found = 0;
        for (q = 1; q <= nq; ++q) if (near(tq[1], tq[2], qc[q], qp[q])) found = 1;
        if (found) continue;
        ++missed;
        near_pair = 0;
        for (k = 1; k <= np; ++k) {
          if (near(tq[1], tq[2], ic[k], ip[k]) || near(tq[1], tq[2], jc[k], jp[k])) near_pair = 1;
        }
        if (!near_pair) continue;
        ++beside;
        # Dropped: the 1D profile reaches its critical value within 20 cM, so the scan saw the
        # QTL. Interval k of the bench map (11 markers 10 cM apart per chromosome) lies on
        # chromosome (k - 1) / 11 + 1 from ((k - 1) % 11) * 10 cM.
        for (k = 1; k <= nprof; ++k) {
          c = int((piv[k] - 1) / 11) + 1;
          if (pf[k] + 0 >= crit + 0 && near(tq[1], tq[2], c, ((piv[k] - 1) % 11) * 10 + pds[k])) {
            ++dropped; break;
          }
        }
      }
      hit = "-"; peak = "-"; at_peak = "-"; moved = "-"; off_listed = "-"; off_peak = "-";
      if ($4 != "-") {
        split($4, pp, ","); split(pp[1], a, ":"); split(pp[2], b, ":");
        hit = 0; hk = 0; hs = 0;
        for (k = 1; k <= np; ++k) {
          if (near(a[1], a[2], ic[k], ip[k]) && near(b[1], b[2], jc[k], jp[k])) { hit = 1; if (!hk) { hk = k; hs = 0; } }
          else if (near(a[1], a[2], jc[k], jp[k]) && near(b[1], b[2], ic[k], ip[k])) { hit = 1; if (!hk) { hk = k; hs = 1; } }
        }
        # The own grid peak of the planted pair: the highest peak at or above the critical value
        # with both loci within 20 cM of the planted ones.
        peak = 0; best = -1;
        for (k = 1; k <= npk; ++k) {
          if (crit2 == "" || kf[k] + 0 < crit2 + 0 || kf[k] + 0 <= best) continue;
          if (near(a[1], a[2], kc[k], kp[k]) && near(b[1], b[2], lc[k], lp[k])) { peak = k; ps = 0; best = kf[k] + 0; }
          else if (near(a[1], a[2], lc[k], lp[k]) && near(b[1], b[2], kc[k], kp[k])) { peak = k; ps = 1; best = kf[k] + 0; }
        }
        if (peak && hk) {
          # Loci in planted order: listed (la, lb), peak (qa, qb).
          lac = hs ? jc[hk] : ic[hk]; lap = hs ? jp[hk] : ip[hk];
          lbc = hs ? ic[hk] : jc[hk]; lbp = hs ? ip[hk] : jp[hk];
          qap = ps ? lp[peak] : kp[peak]; qbp = ps ? kp[peak] : lp[peak];
          at_peak = (lap == qap) + (lbp == qbp);
          moved = abs(lap - qap) + abs(lbp - qbp);
          off_listed = abs(lap - a[2]) + abs(lbp - b[2]);
          off_peak = abs(qap - a[2]) + abs(qbp - b[2]);
        }
        peak = peak ? 1 : 0;
      }
      printf "%s\t%s\t%s\t%d\t%s\t%d\t%d\t%d\t%d\t%s\t%s\t%s\t%s\t%s\n", name, pop, $5, np, hit, ntrue, missed,
        beside, dropped, peak, at_peak, moved, off_listed, off_peak;
    }' "$plan"
}
sets_file="$out/sets-$kind-$label.txt"
per_set "$results" >"$sets_file"

# Exact binomial helpers: the Clopper-Pearson 95 % interval of k in n, and the two-sided sign
# test of b against c.
binomial='
  function lbinom(n, k,   i, s) { s = 0; for (i = 1; i <= k; ++i) s += log((n - k + i) / i); return s; }
  function cdf(k, n, p,   i, s) {  # P(X <= k), X ~ Bin(n, p)
    if (k < 0) return 0; if (k >= n) return 1;
    if (p <= 0) return 1; if (p >= 1) return 0;
    s = 0; for (i = 0; i <= k; ++i) s += exp(lbinom(n, i) + i * log(p) + (n - i) * log(1 - p));
    return s;
  }
  function low(k, n,   lo, hi, mid, it) {  # P(X >= k) = 0.025
    if (k == 0) return 0; lo = 0; hi = 1;
    for (it = 0; it < 60; ++it) { mid = (lo + hi) / 2; if (1 - cdf(k - 1, n, mid) < 0.025) lo = mid; else hi = mid; }
    return lo;
  }
  function high(k, n,   lo, hi, mid, it) {  # P(X <= k) = 0.025
    if (k == n) return 1; lo = 0; hi = 1;
    for (it = 0; it < 60; ++it) { mid = (lo + hi) / 2; if (cdf(k, n, mid) > 0.025) lo = mid; else hi = mid; }
    return hi;
  }
  function share(k, n) {
    return sprintf("%4d/%-4d %5.1f%% [%4.1f, %4.1f]", k, n, 100 * k / n, 100 * low(k, n), 100 * high(k, n));
  }
  function sign_test(b, c,   m, k, p) {
    m = b + c; if (m == 0) return 1; k = b < c ? b : c;
    p = 2 * cdf(k, m, 0.5); return p > 1 ? 1 : p;
  }
'
summary="$out/summary-$kind-$label.txt"
awk -F'\t' "$binomial"'
  {
    pop = $2; ++sets[pop]; if ($4 > 0) ++with_pair[pop]; pairs[pop] += $4;
    true_qtl[pop] += $6; missed[pop] += $7; beside[pop] += $8; dropped[pop] += $9;
    if ($5 != "-") { key = pop " " $3; ++planted_sets[key]; found[key] += $5; kinds[key] = 1; }
    if ($11 != "-" && $11 != "") {
      # The planted pair passes the grid and is listed: its loci against the peak and the truth.
      ++peak_sets[pop]; at_peak[pop] += $11; moved[pop] += $12; off_listed[pop] += $13;
      off_peak[pop] += $14; if ($11 < 2) ++moved_sets[pop];
    }
  }
  END {
    printf "%-4s %-30s %6s %9s %7s %7s %8s\n", "pop", "data sets with a pair [95 %]", "pairs", "true_QTL", "missed",
      "beside", "dropped";
    for (pop in sets) {
      printf "%-4s %-30s %6d %9d %7d %7d %8d\n", pop, share(with_pair[pop], sets[pop]), pairs[pop],
        true_qtl[pop], missed[pop], beside[pop], dropped[pop] | "sort";
    }
    close("sort");
    for (key in kinds) {
      split(key, w, " ");
      printf "%-4s planted pair (%-6s) found: %s\n", w[1], w[2], share(found[key], planted_sets[key]) | "sort";
    }
    close("sort");
    for (pop in peak_sets) {
      printf "%-9s planted pair listed from a passing peak: %d sets, loci at the peak %d/%d, sets with a moved locus %d, cM moved %.0f, mean cM to the truth per locus: listed %.1f, peak %.1f\n",
        pop, peak_sets[pop], at_peak[pop], 2 * peak_sets[pop], moved_sets[pop], moved[pop],
        off_listed[pop] / (2 * peak_sets[pop]), off_peak[pop] / (2 * peak_sets[pop]) | "sort";
    }
    close("sort");
  }' "$sets_file" | tee "$summary"

if [ -n "$compare" ]; then
  other_results="$out/results-$kind-$compare"
  [ -d "$other_results" ] || { echo "run_pair_false_positives.sh: no result set $other_results" >&2; exit 1; }
  other_file="$out/sets-$kind-$compare.txt"
  per_set "$other_results" >"$other_file"
  # Paired by data set name (the data sets of both result sets, whatever --sets each had):
  # column 4 (pairs) for null data, column 5 (planted pair found) otherwise.
  awk -F'\t' -v label="$label" -v other="$compare" "$binomial"'
    NR == FNR { o_pairs[$1] = $4; o_found[$1] = $5; o_dropped[$1] = $9; next }
    ($1 in o_pairs) {
      key = $2 " " ($3 == "-" ? "null" : $3);
      here = $3 == "-" ? $4 > 0 : $5 == 1; there = $3 == "-" ? o_pairs[$1] > 0 : o_found[$1] == 1;
      ++n[key]; if (here && there) ++both[key]; else if (here) ++only_here[key]; else if (there) ++only_there[key];
      dropped_here[key] += $9; dropped_there[key] += o_dropped[$1];
    }
    END {
      printf "%-12s %6s %6s %12s %12s %8s %9s %9s\n", "pop kind", "sets", "both", "only_" label,
        "only_" other, "sign_P", "dropped_1", "dropped_2";
      for (key in n) {
        printf "%-12s %6d %6d %12d %12d %8.3f %9d %9d\n", key, n[key], both[key], only_here[key],
          only_there[key], sign_test(only_here[key], only_there[key]), dropped_here[key],
          dropped_there[key] | "sort";
      }
      close("sort");
      printf "(null: data sets with a pair; otherwise: the planted pair found; dropped_1 and _2: true\n";
      printf "QTL dropped for a pair in %s and %s)\n", label, other;
    }' "$other_file" "$sets_file" | tee -a "$summary"
fi
