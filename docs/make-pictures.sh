#!/usr/bin/env bash
# Makes the README's pictures: each fixture named below converted the
# classic way and with --standard, both rendered by vardek-proof, side by
# side under a caption; and the page of examples/icons as pdflatex sets
# it. Needs a built vardek (build/vardek, or VARDEK=...), METAFONT, TeX,
# dvipng, pdflatex, pdftoppm, make, and Python 3 with PIL (Debian:
# python3-pil).
#
# usage: [BEFORE=OLD-VARDEK] [BEFORE_LABELS=OLD-VARDEK LABELS_PNG=PNG] docs/make-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
vardek=${VARDEK:-build/vardek}
python=${PYTHON:-/usr/bin/python3}
work=$(mktemp -d "${TMPDIR:-/tmp}/vardek-pictures.XXXXXX")
trap 'rm -rf "$work"' EXIT

# picture NAME FIXTURE HEIGHT_MM DPI [LEFT_CAPTION LEFT_COMMAND...]
# The left panel is the classic conversion, or what LEFT_COMMAND (given
# the drawing and the METAFONT file) makes of it.
picture() {
  local name=$1 fixture=$2 height=$3 dpi=$4
  local caption="vardek (classic reading)"
  local left=("$PWD/$vardek")
  if [ $# -gt 4 ]; then
    caption=$5
    left=("${@:6}")
  fi
  cp "tests/data/fixtures/$fixture" "$work/in.hpgl"
  (cd "$work" && "${left[@]}" in.hpgl classic.mf "$height" >/dev/null &&
    "$OLDPWD/$vardek" --standard -p 0.2 in.hpgl standard.mf "$height" >/dev/null)
  scripts/vardek-proof "$work/classic.mf" "$work/classic.png" "$dpi" >/dev/null
  scripts/vardek-proof "$work/standard.mf" "$work/standard.png" "$dpi" >/dev/null
  "$python" - "$work/classic.png" "$work/standard.png" "docs/$name.png" "$caption" <<'EOF'
import sys
from PIL import Image, ImageDraw
classic, standard = (Image.open(p).convert("L") for p in sys.argv[1:3])
gap, top = 40, 36
# A panel is at least as wide as its caption.
left = max(classic.width, 200)
height = max(classic.height, standard.height)
out = Image.new("L", (left + gap + max(standard.width, 200), height + top), 255)
out.paste(classic, (0, top + height - classic.height))
out.paste(standard, (left + gap, top + height - standard.height))
draw = ImageDraw.Draw(out)
draw.text((0, 8), sys.argv[4], fill=0)
draw.text((left + gap, 8), "vardek --standard", fill=0)
out.save(sys.argv[3], optimize=True)
EOF
  echo "docs/$name.png"
}

# The fills' before and after needs a vardek from before fills (the build
# of commit 5e4a9e9): BEFORE=/path/to/that/vardek.
if [ -n "${BEFORE:-}" ]; then
  picture standard_fills pstoedit_holes_fill_ssp.hpgl 25 300 "vardek --standard, before fills" \
    "$(cd "$(dirname "$BEFORE")" && pwd)/$(basename "$BEFORE")" --standard -p 0.2
fi
# The labels of gnuplot's plot in ISO 8859-1, its top third: gnuplot's own
# rendering (LABELS_PNG: renderings/gnuplot_latin1.png, as
# tests/data/make-more-fixtures.sh writes it), the drawing read by a vardek
# from before labels beyond ASCII (BEFORE_LABELS: the build of commit
# 7d74e5d) and now, each with its caption, at 150 dpi with a 0.08 mm pen.
if [ -n "${BEFORE_LABELS:-}" ] && [ -n "${LABELS_PNG:-}" ]; then
  cp tests/data/fixtures/gnuplot_latin1.hpgl "$work/latin1.hpgl"
  "$BEFORE_LABELS" --standard -p 0.08 "$work/latin1.hpgl" "$work/before.mf" 100 >/dev/null
  "$vardek" --standard -p 0.08 "$work/latin1.hpgl" "$work/after.mf" 100 >/dev/null
  scripts/vardek-proof "$work/before.mf" "$work/before.png" 150 >/dev/null
  scripts/vardek-proof "$work/after.mf" "$work/after.png" 150 >/dev/null
  "$python" - "$LABELS_PNG" "$work/before.png" "$work/after.png" docs/labels_latin1.png <<'EOF2'
import sys
from PIL import Image, ImageDraw
producer, before, after = (Image.open(p).convert("L") for p in sys.argv[1:4])
width = after.width
producer = producer.resize((width, producer.height * width // producer.width))
captions = ["gnuplot's own rendering (pngcairo)", "vardek --standard, before labels beyond ASCII",
            "vardek --standard"]
top, part = 20, 150
out = Image.new("L", (width, 3 * (top + part)), 255)
draw = ImageDraw.Draw(out)
for i, (caption, image) in enumerate(zip(captions, (producer, before, after))):
    y = i * (top + part)
    draw.text((4, y + 4), caption, fill=0)
    out.paste(image.crop((0, 0, width, part)), (0, y + top))
out.save(sys.argv[4], optimize=True)
EOF2
  echo docs/labels_latin1.png
fi
picture standard_fig2dev fig2dev_shapes.hpgl 40 150
picture standard_inkscape inkscape_shapes.hpgl 40 150
picture standard_gnuplot gnuplot_pcl5.hpgl 60 200
picture oscillation gnuplot_function.hpgl 25 300

# The README's example of TeX and LaTeX: examples/icons built by its
# Makefile (vardek --tex writes the TeX files there), the page rendered at
# 200 dpi and cropped to the text.
latex_page() {
  local dir="$work/icons"
  cp -r examples/icons "$dir"
  local bin
  bin=$(cd "$(dirname "$vardek")" && pwd)
  (cd "$dir" && PATH="$bin:$PATH" HOME="$dir" TEXMFVAR="$dir/texmf-var" VARTEXFONTS="$dir/texfonts" \
    make >/dev/null 2>&1 && pdftoppm -png -r 200 -singlefile doc.pdf page)
  "$python" - "$dir/page.png" docs/latex_icons.png <<'EOF'
import sys
from PIL import Image, ImageOps
page = Image.open(sys.argv[1]).convert("L")
left, top, right, bottom = ImageOps.invert(page).getbbox()
margin = 12
page.crop((left - margin, top - margin, right + margin, bottom + margin)).save(sys.argv[2], optimize=True)
EOF
  echo docs/latex_icons.png
}
latex_page
