#!/usr/bin/env bash
# Regenerates more HPGL drawings written by real producer programs, and each
# producer's own rendering (PNG) of the same picture.
#
#   make-more-fixtures.sh [FIXTURE_DIR [RENDERING_DIR]]
#
# FIXTURE_DIR (default: fixtures/ beside this script) receives the HPGL
# files; RENDERING_DIR (default: $TMPDIR/vardek-renderings) receives each
# producer's own rendering of the same picture, one PNG for every fixture
# made here and for those of make-producer-fixtures.sh (the same commands
# and data, a PNG output), to compare vardek's pictures with by eye. The
# renderings are not kept in the repository.
# Inputs are read from sources/ beside this script (and drawing.ps).
#
# Needs Debian's gnuplot-nox (or gnuplot), plotutils, fig2dev, pstoedit,
# ghostscript and python3. Optional, each skipped with a note when missing:
# dia (Dia's HPGL export), ngspice with xvfb-run and script (ngspice's HPGL
# hardcopy only works with an X display and a terminal), inkscape with
# python3-lxml, python3-numpy and python3-cssselect (Inkscape's HPGL export;
# Inkscape also rasterises KiCad's SVG plot), kicad (KiCad 6's plotter through
# its pcbnew Python module). Set REQUIRE_ALL=1 to fail instead of skipping.
#
# Apart from sources/ and drawing.ps, nothing is read:
# sources/tek2plot_ocpred.tek is a copy of the example that Debian's
# plotutils ships in /usr/share/doc/plotutils/tek2plot/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$here/sources
fix=$(realpath -m "${1:-$here/fixtures}")
ren=$(realpath -m "${2:-${TMPDIR:-/tmp}/vardek-renderings}")
mkdir -p "$fix" "$ren"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for tool in gnuplot graph pic2plot plot tek2plot fig2dev pstoedit gs python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
have() {
  local t
  for t in "$@"; do
    if ! command -v "$t" >/dev/null; then
      if [ "${REQUIRE_ALL:-0}" = 1 ]; then echo "missing: $t" >&2; exit 1; fi
      echo "skipping: $t not installed" >&2
      return 1
    fi
  done
}

# strip_png_time and gs_png.
source "$here/fixture-helpers.sh"

###########################################################################
# Renderings of the fixtures that tests/data/make-producer-fixtures.sh makes
# (same plots and data; only the output format differs).
###########################################################################
# gnuplot's hpgl terminal scales to SC0,10000,0,7500 (4:3) and does not do
# enhanced text, so: pngcairo 800x600, noenhanced.
gnuplot <<GP
set terminal pngcairo size 800,600 noenhanced
set output "$ren/gnuplot_function.png"
set title "Damped oscillation"
set xlabel "t [s]"
set ylabel "amplitude"
set grid
plot [0:10] exp(-x/4)*sin(3*x) title "e^{-t/4} sin 3t", exp(-x/4) title "envelope"

set output "$ren/gnuplot_surface.png"
set title "Saddle"
unset grid
set isosamples 20, 20
set hidden3d
splot [-2:2][-2:2] x*x - y*y title "x^2 - y^2"

set output "$ren/gnuplot_polar.png"
set title "Rose"
set polar
set size square
set samples 400
unset key
plot [0:2*pi] cos(4*t)
GP

seq 0 0.25 12 | awk '{ printf "%s %s\n", $1, sin($1) * $1 }' > "$tmp/graph-data"
# HP-GL and HP-GL/2 versions of the same graph: one picture, two names.
graph -T png --bitmap-size 800x800 -X "x" -Y "x sin x" -L "plotutils, HP-GL" \
  < "$tmp/graph-data" > "$ren/plotutils_hpgl1.png"
graph -T png --bitmap-size 800x800 -X "x" -Y "x sin x" -L "plotutils, HP-GL/2" \
  < "$tmp/graph-data" > "$ren/plotutils_hpgl2.png"

# pstoedit renders nothing itself: Ghostscript renders its input, drawing.ps.
gs_png "$here/drawing.ps" "$ren/pstoedit_hpgl.png" 150
cp "$ren/pstoedit_hpgl.png" "$ren/pstoedit_plot_hpgl.png"

