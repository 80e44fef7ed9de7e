#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds and runs the Meson project in meson/ against the tavo installed in
# PREFIX, found through pkg-config and through CMake:
#   meson.sh MESON PREFIX WORKDIR
set -eu
meson=$1 prefix=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
libdir=$(dirname "$(dirname "$(ls "$prefix"/lib*/pkgconfig/tavo-ldfrexp.pc)")")
rm -rf "$work"
set -x
"$meson" setup "$work" "$here/meson" -Dpkg_config_path="$libdir/pkgconfig" -Dcmake_prefix_path="$prefix"
"$meson" compile -C "$work"
LD_LIBRARY_PATH="$libdir" "$meson" test -C "$work" --print-errorlogs
