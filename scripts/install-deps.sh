#!/usr/bin/env bash
# Installs the Debian packages needed to build and test Coravel.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  g++ cmake ninja-build make libgtest-dev libgmock-dev libbenchmark-dev
