#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ (or $1)
# and runs every test there, the libFuzzer targets included. One clang build serves both: the
# fuzzers need clang, and clang compiles the rest against Qt's headers as well.
#
# Leak detection stays on. A leak inside a system library that the program cannot free goes to
# fuzz/lsan.supp (one "leak:<library or function>" line each, with the reason); a leak in the
# program or its tests is a failure to fix, never to suppress.
#
# Environment: BUILD_TYPE (default RelWithDebInfo), FUZZ_SECONDS (per fuzz target, default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir="${1:-build-asan}"
started=$(date +%s)

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_CXX_COMPILER=clang++ -DMOTOTAXI_SANITIZE=ON -DMOTOTAXI_FUZZ=ON \
    -DMOTOTAXI_FUZZ_SECONDS="${FUZZ_SECONDS:-20}" >/dev/null
cmake --build "$dir" --parallel "${JOBS:-$(nproc)}"
built=$(date +%s)

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

status=0
(cd "$dir" && ctest --output-on-failure --parallel "${JOBS:-$(nproc)}") || status=$?
finished=$(date +%s)

# What each fuzz target reached, from its final statistics.
log="$dir/Testing/Temporary/LastTest.log"
if [ -f "$log" ]; then
    awk '/^[0-9]+\/[0-9]+ Test: fuzz_/ { name = $3 }
         /stat::number_of_executed_units:/ && name { printf "%-16s %s executions\n", name, $2; name = "" }' "$log"
fi
echo "sanitized build: $((built - started)) s to configure and build, $((finished - built)) s of tests, $(nproc) cores"
exit $status
