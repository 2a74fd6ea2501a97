#!/usr/bin/env bash
# The estimate of METAFONT's work against METAFONT itself: for drawings of
# the kinds that cost METAFONT memory or time (shades with a thin pen,
# shades on top of each other, PCL patterns, turns between white and black
# ink, long lines, the benchmark's CAD drawing), prints what vardek
# expects (words of main memory at the peak, seconds; from
# build/bench/bench/metafont_estimate, which writes the file as
# `vardek --standard` does) beside what METAFONT (mode ljfour) used and
# took (user time), and whether vardek warns. METAFONT runs one drawing at
# a time, stopped after TIMEOUT seconds (default 300); its times vary with
# the machine's load, by up to a third on a busy one.
#
# usage: bench/mf-cost.sh [TIMEOUT]
set -euo pipefail
cd "$(dirname "$0")/.."
timeout_s=${1:-300}
command -v mf >/dev/null || { echo "needs mf (Debian texlive-binaries, texlive-base)" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian time)" >&2; exit 1; }

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVARDEK_BENCH=ON -DVARDEK_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)" >/dev/null
estimate=$PWD/build/bench/bench/metafont_estimate
vardek=$PWD/build/bench/vardek
make_drawing=$PWD/build/bench/bench/make_drawing
work=$(mktemp -d "${TMPDIR:-/tmp}/vardek-mf-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Lines between points a fixed generator picks in a square of SIZE units
# (default 10000), then short lines of a two hundredth of it, every other
# one in the white pen.
lines() {  # COUNT TURNS [SIZE]
  awk -v n="$1" -v t="$2" -v size="${3:-10000}" 'BEGIN {
    s = 1; short = size / 200
    for (i = 0; i < n; i++) {
      for (k = 0; k < 4; k++) { s = (s * 1103515245 + 12345) % 2147483648; v[k] = int(s / 256) % size }
      printf "PU%d,%d;PD%d,%d;", v[0], v[1], v[2], v[3]
    }
    for (i = 0; i < t; i++) {
      for (k = 0; k < 2; k++) { s = (s * 1103515245 + 12345) % 2147483648; v[k] = int(s / 256) % (size - short) }
      printf "SP%d;PU%d,%d;PD%d,%d;", i % 2 == 0 ? 0 : 1, v[0], v[1], v[0] + short, v[1] + short
    }
  }'
}
# COUNT rectangles of 9500 units a little apart, each in FILL (with %d for
# 1 to 6 in turn).
rectangles() {  # COUNT FILL
  awk -v n="$1" -v f="$2" 'BEGIN {
    printf "IN;SP1;"
    for (i = 0; i < n; i++) {
      x = i * 37 % 500; y = i * 53 % 500
      printf "%s;PA%d,%d;RA%d,%d;", sprintf(f, i % 6 + 1), x, y, x + 9500, y + 9500
    }
  }'
}

printf 'IN;SP1;FT10,50;PA0,0;RA1000,1000;' > shade50.plt
printf 'IN;SP1;FT10,30;PA0,0;RA1000,1000;' > shade30.plt
printf 'IN;SP1;FT21,6;PA0,0;RA1000,1000;' > pattern6.plt
printf 'IN;SP1;PW0.05;FT10,50;PA0,0;RA6000,6000;' > pw.plt
rectangles 420 "FT10,50" > shades.plt
rectangles 100 "FT21,%d" > patterns100.plt
rectangles 3000 "FT21,%d" > patterns.plt
{ printf 'IN;SP1;'; lines 3000 0; } > lines.plt
{ printf 'IN;SP1;'; lines 3000 1000; } > turns.plt
{ printf 'IN;SP1;'; lines 3000 3000; } > turns3000.plt
{ printf 'IN;SP1;FT10,50;PA0,0;RA1000,1000;'; lines 0 300 1000; } > shadeturns.plt
"$make_drawing" 1000000 1 > cad.plt

# One drawing: DESCRIPTION FILE HEIGHT [PEN].
run() {
  local description=$1 file=$2 height=$3 pen=${4:-0.3}
  local name=glyph est words seconds warn mf_time mf_words
  est=$("$estimate" "$file" "$name.mf" "$height" "$pen")
  words=$(sed 's/.*words=\([0-9]*\).*/\1/' <<< "$est")
  seconds=$(sed 's/.*seconds=\([0-9.]*\).*/\1/' <<< "$est")
  warn=$("$vardek" --standard -p "$pen" "$file" warn.mf "$height" | { grep -o 'Warnung: METAFONT [a-z]* [a-z]*' || true; } |
    sed 's/Warnung: METAFONT uebersetzt das/memory/; s/Warnung: METAFONT uebersetzt/reach/;
         s/Warnung: METAFONT braucht fuer/slow/' | tr '\n' ' ')
  if /usr/bin/time -f %U -o time.txt timeout "$timeout_s" mf "\\mode=ljfour; batchmode; tracingstats:=1; input $name" \
    </dev/null >/dev/null 2>&1 || [ $? -ne 124 ]; then
    mf_time="$(tail -1 time.txt) s"
  else
    mf_time="> $timeout_s s"
  fi
  mf_words=$(grep -o '[0-9]* words of memory' "$name.log" | cut -d' ' -f1 || true)
  grep -q '^! METAFONT capacity exceeded' "$name.log" && mf_words="exceeded"
  printf '%-40s %9s %9s %10s %9s  %s\n' "$description at $height mm" "$words" "${mf_words:--}" "$seconds s" "$mf_time" \
    "${warn:-none}"
  rm -f "$name.mf" "$name.log" "$name".*gf "$name.tfm"
}

printf '%-40s %9s %9s %10s %9s  %s\n' drawing "words" "METAFONT" "seconds" "METAFONT" warning
run "shade 50%, pen 0.05 mm" shade50.plt 100 0.05
run "shade 50%, pen 0.05 mm" shade50.plt 130 0.05
run "shade 30%, pen 0.05 mm" shade30.plt 150 0.05
run "shade 30%, pen 0.05 mm" shade30.plt 160 0.05
run "pattern 6, pen 0.05 mm" pattern6.plt 150 0.05
run "pattern 6, pen 0.05 mm" pattern6.plt 170 0.05
run "PW0.05, pen 0.05 mm" pw.plt 150 0.05
run "420 shaded rectangles, pen 0.05 mm" shades.plt 170 0.05
run "shade 50%, then 300 turns" shadeturns.plt 100 0.05
run "100 rectangles in patterns" patterns100.plt 170
run "3000 rectangles in patterns" patterns.plt 170
run "3000 lines" lines.plt 170
run "3000 lines, 1000 turns" turns.plt 100
run "3000 lines, 1000 turns" turns.plt 170
run "3000 lines, 3000 turns" turns3000.plt 170
run "CAD drawing, 1000000 segments" cad.plt 25
run "CAD drawing, 1000000 segments" cad.plt 100
