#!/usr/bin/env bash
# Runs every example of examples/ in all three file dialects, on one thread and on all cores,
# with extra settings (no epistasis; jackknife), and keeps each result file without its time
# line, so that two builds can be compared file by file with `diff -r`.
# Usage: scripts/example_results.sh OUTPUT-DIR [build directory, default build-plain]
set -euo pipefail
trap 'echo "example_results.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/example_results.sh OUTPUT-DIR [build directory]}
build=${2:-"$root/build-plain"}
coravel="$build/cli/coravel"
[ -x "$coravel" ] || { echo "example_results.sh: no program $coravel; build first" >&2; exit 1; }
mkdir -p "$out"
run() {  # name, then the arguments of coravel run
  local name=$1; shift
  if ! "$coravel" run "$@" --result "$out/$name.crv" >"$out/$name.log" 2>&1; then
    # A model still to come, or settings the example's model refuses (triplets need epistasis
    # and an additive population), is no failure of the build.
    if grep -q -e 'is not part of this program yet' -e 'Invalid triplet interaction model' \
        -e 'if you want to map triplet interacting QTLs' "$out/$name.log"; then
      echo "example_results.sh: run $name refused: $(tail -n 1 "$out/$name.log")" >&2
      return 0
    fi
    echo "example_results.sh: run $name failed (see $out/$name.log)" >&2
    return 1
  fi
  grep -v '^Time used: ' "$out/$name.crv" >"$out/$name.tmp" && mv "$out/$name.tmp" "$out/$name.crv"
}
status=0
for data in "$root"/examples/*.txt; do
  # The truth files and the marker data files of linkage grouping are no mapping input.
  case $data in *.truth.txt | *_linkage.txt) continue ;; esac
  ex=$(basename "$data" .txt)
  e="$root/examples/$ex"
  for threads in 1 "$(nproc)"; do
    t=t$threads
    [ "$threads" = 1 ] || t=tall
    run "$ex.own.$t" --map "$e.map" --data "$e.txt" --threads "$threads" || status=1
    [ -f "$e.cro" ] && { run "$ex.qtlcart.$t" --format qtlcart --map "${e}_qtlcart.map" --data "$e.cro" --threads "$threads" || status=1; }
    [ -f "$e.raw" ] && { run "$ex.mapmaker.$t" --format mapmaker --map "${e}_mapmaker.map" --data "$e.raw" --threads "$threads" || status=1; }
  done
  run "$ex.own.noepi" --map "$e.map" --data "$e.txt" --no-epistasis || status=1
  run "$ex.own.jackknife" --map "$e.map" --data "$e.txt" --gibbs 0 --permutations 200 || status=1
done
[ "$status" = 0 ] || echo "example_results.sh: some runs failed (see the messages above)" >&2
exit $status
