#!/bin/sh
# Draws every graph of the examples' stored results and of the simulated genomes in
# tests/data/graphs/sim_qtlcart with `coravel plot`, first as the default command (no --size: it
# must always draw), then, with LABELS=all or LABELS=none, at sizes given (SIZES, default
# "400x300 833x643"): a size refused must name one that draws. Prints one line per picture:
# result, graph, labels, size asked, exit status, size drawn or named, seconds; then the counts,
# the seconds per picture of the default command (median, 95th percentile, largest) and the
# slowest. A refusal that names no size (no size of the shape draws) shows as "2-none".
# ONLY (a grep pattern) keeps the results whose names match it, to share the sweep among
# several runs. Needs an X display (run it under xvfb-run) and build-plain/cli/coravel.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
coravel=${CORAVEL:-$root/build-plain/cli/coravel}
sizes=${SIZES:-"default 400x300 833x643"}
labels_sets=${LABELS:-"none all"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
graphs="mi mii2d mii3d qtl epi2d epi3d strip effects epieffects geneticmap effects3d links linksfull"
# The results: the stored results of the examples, and the simulated genomes run here.
cases=""
for crv in "$root"/tests/example_results/*.own.crv; do
  example=$(basename "$crv" .own.crv)
  [ -f "$root/examples/$example.map" ] || continue
  # A stored result that is a run's refusal (f2_triplet in its own dialect) is drawn from
  # its QTL Cartographer dialect.
  if head -n 1 "$crv" | grep -q '^exit status'; then
    q=$root/tests/example_results/$example.qtlcart.crv
    [ -f "$q" ] && cases="$cases $example:qtlcart:$q:$root/examples/${example}_qtlcart.map:$root/examples/$example.cro"
    continue
  fi
  cases="$cases $example:own:$crv:$root/examples/$example.map:$root/examples/$example.txt"
done
for sim in sim15 sim17; do
  "$coravel" run --format qtlcart --map "$root/tests/data/graphs/sim_qtlcart/$sim.map" \
    --data "$root/tests/data/graphs/sim_qtlcart/$sim.cro" --result "$work/$sim.crv" --permutations 100 \
    --gibbs 1000 >/dev/null 2>&1
  cases="$cases $sim:qtlcart:$work/$sim.crv:$root/tests/data/graphs/sim_qtlcart/$sim.map:$root/tests/data/graphs/sim_qtlcart/$sim.cro"
done
# The F2 of 17 chromosomes and the backcross of 18, with their stored results.
for sim in sim17f2 sim18bc; do
  d=$root/tests/data/graphs/sim_qtlcart
  cases="$cases $sim:qtlcart:$d/$sim.crv:$d/$sim.map:$d/$sim.cro"
done
for extra in ${EXTRA:-}; do cases="$cases $extra"; done
for c in $cases; do
  name=$(echo "$c" | cut -d: -f1)
  echo "$name" | grep -q -- "${ONLY:-.}" || continue
  format=$(echo "$c" | cut -d: -f2)
  crv=$(echo "$c" | cut -d: -f3); map=$(echo "$c" | cut -d: -f4); data=$(echo "$c" | cut -d: -f5)
  for graph in $graphs; do
    for labels in $labels_sets; do
      for size in $sizes; do
        [ "$size" = default ] && [ "$labels" != none ] && continue
        opt=""; [ "$size" = default ] || opt="--size $size"
        start=$(date +%s.%N)
        out=$("$coravel" plot "$crv" --format "$format" --map "$map" --data "$data" \
          --graph "$graph" --labels "$labels" $opt --out "$work/p.bmp" 2>&1)
        rc=$?
        seconds=$(echo "$(date +%s.%N) - $start" | bc)
        got=$(echo "$out" | sed -n 's/.*(\([0-9]*x[0-9]*\) pixels).*/\1/p; s/.*at least \([0-9]*x[0-9]*\) pixels.*/\1/p' | head -n 1)
        if [ $rc -eq 2 ] && [ -n "$got" ]; then
          # The size named must draw.
          "$coravel" plot "$crv" --format "$format" --map "$map" --data "$data" --graph "$graph" \
            --labels "$labels" --size "$got" --out "$work/p.bmp" >/dev/null 2>&1
          rc="2-named-$?"
        elif [ $rc -eq 2 ]; then
          rc="2-none"
        fi
        echo "$name $graph $labels $size $rc ${got:--} $seconds"
      done
    done
  done
done | tee "$work/lines"
echo "pictures: $(wc -l < "$work/lines")"
echo "default drawn: $(awk '$4=="default" && $5=="0"' "$work/lines" | wc -l) of $(awk '$4=="default"' "$work/lines" | wc -l) (exit 1: no such graph in the result: $(awk '$4=="default" && $5=="1"' "$work/lines" | wc -l))"
echo "default refused: $(awk '$4=="default" && $5=="2"' "$work/lines" | wc -l)"
echo "refusals whose named size draws: $(awk '$5=="2-named-0"' "$work/lines" | wc -l); named size refused again: $(awk '$5 ~ /^2-named-[^0]/' "$work/lines" | wc -l)"
echo "refused without a size that draws: $(awk '$5=="2-none"' "$work/lines" | wc -l)"
awk '$4=="default" && $5=="0" {print $7}' "$work/lines" | sort -g | awk '
  { t[NR] = $1 }
  END { if (NR > 0) printf "default seconds per picture drawn: median %.2f, 95th %.2f, largest %.2f\n",
        t[int((NR + 1) / 2)], t[int(0.95 * NR + 0.999)], t[NR] }'
echo "slowest:"; sort -k7 -g -r "$work/lines" | head -n 5
