# Where things are in the main and About windows, for the scripts that click
# and crop screenshots: the numbers of tests/support/layout.env, and the
# arithmetic that puts them on a window on screen.
. "$(dirname "${BASH_SOURCE[0]}")/../support/layout.env"

# "x y" of a point above, on a window whose corner is at X,Y.
at() { set -- $1; echo "$((X + $1)) $((Y + $2))"; }
# A crop above, on a window whose corner is at X,Y.
crop_at() { local size=${1%%+*} rest=${1#*+}; echo "$size+$((X + ${rest%%+*}))+$((Y + ${rest#*+}))"; }
