#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a bare-metal Arm program on an MPS2 board under qemu-system-arm, for
# ctest:
#   semihost-run.sh [--argv0] MACHINE PROGRAM [ARGS...]
# The program talks to the host through semihosting: its output comes to
# this script's standard output, its arguments are ARGS and its exit status
# is this script's.  The start-up code splits the semihosting command line
# at spaces, so an argument with white space in it is refused rather than
# split, as is an empty one, which the split would drop.  picolibc's gives
# argv[0] a name of its own, so ARGS alone are passed; newlib's librdimon
# takes argv[0] from the command line too, and with --argv0 the program's
# name is passed first.  qemu ends with status 0 when it is sent SIGTERM, so
# a run that takes longer than TAVO_RUN_TIMEOUT seconds (default 300) is
# killed and fails with status 124.
set -u
argv0=false
if [ "${1:-}" = --argv0 ]; then
  argv0=true
  shift
fi
if [ $# -lt 2 ]; then
  echo "usage: semihost-run.sh [--argv0] MACHINE PROGRAM [ARGS...]" >&2
  exit 2
fi
machine=$1
program=$2
shift 2
# qemu's option syntax doubles a comma; an empty arg= stands for none, since
# without one qemu would pass the program's file name.
config="enable=on,target=native,chardev=semihost"
if $argv0; then
  set -- "$(basename "$program")" "$@"
fi
[ $# -eq 0 ] && config="$config,arg="
for a in "$@"; do
  case "$a" in
    *[[:space:]]*)
      echo "semihost-run.sh: cannot pass an argument with white space: '$a'" >&2
      exit 2 ;;
    '')
      echo "semihost-run.sh: cannot pass an empty argument" >&2
      exit 2 ;;
  esac
  config="$config,arg=$(printf '%s' "$a" | sed 's/,/,,/g')"
done
timeout --signal=KILL "${TAVO_RUN_TIMEOUT:-300}" \
  qemu-system-arm -M "$machine" -nographic -monitor none -serial none \
    -chardev stdio,id=semihost -semihosting-config "$config" -kernel "$program" </dev/null
status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "semihost-run.sh: $program timed out after ${TAVO_RUN_TIMEOUT:-300} s" >&2
  exit 124
fi
exit "$status"
