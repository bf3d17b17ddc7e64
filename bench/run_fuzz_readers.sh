#!/usr/bin/env bash
# Mutation run over every input reader of coravel under AddressSanitizer and
# UndefinedBehaviorSanitizer, many inputs per process (not part of the test suite).
#
# Builds bench/fuzz_readers_driver in the sanitizer configuration (the flags of
# `scripts/build.sh sanitize`, with the benches on and the tests and the desktop off) and feeds
# it the mutated inputs of bench/fuzz_readers.py: for each of the 15 readers COUNT inputs
# through JOBS driver processes, once per seed. Prints per reader the inputs, refusals with
# their place (the message names the file), files read with a warning, files read without one,
# planted mutations of known meaning read without a refusal or a warning ("meaning": read as
# something else), planted faults and planted faults read, refusals that do not name the file
# (unnamed), crashes, sanitizer reports, timeouts, usage errors and drivers whose leak check
# failed at their end. A crash or sanitizer report stops the run; the inputs of every bad
# outcome are kept in KEEP for `fuzz_readers_driver --replay`.
#
# Usage: bench/run_fuzz_readers.sh
# Environment: BUILD (default build-fuzz), COUNT (10000), JOBS (3), SEEDS ("5251949"),
#              KEEP (fuzz-keep), READERS (all; a comma-separated list of names),
#              LIMIT (seconds per reader and seed, 0: none).
#
# This script is the one for the count: the readers' calls in one process, 5 to 100 inputs a
# second per process under the sanitizers (plot, which builds its graphs, is the slowest).
# `bench/fuzz_readers.py --coravel` (one sanitizer process per input, about 1 s each) checks
# the command line end to end: exit codes, messages on standard error and the first analysis
# stage of `coravel run`; run it for a few hundred inputs per reader after a change of the
# command line.
#
# Figures (15 Dec 2026, sanitizer build, 3 processes, seed 5251949, 10,000 inputs per reader,
# 25 minutes in all; "planted" counts the inputs with a planted fault, all of them refused):
#   reader           refused accepted planted  seconds
#   own_map             7647     2353    2515       65
#   own_data            8808     1192    2464       88
#   multiway_data       8767     1233    2553      177
#   traitgroup_data     8554     1446    2464       89
#   qtlcart_map         7501     2499    2589       58
#   qtlcart_cross       9000     1000    2527       58
#   mapmaker_map        8239     1761    2494       48
#   mapmaker_raw        8633     1367    2457       34
#   linkage_data        6860     3140    2595      129
#   result_report       7963     2037    2502       78
#   result_plot         7940     2060    2449      668
# 0 crashes, 0 sanitizer reports (leak checks at the drivers' ends included), 0 timeouts,
# 0 planted faults accepted, 0 refusals without the file name, 0 usage errors. A second seed
# (20261215, LIMIT=75) reached 1,761 (plot) to 10,000 inputs per reader, 76,585 in all, with
# the same zeros. A shorter run
# before it found one refusal without the file (an interval number 0 in a plot section, met
# only when drawing); the reader now refuses it with its line.
#
# Figures with the mutations of known meaning (16 Dec 2026, release build of the driver, seed
# 5251949, 10,000 inputs per reader, 2 processes; "warned" read with a warning, "meaning"
# planted mutations read without a refusal or a warning, "missed" planted mutations with
# another verdict than their own; the backcross genotypes of the other parent are read as
# missing with a warning):
#   reader           refused  warned accepted meaning planted missed
#   own_map             7647       0     2353       0    2515      0
#   own_data            8353     390     1257       0    2495      0
#   multiway_data       8761       0     1239       0    2517      0
#   traitgroup_data     8555       0     1445       0    2471      0
#   qtlcart_map         7017     652     2331       0    2592      0
#   qtlcart_cross       7946    1066      988       0    2493      0
#   mapmaker_map        7854       0     2146       0    2494      0
#   mapmaker_raw        8057     662     1281       0    2535      0
# 0 unnamed refusals, crashes and timeouts; a second seed (20261216, 5,000 inputs per reader of
# the six readers with new mutations, 3 processes) gave the same zeros.
#
# With the mutations of an own map's distance lines, misspelt optional keywords, words after the
# population name, a lost entry of a cross record, damaged trait records of the linkage marker
# data and a result plotted on its run's map with other distances (16 Dec 2026, release build of
# the driver, seed 20261216, 5,000 inputs per reader, 3 processes):
#   reader                      refused  warned accepted meaning planted missed
#   own_map                        3754     276      970       0    1250      0
#   own_data                       4091     272      637       0    1261      0
#   multiway_data                  4199     196      605       0    1274      0
#   traitgroup_data                4131     178      691       0    1241      0
#   qtlcart_map                    3501     327     1172       0    1233      0
#   qtlcart_cross                  4061     465      474       0    1287      0
#   mapmaker_map                   3921       0     1079       0    1238      0
#   mapmaker_raw                   4041     313      646       0    1201      0
#   linkage_data                   4372       0      628       0    1271      0
#   result_report                  4011       0      989       0    1258      0
#   result_plot                    4116       0      884       0    1226      0
#   result_plot_foreign_map        5000       0        0       0    1249      0
#   result_plot_other_distances    5000       0        0       0    1274      0
# 0 unnamed refusals, crashes and timeouts. Seed 5251949 (3,000 inputs per reader of the six
# readers with new mutations; 1,000 for the two plot readers) gave the same zeros after the
# multiway reader came to refuse words after its population name (103 planted words were read
# without a word before).
#
# Figures with the damage of result files that keeps every line readable (16 Dec 2026: an effect
# row lost or twice, an empty line in an effect table, a plot line twice, a lost plot key, a
# moved row of the pair F map, a P value, range or position that cannot be, a value no run
# writes beside the effect tables or in the configuration, the file twice; the readers
# result_report_f2_epi and result_report_group read an F2 with epistasis and a trait group):
#   release driver, seed 5251949, 4,000 inputs per reader, 3 processes
#   reader                  refused accepted meaning planted missed
#   result_report              3497      503       0    1008      0
#   result_report_f2_epi       3475      525       0     989      0
#   result_report_group        3148      852       0     970      0
#   result_plot                3527      473       0    1005      0
#   result_plot_foreign_map    4000        0       0     998      0
#   sanitizer driver, seed 20261216, 2,000 inputs per reader, 2 processes
#   result_report              1804      196       0     534      0
#   result_report_f2_epi       1724      276       0     460      0
#   result_report_group        1593      407       0     498      0
#   result_plot                1778      222       0     496      0
# 0 crashes, sanitizer reports, timeouts and unnamed refusals.
#
# Figures with the damage that moves a result's meaning while every line reads, round 3 (16 Dec
# 2026, release driver, 2 processes): a key of the file misspelt by a letter or in another case
# (section keys, keyed plot lines, configuration keys), a damaged row of an effect table (the
# triplet table of the SNP models included: reversed range, 1e400, negative SE, P above 1), a
# further block of an effect table relabelled or short of a row, a genotypic value entry,
# heterosis row, superior-genotype locus or individual value no run writes, a configuration line
# twice, misspelt or of another section, a share outside 0 to 1, a trait or test point number
# that is not whole, a trait without its name, a peak list with inf or a negative position, and
# for plot a QTL label on another chromosome than its markers (in one cell or throughout the
# file) or a position beyond its chromosome. Readers result_report_snp_triplet,
# result_report_multiway_env and result_report_all_peaks read dh_snp_triplet.indiv.own,
# multiway4_dom_env.own and bc1_triplet.allpeaks of tests/example_results.
#   only these kinds planted (--planted-share 1), seed 20261216, 1,500 inputs per reader:
#   reader                       planted refused meaning
#   result_report                   1237    1237       0
#   result_report_f2_epi            1223    1223       0
#   result_report_group             1236    1236       0
#   result_report_snp_triplet       1240    1240       0
#   result_report_multiway_env      1231    1231       0
#   result_report_all_peaks         1261    1261       0
#   result_plot                     1282    1282       0
#   (seed 5251949, 2,000 inputs per reader: 11,503 planted, all refused); every kind mixed with
#   the generic mutations and the earlier planted faults (seed 20261216, 3,000 inputs per reader
#   of the seven readers): 0 meaning, 0 planted missed, 0 unnamed, crashes and timeouts.
#
# Figures with the damage of round 4, the format as the writers write it (16 Dec 2026, release
# driver, only these kinds planted, --planted-share 1): a head of a table misspelt by a letter or
# with two labels swapped (heritability, heterosis, genotypic value, superior genotype, peak list,
# variance labels, every block of an effect table), a table's key line lost, a locus label of
# another shape or on a chromosome or interval the file's scan does not have (in one cell or
# throughout the file), and a row the writer never repeats given twice (peaks, effect and
# heritability rows, genotypic value entries, heterosis rows, configuration lines).
#   seed 20261217, 2,000 inputs per reader, per kind tried / refused / meaning:
#   reader                     head       key lost   foreign locus  row repeated
#   result_report              504/504/0  496/496/0  495/495/0      505/505/0
#   result_report_f2_epi       502/502/0  531/531/0  491/491/0      476/476/0
#   result_report_group        481/481/0  532/532/0  497/497/0      489/489/0
#   result_report_snp_triplet  485/485/0  501/501/0  503/503/0      511/511/0
#   result_report_multiway_env 494/494/0  488/488/0  2000/2000/0    489/489/0
#   result_report_all_peaks    483/483/0  517/517/0  511/511/0      489/489/0
#   result_plot                526/526/0  495/495/0  491/491/0      487/487/0
# (the figures of result_report_group and result_report_multiway_env after the effect order
# check took in the interactions by environment swapped, which 1 and 5 inputs were read with
# before), and mixed with the generic mutations and every earlier planted fault (seed 5251949,
# 600 inputs per reader of result_report, _f2_epi, _group, _all_peaks and result_plot): 0
# meaning, 0 planted missed, 0 unnamed, crashes and timeouts.
#
# Figures with the damage of round 5, the siblings of round 4 (17 Dec 2026, release driver,
# 2 processes): a section of a trait block moved before one it follows, after one that follows
# it, or two swapped; words after a key that a run writes alone ("_QTL_effect 2-3"); the part of
# the "_General" sentence that names the scan of pairs or of triplets taken out while the file
# holds that scan's sections (a section of a scan the run did not make); a QTL, pair or triplet
# given again in every block of its effect table and every table that lists its loci, its loci
# in another order, or a pair made to join a locus with itself throughout; a peak given again
# with its loci in another order or its position spelt otherwise ("+30.0", "30.00", "3.0e+01");
# and for plot a QTL moved into another interval of its chromosome, its label, markers and a
# range around it kept. Before the readers checked the writers' order of the sections, the
# words after a key, the scans named by the "_General" sentence, the loci of a row once and the
# position within its interval on the map (seed 20261217, 300 inputs per reader, these kinds
# only), the readers refused 0 of the loci given again, 0 of the scans not run and 0 of the QTL
# moved in their chromosome, 3 to 37 of the 64 to 80 moved sections (the plot sections moved
# among themselves, where the plot reader lost its place) and 0 to 5 of the 67 to 80 words after
# a key; the rest was read (a moved table or the words after a key with the same meaning, the
# others with another: an epistasis map moved after the tables was no longer drawn).
#   only these kinds planted (--planted-share 1), seed 20261217, 1,500 inputs per reader, per
#   kind tried / refused / meaning:
#   reader                     moved      key words  scan not run  loci again  moved in chr.
#   result_report              353/353/0  371/371/0  404/404/0     372/372/0
#   result_report_f2_epi       361/361/0  412/412/0  368/368/0     359/359/0
#   result_report_group        364/364/0  365/365/0  372/372/0     399/399/0
#   result_report_snp_triplet  374/374/0  382/382/0  371/371/0     373/373/0
#   result_report_multiway_env 382/382/0  349/349/0  413/413/0     356/356/0
#   result_report_all_peaks    333/333/0  410/410/0  391/391/0     366/366/0
#   result_plot                324/324/0  293/293/0  260/260/0     318/318/0   305/305/0
# and mixed with the generic mutations and every earlier planted fault (seed 5251949, 1,500
# inputs per reader of the seven readers, 2,476 planted): 0 meaning, 0 planted missed, 0
# unnamed, crashes and timeouts. A tab between the numbers of a plot section stays refused with
# its line, as the plot sections are read (a tab belongs to its token).
#
# Figures with the damage of round 6, every line as the writer writes it (17 Dec 2026, release
# driver, 4 processes): a head word of a peak list or of a trait group's correlations misspelt
# by a letter or two of its words swapped; a section of a trait block moved before the first
# "_trait" line; the "Time used:" line or a line of the "_General" sentence given again, or a
# word of the sentence misspelt; a count of the configuration or a trait number spelt otherwise
# than digits ("3.00", "3.0", "+3", "03"); a superior-genotype row with a class that is no tie
# given twice where the effect tables hold one locus in its interval, HMP(q) and HBP(q) of a QTL
# swapped or moved off what its effects give, Hr(qq) of a pair given the sign of its AA, and the
# mid-parent or better-parent heterosis of the trait moved off its sums. Before the readers
# compared these lines with the writers' (the peak heads whole, the correlation heads, the
# sections before the first trait, the time line and the sentence once and word for word, the
# counts as digits, the values tied to other tables), each of the eight damaged copies of this
# kind that a user found read without a word.
#   only these kinds planted (--planted-share 1), seed 20261217, 1,500 inputs per reader, per
#   kind tried / refused / meaning ("-": the result has no such line):
#   reader                     heads      first trait  once again  count      tied values
#   result_report              -          296/296/0    323/323/0   270/270/0  303/303/0
#   result_report_f2_epi       -          307/307/0    282/282/0   296/296/0  299/299/0
#   result_report_group        301/301/0  298/298/0    320/320/0   295/295/0  286/286/0
#   result_report_snp_triplet  -          297/297/0    279/279/0   316/316/0  305/305/0
#   result_report_multiway_env -          303/303/0    299/299/0   316/316/0  -
#   result_report_all_peaks    267/267/0  314/314/0    333/333/0   287/287/0  299/299/0
#   result_plot                -          305/305/0    290/290/0   318/318/0  284/284/0
# and mixed with the generic mutations and every earlier planted fault (seed 5251949, 1,500
# inputs per reader of the seven readers, 2,427 planted): 0 meaning, 0 planted missed,
# 0 unnamed, crashes and timeouts. Each run took about 4 minutes with 4 processes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build-fuzz}
count=${COUNT:-10000}
jobs=${JOBS:-3}
seeds=${SEEDS:-5251949}
keep=${KEEP:-$root/fuzz-keep}
readers=${READERS:-}
limit=${LIMIT:-0}

cmake -S "$root" -B "$build" -G Ninja -DCORAVEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCORAVEL_BENCH=ON -DCORAVEL_TESTS=OFF -DCORAVEL_DESKTOP=OFF >/dev/null
nice cmake --build "$build" -j "$jobs" --target fuzz_readers_driver

status=0
for seed in $seeds; do
  echo "seed $seed, $count inputs per reader"
  python3 "$root/bench/fuzz_readers.py" --driver "$build/bench/fuzz_readers_driver" \
    --count "$count" --jobs "$jobs" --seed "$seed" --seconds "$limit" --keep "$keep/$seed" \
    --result-file "$root/tests/example_results/bc1_epi.own.crv" \
    ${readers:+--readers "$readers"} || status=1
done
exit $status
