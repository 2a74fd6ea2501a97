# Boxes with gnuplot's fill patterns 0 to 7 in the pcl5 terminal:
# 0 "UP;SP0;FT1" (white), 1 and 2 FT4 cross hatch, 3 FT1, 4 FT21,4,
# 5 FT21,3, 6 and 7 FT3 hatching. A sine curve behind them shows which
# boxes cover it.
set title "fill pattern 0 to 7"
unset key
set xrange [-0.6:7.6]
set yrange [0:4.5]
set xtics 1
set boxwidth 0.8
$bars << EOD
0 4
1 4
2 4
3 4
4 4
5 4
6 4
7 4
EOD
plot 2 + 1.5*sin(2*x) lw 3 lc rgb "black", \
     for [n=0:7] $bars every ::n::n using 1:2 with boxes lc rgb "black" fs pattern n border
