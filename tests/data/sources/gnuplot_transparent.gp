# Overlapping discs in three colours, filled transparent at half density,
# over a thick black line, for the gnuplot_transparent fixture; the terminal
# and the output are set by make-more-fixtures.sh before this file is
# loaded. gnuplot's pcl5 terminal writes each fill as a shade (FT10) in its
# pen's colour under TR1, so that what lies under it shows through.
set title "transparent fills"
set size ratio -1
unset key
set xrange [0:10]
set yrange [0:8]
set object 1 circle at 3.5,3.5 size 2.5 fc rgb "red" fs transparent solid 0.5 noborder front
set object 2 circle at 6.5,3.5 size 2.5 fc rgb "blue" fs transparent solid 0.5 noborder front
set object 3 circle at 5,5.8 size 2.5 fc rgb "dark-green" fs transparent solid 0.5 noborder front
set object 4 rectangle from 1,6.5 to 3,7.5 fc rgb "black" fs solid 1.0 noborder front
set object 5 rectangle from 2,6 to 4,7 fc rgb "orange" fs solid 1.0 noborder front
plot 4 with lines lw 6 lc rgb "black"
