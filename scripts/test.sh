#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   1. unit tests and scenarios (optimised build),
#   2. the same under AddressSanitizer + UndefinedBehaviorSanitizer,
#   3. the tests of the network, decoder, audio, sound synthesis, raster and replay threads under ThreadSanitizer,
#   4. each fuzz target briefly (clang, libFuzzer),
#   5. the real window once under Xvfb (it must draw and exit cleanly).
# Set GLIM_QUICK=1 to run only step 1.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=$(nproc)
export SDL_AUDIODRIVER=dummy

echo "== build and test (release)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$JOBS"
ctest --test-dir build/release -j "$JOBS" --output-on-failure --timeout 300

if [[ "${GLIM_QUICK:-0}" == 1 ]]; then exit 0; fi

echo "== build and test (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIM_SANITIZE=ON -DGLIM_BENCH=OFF >/dev/null
cmake --build build/asan -j "$JOBS"
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j "$JOBS" --output-on-failure --timeout 600

echo "== build and test (ThreadSanitizer: the network, decoder, audio, sound synthesis, raster and replay threads)"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIM_TSAN=ON -DGLIM_BENCH=OFF >/dev/null
# test_runtime: the raster pool, bands and background rasters; test_app: the
# replay of a walkthrough, whose runner takes turns with the game's thread.
TSAN_TESTS=(test_platform test_publisher test_art test_runtime test_app)
cmake --build build/tsan -j "$JOBS" --target "${TSAN_TESTS[@]}"
# gcc 12's ThreadSanitizer can stop with "unexpected memory mapping" on kernels
# with much address-space randomisation; it runs everywhere without it.
NO_ASLR=()
if setarch "$(uname -m)" -R true 2>/dev/null; then NO_ASLR=(setarch "$(uname -m)" -R); fi
# Of test_art only the sound tests: its art-loading tests meet a race inside
# fontconfig's own loader thread, which is not the game's.
declare -A TSAN_FILTER=([test_art]='Sound*:ShippedSounds.*' [test_app]='Replay*:TakeTurns*')
for t in "${TSAN_TESTS[@]}"; do
  G_SLICE=always-malloc TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp "${NO_ASLR[@]}" "build/tsan/tests/$t" --gtest_brief=1 \
    --gtest_filter="${TSAN_FILTER[$t]:-*}"
done

echo "== fuzz targets (30 s each)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLIM_FUZZ=ON -DGLIM_BENCH=OFF >/dev/null
# Only the fuzz targets (and what they link): the tests were built twice already.
FUZZ_TARGETS=$(for f in tests/fuzz/*.cpp; do basename "$f" .cpp; done)
cmake --build build/fuzz -j "$JOBS" --target $FUZZ_TARGETS
for f in build/fuzz/tests/fuzz_*; do
  [[ -x "$f" ]] || continue
  corpus="tests/fuzz/corpus/$(basename "$f")"
  mkdir -p "build/fuzz/corpus-$(basename "$f")"
  args=("build/fuzz/corpus-$(basename "$f")")
  [[ -d "$corpus" ]] && args+=("$corpus")
  "$f" -seed=1 -max_total_time=30 -rss_limit_mb=2048 "${args[@]}"
done

echo "== the real window under Xvfb"
bash scripts/window-check.sh build/release/glimwarden
echo "== all tests passed"
