#!/bin/sh
# SPDX-License-Identifier: MIT
# lintian on built Debian packages, as CI runs it:
#   lintian.sh LINTIAN CHANGES...
# Pedantic, with the informational tags shown; any error or warning fails,
# and so does an override that nothing needs.  initial-upload-closes-no-bugs
# is left out: a first upload closes its ITP bug, which cannot be filed
# before the project has an upstream home, and an override would go unused
# at the package's second changelog entry.
set -eu
lintian=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$lintian" --fail-on error,warning -I --pedantic --suppress-tags initial-upload-closes-no-bugs "$@" \
  > "$log" || status=$?
cat "$log"
if grep -q 'unused-override' "$log"; then
  echo "lintian reports an override that nothing needs" >&2
  status=1
fi
exit $status
