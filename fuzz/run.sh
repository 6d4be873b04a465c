#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for FUZZ_SECONDS (default 60).
# A crash, leak or sanitizer report fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build_env.sh
seconds=${FUZZ_SECONDS:-60}
build=build-fuzz

korval_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKORVAL_BUILD_FUZZ=ON -DKORVAL_BUILD_TESTS=OFF -DKORVAL_BUILD_BENCH=OFF \
  -DKORVAL_SANITIZE=address,undefined
targets=()
for src in fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${targets[@]}"

# The targets run side by side, each into its own log; a failing one's log is
# printed in full.
pids=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  echo "--- $t (${seconds} s)"
  # Artifacts (the crashing input) land in the build tree for a look afterwards.
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/$t-" "$corpus" "${seeds[@]}" > "$build/$t.log" 2>&1 &
  pids+=("$!")
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" || echo done)"
  else
    echo "=== $t FAILED"; cat "$build/$t.log"; failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
echo "fuzzers: no crash"
