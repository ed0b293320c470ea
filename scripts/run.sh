#!/usr/bin/env bash
# Sets everything up and runs the main job: installs the Debian packages, builds, installs into
# ./out/prefix, registers that installation for Dropverter, draws the Inkwright26 demonstration
# PDF, and then starts the Dropverter window when a display is present. Without a display it
# converts the sample PDFs it ships with dropconv instead and says where the outputs are.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
PREFIX=$ROOT/out/prefix

./scripts/install-deps.sh
cmake -S . -B build/main -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEXTORRA_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" >/dev/null
cmake --build build/main -j"$(nproc)"
cmake --install build/main >/dev/null

# `cmake --install` has registered the installation (installation folder and version) in the
# prefix's machine-wide hive; a moved copy of the prefix registers itself again with
# NEW/bin/dropverter-reg register.

"$PREFIX/bin/inkwright26-demo" "$ROOT/out/inkwright26-demo.pdf"
echo "Inkwright26 demonstration PDF written to $ROOT/out/inkwright26-demo.pdf"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting Dropverter: drop PDF files on its window (samples: $PREFIX/share/dropverter/samples)"
  exec "$PREFIX/bin/dropverter"
fi

echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): the Dropverter window"
echo "cannot open. Running the same conversion with dropconv on the sample PDFs instead."
OUT=$ROOT/out/conversions
rm -rf "$OUT"
mkdir -p "$OUT"
cp "$PREFIX"/share/dropverter/samples/*.pdf "$OUT"/
for format in txt doc xls; do
  "$PREFIX/bin/dropconv" --format "$format" --same-folder --no-ask "$OUT"/*.pdf </dev/null
done
echo "Converted files are in $OUT:"
ls -1 "$OUT" | grep -v '\.pdf$' | sed "s|^|  $OUT/|"
