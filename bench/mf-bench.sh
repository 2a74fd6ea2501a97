#!/usr/bin/env bash
# METAFONT benchmark: how long METAFONT (mode ljfour, 600 dpi, CPU seconds)
# takes to compile what vardek --standard writes for drawings that cost it
# much, at 25 and 100 mm; optionally for two vardeks side by side (before
# and after a change), with METAFONT's pictures of the two outputs compared
# pixel by pixel (bench/gf_compare: the black pixels changed, and how far
# the farthest of them lies from the other output's ink).
#
# usage: bench/mf-bench.sh [CASE...]
#   CASE is a drawing, or a drawing at one height in mm (noise@25):
#     comb    one filled comb of 1,260 teeth (54 KB), its outline walking
#             the upper edge right to left, as one polygon (PM, FP); 25 mm
#     noise   gnuplot's 500,000-point noise waveform; 25 and 100 mm
#     walk    a random walk of 1,000,000 segments, bench/make_drawing's
#             kind; 25 and 100 mm
#     curve   gnuplot's Lissajous figure (a closed curve) sampled 1,000,000
#             times; 25 and 100 mm
#     sparse  a random walk of 10,000 segments; 25 and 100 mm
#   and, not run unless named (or with "all"), the older measurements, one
#   vardek only, at 25 mm unless a height is given:
#     forms   100,000 segments in the classic and in the compact output,
#             then 1,000,000 in the compact output
#     stars   10,000 small filled stars with a square hole (--standard)
#     disc    one disc of 200,000 points (--standard)
#   Without a CASE: comb noise walk curve sparse at their heights.
#
# Environment:
#   VARDEK       the vardek to measure (default build/bench/vardek, built
#                here with the benchmark tools)
#   VARDEK_BASE  a second vardek, measured first for each case (the
#                reference of the comparison); without it nothing is
#                compared
#   TOLERANCE, BASE_TOLERANCE  passed as --tolerance=MM to VARDEK and to
#                VARDEK_BASE, to each only if its --help names the option
#   MF_BENCH_1200_LIMIT  the pictures are compared at 1200 dpi (mag=2) as
#                well where the character fits METAFONT at that resolution
#                (4095 pixels: up to 86 mm) and both outputs took METAFONT
#                at most this many seconds at 600 dpi (default 10; 0: never)
#   MF_BENCH_TIMEOUT  METAFONT's limit per compilation in seconds (default
#                900); a compilation stopped by it shows as "timeout"
#   MF_BENCH_KEEP  a directory to keep the drawings, METAFONT files, logs
#                and GF files in (default: a temporary one, removed)
#
# Prints a Markdown table of the conversions and METAFONT's times, and one
# of the comparisons. METAFONT's times vary by up to a third from run to
# run on a busy machine; compare outputs measured side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v mf >/dev/null || { echo "needs mf (Debian texlive-binaries, texlive-base)" >&2; exit 1; }

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVARDEK_BENCH=ON -DVARDEK_TESTS=OFF >/dev/null
cmake --build build/bench -j "${MF_BENCH_JOBS:-2}" >/dev/null
vardek=$(realpath "${VARDEK:-build/bench/vardek}")
base=${VARDEK_BASE:+$(realpath "$VARDEK_BASE")}
tools=$PWD/build/bench/bench
limit_1200=${MF_BENCH_1200_LIMIT:-10}
timeout=${MF_BENCH_TIMEOUT:-900}
if [ -n "${MF_BENCH_KEEP:-}" ]; then
  mkdir -p "$MF_BENCH_KEEP"
  work=$(realpath "$MF_BENCH_KEEP")
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/vardek-mf-bench.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"

cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(comb noise walk curve sparse)
if [ "${cases[*]}" = all ]; then cases=(comb noise walk curve sparse forms stars disc); fi

# The heights a drawing is measured at unless the case names one.
default_heights() {
  case $1 in
    comb | forms | stars | disc) echo 25 ;;
    *) echo 25 100 ;;
  esac
}

# Makes DRAWING.plt (once).
make_drawing() {
  [ -f "$1.plt" ] && return
  case $1 in
    comb)
      # Teeth 5 units wide every 10, from y 1000 up to 10000, on a back
      # from y 0; the outline goes along the bottom to the right, then
      # over every tooth from right to left, and back down to the start.
      awk -v n=1260 'BEGIN {
        p = 10; t = 5; back = 1000; top = 10000; w = n * p
        printf "IN;SP1;PU0,0;PM0;PD%d,0,%d,%d", w, w, back
        for (i = n - 1; i >= 0; i--) {
          x = i * p
          printf ",%d,%d,%d,%d,%d,%d,%d,%d", x + t, back, x + t, top, x, top, x, back
        }
        print ",0,0;PM2;FP;"
      }' > comb.plt ;;
    noise)
      gnuplot -e "set terminal hpgl; set output 'noise.plt'; set samples 500000" \
        -e "plot '+' using 1:(rand(0)) with lines" ;;
    curve)
      gnuplot -e "set terminal hpgl; set output 'curve.plt'; set parametric; set samples 1000000" \
        -e "plot [0:2*pi] sin(3*t), cos(2*t)" ;;
    walk) "$tools/make_drawing" 1000000 1 > walk.plt ;;
    sparse) "$tools/make_drawing" 10000 1 > sparse.plt ;;
    *) echo "unknown drawing: $1" >&2; exit 2 ;;
  esac
}

