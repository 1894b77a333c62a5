#!/usr/bin/env bash
# The full edition over a generated catalogue of a few hundred objects, shown as tiles and as a
# list by the view buttons; a screenshot of each stays in the build folder. The view chosen last
# is kept in "config.ini" at close.
#   list-and-tiles.sh <program folder> <catalogue maker> <build folder>
set -uo pipefail
app_dir=$1
maker=$2
out_dir=$3
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-list.log"

e2e_need_tools xvfb-run xdotool import python3
e2e_own_display "$0" "$@"
e2e_temp_home

data_root="$HOME/Documents/Trovanta"
"$maker" "$data_root" 300 || e2e_fail "the catalogue could not be made"

"$app_dir/trovanta" >"$E2E_LOG" 2>&1 &
E2E_PID=$!
e2e_wait_for "no window titled 'Trovanta [.../baza.xml]'" e2e_window_named '^Trovanta \[.*baza\.xml'
win=$(xdotool search --name '^Trovanta \[.*baza\.xml' | head -1)
sleep 1.5 # the content shows half a second after the first activation
eval "$(xdotool getwindowgeometry --shell "$win")"

# The view buttons stand at the left of the bar under the list, 80 pixels wide each, 4 apart;
# the list starts right of the module tree (185) and its splitter handle (5).
view_button() {
  local index=$1
  xdotool mousemove --window "$win" $((190 + 4 + 40 + index * 84)) $((HEIGHT - 12)) click 1
  sleep 1
}
view_button 0 # "Lista"
view_button 1 # "Kafelki"
import -window root "$out_dir/e2e-list-tiles.png" || e2e_fail "no screenshot of the tiles"
view_button 0 # "Lista"
import -window root "$out_dir/e2e-list-report.png" || e2e_fail "no screenshot of the list"

e2e_close_confirmed "$win"

config="$HOME/.config/vendrik/Trovanta/config.ini"
python3 - "$config" <<'PY' || e2e_fail "config.ini does not keep the list view"
import configparser, sys
ini = configparser.ConfigParser(interpolation=None, strict=False)
ini.optionxform = str
ini.read(sys.argv[1], encoding="utf-8")
assert ini["Ogolne"]["gListViewAsKafelki"] == "0", ini["Ogolne"]["gListViewAsKafelki"]
PY
echo "screenshots: $out_dir/e2e-list-tiles.png $out_dir/e2e-list-report.png"
echo "PASSED"
