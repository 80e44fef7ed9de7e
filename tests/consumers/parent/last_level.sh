#!/bin/sh
# SPDX-License-Identifier: MIT
# A linker launcher: last_level.sh LEVEL COMMAND...  Runs the link, then
# fails unless the last optimisation option on its line is LEVEL.
want=$1
shift
last=
for arg in "$@"; do
  case $arg in
    -O*|--optimize*) last=$arg ;;
  esac
done
"$@" || exit
if [ "$last" != "$want" ]; then
  echo "the link's last optimisation option is '$last', not '$want': $*" >&2
  exit 1
fi
