#!/usr/bin/env bash
# Builds the system and starts the casino client from the staged working
# folder build/stage/ (play for fun runs entirely on this machine). Words
# after the command go to the client (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/build-env.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASINO_SANITIZE=ON -DCASINO_TESTS=ON
cmake --build build -j "${JOBS:-$(nproc)}"
cd build/stage
ASAN_OPTIONS=detect_leaks=0 exec ./casino "$@"
