#!/usr/bin/env bash
# The person link as a user reaches it once the genealogy gate is open: the tests' program
# trovanta_gate_open over a small catalogue, with "kw8.ini" naming a GEDCOM file that holds
# "Anna /Nowak/" (married name Kowalska). The first object's record window opens from the list
# (Home, Enter), the page "Osoba z KW" (three Ctrl+Tab from "Ogólne", landing in its first field) and its button "Wybierz
# osobę z programu KW" open the picker, "kowalska" leaves one row, Down and Enter choose it; the
# field "Dane osoby" is copied (Ctrl+A, Ctrl+C) and compared. Screenshots of the picker and of
# the record window stay in the build folder.
#   gate-open-picker.sh <program folder> <catalogue maker> <build folder>
set -uo pipefail
app_dir=$1
maker=$2
out_dir=$3
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-gate-open-picker.log"

e2e_need_tools xvfb-run xdotool import python3 openbox xprop xclip convert
[ -x "$app_dir/trovanta_gate_open" ] || e2e_fail "no trovanta_gate_open beside the program"
e2e_own_display "$0" "$@"
e2e_temp_home
: >"$E2E_LOG"

"$maker" "$HOME/Documents/Trovanta" 20 || e2e_fail "the catalogue could not be made"
data="$HOME/Genealogia"
mkdir -p "$data/foto" "$HOME/.config/vendrik/kw"
convert -size 120x160 xc:'#2060c0' "$data/foto/anna.jpg" || e2e_fail "convert made no picture"
python3 "$(dirname "$0")/make_gedcom.py" "$data/drzewo.ged" || e2e_fail "no GEDCOM file"
printf '[Dane]\r\nBaza=%s\r\n' "$data/drzewo.ged" >"$HOME/.config/vendrik/kw/kw8.ini"

e2e_start "$app_dir/trovanta_gate_open" '^Trovanta \[.*baza\.xml'
e2e_wait_active "the main window does not have the focus" '^Trovanta \['
e2e_key Home Return
e2e_wait_for "no record window" e2e_window_named ' - edycja wpisu$'
e2e_wait_active "the record window does not have the focus" ' - edycja wpisu$'
sleep 1
e2e_key ctrl+Tab ctrl+Tab ctrl+Tab
e2e_key Tab Tab space
e2e_wait_for "no window 'Wybierz osobę'" e2e_window_named '^Wybierz osobę$'
e2e_wait_active "the picker does not have the focus" '^Wybierz osobę$'
sleep 1
xdotool type --delay 120 'kowalska'
sleep 1.5
import -window root "$out_dir/e2e-gate-open-picker.png" || e2e_fail "no screenshot of the picker"
e2e_key Down Return
e2e_wait_active "the record window does not have the focus again" ' - edycja wpisu$'
e2e_key shift+Tab shift+Tab ctrl+a ctrl+c
sleep 0.5
copied=$(xclip -o -selection clipboard 2>/dev/null)
expected=$(printf 'Anna Kowalska z d. Nowak ur. 05-mar-1918\xc2\xa0r. zm. ?')
[ "$copied" = "$expected" ] || e2e_fail "'Dane osoby' holds '$copied', expected '$expected'"
import -window root "$out_dir/e2e-gate-open-record.png" || e2e_fail "no screenshot of the record window"

# Escape asks to save the linked person: Yes; Ctrl+S writes the catalogue; then the close
e2e_key Escape
e2e_answer '^Uwaga$' Return
e2e_wait_active "the main window does not have the focus again" '^Trovanta \['
e2e_key ctrl+s
sleep 1
e2e_close_confirmed
echo "copied: $copied"
echo "screenshots: $out_dir/e2e-gate-open-picker.png $out_dir/e2e-gate-open-record.png"
