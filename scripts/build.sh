#!/usr/bin/env bash
# Configures and builds Coravel.
# Usage: scripts/build.sh [plain|sanitize] [build-dir] [target ...]
# Without targets everything is built (programs, tests, benchmarks); with targets only those and
# what they need, e.g. `scripts/build.sh plain build-plain coravel` builds just the program.
set -euo pipefail
trap 'echo "build.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
kind=${1:-plain}
case $kind in
  plain | sanitize) ;;
  *) echo "build.sh: unknown build kind \"$kind\" (plain or sanitize)" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${2:-$root/build-$kind}
targets=("${@:3}")
for tool in cmake ninja; do
  command -v "$tool" >/dev/null || {
    echo "build.sh: $tool is not installed; run scripts/install-deps.sh first" >&2
    exit 1
  }
done
extra=()
if [ "$kind" = "sanitize" ]; then
  # The sanitizers' reports need only the line tables of the debug information (the file and
  # line of every frame); the full information takes a quarter of the build's compile time.
  extra+=(-DCORAVEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCORAVEL_BENCH=OFF
          -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)
else
  extra+=(-DCMAKE_BUILD_TYPE=Release)
fi
cmake -S "$root" -B "$dir" -G Ninja "${extra[@]}"
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
else
  cmake --build "$dir" -j "$(nproc)"
fi
