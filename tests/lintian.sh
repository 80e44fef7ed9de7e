#!/bin/sh
# SPDX-License-Identifier: MIT
# lintian on built Debian packages, as CI runs it:
#   lintian.sh LINTIAN CHANGES...
# Pedantic, with the informational tags shown; any error or warning fails,
# and so does an override that nothing needs.  One warning is let through,
# by this script rather than by an override: initial-upload-closes-no-bugs,
# as a first upload closes its ITP bug, which cannot be filed before the
# project has an upstream home.  Its override would go unused, and fail
# here, from the package's second changelog entry on.
set -eu
lintian=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$lintian" --fail-on none -I --pedantic "$@" > "$log"
cat "$log"
status=0
if grep -E '^(E|W): ' "$log" | grep -qv ': initial-upload-closes-no-bugs\( \|$\)'; then
  echo "lintian reports an error or a warning" >&2
  status=1
fi
if grep -q 'unused-override' "$log"; then
  echo "lintian reports an override that nothing needs" >&2
  status=1
fi
exit $status
