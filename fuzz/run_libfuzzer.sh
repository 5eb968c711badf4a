#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer, starting from its seeds.
#   fuzz/run_libfuzzer.sh TARGET SECONDS [LIBFUZZER OPTIONS...]
# TARGET is a name such as bmp or sound_pack. Needs the replay drivers in
# build/ and the libFuzzer binaries in build-libfuzzer/:
#   cmake -S . -B build-libfuzzer -DCMAKE_CXX_COMPILER=clang++ -DVO_LIBFUZZER=ON
#   cmake --build build-libfuzzer --target fuzz_bmp_libfuzzer
# Crashes land in build-libfuzzer/fuzz/artifacts/; replay one with
# build/fuzz/fuzz_TARGET FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?target name, e.g. bmp}
seconds=${2:?seconds to run}
shift 2
work=$root/build-libfuzzer/fuzz
mkdir -p "$work/corpus_$target" "$work/artifacts"
"$root/build/fuzz/fuzz_$target" --corpus "$work/corpus_$target" >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VO_MESSAGE_BOXES=stderr
export ASAN_OPTIONS=abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan_suppressions.txt
exec "$work/fuzz_${target}_libfuzzer" "$work/corpus_$target" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 -artifact_prefix="$work/artifacts/$target-" "$@"
