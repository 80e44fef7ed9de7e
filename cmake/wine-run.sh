#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under wine, for ctest:
#   wine-run.sh PREFIX TRIPLE PROGRAM [ARGS...]
#   wine-run.sh PREFIX TRIPLE --init      (only make the prefix)
# PREFIX is the wine prefix to use, made on first use.  TRIPLE is the
# mingw-w64 triple the program was built with (x86_64-w64-mingw32,
# i686-w64-mingw32).  DLLs are found through WINEPATH, in this order: in the
# directories of TAVO_WINEPATH (':'-separated, e.g. an installed tree's
# bin/), in the directory that holds PREFIX (the build tree, where a shared
# tavo is built) and among that triple's runtime DLLs (libstdc++, libgcc,
# winpthread).  Wine's own messages are kept out of the output.
set -eu
prefix=$1
triple=$2
shift 2
mkdir -p "$prefix"
WINEPREFIX=$(cd "$prefix" && pwd)
WINEDEBUG=-all
# No Mono or Gecko installers on first start: console programs need neither.
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
# Under a lock, so that tests started in parallel do not race: make the
# prefix on first use; and start its wineserver if none runs, kept up for
# 60 s after its last program ends, so that the next test does not connect
# to a server that is shutting down ("recvmsg: Connection reset by peer").
# A new server's first program starts wine's background services, which
# live as long as the server: that program is a throwaway one with no
# output, so that the services do not hold a test's output open (nor the
# lock).
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
    wineserver --wait 9>&- || true
  fi
  if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.lock"
[ "${1:-}" = "--init" ] && exit 0
# Unix directories as wine sees them: on drive Z:, which is /.
path=""
IFS=:
for d in ${TAVO_WINEPATH:-} "$(dirname "$WINEPREFIX")" \
         /usr/lib/gcc/"$triple"/*-posix /usr/"$triple"/lib; do
  [ -d "$d" ] && path="$path${path:+;}Z:$(cd "$d" && pwd)"
done
unset IFS
WINEPATH=$path
export WINEPATH
# On a loaded machine wine now and then fails to start a program at all
# ("Application could not be started ... ShellExecuteEx failed"), before
# any of it runs: that start, and only that, is tried once more.  The
# program's own output is passed on as it wrote it, each stream apart.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for try in 1 2; do
  status=0
  wine "$@" >"$out" 2>"$err" || status=$?
  grep -q "ShellExecuteEx failed" "$out" "$err" || break
  [ "$try" = 2 ] || echo "wine-run.sh: wine could not start $1; trying once more" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
