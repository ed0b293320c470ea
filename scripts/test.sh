#!/usr/bin/env bash
# Sets everything up and runs every test: formatting, a g++ build with its tests, and a
# clang build under AddressSanitizer + UndefinedBehaviorSanitizer with its tests.
# Warnings are errors in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

./scripts/install-deps.sh
./scripts/check-format.sh

JOBS=$(nproc)

echo "== g++ build"
cmake -S . -B build/gcc -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEXTORRA_WERROR=ON >/dev/null
cmake --build build/gcc -j"$JOBS"
# The suite runs while Dropverter's single-instance lock is held where the desktop program
# takes it, as with an open window: every test keeps to its own per-user state.
build/gcc/tests/support/hold-instance-lock \
  ctest --test-dir build/gcc --output-on-failure -j"$JOBS" --timeout 600

echo "== clang build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEXTORRA_WERROR=ON -DTEXTORRA_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$JOBS"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
ctest --test-dir build/asan --output-on-failure -j"$JOBS" --timeout 900
