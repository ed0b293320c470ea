#!/usr/bin/env bash
# Scores our converters and the peers (pdftotext -layout, LibreOffice's PDF import) on the
# ground-truth corpus in one run and prints the table: cell accuracy, reading order, pages/s.
#
#   bench/score-corpus.sh [BUILD_DIR] [corpus-score options, e.g. --only xls,pdftotext --details]
#
# BUILD_DIR defaults to build/bench; it is configured as a Release build with the benchmarks
# when it does not exist yet.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
[ $# -gt 0 ] && shift

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEXTORRA_BUILD_BENCH=ON \
    -DTEXTORRA_BUILD_GUI=OFF -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    >/dev/null
fi
cmake --build "$build" --target corpus-score dropverter_converters -j2 >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/score-corpus-XXXXXX")"
trap 'rm -rf "$work"' EXIT
# LibreOffice prints a harmless java warning on stderr for every file.
"$build/bench/corpus/corpus-score" --work "$work" "$@" 2> >(grep -v javaldx >&2)
