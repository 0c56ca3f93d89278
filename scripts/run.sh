#!/usr/bin/env bash
# Builds what a player runs (the client, the plug-ins, the sound kit and the
# working folder's data; no tests, no benchmarks), optimised and without the
# sanitizers of the test build, in build-run/, and starts the staged casino
# client build-run/stage/casino as a player would: its files stay read-only
# and the player's own working folder is ${XDG_DATA_HOME:-~/.local/share}/casino,
# made from the staged files on the first start (CASINO_WORKDIR names another,
# ready one). Play for fun runs entirely on this machine. Words after the
# command go to the client (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/build-env.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DCASINO_SANITIZE=OFF -DCASINO_TESTS=OFF \
  -DCASINO_BENCH=OFF
cmake --build build-run -j "${JOBS:-$(nproc)}" --target player
exec build-run/stage/casino "$@"
