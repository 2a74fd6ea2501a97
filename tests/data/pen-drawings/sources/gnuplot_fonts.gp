# Labels in the Symbol font (symbol set 621), italic, bold and bold italic
# faces, through enhanced text in the pcl5 terminal (SD with posture and
# stroke weight).
set title "Symbol, italic and bold labels"
unset key
set xrange [0:10]
set yrange [0:10]
unset xtics
unset ytics
set label 1 "{/Symbol q} = 30 deg, {/Symbol a b g p}" at 1,8 font ",20"
set label 2 "{/Helvetica:Italic italic Helvetica}" at 1,6 font ",20"
set label 3 "{/Helvetica:Bold bold Helvetica}" at 1,4 font ",20"
set label 4 "{/Times:Bold:Italic bold italic Times}, upright Univers" at 1,2 font ",20"
set xlabel "angle {/Symbol q} [deg]"
plot 5 lc rgb "#c0c0c0" notitle
