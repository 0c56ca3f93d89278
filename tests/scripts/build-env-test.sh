#!/usr/bin/env bash
# Two clones side by side, built in the environment of scripts/build-env.sh:
# the second clone's compile must be served by the cache the first one filled
# (the file is compiled with debug information, whose folder names would
# otherwise make every clone miss).
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/../..}" && pwd -P)"
command -v ccache >/dev/null || { echo "ccache is not installed"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset CCACHE_BASEDIR CCACHE_NOHASHDIR
export CCACHE_DIR="$work/cache"
for clone in first second; do
  mkdir -p "$work/$clone/scripts" "$work/$clone/src" "$work/$clone/build"
  cp "$root/scripts/build-env.sh" "$work/$clone/scripts/"
  printf 'int answer() { return 42; }\n' > "$work/$clone/src/answer.cpp"
  (
    cd "$work/$clone"
    # shellcheck source=/dev/null
    source scripts/build-env.sh
    cd build
    ccache "${CXX:-c++}" -g -c "$work/$clone/src/answer.cpp" -o answer.o
  )
done
hits="$(ccache --print-stats | awk '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { n += $2 } END { print n + 0 }')"
if [ "$hits" -ne 1 ]; then
  echo "the second clone missed the cache ($hits hits)"
  exit 1
fi
echo "the second clone hit the cache"
