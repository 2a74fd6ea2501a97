#!/usr/bin/env bash
# --append benchmark: builds a font of MEGABYTES MB (default 300) from the
# characters of the fonts the tests expect (lines, fills, shades, pens,
# erasing ink), repeated, and adds a square to it RUNS times (default 7)
# with `vardek -s -a`, the font in the page cache each time. Reports the
# median and the fastest run, the peak resident memory, and the I/O floor
# measured in the same loop: reading the font twice (the check before the
# reading pass and the copy) plus writing it once (cat FONT twice, cp).
# With VARDEK=path, times that program instead of the one it builds (a
# build of an earlier commit, say).
#
# usage: bench/append-bench.sh [MEGABYTES] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-300}
runs=${2:-7}
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian time)" >&2; exit 1; }
if [ -z "${VARDEK:-}" ]; then
  cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVARDEK_BENCH=ON -DVARDEK_TESTS=OFF >/dev/null
  cmake --build build/bench -j 3 --target vardek >/dev/null
  VARDEK=$PWD/build/bench/vardek
fi
source=$PWD
work=$(mktemp -d "${TMPDIR:-/tmp}/vardek-append.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The head of the first expected font, then the characters of all of them
# until the font is big enough, then its end.
first=$(ls "$source"/tests/data/expected-standard/*.mf | head -n 1)
sed -n '/^beginchar(/q;p' "$first" > head.mf
for f in "$source"/tests/data/expected-standard/*.mf; do sed -n '/^beginchar(/,$p' "$f" | sed '$d'; done > characters.mf
cp head.mf font.mf
while [ "$(stat -c %s font.mf)" -lt $((megabytes * 1000000)) ]; do cat characters.mf >> font.mf; done
echo 'end;' >> font.mf
printf 'IN;SP1;PU0,0;PD100,0,100,100,0,100,0,0;PU;' > square.plt

now() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: > append.txt; : > floor.txt; : > rss.txt
for ((i = 1; i <= runs; ++i)); do
  cp font.mf f.mf
  cat f.mf > /dev/null
  sync
  t0=$(now)
  /usr/bin/time -f %M -o rss.one "$VARDEK" -s -a -c B square.plt f.mf 10 > console.txt
  t1=$(now)
  cat rss.one >> rss.txt
  grep -q '^beginchar("B"' f.mf || { echo "the character was not added" >&2; cat console.txt >&2; exit 1; }
  rm -f copy.mf
  sync
  t2=$(now)
  cat font.mf > /dev/null
  cat font.mf > /dev/null
  cp font.mf copy.mf
  t3=$(now)
  echo $((t1 - t0)) >> append.txt
  echo $((t3 - t2)) >> floor.txt
done
awk -v mb="$(stat -c %s font.mf)" -v med="$(median < append.txt)" -v min="$(sort -g append.txt | head -n 1)" \
    -v floor="$(median < floor.txt)" -v rss="$(median < rss.txt)" -v runs="$runs" 'BEGIN {
  printf "font:        %.1f MB\n", mb / 1e6
  printf "--append:    %.3f s median of %d, fastest %.3f s\n", med / 1e9, runs, min / 1e9
  printf "I/O floor:   %.3f s (the font read twice, written once)\n", floor / 1e9
  printf "peak memory: %.1f MiB\n", rss / 1024
}'
