#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 60) on the
# committed corpus (fuzz/corpus/TARGET, minimised from long runs), the test
# drawings (for fuzz_font the fonts expected of them) and the dictionary of
# HPGL tokens (for fuzz_font of a font's tokens).
# Inputs that found a fault are kept in fuzz/regressions/TARGET/ and are
# replayed first on every run. A run that takes over 10 s or 2 GB fails;
# one of over 2 s is kept as a slow unit in build/fuzz (look at it: the
# work of a drawing should be bounded by its ink).
#
# usage: scripts/fuzz.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-1}
if ! command -v clang++-14 >/dev/null && ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (Debian clang-14, libclang-rt-14-dev)" >&2
  exit 1
fi
cxx=$(command -v clang++-14 || command -v clang++)
build=build/fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DVARDEK_FUZZ=ON -DVARDEK_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_interpreter fuzz_conversion fuzz_standard fuzz_font

# Seeds: the test drawings as they are for the interpreter; for the whole
# conversions, each behind the bytes that give a height of 25 mm.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/fuzz_interpreter" "$seeds/fuzz_conversion" "$seeds/fuzz_standard" "$seeds/fuzz_font"
for f in tests/data/fixtures/* examples/*.plt; do
  cp "$f" "$seeds/fuzz_interpreter/"
  { printf '\x19\x00'; cat "$f"; } > "$seeds/fuzz_conversion/$(basename "$f")"
  { printf '\x2d'; cat "$f"; } > "$seeds/fuzz_standard/$(basename "$f")"
done
# Fonts: the first lines of each expected one (which has fills, shades
# and pens), closed as a font, behind the byte that picks the code "A".
for f in tests/data/expected-standard/*.mf; do
  { printf '\x04'; head -n 300 "$f"; printf 'endchar;\nend;\n'; } > "$seeds/fuzz_font/$(basename "$f")"
done

status=0
for target in fuzz_interpreter fuzz_conversion fuzz_standard fuzz_font; do
  corpus="$build/corpus/$target"
  regressions="fuzz/regressions/$target"
  mkdir -p "$corpus" "$regressions" "fuzz/corpus/$target"
  if [ -n "$(ls "$regressions")" ]; then
    echo "=== $target: replaying $(ls "$regressions" | wc -l) regression inputs"
    "$build/fuzz/$target" "$regressions"/* || status=1
  fi
  echo "=== $target: fuzzing for $seconds s"
  dict=hpgl.dict
  [ "$target" = fuzz_font ] && dict=font.dict
  (cd "$build" && "./fuzz/$target" -max_total_time="$seconds" -dict="../../fuzz/$dict" \
    -max_len=65536 -timeout=10 -rss_limit_mb=2048 -report_slow_units=2 -print_final_stats=1 \
    -jobs="$jobs" -workers="$jobs" \
    "corpus/$target" "../../fuzz/corpus/$target" "seeds/$target" "../../$regressions") 2>&1 | tail -n 25 || status=1
done
exit $status
