#!/usr/bin/env bash
# Builds the system and starts the casino client from the staged working
# folder build/stage/ (play for fun runs entirely on this machine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/casino-ccache}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASINO_SANITIZE=ON -DCASINO_TESTS=ON
cmake --build build -j "${JOBS:-$(nproc)}"
cd build/stage
if [ ! -x ./casino ]; then
  echo "run: the client program is not built yet; build/stage holds what exists so far" >&2
  exit 1
fi
ASAN_OPTIONS=detect_leaks=0 exec ./casino "$@"