# Compiles NAME.mf in the directory DIR (made if need be) with mag=MAG;
# prints METAFONT's CPU seconds (user and system) and "ok", METAFONT's
# first error, or "timeout".
compile() {
  local name=$1 dir=$2 mag=$3
  mkdir -p "$dir"
  local status=0
  (cd "$dir" && timeout "$timeout" /usr/bin/time -f '%U %S' -o "$name.time" \
    mf "\\mode=ljfour; mag=$mag; batchmode; input $work/$name" </dev/null >/dev/null 2>&1) || status=$?
  local error
  error=$(grep -m1 '^!' "$dir/$name.log" 2>/dev/null || true)
  [ "$status" -eq 124 ] && error=timeout
  cat "$dir/$name.time" 2>/dev/null |
    awk -v e="${error:-ok}" '/^[0-9.]+ [0-9.]+$/ { s = $1 + $2 } END { printf "%.2f %s\n", s, e }'
}

# METAFONT's time and what it said, as compile prints them, for a line.
said() {
  local seconds=${1%% *}
  echo "$seconds s, ${1#* }"
}

# The options for a vardek: --standard, and --tolerance=MM if it takes it.
options_for() {
  local binary=$1 tolerance=$2
  printf '%s\n' --standard
  local help
  help=$("$binary" --help 2>&1 || true)
  if [ -n "$tolerance" ] && [[ $help == *--tolerance* ]]; then
    printf '%s\n' "--tolerance=$tolerance"
  fi
}

# Bytes of a file, or "-".
size_of() { if [ -f "$1" ]; then stat -c %s "$1"; else echo -; fi; }

# The black pixels of a GF file (gf_compare's figures of the file against
# itself), or "-".
black_of() {
  if [ -f "$1" ]; then "$tools/gf_compare" "$1" "$1" | awk '$1 == "black_reference" { print $2 }'; else echo -; fi
}

# Converts DRAWING at HEIGHT with the vardek LABEL (new or base) and
# compiles it at 600 dpi; prints a row of the table and leaves
# LABEL-DRAWING-HEIGHT.mf and 600/LABEL-DRAWING-HEIGHT.600gf.
measure() {
  local label=$1 binary=$2 tolerance=$3 drawing=$4 height=$5
  local name=$label-$drawing-$height
  local -a options
  mapfile -t options < <(options_for "$binary" "$tolerance")
  local start end status=0
  start=$(date +%s%N)
  "$binary" "${options[@]}" "$drawing.plt" "$name.mf" "$height" >"$name.out" 2>&1 || status=$?
  end=$(date +%s%N)
  local seconds mf_time mf_status
  seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.2f", ns / 1e9 }')
  if [ "$status" -ne 0 ]; then
    printf '| %s | %s | %s | %s | %s | | | | | vardek: status %s |\n' "$drawing" "$height" "$label" "${options[*]}" \
      "$seconds" "$status"
    return
  fi
  read -r mf_time mf_status < <(compile "$name" 600 1)
  echo "$mf_time" > "$name.mftime"
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$drawing" "$height" "$label" "${options[*]}" \
    "$seconds" "$(size_of "$name.mf")" "$mf_time" "$(size_of "600/$name.600gf")" "$(black_of "600/$name.600gf")" \
    "$mf_status"
}

# One row of the comparison of the base's picture (the reference) with the
# new one's at DPI.
compare_row() {
  local drawing=$1 height=$2 dpi=$3
  local a=$dpi/base-$drawing-$height.${dpi}gf b=$dpi/new-$drawing-$height.${dpi}gf
  if [ ! -f "$a" ] || [ ! -f "$b" ]; then
    printf '| %s | %s | %s | | | | | | no picture to compare |\n' "$drawing" "$height" "$dpi"
    return
  fi
  local speed_up
  speed_up=$(awk -v a="$(cat "base-$drawing-$height.mftime")" -v b="$(cat "new-$drawing-$height.mftime")" \
    'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }')
  "$tools/gf_compare" "$a" "$b" | awk -v d="$drawing" -v h="$height" -v dpi="$dpi" -v s="$speed_up" '
    { v[$1] = $2 }
    END {
      printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", d, h, dpi, v["black_reference"], v["black_other"],
        v["only_reference"] + v["only_other"], v["changed_percent"], v["farthest_px"], dpi == 600 ? s : ""
    }'
}

