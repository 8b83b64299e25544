#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its figures and the ratio to its floor.
# Every benchmark runs even when an earlier one fails; the exit status is non-zero when any failed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR"
failed=()
ran=0
for b in "$BUILD_DIR"/bench/bench_*; do
  # CMake keeps folders (bench_api_autogen, ...) beside the programs: run only executable files.
  [ -f "$b" ] && [ -x "$b" ] || continue
  ran=$((ran + 1))
  echo "== $(basename "$b")"
  if ! "$b" "$@"; then
    failed+=("$(basename "$b")")
  fi
done
if [ "$ran" -eq 0 ]; then
  echo "no benchmark programs found in $BUILD_DIR/bench" >&2
  exit 1
fi
if [ "${#failed[@]}" -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