###########################################################################
# 1. gnuplot, terminal pcl5: HP-GL/2 inside PCL 5 (PE 8-bit, SD, LO, DT...)
###########################################################################
# The pcl5 default page is A4 landscape (297 x 210 mm): PNG 1188 x 840.
gnuplot <<GP
set terminal pcl5
set output "$fix/gnuplot_pcl5.hpgl"
load "$src/gnuplot_pcl5.gp"
set terminal pngcairo size 1188,840 font "Sans,16"
set output "$ren/gnuplot_pcl5.png"
replot
GP

# Labels in ISO 8859-1 (set encoding iso_8859_1): the pcl5 terminal keeps
# the bytes and names the set (SD1,14); the hpgl terminal selects HP-GL's
# Roman-8 extensions as the alternate set (CA7) and writes each character
# it knows as SO, its 7-bit code, SI (the others as they are).
gnuplot <<GP
set encoding iso_8859_1
set terminal pcl5
set output "$fix/gnuplot_latin1.hpgl"
load "$src/gnuplot_latin1.gp"
set terminal hpgl
set output "$fix/gnuplot_latin1_hpgl.hpgl"
replot
set terminal pngcairo size 1188,840 font "Sans,16"
set output "$ren/gnuplot_latin1.png"
replot
GP
cp "$ren/gnuplot_latin1.png" "$ren/gnuplot_latin1_hpgl.png"

# Discs filled transparent in colours (FT10 shades in the pen's colour
# under TR1) over each other and a thick line.
gnuplot <<GP
set terminal pcl5 color
set output "$fix/gnuplot_transparent.hpgl"
load "$src/gnuplot_transparent.gp"
set terminal pngcairo size 1188,840 font "Sans,16"
set output "$ren/gnuplot_transparent.png"
replot
GP

###########################################################################
# 2. GNU plotutils
###########################################################################
pic=$src/pic2plot_shapes.pic
# text in libplot's own Hershey vector font (strokes, no LB)
pic2plot -T hpgl "$pic" > "$fix/pic2plot_shapes.hpgl"
# text in the plotter's Univers font (LB with SD/AD/SR/DR)
pic2plot -T hpgl -F Univers "$pic" > "$fix/pic2plot_shapes_univers.hpgl"
# the PCL 5 driver: ESC%0B ... ESC%0A around HP-GL/2, BZ Bezier curves
pic2plot -T pcl -F Univers "$pic" > "$fix/pic2plot_shapes_pcl.hpgl"
pic2plot -T png --bitmap-size 800x800 "$pic" > "$ren/pic2plot_shapes.png"
# the PNG driver has no Univers: the same picture with Hershey text
pic2plot -T png --bitmap-size 800x800 -F Univers "$pic" \
  > "$ren/pic2plot_shapes_univers.png" 2>/dev/null
cp "$ren/pic2plot_shapes_univers.png" "$ren/pic2plot_shapes_pcl.png"

# a GNU metafile written through libplot's API (sources/libplot_shapes.c)
plot -T hpgl "$src/libplot_shapes.meta" > "$fix/plot_metafile.hpgl"
plot -T png --bitmap-size 800x800 "$src/libplot_shapes.meta" \
  > "$ren/plot_metafile.png" 2>/dev/null

# Tektronix streams: our own (sources/make_tek_stream.py wrote it) and the
# chart that Debian's plotutils ships as an example (written by SKYMAP).
tek2plot -T hpgl "$src/tek2plot_drawing.tek" > "$fix/tek2plot_drawing.hpgl"
tek2plot -T png --bitmap-size 800x800 "$src/tek2plot_drawing.tek" \
  > "$ren/tek2plot_drawing.png"
tek2plot -T hpgl "$src/tek2plot_ocpred.tek" > "$fix/tek2plot_ocpred.hpgl"
tek2plot -T png --bitmap-size 800x800 "$src/tek2plot_ocpred.tek" \
  > "$ren/tek2plot_ocpred.png"

# graph with fills (-q), line modes (-m), symbols (-S) and Univers labels
graph_args=(-F Univers -X "x" -Y "y" -L "graph: fills, dashes, symbols"
  -x 0 10 -y 0 3.5
  -m 1 -q 0.2 "$src/graph_fill_a.dat"
  -m 2 -q -1 "$src/graph_fill_b.dat"
  -m 4 -S 3 0.04 "$src/graph_fill_c.dat"
  -m 3 -S 0 -q 0.7 "$src/graph_fill_d.dat")
