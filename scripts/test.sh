#!/usr/bin/env bash
# Builds Coravel and runs the whole test suite. Usage: scripts/test.sh [plain|sanitize]
set -euo pipefail
trap 'echo "test.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
kind=${1:-plain}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/build-$kind
"$root/scripts/build.sh" "$kind" "$dir"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
