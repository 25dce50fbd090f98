# Where things are in the main and About windows at a scale of 1, in window
# pixels, for the scripts that click and crop screenshots. The window test
# (tests/window/FrameTest.cpp, LayoutFileMatchesTheWindows) checks every
# number here against the real windows, so a change of the layout fails there
# first and is made here once.
WINDOW_W=434 WINDOW_H=408
ABOUT_W=427 ABOUT_H=259
# The well: its top-left pixel (on its grid line), cell size and cell counts.
WELL_X=43 WELL_Y=84 CELL=16 WELL_COLUMNS=12 WELL_ROWS=16
# Points inside the buttons and the title strip, "x y".
JUGAR="214 386" HELP="308 15" MINIMISE="339 15" CLOSE="370 15" TITLE="100 15"
# The preview boxes and the level label, as crops "WxH+X+Y".
NEXT_BOX=57x62+311+67 CURRENT_BOX=57x62+311+183 LEVEL_LABEL=70x18+30+379

# "x y" of a point above, on a window whose corner is at X,Y.
at() { set -- $1; echo "$((X + $1)) $((Y + $2))"; }
# A crop above, on a window whose corner is at X,Y.
crop_at() { local size=${1%%+*} rest=${1#*+}; echo "$size+$((X + ${rest%%+*}))+$((Y + ${rest#*+}))"; }
