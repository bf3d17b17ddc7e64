#!/usr/bin/env bash
# Builds Coravel and runs the whole test suite. Usage: scripts/test.sh [plain|sanitize]
set -euo pipefail
trap 'echo "test.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
kind=${1:-plain}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/build-$kind
"$root/scripts/build.sh" "$kind" "$dir"
# intercept_tls_get_addr=0: up to GCC 13 the runtime's __tls_get_addr hook sometimes takes a
# dynamic TLS block of glibc 2.25 and later (Mesa's, loaded for the graphs) for an old layout;
# the leak check's thread tracer then reads a wild address and dies ("Tracer caught signal 11")
# after the test itself has passed.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# LeakSanitizer: leaks inside the X, Mesa and font libraries are theirs (see lsan.supp).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
# The graph tests render with OpenGL on an X display: without one, the whole suite runs under
# one virtual X server (parallel xvfb-run calls would race for display numbers).
runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
fi
"${runner[@]}" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
