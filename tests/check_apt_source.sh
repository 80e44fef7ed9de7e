#!/bin/sh
# SPDX-License-Identifier: MIT
# CI's apt source for bookworm-backports (.ci/apt-source), from apt
# configurations of its own (APT_CONFIG):
#   check_apt_source.sh APT_SOURCE WORKDIR
# - each archive named by the machine's sources, as a deb822 .sources file
#   or a one-line sources.list, with its Signed-By (a path, or a key
#   written inline), is the one used, and apt reads the result as a source
#   of bookworm-backports on it;
# - a source of bookworm-backports already there is preferred;
# - with no source of bookworm (none at all, or the security archive
#   alone) it fails, saying so, and writes no source.
set -eu
script=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
status=0

# setup NAME: an apt configuration of its own, with no sources yet.
setup() {
  dir=$work/$1
  mkdir -p "$dir/etc/sources.list.d" "$dir/etc/apt.conf.d" "$dir/lists/partial"
  printf 'Dir::Etc "%s/etc";\nDir::State::Lists "%s/lists";\n' "$dir" "$dir" > "$dir/apt.conf"
}

# expect NAME URI SIGNED-BY-LINE: the source written names bookworm-backports
# on URI, with that Signed-By line (or none, where it is empty), and apt
# reads it so.
expect() {
  name=$1 uri=$2 signed=$3
  dir=$work/$name
  if ! APT_CONFIG=$dir/apt.conf "$script" bookworm-backports > "$dir/out.sources" 2> "$dir/err"; then
    echo "FAIL: $name: the script fails: $(cat "$dir/err")" >&2
    status=1
    return
  fi
  want=$(printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\n%s' "$uri" "$signed")
  if [ "$(cat "$dir/out.sources")" != "$want" ]; then
    printf 'FAIL: %s: the source written is\n%s\nwant\n%s\n' "$name" "$(cat "$dir/out.sources")" "$want" >&2
    status=1
    return
  fi
  read_back=$(APT_CONFIG=$dir/apt.conf apt-get -o "Dir::Etc::sourcelist=$dir/out.sources" \
                -o Dir::Etc::sourceparts=- indextargets --no-release-info \
                --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 2>&1 | sort -u)
  if [ "$read_back" != "$uri bookworm-backports main" ]; then
    printf 'FAIL: %s: apt reads the source written as\n%s\n' "$name" "$read_back" >&2
    status=1
    return
  fi
  echo "ok: $name: $uri"
}

# refused NAME: the script fails, with a message, and writes nothing.
refused() {
  dir=$work/$1
  if APT_CONFIG=$dir/apt.conf "$script" bookworm-backports > "$dir/out.sources" 2> "$dir/err"; then
    echo "FAIL: $1: the script succeeds, writing: $(cat "$dir/out.sources")" >&2
    status=1
  elif [ -s "$dir/out.sources" ] || ! grep -q 'no apt source of this machine names the archive of bookworm' "$dir/err"; then
    echo "FAIL: $1: the script fails with '$(cat "$dir/err")', writing '$(cat "$dir/out.sources")'" >&2
    status=1
  else
    echo "ok: $1: refused"
  fi
}

setup deb822
cat > "$work/deb822/etc/sources.list.d/debian.sources" <<'EOF'
# The machine's mirror.
Types: deb-src
URIs: file:/srv/source/debian
Suites: bookworm
Components: main

Types: deb
URIs: file:/srv/mirror/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/mirror.gpg

Types: deb
URIs: file:/srv/security/debian-security
Suites: bookworm-security
Components: main
EOF
expect deb822 file:/srv/mirror/debian/ "Signed-By: /usr/share/keyrings/mirror.gpg"

setup deb822_inline_key
cat > "$work/deb822_inline_key/etc/sources.list.d/mirror.sources" <<'EOF'
Types: deb
URIs: file:/srv/mirror/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZ0000000000000000000000000000000000000000000000000000000000
 -----END PGP PUBLIC KEY BLOCK-----
EOF
expect deb822_inline_key file:/srv/mirror/debian/ "$(sed -n '/^Signed-By:/,$p' \
  "$work/deb822_inline_key/etc/sources.list.d/mirror.sources")"

setup one_line
cat > "$work/one_line/etc/sources.list" <<'EOF'
deb-src file:/srv/source/debian bookworm main
deb file:/srv/security/debian-security bookworm-security main
deb [arch=amd64 signed-by=/usr/share/keyrings/mirror.gpg] file:/srv/mirror/debian bookworm main
EOF
expect one_line file:/srv/mirror/debian/ "Signed-By: /usr/share/keyrings/mirror.gpg"

setup backports_there
printf 'deb file:/srv/mirror/debian bookworm main\n' > "$work/backports_there/etc/sources.list"
printf 'deb file:/srv/backports/debian bookworm-backports main\n' \
  > "$work/backports_there/etc/sources.list.d/backports.list"
expect backports_there file:/srv/backports/debian/ ""

setup none
refused none

setup security_alone
printf 'deb file:/srv/security/debian-security bookworm-security main\n' \
  > "$work/security_alone/etc/sources.list"
refused security_alone

exit $status
