#!/usr/bin/env bash
# Makes the pen drawings again: HPGL written by real producer programs with
# pen widths, pen colours, shading, PCL patterns, white fills and label
# fonts, and each producer's own rendering (PNG) of the same picture.
#
#   make-pen-drawings.sh [OUT_DIR]
#
# OUT_DIR (default: the folder of this script) receives NAME.hpgl and
# NAME.png for every drawing. Inputs are read from sources/ beside this
# script; nothing else is read. The drawings themselves are kept in
# ../fixtures/, with their expected outputs in ../expected-standard/; the
# renderings stay here, to look at beside the converted characters.
#
# Needs Debian's gnuplot-nox (or gnuplot), plotutils, pstoedit, fig2dev,
# ghostscript and python3. Made with gnuplot 5.4.4, plotutils 2.6,
# pstoedit 3.78, fig2dev 3.2.8b and Ghostscript 10.00 (Debian 12).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$here/sources
out=$(realpath -m "${1:-$here}")
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for tool in gnuplot graph pstoedit fig2dev gs python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# strip_png_time and gs_png.
source "$here/../fixture-helpers.sh"

###########################################################################
# 1. gnuplot, terminal pcl5 (HP-GL/2 inside PCL 5)
###########################################################################
# The pcl5 page is 10000 x 7440 plotter units (about 9.8 x 7.3 in): the
# renderings are pngcairo 1000 x 744 with the same plot commands.
for name in gnuplot_shading gnuplot_patterns gnuplot_keybox \
    gnuplot_pm3d_gray gnuplot_fonts; do
  gnuplot <<GP
set terminal pcl5 enhanced
set output "$out/$name.hpgl"
load "$src/$name.gp"
set terminal pngcairo enhanced size 1000,744 font "Sans,12"
set output "$out/$name.png"
replot
GP
done

###########################################################################
# 2. GNU plotutils: graph
###########################################################################
# Three triangles filled at fill fractions 0.3, 0.5 and 0.8 (FT10 shading).
shade_args=(-X "x" -Y "y" -L "graph -q 0.3, 0.5, 0.8" -x 0 10 -y 0 3.5
  -q 0.3 "$src/graph_shade_a.dat"
  -q 0.5 "$src/graph_shade_b.dat"
  -q 0.8 "$src/graph_shade_c.dat")
graph -T hpgl "${shade_args[@]}" > "$out/graph_shading.hpgl"
graph -T png --bitmap-size 800x800 "${shade_args[@]}" > "$out/graph_shading.png"

# Labels in the plotter's Univers font with oblique, bold, Greek letters
# (the Symbol set, 621) and a Latin-1 letter (AD, the alternate font).
# (\*h is theta, \*a alpha; $'\351' is a Latin-1 e acute)
font_args=(-F Univers -X 'angle \*h' -Y 'x\sp2\ep'
  -L 'Univers \fIoblique\fR \fBbold\fR \*h \*a caf'$'\351')
graph -T hpgl "${font_args[@]}" "$src/graph_fonts.dat" > "$out/graph_fonts.hpgl"
# the PNG driver has no Univers: the same graph with libplot's Hershey text
graph -T png --bitmap-size 800x800 "${font_args[@]}" "$src/graph_fonts.dat" \
  > "$out/graph_fonts.png" 2>/dev/null

###########################################################################
# 3. pstoedit
###########################################################################
wheel=$src/pstoedit_wheel.ps
# its own HP-GL driver, with pens assigned to the colours: PW without pen
# number before every stroke, SP for each colour, no PC
pstoedit -q -f "hpgl:-pencolors 8" "$wheel" "$out/pstoedit_wheel_pens.hpgl" 2>/dev/null
# through libplot, with PC for the colours: WU1, PW as a fraction of the
# diagonal, NP32 and PC
HPGL_ASSIGN_COLORS=yes pstoedit -q -f plot-hpgl "$wheel" "$out/pstoedit_wheel_plot.hpgl"
gs_png "$wheel" "$out/pstoedit_wheel_pens.png" 150
cp "$out/pstoedit_wheel_pens.png" "$out/pstoedit_wheel_plot.png"

chess=$src/pstoedit_chess.ps
HPGL_ASSIGN_COLORS=yes pstoedit -q -f plot-hpgl "$chess" "$out/pstoedit_chess_plot.hpgl"
pstoedit -q -f "hpgl:-pencolors 4" "$chess" "$out/pstoedit_chess_pens.hpgl" 2>/dev/null
gs_png "$chess" "$out/pstoedit_chess_plot.png" 150
cp "$out/pstoedit_chess_plot.png" "$out/pstoedit_chess_pens.png"

# The PCL cross-hatch patterns 1 to 6: pstoedit writes its -filltype text
# in front of each filled polygon. Ghostscript draws the grey fill of the
# PostScript, not the patterns: one rendering serves all six.
square=$src/pstoedit_square.ps
for n in 1 2 3 4 5 6; do
  pstoedit -q -f "hpgl:-hpgl2 -filltype FT21,$n" "$square" \
    "$out/pstoedit_ft21_$n.hpgl" 2>/dev/null
done
gs_png "$square" "$out/pstoedit_ft21.png" 150

###########################################################################
# 4. fig2dev -L ibmgl: lines of five thicknesses and colours
###########################################################################
fig2dev -L ibmgl "$src/fig2dev_widths.fig" "$out/fig2dev_widths.hpgl"
fig2dev -L png -m 1.25 -S 4 -b 10 "$src/fig2dev_widths.fig" "$out/fig2dev_widths.png"

strip_png_time "$out"/graph_*.png

ls -l "$out"
