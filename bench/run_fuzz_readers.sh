#!/usr/bin/env bash
# Mutation run over every input reader of coravel under AddressSanitizer and
# UndefinedBehaviorSanitizer, many inputs per process (not part of the test suite).
#
# Builds bench/fuzz_readers_driver in the sanitizer configuration (the flags of
# `scripts/build.sh sanitize`, with the benches on and the tests and the desktop off) and feeds
# it the mutated inputs of bench/fuzz_readers.py: for each of the 11 readers COUNT inputs
# through JOBS driver processes, once per seed. Prints per reader the inputs, refusals,
# accepts, planted faults and planted faults accepted, refusals that do not name the file
# (unnamed), crashes, sanitizer reports, timeouts, usage errors and drivers whose leak check
# failed at their end. A crash or sanitizer report stops the run; the inputs of every bad
# outcome are kept in KEEP for `fuzz_readers_driver --replay`.
#
# Usage: bench/run_fuzz_readers.sh
# Environment: BUILD (default build-fuzz), COUNT (10000), JOBS (3), SEEDS ("5251949"),
#              KEEP (fuzz-keep), READERS (all; a comma-separated list of names).
#
# This script is the one for the count: the readers' calls in one process, about 40 inputs a
# second per process under the sanitizers. `bench/fuzz_readers.py --coravel` (one sanitizer
# process per input, about 1 s each) checks the command line end to end: exit codes, messages
# on standard error and the first analysis stage of `coravel run`; run it for a few hundred
# inputs per reader after a change of the command line.
#
# Figures (15 Dec 2026, sanitizer build, 3 processes): see the end of this file's header in
# bench/fuzz_readers.py.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build-fuzz}
count=${COUNT:-10000}
jobs=${JOBS:-3}
seeds=${SEEDS:-5251949}
keep=${KEEP:-$root/fuzz-keep}
readers=${READERS:-}

cmake -S "$root" -B "$build" -G Ninja -DCORAVEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCORAVEL_BENCH=ON -DCORAVEL_TESTS=OFF -DCORAVEL_DESKTOP=OFF >/dev/null
nice cmake --build "$build" -j "$jobs" --target fuzz_readers_driver

status=0
for seed in $seeds; do
  echo "seed $seed, $count inputs per reader"
  python3 "$root/bench/fuzz_readers.py" --driver "$build/bench/fuzz_readers_driver" \
    --count "$count" --jobs "$jobs" --seed "$seed" --keep "$keep/$seed" \
    --result-file "$root/tests/example_results/bc1_epi.own.crv" \
    ${readers:+--readers "$readers"} || status=1
done
exit $status
