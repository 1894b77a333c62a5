#!/usr/bin/env bash
# The coin-file import as a user of the coin edition does it, keyboard only, under a window
# manager: the coin program's INI file names the file, "Plik" > "Importuj dane" > "Importuj dane z
# programu Numivo ..." shows the coin tab alone with the box filled, Enter imports, then Ctrl+S and
# close. The saved "baza.xml" must hold "im_coin" in its attribute order and the two objects of the
# example file's accepted transactions. A screenshot of the coin tab stays in the build folder.
#   import-coins.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
src_dir=$2
out_dir=$3
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-import-coins.log"
: >"$E2E_LOG"

[ -f "$src_dir/data/Template/pl_monety.xml" ] || e2e_skip "the coin edition's template is not there"
e2e_need_tools xvfb-run xdotool import python3 openbox xprop
[ -L "$app_dir/ZbiorexNV" ] || e2e_fail "the build did not make the link ZbiorexNV"
e2e_own_display "$0" "$@"
e2e_temp_home

e2e_window_manager

coin_file="$HOME/Numivo/moje monety.nv"
mkdir -p "$HOME/Numivo" "$HOME/.config/vendrik/sk"
cp "$src_dir/tests/fixtures/nv/przyklad.nv" "$coin_file" || e2e_fail "no fixture coin file"
printf '[Dane]\r\nBaza=%s\r\n' "$coin_file" >"$HOME/.config/vendrik/sk/Numivo.ini"

e2e_start "$app_dir/ZbiorexNV" '^Trovanta \[Monety\] \['

# "Plik" > "Importuj dane" > the coin program's item, the first of the submenu in this edition
# the arrows pass over "Ostatnio używane katalogi", greyed out while it offers nothing
e2e_open_window '^Import danych$' alt+p "Down Down" Right Return
e2e_wait_active "'Import danych' does not have the focus" '^Import danych$'
sleep 1
import -window root "$out_dir/e2e-import-coins-tab.png" || e2e_fail "no screenshot of the coin tab"

e2e_key Return
# the message box of this edition is captioned with the edition's title
e2e_wait_for "no message after the import" e2e_window_named '^Trovanta \[Monety\]$'
e2e_wait_active "the message does not have the focus" '^Trovanta \[Monety\]$'
sleep 1
import -window root "$out_dir/e2e-import-coins-message.png" || e2e_fail "no screenshot of the message"
e2e_key Return
e2e_wait_active "the import window does not have the focus after the message" '^Import danych$'
e2e_key Escape
e2e_wait_active "the main window does not have the focus after the import" '^Trovanta \[Monety\] \['
e2e_wait_for "the caption does not show the change" e2e_window_named '^Trovanta \[Monety\] \[.*\] \*$'
catalogue="$HOME/Documents/Monety/BazaDanych/baza.xml"
rm -f "$catalogue"
e2e_save_catalogue "$catalogue"
e2e_close_confirmed

today=$(date +%d-%m-%Y)
python3 - "$HOME/Documents/Monety/BazaDanych/baza.xml" "$today" <<'PY' || e2e_fail "baza.xml does not hold the imported coins"
import sys, xml.dom.minidom
path, today = sys.argv[1:]
doc = xml.dom.minidom.parse(path)  # strict: any fault fails
types = [t for t in doc.getElementsByTagName('Type')]
coin = [t for t in types if t.getAttribute('Code') == 'im_coin']
assert len(coin) == 1, [t.getAttribute('Code') for t in types]
ids = [int(i.getAttribute('ID')) for i in coin[0].getElementsByTagName('Item')]
want = [2, 1, 1008, 1009, 1051, 1005, 1052, 1006, 1016, 1017, 1053, 1013, 1054, 1001, 1002, 1004, 1011, 1012,
        1055, 1010, 1057, 1058, 1018, 1059, 1020, 1060, 1021, 1019, 3, 4, 6, 7, 8, 10, 11, 12, 13, 5,
        20, 21, 22, 23, 30, 31, 32, 33, 40, 41, 42, 43, 1056]
assert ids == want, ids
objects = [o for o in doc.getElementsByTagName('Objects')[0].childNodes
           if o.nodeType == o.ELEMENT_NODE and o.getAttribute('KOD') == 'im_coin']
assert len(objects) == 2, len(objects)
for o in objects:
    got = {k: o.getAttribute(k) for k in ('F_2', 'KOD_I', 'F_1', 'F_1008', 'F_1004', 'F_1011', 'F_10', 'ZDJP_1')}
    assert got == {'F_2': 'PL-1', 'KOD_I': '17', 'F_1': '1 grosz', 'F_1008': '1/4', 'F_1004': '19,99',
                   'F_1011': '22,5', 'F_10': today, 'ZDJP_1': '#a1.jpg'}, got
first, second = objects
assert (first.getAttribute('F_5'), first.getAttribute('F_31'), first.getAttribute('F_21'), first.getAttribute('F_1019')) == ('2', '12,50', '120,00', 'V')
assert (second.getAttribute('F_5'), second.getAttribute('F_41'), second.getAttribute('F_21'), second.getAttribute('F_1019')) == ('1', '30,00', '5,00', 'I')
print('im_coin with', len(ids), 'attributes and', len(objects), 'objects')
PY
echo "screenshots: $out_dir/e2e-import-coins-tab.png $out_dir/e2e-import-coins-message.png"
echo "PASSED"
