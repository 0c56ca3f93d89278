#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test in build/ (scripts/run.sh builds the player's optimised
# program apart, in build-run/); ccache keeps repeated runs to what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/build-env.sh
jobs="${JOBS:-$(nproc)}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASINO_SANITIZE=ON -DCASINO_TESTS=ON
cmake --build build -j "$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# ctest starts the tests it knows to be long first; a fresh build folder knows
# none and would start a two-minute window test last, after every core has
# gone idle. scripts/test-costs.txt seeds it with the long tests of an earlier
# run (refresh: scripts/test-costs.sh after a whole run).
costs=build/Testing/Temporary/CTestCostData.txt
if [ ! -s "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  { cat scripts/test-costs.txt; echo ---; } > "$costs"
fi
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
