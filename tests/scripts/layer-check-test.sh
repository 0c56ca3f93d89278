#!/usr/bin/env bash
# The style check against copies of the layered libraries: the copies as they
# are pass; each planted fault (an include that runs up a layer, one that
# runs sideways between folders of common, a file in a folder the layers do
# not list, an operating system header outside the platform layer) fails
# with a line that names the file.
set -uo pipefail
root="$(cd "${1:-$(dirname "$0")/../..}" && pwd -P)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# The libraries' sources and layers, without their tests, copied once.
mkdir -p "$work/pristine/libs"
cp -r "$root/scripts" "$work/pristine/"
for lib in corekit common; do
  cp -r "$root/libs/$lib" "$work/pristine/libs/"
  rm -rf "$work/pristine/libs/$lib/tests" "$work/pristine/libs/$lib/testing"
done

fresh_copy() {
  rm -rf "$work/tree"
  cp -a "$work/pristine" "$work/tree"
}

# expect <name> <expected output fragment, or "ok">
expect() {
  local name="$1" fragment="$2" out rc
  out="$(bash "$work/tree/scripts/check-style.sh" "$work/tree" 2>&1)"
  rc=$?
  if [ "$fragment" = ok ]; then
    if [ $rc -eq 0 ]; then echo "ok   $name"; else
      echo "FAIL $name: the check refused a clean tree:"; echo "$out"; failures=$((failures + 1)); fi
  elif [ $rc -eq 0 ] || ! grep -qF -- "$fragment" <<<"$out"; then
    echo "FAIL $name: expected a refusal naming '$fragment', got (rc $rc):"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

plant() { # plant <file> <line>: the line goes in after the file's first include
  local file="$work/tree/$1"
  sed -i "0,/^#include/s||$2\n&|" "$file"
}

fresh_copy
expect "the libraries as they are" ok

fresh_copy
plant libs/corekit/ansi/CFile.cpp '#include "corekit/gui/CDialog.h"'
expect "ansi includes gui" "libs/corekit/ansi/CFile.cpp (layer ansi) includes corekit/gui/CDialog.h"

fresh_copy
plant libs/corekit/xCrc.cpp '#include "corekit/win/xPlatform.h"'
expect "the root includes win" "libs/corekit/xCrc.cpp (layer .) includes corekit/win/xPlatform.h"

fresh_copy
plant libs/corekit/ansi/xPath.cpp '#include "corekit/CRect.h"'
expect "ansi and the root share a layer" ok

fresh_copy
plant libs/common/table/CTableBase.cpp '#include "common/table/client/CClientTableBase.h"'
expect "the table includes the client table" "libs/common/table/CTableBase.cpp (layer table) includes common/table/client/CClientTableBase.h"

fresh_copy
plant libs/common/table/server/CPacketLog.cpp '#include "common/table/panel/CPanel.h"'
expect "server and panel are apart" "libs/common/table/server/CPacketLog.cpp (layer table/server) includes common/table/panel/CPanel.h"

fresh_copy
mkdir -p "$work/tree/libs/common/misc"
printf '#include "common/core/xMoney.h"\n' >"$work/tree/libs/common/misc/CStray.cpp"
expect "a folder outside the layers" "libs/common/misc/CStray.cpp: folder misc is not in libs/common/layers.txt"

fresh_copy
plant libs/corekit/gui/CURL.cpp '#include <dlfcn.h>'
expect "an OS header in gui" "libs/corekit/gui/CURL.cpp includes an operating system header"

fresh_copy
plant libs/corekit/win/xLibrary.cpp '#include <dlfcn.h>'
expect "an OS header in win" ok

fresh_copy
printf '// a header without its guard\nint stray;\n' >"$work/tree/libs/corekit/xStray.h"
expect "a header without #pragma once" "libs/corekit/xStray.h does not start with #pragma once"

fresh_copy
printf '#pragma once\nint stray;\n' >"$work/tree/libs/common/core/xStray.h"
expect "a header of common outside the export region" "libs/common/core/xStray.h lacks the COMMON_PUBLIC_BEGIN"

# Two games of their own: one may include its own folder, never the other's.
fresh_copy
mkdir -p "$work/tree/games/alpha" "$work/tree/games/beta"
printf '#pragma once\n' >"$work/tree/games/beta/CBeta.h"
printf '#pragma once\n' >"$work/tree/games/alpha/CAlpha.h"
printf '#include "alpha/CAlpha.h"\n#include "common/core/xMoney.h"\n' >"$work/tree/games/alpha/CAlpha.cpp"
expect "a game including itself and common" ok
printf '#include "../beta/CBeta.h"\n' >>"$work/tree/games/alpha/CAlpha.cpp"
expect "a game including another" "games/alpha/CAlpha.cpp includes game beta"

[ $failures -eq 0 ] && echo "the layer check holds"
exit $((failures > 0))
