#!/usr/bin/env bash
# Sets everything up and runs the main job: builds, installs into ./out/prefix and draws the
# Inkwright26 demonstration PDF.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
PREFIX=$ROOT/out/prefix

./scripts/install-deps.sh
cmake -S . -B build/main -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEXTORRA_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" >/dev/null
cmake --build build/main -j"$(nproc)"
cmake --install build/main >/dev/null

"$PREFIX/bin/inkwright26-demo" "$ROOT/out/inkwright26-demo.pdf"
echo "Inkwright26 demonstration PDF written to $ROOT/out/inkwright26-demo.pdf"
