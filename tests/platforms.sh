#!/usr/bin/env bash
# Builds tavo and runs its whole test suite on each platform it claims:
#   tests/platforms.sh [gcc] [clang] [i686] [aarch64] [s390x] [windows] [windows-dll]
# (all of them when none is named).  gcc and clang build for this x86-64
# machine; i686 (x87), aarch64 and s390x (big-endian) cross-compile with
# Debian's g++-<triple> and run under qemu-user, or natively for i686 where
# the kernel runs 32-bit programs; windows (static library) and windows-dll
# cross-compile with Debian's mingw-w64 and run under wine.  Needs the
# packages that .ci/run installs.
# Build trees go to build-platform-<name>/.  Exits non-zero if any fails.
set -uo pipefail
cd "$(dirname "$0")/.."

platforms=("$@")
((${#platforms[@]})) || platforms=(gcc clang i686 aarch64 s390x windows windows-dll)
jobs=$(nproc)
failed=()

for p in "${platforms[@]}"; do
  dir="build-platform-$p"
  case "$p" in
    gcc) args=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++) ;;
    clang) args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    i686|aarch64|s390x|windows) args=("-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/toolchain-$p.cmake") ;;
    windows-dll) args=("-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/toolchain-windows.cmake" -DBUILD_SHARED_LIBS=ON) ;;
    *) echo "unknown platform: $p" >&2; exit 2 ;;
  esac
  echo "== $p"
  if cmake -S . -B "$dir" "${args[@]}" >"$dir.configure.log" 2>&1 \
     && cmake --build "$dir" -j "$jobs" \
     && ctest --test-dir "$dir" --output-on-failure -j "$jobs"; then
    echo "== $p: passed"
  else
    [[ -s "$dir.configure.log" ]] && tail -20 "$dir.configure.log"
    echo "== $p: FAILED"
    failed+=("$p")
  fi
  rm -f "$dir.configure.log"
done

if ((${#failed[@]})); then
  echo "platforms failed: ${failed[*]}"
  exit 1
fi
echo "platforms passed: ${platforms[*]}"
