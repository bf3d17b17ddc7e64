#!/bin/bash
# Runs `coravel plot` of two builds over the same grid and compares what each does: every graph
# kind on the stored results of the examples bc1, bc1_epi, bc1_snp, dh_snp_epi and f2_epi and on
# the simulated genome sim17 of the graph tests, at the default size and at 400x300, with
# --labels none and all. For each command: the exit status, the messages (the picture's path
# aside) and the MD5 of the picture written must be the same; prints the commands that differ,
# the total wall time of each build and its ten slowest commands.
#
#   bench/compare_plot_builds.sh OLD/coravel NEW/coravel [JOBS] [WORK_FOLDER]
#
# JOBS commands run at once (default 3), each build on JOBS X servers of its own (Xvfb on free
# display numbers from 71 up). Needs Xvfb. ONLY=REGEX keeps the commands whose name
# (RESULT.KIND.SIZE.LABELS) matches it.
set -euo pipefail
old=$1
new=$2
jobs=${3:-3}
work=${4:-$(mktemp -d)}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$work"

list="$work/commands.txt"
: >"$list"
for r in bc1 bc1_epi bc1_snp dh_snp_epi f2_epi sim17; do
  if [ "$r" = sim17 ]; then
    files="$root/tests/data/graphs/sim17.own.crv --map $root/tests/data/graphs/sim17.map --data $root/tests/data/graphs/sim17.txt"
  else
    files="$root/tests/example_results/$r.own.crv --map $root/examples/$r.map --data $root/examples/$r.txt"
  fi
  for k in mi mii2d mii3d qtl epi2d epi3d strip effects epieffects geneticmap effects3d links linksfull; do
    for s in default 400x300; do
      size=""
      [ "$s" != default ] && size="--size $s"
      for l in none all; do
        echo "$r.$k.$s.$l|$files --graph $k $size --labels $l" >>"$list"
      done
    done
  done
done

if [ -n "${ONLY:-}" ]; then
  grep -E "^(${ONLY})[^|]*\|" "$list" >"$list.kept" || true
  mv "$list.kept" "$list"
fi

# run_one BIN OUT FIRST_DISPLAY LINE: one command, its status, time and picture's MD5.
run_one() {
  local bin=$1 out=$2 first=$3 line=$4
  local id=${line%%|*} args=${line#*|}
  local display=$((first + $(echo -n "$id" | cksum | cut -d' ' -f1) % jobs))
  local start end status=0 md5=none
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  DISPLAY=:$display "$bin" plot $args --out "$out/$id.bmp" >"$out/$id.msg" 2>&1 || status=$?
  end=$(date +%s.%N)
  sed -i "s#$out/##g" "$out/$id.msg"
  if [ -f "$out/$id.bmp" ]; then
    md5=$(md5sum <"$out/$id.bmp" | cut -c1-32)
    rm -f "$out/$id.bmp"
  fi
  printf "%s %d %.2f %s\n" "$id" "$status" "$(echo "$end - $start" | bc)" "$md5" >>"$out/results.txt"
}
export -f run_one
export jobs

# free_displays COUNT: the first display number of COUNT free ones in a row, from 71 up.
free_displays() {
  local first=71 d
  while :; do
    for ((d = first; d < first + $1; ++d)); do
      [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] && break
    done
    [ "$d" -eq $((first + $1)) ] && break
    first=$((d + 1))
  done
  echo "$first"
}

# run_build NAME BIN FIRST_DISPLAY: the grid of one build; its wall time in NAME/total.txt.
run_build() {
  local name=$1 bin=$2 first=$3 out="$work/$1" pids=()
  mkdir -p "$out"
  : >"$out/results.txt"
  for ((d = first; d < first + jobs; ++d)); do
    Xvfb ":$d" -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 &
    pids+=($!)
  done
  sleep 2
  local start end
  start=$(date +%s.%N)
  xargs -d '\n' -P "$jobs" -I{} bash -c 'run_one "$@"' _ "$bin" "$out" "$first" {} <"$list"
  end=$(date +%s.%N)
  echo "$end - $start" | bc >"$out/total.txt"
  kill "${pids[@]}" 2>/dev/null || true
}

# Both builds at once, so that they run under the same load.
first=$(free_displays $((2 * jobs)))
run_build old "$old" "$first" &
run_build new "$new" $((first + jobs)) &
wait

sort "$work/old/results.txt" >"$work/old.sorted"
sort "$work/new/results.txt" >"$work/new.sorted"
differing=0
while read -r id status _ md5 status2 _ md5b; do
  if [ "$status" != "$status2" ] || [ "$md5" != "$md5b" ] ||
    ! cmp -s "$work/old/$id.msg" "$work/new/$id.msg"; then
    echo "differs: $id (exit $status / $status2, picture $md5 / $md5b)"
    differing=$((differing + 1))
  fi
done < <(join "$work/old.sorted" "$work/new.sorted")
echo "$(wc -l <"$list") commands, $differing differing"
for name in old new; do
  echo "$name: $(cat "$work/$name/total.txt") s in all; the ten slowest:"
  sort -k3 -n -r "$work/$name/results.txt" | head -10 | awk '{printf "  %8.2f s  %s (exit %s)\n", $3, $1, $2}'
done
[ "$differing" -eq 0 ]
