# An opaque key box drawn over two thick curves, two coloured lines and a
# label: the pcl5 terminal fills it with pen 0 (white) by RR.
set title "Opaque key box over the curves"
set key box opaque center center spacing 1.5
set samples 60
set xrange [0:10]
set yrange [-1.2:1.2]
set label 1 "hidden label under the key" at 3.2,0.05
plot sin(x) title "sin x" lw 3, cos(x) title "cos x" lw 3, \
     0.4 title "y = 0.4" lc rgb "#00a000", -0.2 title "y = -0.2" lc rgb "#ff8000"
