#!/usr/bin/env bash
# Writes tests/test_costs.txt from the records that ctest keeps of the last runs of the plain and
# the sanitizer build: the seconds of every test case that took 10 s or more in either, which
# ctest then starts first in a clean build folder. Run it after a full run of both builds
# (scripts/test.sh plain, scripts/test.sh sanitize).
# Usage: scripts/test_costs.sh [plain-build-dir] [sanitize-build-dir]
set -euo pipefail
trap 'echo "test_costs.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
plain=${1:-$root/build-plain}/Testing/Temporary/CTestCostData.txt
sanitize=${2:-$root/build-sanitize}/Testing/Temporary/CTestCostData.txt
for file in "$plain" "$sanitize"; do
  [ -f "$file" ] || {
    echo "test_costs.sh: no record of a run in $file; run scripts/test.sh first" >&2
    exit 1
  }
done
out=$root/tests/test_costs.txt
# A record line is "name runs seconds", the name without its parameter after " # "; the lines
# after "---" name the cases that failed.
awk -v floor=10 '
  FNR == 1 { build++ }
  $0 == "---" { nextfile }
  {
    seconds = $NF
    name = $0
    sub(/ [^ ]+ [^ ]+$/, "", name)
    sub(/ +#.*/, "", name)
    cost[name, build] = seconds
    names[name] = 1
  }
  END {
    for (name in names) {
      p = cost[name, 1] + 0
      s = cost[name, 2] + 0
      if (p >= floor || s >= floor) printf "%.1f %.1f %s\n", p, s, name
    }
  }' "$plain" "$sanitize" | sort -k2,2nr -k1,1nr -k3 > "$out.cases"
{
  echo "# The seconds of the test cases that take 10 s or more, in the plain and the sanitizer build"
  echo "# (columns 1 and 2), from the last full runs; ctest starts them first, the longest first."
  echo "# Written by scripts/test_costs.sh."
  cat "$out.cases"
} > "$out"
rm -f "$out.cases"
echo "test_costs.sh: $(grep -c '^[0-9]' "$out") cases in $out"