graph -T hpgl "${graph_args[@]}" > "$fix/graph_fills.hpgl"
graph -T png --bitmap-size 800x800 "${graph_args[@]}" > "$ren/graph_fills.png" 2>/dev/null

# Latin-1 labels and negative ticks in the plotter's fonts: libplot writes
# every hyphen and minus as 0xF6 (Roman-8's dash) and, in the Stick (fixed)
# and Arc (proportional) fonts, the degree sign as Roman-8's 0xB3 and the
# other letters in Roman-8; in Univers it takes them from an ISO 8859-1
# alternate font (AD1,14, SO ... SI).
latin1_args=(-X "T in $(printf '\260')C, $(printf '\261')5 %" -Y "$(printf '\265')m"
  -L "Gr$(printf '\366\337')e M$(printf '\374')ller $(printf '\351\340\347')"
  -x -2 2 -y -2 1.5 "$src/graph_latin1.dat")
for font in Stick Arc Univers; do
  name=graph_latin1_$(echo "$font" | tr 'A-Z' 'a-z')
  graph -T hpgl -F "$font" "${latin1_args[@]}" > "$fix/$name.hpgl"
  # the PNG driver has none of these fonts: the same graph in its Hershey font
  graph -T png --bitmap-size 800x800 -F "$font" "${latin1_args[@]}" > "$ren/$name.png" 2>/dev/null
done

###########################################################################
# 3. fig2dev -L ibmgl (IBM-GL, i.e. HP-GL/2 with IP P1 above P2)
###########################################################################
fig2dev -L ibmgl "$src/fig2dev_shapes.fig" "$fix/fig2dev_shapes.hpgl"
# -P: portrait, RO90 and a rotated IP
fig2dev -L ibmgl -P "$src/fig2dev_shapes.fig" "$fix/fig2dev_shapes_portrait.hpgl"
# -k: PCL escapes around the HP-GL/2
fig2dev -L ibmgl -k "$src/fig2dev_text.fig" "$fix/fig2dev_text.hpgl"
fig2dev -L png -m 1.25 -S 4 -b 10 "$src/fig2dev_shapes.fig" "$ren/fig2dev_shapes.png"
cp "$ren/fig2dev_shapes.png" "$ren/fig2dev_shapes_portrait.png"
fig2dev -L png -m 1.25 -S 4 -b 10 "$src/fig2dev_text.fig" "$ren/fig2dev_text.png"

###########################################################################
# 4. pstoedit, letters with holes
###########################################################################
holes=$src/pstoedit_holes.ps
# text kept as text: one LB label with DI and SI
pstoedit -q -f hpgl "$holes" "$fix/pstoedit_holes_text.hpgl" 2>/dev/null
# -dt: glyphs as polygons, each subpath filled on its own (PM0...PM2;FP)
pstoedit -q -dt -f hpgl "$holes" "$fix/pstoedit_holes_fill.hpgl" 2>/dev/null
# -dt -ssp: subpaths joined into one polygon per glyph (holes kept open)
pstoedit -q -dt -ssp -f hpgl "$holes" "$fix/pstoedit_holes_fill_ssp.hpgl" 2>/dev/null
gs_png "$holes" "$ren/pstoedit_holes_text.png" 120
cp "$ren/pstoedit_holes_text.png" "$ren/pstoedit_holes_fill.png"
cp "$ren/pstoedit_holes_text.png" "$ren/pstoedit_holes_fill_ssp.png"

###########################################################################
# 5. other programs that write HPGL
###########################################################################
if have dia; then
  # Dia's "HP Graphics Language" export (.plt); paper scaling 3 in the
  # diagram enlarges only the cairo-png export.
  dia -n -t plt -e "$tmp/dia_shapes.plt" "$src/dia_shapes.dia" >/dev/null 2>&1
  mv "$tmp/dia_shapes.plt" "$fix/dia_shapes.hpgl"
  dia -n -t cairo-png -e "$ren/dia_shapes.png" "$src/dia_shapes.dia" >/dev/null 2>&1
