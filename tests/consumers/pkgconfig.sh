#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds a C99 program against an installed tavo with a plain compiler
# command line and pkg-config, then runs it, under RUNNER if one is given
# (wine, for Windows).  TAVO_CFLAGS and TAVO_LDFLAGS, where set, are the
# build's own flags, given to the compiler first.
#   pkgconfig.sh PKG_CONFIG PREFIX CC SOURCE WORKDIR [RUNNER...]
set -eu
pkg_config=$1 prefix=$2 cc=$3 src=$4 work=$5
shift 5
PKG_CONFIG_PATH=$(dirname "$(ls "$prefix"/lib*/pkgconfig/tavo-ldfrexp.pc "$prefix"/lib*/*/pkgconfig/tavo-ldfrexp.pc 2>/dev/null | head -n 1)")
export PKG_CONFIG_PATH
mkdir -p "$work"
set -x
# shellcheck disable=SC2086 # the flags, one a word
"$cc" ${TAVO_CFLAGS:-} -std=c99 -pedantic -Wall -Wextra -Werror $("$pkg_config" --cflags tavo-ldfrexp) \
    "$src" -o "$work/app" ${TAVO_LDFLAGS:-} $("$pkg_config" --libs tavo-ldfrexp) -lm  # -lm: the program's fenv calls
if [ -f "$work/app.exe" ]; then
  "$@" "$work/app.exe"
else
  LD_LIBRARY_PATH=$("$pkg_config" --variable=libdir tavo-ldfrexp) "$@" "$work/app"
fi
