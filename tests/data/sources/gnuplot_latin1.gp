# Labels in ISO 8859-1 (umlauts, sharp s, degree, plus-minus, micro) for the
# gnuplot_latin1 fixtures; the terminal, the output and `set encoding
# iso_8859_1` are set by make-more-fixtures.sh before this file is loaded.
# This file is itself written in ISO 8859-1.
set title "Größe 20°C ±5% Müller"
set xlabel "Länge in µm"
set ylabel "Wärme °C"
set key top left box
set label 1 "À É Ñ Ø æ ç î ý ½" at -4,0.6
plot [-5:5] sin(x) title "sin x · été", cos(x) title "¿cos x?"
