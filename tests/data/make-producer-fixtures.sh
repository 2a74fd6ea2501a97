#!/usr/bin/env bash
# Regenerates the drawings written by real HPGL producers into fixtures/.
# Needs Debian's gnuplot-nox, plotutils and pstoedit. After running it,
# convert and look at each drawing again (see tests/data/README.md) before
# committing new expected METAFONT files.
set -euo pipefail
cd "$(dirname "$0")"
out=fixtures
for tool in gnuplot graph pstoedit; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

gnuplot <<'GP'
set terminal hpgl
set output "fixtures/gnuplot_function.hpgl"
set title "Damped oscillation"
set xlabel "t [s]"
set ylabel "amplitude"
set grid
plot [0:10] exp(-x/4)*sin(3*x) title "e^{-t/4} sin 3t", exp(-x/4) title "envelope"

set output "fixtures/gnuplot_surface.hpgl"
set title "Saddle"
unset grid
set isosamples 20, 20
set hidden3d
splot [-2:2][-2:2] x*x - y*y title "x^2 - y^2"

set output "fixtures/gnuplot_polar.hpgl"
set title "Rose"
set polar
set size square
set samples 400
unset key
plot [0:2*pi] cos(4*t)
GP

seq 0 0.25 12 | awk '{ printf "%s %s\n", $1, sin($1) * $1 }' > /tmp/vardek-graph-data.$$
HPGL_VERSION=1 graph -T hpgl -X "x" -Y "x sin x" -L "plotutils, HP-GL" \
  < /tmp/vardek-graph-data.$$ > "$out/plotutils_hpgl1.hpgl"
graph -T hpgl -X "x" -Y "x sin x" -L "plotutils, HP-GL/2" \
  < /tmp/vardek-graph-data.$$ > "$out/plotutils_hpgl2.hpgl"
rm -f /tmp/vardek-graph-data.$$

pstoedit -q -dt -f hpgl drawing.ps "$out/pstoedit_hpgl.hpgl"
pstoedit -q -dt -f plot-hpgl drawing.ps "$out/pstoedit_plot_hpgl.hpgl"

ls -l "$out"
