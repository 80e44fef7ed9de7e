#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Meson project in meson/ against the tavo installed in PREFIX,
# found through pkg-config and through CMake, installs it, and runs each
# program as a user would, with no LD_LIBRARY_PATH: from the build tree and
# where it was installed.  Then the whole meson.build that docs/install.md
# shows, saved as it stands, with the same program.
#   meson.sh MESON PREFIX WORKDIR
set -eu
meson=$1 prefix=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
libdir=$(dirname "$(dirname "$(ls "$prefix"/lib*/pkgconfig/tavo-ldfrexp.pc "$prefix"/lib*/*/pkgconfig/tavo-ldfrexp.pc 2>/dev/null | head -n 1)")")
rm -rf "$work"
unset LD_LIBRARY_PATH
# As many jobs as CMAKE_BUILD_PARALLEL_LEVEL asks, as cmake --build takes.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:+-j $CMAKE_BUILD_PARALLEL_LEVEL}
set -x
"$meson" setup "$work" "$here/meson" --prefix=/app -Dpkg_config_path="$libdir/pkgconfig" \
  -Dcmake_prefix_path="$prefix"
"$meson" compile $jobs -C "$work"
"$meson" install -C "$work" --destdir "$work/installed" --quiet
for method in pkg-config cmake; do
  "$work/app_$method"
  "$work/installed/app/bin/app_$method"
done
docs="$here/../../docs/install.md"
mkdir -p "$work/docs"
awk '/^```meson$/ { inside = 1; next } inside && /^```$/ { exit } inside' "$docs" > "$work/docs/meson.build"
cp "$here/meson/app.c" "$work/docs/"
"$meson" setup "$work/docs/build" "$work/docs" -Dpkg_config_path="$libdir/pkgconfig"
"$meson" compile $jobs -C "$work/docs/build"
"$work/docs/build/app"
