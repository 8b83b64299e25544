#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of their
# own and runs them; any report fails the run. Not part of CI: it takes far longer than the tests.
#
#   scripts/sanitize.sh [--screens] [-j N]
#
# --screens  builds and runs the screens' tests too (the longest part by far)
# -j N       build and test jobs (default: the machine's cores)
# BUILD_DIR  the build folder (default: build-sanitize); build/ is never touched
set -euo pipefail
cd "$(dirname "$0")/.."

screens=0
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case $1 in
    --screens) screens=1 ;;
    -j) shift; jobs=${1:?-j needs a number} ;;
    -j*) jobs=${1#-j} ;;
    *) echo "usage: scripts/sanitize.sh [--screens] [-j N]" >&2; exit 2 ;;
  esac
  shift
done
BUILD_DIR=${BUILD_DIR:-build-sanitize}
if [ "$(realpath -m "$BUILD_DIR")" = "$(realpath -m build)" ]; then
  echo "sanitize.sh: BUILD_DIR must not be build/, the ordinary build" >&2
  exit 2
fi

# The build runs the test programs too (to list their cases), so the options hold from here on.
here=$PWD
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$here/scripts/sanitize-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# -g1: line numbers in the reports at little cost to the build.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g1"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRROWEN_BUILD_BENCH=OFF -DMIRROWEN_WERROR=OFF \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"

# Only the test programs (and what they run): the shop program itself has no tests of its own.
mapfile -t programs < <(ninja -C "$BUILD_DIR" -t targets all | sed -n 's/^\(test_[a-z_]*\): phony$/\1/p' |
  grep -v -e '_autogen' -e '_autogen_timestamp_deps')
if [ "$screens" -eq 0 ]; then
  mapfile -t programs < <(printf '%s\n' "${programs[@]}" | grep -vx test_screens_qt)
fi
cmake --build "$BUILD_DIR" -j "$jobs" --target "${programs[@]}"

cd "$BUILD_DIR"
leave_out=()
if [ "$screens" -eq 0 ]; then
  leave_out=(-LE '^test_screens_qt$')
fi
ctest --output-on-failure --timeout 1800 -j "$jobs" "${leave_out[@]}"
