#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR" --target mirrowen

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: run it under xvfb-run, e.g. xvfb-run -a ./scripts/run.sh" >&2
  echo "(or from a desktop session, where DISPLAY or WAYLAND_DISPLAY is set)" >&2
  exit 1
fi
exec "$BUILD_DIR/app/mirrowen"
