#!/usr/bin/env bash
# Configures and builds Coravel. Usage: scripts/build.sh [plain|sanitize] [build-dir]
set -euo pipefail
kind=${1:-plain}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${2:-$root/build${kind:+-$kind}}
extra=()
if [ "$kind" = "sanitize" ]; then
  extra+=(-DCORAVEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCORAVEL_BENCH=OFF)
else
  extra+=(-DCMAKE_BUILD_TYPE=Release)
fi
cmake -S "$root" -B "$dir" -G Ninja "${extra[@]}"
cmake --build "$dir" -j "$(nproc)"
