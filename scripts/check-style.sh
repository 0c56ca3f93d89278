#!/usr/bin/env bash
# The mechanical rules of the code base that a grep can see:
#  - SDL is included only inside libs/corekit/win/ and libs/mss32/, and the
#    operating system's own headers only there and in the communication
#    library (tests, test support and the build's tools aside);
#  - every header starts with #pragma once;
#  - corekit never includes common; no game includes another game;
#  - inside corekit and common, includes run one way through the layers of
#    their layers.txt (scripts/check-layers.py);
#  - no system(), popen() or bare rand() outside the platform layer;
#  - every header of common, in every folder, opens and closes its export
#    region.
set -u
root="${1:-.}"
cd "$root" || exit 2
fail=0
report() { echo "style: $*"; fail=1; }

src_dirs=(libs games cashierclient shared install tools)
existing=()
for d in "${src_dirs[@]}"; do [ -d "$d" ] && existing+=("$d"); done

while IFS= read -r f; do
  case "$f" in libs/corekit/win/*|libs/mss32/*) ;; *) report "$f includes SDL outside the platform layer";; esac
done < <(grep -rlE '#\s*include\s*[<"]SDL' "${existing[@]}" --include='*.h' --include='*.cpp' 2>/dev/null)

os_headers='dirent|dlfcn|unistd|fcntl|spawn|pthread|signal|netdb|poll|termios|pwd|sys/[a-z_]+|X11/[A-Za-z]+|netinet/[a-z_]+|arpa/[a-z_]+'
while IFS= read -r f; do
  case "$f" in libs/corekit/win/*|libs/mss32/*|libs/corekitcomm/*|*/tests/*|*/testing/*|tools/*) ;;
    *) report "$f includes an operating system header outside the platform layer";; esac
done < <(grep -rlE "#\s*include\s*<($os_headers)\.h>" "${existing[@]}" --include='*.h' --include='*.cpp' 2>/dev/null)

# One awk over every header: a process a file made the check take minutes.
while IFS= read -r f; do report "$f does not start with #pragma once"; done < <(
  find "${existing[@]}" -name '*.h' -empty 2>/dev/null
  find "${existing[@]}" -name '*.h' ! -empty -print0 2>/dev/null | xargs -0 -r awk '
    function decide() { if (file != "" && !ok) print file }
    FNR == 1 { decide(); file = FILENAME; decided = 0; ok = 0 }
    !decided && $0 !~ /^[ \t\r\f\v]*(\/\/.*)?$/ { decided = 1; ok = ($0 == "#pragma once") }
    END { decide() }')

grep -rlE '#\s*include\s*"common/' libs/corekit --include='*.h' --include='*.cpp' 2>/dev/null | while IFS= read -r f; do
  echo "style: $f: corekit includes common"; done | grep . && fail=1

if [ -d games ]; then
  games_list=$(find games -mindepth 1 -maxdepth 1 -type d -printf '%f\n')
  while IFS= read -r hit; do report "$hit"; done < <(
    grep -roE '#\s*include\s*"(\.\./)*(games/)?[^"/]+/' games 2>/dev/null | sort -u \
      | awk -v games="$games_list" '
        BEGIN { n = split(games, list, "\n"); for (i = 1; i <= n; ++i) game[list[i]] = 1 }
        {
          colon = index($0, ":"); file = substr($0, 1, colon - 1); include = substr($0, colon + 1)
          split(file, parts, "/"); own = parts[2]
          sub(/^#[ \t]*include[ \t]*"/, "", include); gsub(/\.\.\//, "", include); sub(/^games\//, "", include)
          sub(/\/$/, "", include)
          if (include in game && include != own) print file " includes game " include
        }' | sort -u)
fi

python3 scripts/check-layers.py . || fail=1

# libcommon hides what its headers do not declare (common/xExport.h): a
# header without the region would leave its classes out of the library's
# interface and the client or a plug-in unable to bind them.
while IFS= read -r f; do report "$f lacks the COMMON_PUBLIC_BEGIN/COMMON_PUBLIC_END region"; done < <(
  find libs/common \( -path libs/common/tests -o -path libs/common/testing \) -prune -o -name '*.h' ! -name xExport.h \
    -print0 2>/dev/null | xargs -0 -r awk '
    function decide() { if (file != "" && seen != 7) print file }
    FNR == 1 { decide(); file = FILENAME; seen = 0 }
    $0 == "#include \"common/xExport.h\"" { seen = or_bit(seen, 1) }
    $0 == "COMMON_PUBLIC_BEGIN" { seen = or_bit(seen, 2) }
    $0 == "COMMON_PUBLIC_END" { seen = or_bit(seen, 4) }
    function or_bit(v, b) { return int(v / b) % 2 ? v : v + b }
    END { decide() }')

while IFS= read -r hit; do
  case "$hit" in libs/corekit/win/*|libs/mss32/*|*/tests/*|tools/*) ;; *) report "forbidden call: $hit";; esac
done < <(grep -rnE '(^|[^A-Za-z0-9_:.>])(system|popen|rand|srand|getenv)\s*\(' "${existing[@]}" --include='*.cpp' --include='*.h' 2>/dev/null)

[ $fail -eq 0 ] && echo "style: ok"
exit $fail
