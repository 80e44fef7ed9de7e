#!/bin/sh
# SPDX-License-Identifier: MIT
# The README's commands for a fresh Debian machine:
#   check_readme_setup.sh README CI_SCRIPT WORKDIR
# - its install line works as root where there is no sudo, and as a user
#   through sudo: run by sh and by bash, with stand-ins for apt-get and
#   sudo on a PATH of their own, it must run apt-get update, then apt-get
#   install -y, each as root;
# - it installs what the example and the tests need, and only packages CI
#   installs too (so no misspelt name);
# - its test command is the one CI runs (CI_SCRIPT, where there is one).
set -eu
readme=$1 ci=$2 work=$3
rm -rf "$work"
mkdir -p "$work/root" "$work/user"

# The lines of the section's sh blocks, each as "BLOCK: LINE".
blocks=$(awk '
  /^#+ / { if (section) exit; section = ($0 ~ /^#+ Try it on a fresh Debian machine$/); next }
  section && /^```sh$/ { block = 1; n++; next }
  section && block && /^```$/ { block = 0; next }
  section && block { print n ": " $0 }' "$readme")
install=$(printf '%s\n' "$blocks" | sed -n 's/^1: //p')
tests=$(printf '%s\n' "$blocks" | sed -n 's/^[0-9]*: \(.*ctest .*\)$/\1/p')
if [ -z "$install" ] || [ -z "$tests" ]; then
  echo "FAIL: no install line or no test command in the README's fresh-machine section:" >&2
  printf '%s\n' "$blocks" >&2
  exit 1
fi
echo "install line: $install"
echo "test command: $tests"

# apt-get logs its arguments, and refuses to run but as root; sudo runs its
# command as root.  Both use the shell's builtins alone.
cat > "$work/root/apt-get" <<'EOF'
#!/bin/sh
if [ "${AS_ROOT:-}" != 1 ]; then
  echo "apt-get: not root" >&2
  exit 100
fi
echo "$*" >> "$LOG"
EOF
cp "$work/root/apt-get" "$work/user/apt-get"
cat > "$work/user/sudo" <<'EOF'
#!/bin/sh
AS_ROOT=1 exec "$@"
EOF
chmod +x "$work/root/apt-get" "$work/user/apt-get" "$work/user/sudo"

status=0
for shell in /bin/sh /bin/bash; do
  [ -x "$shell" ] || continue
  for who in root user; do
    log="$work/$who-$(basename "$shell").log"
    as_root=""
    [ "$who" = root ] && as_root=1
    if ! env -i PATH="$work/$who" AS_ROOT="$as_root" LOG="$log" "$shell" -c "$install"; then
      echo "FAIL: as $who, under $shell, the install line fails" >&2
      status=1
      continue
    fi
    first=$(sed -n 1p "$log")
    second=$(sed -n 2p "$log")
    lines=$(wc -l < "$log" | tr -d " ")
    case "$first|$second|$lines" in
      "update|install -y "*"|2") echo "as $who, under $shell: apt-get update, then apt-get $second" ;;
      *) echo "FAIL: as $who, under $shell, apt-get ran as:" >&2; cat "$log" >&2; status=1 ;;
    esac
  done
done

# The packages: those the example and the tests need are there, and CI
# installs each of them.
packages=$(printf '%s\n' "$install" | sed -n 's/.*apt-get install -y //p')
# Everything the whole suite uses natively, so that a newcomer runs all of it.
for need in cmake g++ make libgtest-dev libbenchmark-dev pkgconf git clang g++-11 clang-15 clang-16 \
            g++-i686-linux-gnu mandoc man-db abigail-tools meson ninja-build; do
  case " $packages " in
    *" $need "*) ;;
    *) echo "FAIL: the install line does not install $need" >&2; status=1 ;;
  esac
done
if [ -f "$ci" ]; then
  ci_packages=$(sed -n '/^packages=(/,/)$/p' "$ci" | tr '()' '  ')
  for p in $packages; do
    case " $(echo $ci_packages) " in
      *" $p "*) ;;
      *) echo "FAIL: CI does not install '$p'" >&2; status=1 ;;
    esac
  done
  if grep -qxF -- "$tests" "$ci"; then
    echo "CI runs the same test command"
  else
    echo "FAIL: $ci does not run the README's test command:" >&2
    grep -n 'ctest' "$ci" >&2
    status=1
  fi
else
  echo "no $ci: the test command is not compared with CI's"
fi
exit $status