older_case() {
  local drawing=$1 height=$2
  case $drawing in
    forms)
      "$tools/make_drawing" 100000 1 > forms.plt
      "$vardek" forms.plt classic.mf "$height" >/dev/null
      "$vardek" --compact forms.plt compact.mf "$height" >/dev/null
      local classic compact
      classic=$(compile classic 600 1)
      compact=$(compile compact 600 1)
      printf '100000 segments at %s mm\n  classic output: %s\n  compact output: %s\n' "$height" "$(said "$classic")" \
        "$(said "$compact")"
      awk -v a="${classic%% *}" -v b="${compact%% *}" 'BEGIN { if (b > 0) printf "  compact is %.0f times as fast\n", a / b }'
      "$tools/make_drawing" 1000000 1 > big.plt
      "$vardek" --compact big.plt big.mf "$height" >/dev/null
      printf '1000000 segments at %s mm, compact output: %s\n' "$height" "$(said "$(compile big 600 1)")" ;;
    stars)
      # Stars of 24 points with a square hole, 100 to a row.
      awk -v n=10000 'BEGIN {
        printf "IN;SP1;"
        for (s = 0; s < n; s++) {
          cx = (s % 100) * 1000; cy = int(s / 100) * 1000
          printf "PU%d,%d;PM0;PD", cx + 450, cy
          for (k = 1; k < 24; k++) {
            r = k % 2 ? 200 : 450; a = 3.14159265358979 * k / 12
            printf "%d,%d%s", cx + r * cos(a), cy + r * sin(a), k < 23 ? "," : ";"
          }
          printf "PM1;PU%d,%d;PD%d,%d,%d,%d,%d,%d;PM2;FP;\n", cx - 60, cy - 60, cx - 60, cy + 60, cx + 60, cy + 60, cx + 60, cy - 60
        }
      }' > stars.plt
      "$vardek" --standard stars.plt stars.mf "$height" >/dev/null
      printf '10000 filled stars at %s mm: %s\n' "$height" "$(said "$(compile stars 600 1)")" ;;
    disc)
      awk -v n=200000 'BEGIN {
        printf "IN;SP1;PU100000,50000;PM0;PD"
        for (k = 1; k < n; k++) printf "%d,%d%s", 50000 + 50000 * cos(6.28318530717959 * k / n), 50000 + 50000 * sin(6.28318530717959 * k / n), k + 1 < n ? "," : ";"
        print "PM2;FP;"
      }' > disc.plt
      "$vardek" --standard disc.plt disc.mf "$height" >/dev/null
      printf 'a disc of 200000 points at %s mm, in %d bands: %s\n' "$height" "$(grep -c '^cull' disc.mf || true)" \
        "$(said "$(compile disc 600 1)")" ;;
  esac
}

echo "METAFONT (ljfour, CPU seconds) on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) processors, $(uname -m)"
echo "new: $vardek${TOLERANCE:+ (TOLERANCE=$TOLERANCE)}"
[ -n "$base" ] && echo "base: $base${BASE_TOLERANCE:+ (BASE_TOLERANCE=$BASE_TOLERANCE)}"
echo
measured=()
printed_head=
for c in "${cases[@]}"; do
  drawing=${c%@*}
  if [ "$c" = "$drawing" ]; then heights=$(default_heights "$drawing"); else heights=${c#*@}; fi
  case $drawing in
    forms | stars | disc)
      for h in $heights; do older_case "$drawing" "$h"; done
      continue ;;
  esac
  make_drawing "$drawing"
  if [ -z "$printed_head" ]; then
    echo "| drawing | mm | vardek | options | vardek s | METAFONT file bytes | METAFONT s | GF bytes | black pixels | METAFONT says |"
    echo "|---|---|---|---|---|---|---|---|---|---|"
    printed_head=1
  fi
  for h in $heights; do
    [ -n "$base" ] && measure base "$base" "${BASE_TOLERANCE:-}" "$drawing" "$h"
    measure new "$vardek" "${TOLERANCE:-}" "$drawing" "$h"
    measured+=("$drawing@$h")
  done
done

[ -n "$base" ] && [ ${#measured[@]} -gt 0 ] || exit 0
echo
echo "Pictures of the new output against the base's (changed: black in one only; farthest: from the other's ink):"
echo
echo "| drawing | mm | dpi | black pixels, base | black pixels, new | changed | changed % | farthest px | METAFONT base/new |"
echo "|---|---|---|---|---|---|---|---|---|"
for m in "${measured[@]}"; do
  drawing=${m%@*} h=${m#*@}
  compare_row "$drawing" "$h" 600
  slow=$(awk -v a="$(cat "base-$drawing-$h.mftime" 2>/dev/null || echo 1e9)" \
    -v b="$(cat "new-$drawing-$h.mftime" 2>/dev/null || echo 1e9)" -v l="$limit_1200" \
    'BEGIN { print (a > l || b > l) ? 1 : 0 }')
  if [ "$h" -le 86 ] && [ "$slow" -eq 0 ] && [ "$limit_1200" != 0 ]; then
    for label in base new; do
      [ -f "$label-$drawing-$h.mf" ] && compile "$label-$drawing-$h" 1200 2 >/dev/null
    done
    compare_row "$drawing" "$h" 1200
  fi
done