fi

if have ngspice xvfb-run script; then
  # ngspice crashes in its hardcopy to HP-GL without an X display and a
  # terminal: xvfb-run gives the display, script(1) the terminal.
  mkdir -p "$tmp/ngspice"
  NGSPICE_OUT=$tmp/ngspice xvfb-run -a script -qec \
    "ngspice '$src/ngspice_rc.cir'" /dev/null < /dev/null > "$tmp/ngspice.log" 2>&1 \
    || { cat "$tmp/ngspice.log" >&2; exit 1; }
  # (An AC analysis plotted with xlog was left out: ngspice put its x-axis
  # label at a different place from one run to the next.)
  cp "$tmp/ngspice/ngspice_tran.hpgl" "$fix/ngspice_tran.hpgl"
  gs_png "$tmp/ngspice/ngspice_tran.ps" "$ren/ngspice_tran.png" 100
fi

if have inkscape; then
  # Inkscape's HPGL export (its hpgl_output extension, default settings:
  # precut, tool offset, overcut) exports paths only, so every object, the
  # text too, is turned into a path first. The extension runs under
  # Debian's python3 (it needs python3-lxml, python3-numpy and
  # python3-cssselect), hence /usr/bin first in PATH; HOME is a fresh
  # folder so that no saved preference changes the output.
  mkdir -p "$tmp/inkhome"
  HOME=$tmp/inkhome PATH=/usr/bin:$PATH inkscape \
    --actions="select-all:all;object-to-path" --export-type=hpgl \
    --export-filename="$tmp/inkscape_shapes.hpgl" "$src/inkscape_shapes.svg" \
    > "$tmp/inkscape.log" 2>&1 || { cat "$tmp/inkscape.log" >&2; exit 1; }
  [ -s "$tmp/inkscape_shapes.hpgl" ] || { cat "$tmp/inkscape.log" >&2; exit 1; }
  mv "$tmp/inkscape_shapes.hpgl" "$fix/inkscape_shapes.hpgl"
  HOME=$tmp/inkhome PATH=/usr/bin:$PATH inkscape --export-type=png \
    --export-dpi=150 --export-background=white --export-background-opacity=1 \
    --export-filename="$ren/inkscape_shapes.png" "$src/inkscape_shapes.svg" \
    > "$tmp/inkscape.log" 2>&1 || { cat "$tmp/inkscape.log" >&2; exit 1; }
fi

if have kicad inkscape && /usr/bin/python3 -c 'import pcbnew' 2>/dev/null; then
  # KiCad 6 (Debian bookworm) has no kicad-cli: its own plot controller,
  # through the pcbnew Python module, plots F.SilkS, F.Cu and Edge.Cuts of
  # the hand-written board into one HPGL file and one SVG file; Inkscape
  # turns the SVG into the PNG (the SVG carries a date, the HPGL does not).
  mkdir -p "$tmp/kicad"
  HOME=$tmp/inkhome /usr/bin/python3 "$src/kicad_plot.py" \
    "$src/kicad_board.kicad_pcb" "$tmp/kicad" > "$tmp/kicad.log" 2>&1 \
    || { cat "$tmp/kicad.log" >&2; exit 1; }
  cp "$tmp/kicad/kicad_board-fixture.plt" "$fix/kicad_board.hpgl"
  HOME=$tmp/inkhome PATH=/usr/bin:$PATH inkscape --export-type=png \
    --export-area-drawing --export-width=1000 --export-background=white \
    --export-background-opacity=1 --export-filename="$ren/kicad_board.png" \
    "$tmp/kicad/kicad_board-fixture.svg" > "$tmp/inkscape.log" 2>&1 \
    || { cat "$tmp/inkscape.log" >&2; exit 1; }
elif [ "${REQUIRE_ALL:-0}" = 1 ]; then
  echo "missing: kicad's pcbnew Python module" >&2; exit 1
fi

strip_png_time "$ren"/plotutils_*.png "$ren"/pic2plot_*.png "$ren"/graph_latin1_*.png \
  "$ren"/plot_metafile.png "$ren"/tek2plot_*.png "$ren"/graph_fills.png

ls -l "$fix" "$ren"
