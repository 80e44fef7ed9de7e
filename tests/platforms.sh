#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds tavo and runs its whole test suite on each platform it claims:
#   tests/platforms.sh [PLATFORM...]     (all of them when none is named)
#
#   gcc, clang        this x86-64 machine
#   i686              i386 with the x87, natively or under qemu-i386
#   aarch64 armhf armel mips64el ppc64el riscv64 s390x
#   sparc64 alpha hppa m68k powerpc powerpc64
#                     Debian's g++-<triple>, under qemu-user
#   aarch64-clang armhf-clang riscv64-clang aarch64-clang16
#                     the same targets built by Debian's clang (14) or
#                     clang-16, with the GNU cross toolchain's libraries
#   armel-ubsan s390x-ubsan
#                     the same, with UBSan in trap mode (no UBSan runtime):
#                     undefined behaviour stops the program at once
#   windows windows-dll windows-i686 windows-i686-dll
#                     Debian's mingw-w64, static library or DLL, under wine
#   wasm32-wasi       Debian's clang and wasi-libc, under node's WASI
#   emscripten        Debian's emscripten, under node
#   cortex-m3 cortex-m4f cortex-m7
#                     bare metal: arm-none-eabi-gcc and picolibc, on an MPS2
#                     board under qemu-system-arm, with semihosting
#   cortex-m7-newlib  the same Cortex-M7 with newlib in place of picolibc
#   musl              this x86-64 machine with musl-gcc: the C tests only
#
# Needs the packages that .ci/run installs.  Platforms are built and tested
# TAVO_PLATFORM_JOBS at a time (default 2), each with the machine's cores;
# a platform's output is printed whole when it is done, ending with ctest's
# summary and the rounding directions the suite found in effect there.
# Build trees go to build-platform-<name>/.  Exits non-zero if any fails.
set -uo pipefail
cd "$(dirname "$0")/.."

all=(gcc clang i686 aarch64 armhf armel mips64el ppc64el riscv64 s390x
     sparc64 alpha hppa m68k powerpc powerpc64 aarch64-clang armhf-clang riscv64-clang
     aarch64-clang16 armel-ubsan s390x-ubsan
     windows windows-dll windows-i686 windows-i686-dll
     wasm32-wasi emscripten cortex-m3 cortex-m4f cortex-m7
     cortex-m7-newlib musl)
platforms=("$@")
((${#platforms[@]})) || platforms=("${all[@]}")
at_once=${TAVO_PLATFORM_JOBS:-2}
jobs=$(nproc)

args_for() {
  case "$1" in
    # (The builds that do not depend on the platform's compiler are left
    # to the README's test command: TAVO_TEST_OTHER_BUILDS.)
    gcc) args=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DTAVO_TEST_OTHER_BUILDS=OFF) ;;
    clang) args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVO_TEST_OTHER_BUILDS=OFF) ;;
    *-dll) args=("-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/toolchain-${1%-dll}.cmake" -DBUILD_SHARED_LIBS=ON) ;;
    *-clang) args=("-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/toolchain-${1%-clang}.cmake" -DTAVO_CROSS_CLANG=clang) ;;
    *-clang16) args=("-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/toolchain-${1%-clang16}.cmake" -DTAVO_CROSS_CLANG=clang-16) ;;
    *-ubsan)
      local ubsan="-fsanitize=undefined,float-cast-overflow -fsanitize-undefined-trap-on-error"
      args=("-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/toolchain-${1%-ubsan}.cmake"
            "-DCMAKE_C_FLAGS=$ubsan" "-DCMAKE_CXX_FLAGS=$ubsan") ;;
    *) args=("-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/toolchain-$1.cmake") ;;
  esac
  [[ -f ${args[0]#-DCMAKE_TOOLCHAIN_FILE=} || ${args[0]} != -DCMAKE_TOOLCHAIN_FILE=* ]]
}

for p in "${platforms[@]}"; do
  args_for "$p" || { echo "unknown platform: $p" >&2; exit 2; }
done

# One platform, start to end; its output goes to build-platform-<p>.log.
run() {
  local p=$1 dir="build-platform-$1" start=$SECONDS
  args_for "$p"
  echo "== $p"
  if cmake -S . -B "$dir" "${args[@]}" >"$dir.configure.log" 2>&1 \
     && cmake --build "$dir" -j "$jobs" \
     && ctest --test-dir "$dir" --output-on-failure -j "$jobs"; then
    status=passed
  else
    [[ -s "$dir.configure.log" ]] && tail -20 "$dir.configure.log"
    status=FAILED
  fi
  rm -f "$dir.configure.log"
  grep -h -m1 "rounding directions" "$dir/Testing/Temporary/LastTest.log" 2>/dev/null \
    | sed "s/^/== $p: /"
  echo "== $p: $status in $((SECONDS - start)) s"
  [[ $status == passed ]]
}

declare -A pid_of=()
failed=()
finish() {  # waits for one platform and prints its log
  local done_pid p
  wait -n -p done_pid
  local rc=$?
  p=${pid_of[$done_pid]}
  unset "pid_of[$done_pid]"
  cat "build-platform-$p.log"
  rm -f "build-platform-$p.log"
  ((rc == 0)) || failed+=("$p")
}
for p in "${platforms[@]}"; do
  while ((${#pid_of[@]} >= at_once)); do finish; done
  run "$p" >"build-platform-$p.log" 2>&1 &
  pid_of[$!]=$p
done
while ((${#pid_of[@]})); do finish; done

if ((${#failed[@]})); then
  echo "platforms failed: ${failed[*]}"
  exit 1
fi
echo "platforms passed: ${platforms[*]}"
