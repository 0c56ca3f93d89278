#!/usr/bin/env bash
# Writes scripts/test-costs.txt from the test times of the last whole run in
# build/: the tests of three seconds and more, longest first, which
# scripts/test.sh gives a fresh build folder so that ctest starts them first.
set -euo pipefail
cd "$(dirname "$0")/.."
awk 'NF == 3 && $3 >= 3 { printf "%s 1 %.0f\n", $1, $3 }' build/Testing/Temporary/CTestCostData.txt |
  sort -k3,3nr -k1,1 > scripts/test-costs.txt
