#!/usr/bin/env bash
# The full edition over a generated catalogue of a few hundred objects, under a window manager,
# shown as tiles and as a list by the view buttons reached with the keyboard; a screenshot of each stays in the build folder. The view chosen last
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
sleep 1.5 # the content shows half a second after the first activation
e2e_wait_active "the main window does not have the focus" '^Trovanta \['

# The keyboard starts in the list (the tiles at first); Tab leaves it for the view button that is
# down, and the arrows move among "Lista", "Kafelki" and "Kafelki (2)", pressing each.
e2e_key Tab
e2e_key Left # "Lista"
e2e_key Right # "Kafelki"
sleep 0.6
import -window root "$out_dir/e2e-list-tiles.png" || e2e_fail "no screenshot of the tiles"
e2e_key Left # "Lista"
sleep 0.6
import -window root "$out_dir/e2e-list-report.png" || e2e_fail "no screenshot of the list"

e2e_close_confirmed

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
