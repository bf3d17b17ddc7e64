#!/usr/bin/env bash
# Installs the Debian packages needed to build and test Coravel (and `time`, which the timing
# scripts of bench/ use for the peak memory). The graphs need VTK; their tests render under a
# virtual X server (xvfb-run needs xauth) with Mesa's software OpenGL. The desktop program needs
# Qt 5's widgets and VTK's Qt widget.
set -euo pipefail
trap 'echo "install-deps.sh: failed (exit $?) at: $BASH_COMMAND" >&2' ERR
command -v apt-get >/dev/null || {
  echo "install-deps.sh: apt-get not found; this script installs the packages of Debian or Ubuntu" >&2
  exit 1
}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || {
    echo "install-deps.sh: not running as root and sudo is not installed; run it as root" >&2
    exit 1
  }
  SUDO="sudo"
fi
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  g++ cmake ninja-build make libgtest-dev libgmock-dev libbenchmark-dev time \
  libvtk9-dev libvtk9-qt-dev qtbase5-dev xvfb xauth libgl1-mesa-dri
