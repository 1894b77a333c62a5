#!/usr/bin/env bash
# The person picker by keyboard alone, as the record window shows it: a GEDCOM file of a few
# hundred persons with "Anna /Nowak/" (married name Kowalska, born 5 MAR 1918 in Kraków, deceased
# without a date, a picture beside the file), "kowalska" typed into the search field leaves her
# row alone, Down and Enter choose her, and her text as the record window stores it is checked.
# The screenshots of "Wybierz osobę", before the search (exact and qualified dates) and after it,
# stay in the build folder.
#   genealogy-picker.sh <show_picker program> <build folder>
set -uo pipefail
picker=$1
out_dir=$2
shot="$out_dir/e2e-genealogy-picker.png"
dates_shot="$out_dir/e2e-genealogy-picker-dates.png" # the whole list, its qualified dates in full
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-genealogy-picker.log"

e2e_need_tools xvfb-run xdotool import python3 openbox xprop convert
e2e_own_display "$0" "$@"
e2e_temp_home
: >"$E2E_LOG"

data="$HOME/Genealogia"
mkdir -p "$data/foto"
convert -size 120x160 xc:'#2060c0' "$data/foto/anna.jpg" || e2e_fail "convert made no picture"
python3 "$(dirname "$0")/make_gedcom.py" "$data/drzewo.ged" || e2e_fail "no GEDCOM file"

"$picker" "$data/drzewo.ged" >"$out_dir/e2e-genealogy-picker.out" 2>>"$E2E_LOG" &
E2E_PID=$!
e2e_wait_for "no window titled 'Wybierz osobę'" e2e_window_named '^Wybierz osobę$'
e2e_wait_active "the picker does not have the focus" '^Wybierz osobę$'
sleep 1
import -window root "$dates_shot" || e2e_fail "no screenshot of the list"
e2e_type --delay 120 'kowalska'
sleep 1.5 # the picture and caption follow a quarter of a second after the selection rests
e2e_key Down
sleep 1
import -window root "$shot" || e2e_fail "no screenshot"
e2e_key Return
e2e_wait_exit 20
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "the picker handed back no person (exit code $E2E_EXIT)"
expected=$(printf 'Anna Kowalska z d. Nowak ur. 05-mar-1918\xc2\xa0r. zm. ?')
chosen=$(cat "$out_dir/e2e-genealogy-picker.out")
[ "$chosen" = "$expected" ] || e2e_fail "chosen '$chosen', expected '$expected'"
echo "chosen: $chosen"
echo "screenshots: $dates_shot $shot"
