# A grey pm3d map of 7 x 7 quads; the pcl5 terminal gives each quad its
# grey by PC on pen 0 and fills it by FP.
set title "Grey pm3d map"
set pm3d map
set palette gray
set isosamples 8, 8
set samples 8, 8
unset colorbox
set xrange [-2:2]
set yrange [-2:2]
splot exp(-(x*x + y*y)/2) notitle
