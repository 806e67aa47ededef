#!/bin/sh
# Compiles every program source for a 32-bit Windows target against an
# independent SDK's headers (mingw-w64's, from tools/deps.sh), syntax only,
# with every warning an error. The Pocket PC headers that SDK lacks, and the
# platform's additions to winbase.h, winuser.h and prsht.h, are ours
# (tools/portable/include forwards to them).
#   sh tools/portable/check.sh [compiler]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
cxx=${1:-clang++}
sdk=/usr/i686-w64-mingw32/include
if [ ! -f "$sdk/windows.h" ]; then
  echo "portable: no $sdk/windows.h; run tools/deps.sh (Debian package mingw-w64-i686-dev)" >&2
  exit 1
fi
# _WIN32_WCE names the platform's version (Windows Mobile 5/6); UNICODE
# selects the W forms, as on the platform, which has no others.
flags="--target=i686-w64-windows-gnu -std=c++20 -fsyntax-only -Wall -Wextra -Werror
  -DUNICODE -D_UNICODE -D_WIN32_WCE=0x502 -nostdinc++
  -I$root/tools/portable/include -isystem $sdk -I$root/app"
failed=0
for src in $(cd "$root" && find app -name '*.cpp' | sort); do
  if ! $cxx $flags "$root/$src"; then
    echo "portable: $src does not compile" >&2
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "portable: every program source compiles against the independent SDK"
exit $failed
