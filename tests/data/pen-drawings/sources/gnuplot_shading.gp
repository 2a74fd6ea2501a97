# Solid fills at 35 % and 80 %: FT10,35 and FT10,80 in the pcl5 terminal,
# boxes drawn by RR and one polygon by FP. The terminal and the output file
# are set by make-pending-fixtures.sh before this file is loaded.
set title "fill solid 0.35 and 0.8"
unset key
set xrange [0:6]
set yrange [0:5]
set boxwidth 0.6
$light << EOD
1 3
3 4
EOD
$dark << EOD
2 2
4 3.5
EOD
plot $light with boxes lc rgb "black" fs solid 0.35 border, \
     $dark with boxes lc rgb "black" fs solid 0.8 border, \
     [4.6:5.8] 2 + 2*sin((x - 4.6)*2.6) with filledcurves y1=0 lc rgb "black" fs solid 0.35
