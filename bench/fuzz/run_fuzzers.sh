#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build directory and runs
# each for a bounded time (seconds, default 60), keeping a corpus per target.
# Anything found is left as crash-*/leak-*/timeout-* in the corpus directory:
# turn it into a regression test.
#   bench/fuzz/run_fuzzers.sh [seconds] [build-dir]
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  echo "usage: bench/fuzz/run_fuzzers.sh [seconds per target, default 60] [build directory]"
  echo "Builds the libFuzzer targets with clang (-DVORNAS_FUZZ=ON) and runs each one;"
  echo "findings are left as crash-* files in <build>/fuzz-corpus/<target>/."
  exit 0
fi
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]] || [ "$#" -gt 2 ]; then
  echo "run_fuzzers.sh: the time is a whole number of seconds above 0, got '$seconds'" >&2
  echo "usage: bench/fuzz/run_fuzzers.sh [seconds] [build directory]" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
build="${2:-$source_dir/build-fuzz}"

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORNAS_FUZZ=ON -DVORNAS_TESTS=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
targets=(fuzz_archive fuzz_records fuzz_link_files fuzz_colour_text)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null

status=0
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t"
  mkdir -p "$corpus"
  echo "== $t: ${seconds} s"
  if ! (cd "$corpus" && "$build/bench/fuzz/$t" -max_total_time="$seconds" -max_len=4096 \
          -rss_limit_mb=1024 -print_final_stats=1 "$corpus" 2>&1 | tail -n 12); then
    status=1
  fi
  if compgen -G "$corpus/crash-*" >/dev/null || compgen -G "$corpus/leak-*" >/dev/null ||
     compgen -G "$corpus/timeout-*" >/dev/null; then
    echo "!! $t found something: see $corpus"
    status=1
  fi
done
exit "$status"
