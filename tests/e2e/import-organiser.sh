#!/usr/bin/env bash
# The household organiser's import as a user of the full edition does it, keyboard only, under a
# window manager: eight exports in the maker's export folder, "Plik" > "Importuj dane" > "Importuj
# dane z programu Skrzynel ...", all eight boxes ticked, "Importuj", eight messages dismissed,
# then Ctrl+S and close. The saved "baza.xml" must hold the eight modules after the existing ones,
# in the kinds' order, with their attribute orders and objects. A screenshot of the tab with every
# box ticked stays in the build folder.
#   import-organiser.sh <program folder> <catalogue maker> <source folder> <build folder>
set -uo pipefail
app_dir=$1
maker=$2
src_dir=$3
out_dir=$4
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-import-organiser.log"

e2e_need_tools xvfb-run xdotool import python3 openbox xprop
e2e_own_display "$0" "$@"
e2e_temp_home
e2e_window_manager

data_root="$HOME/Documents/Trovanta"
"$maker" "$data_root" 10 >"$E2E_LOG" 2>&1 || e2e_fail "the catalogue could not be made"
export_dir="$HOME/.config/vendrik/sk/Raporty/Export"
mkdir -p "$export_dir"
for kind in ksiazki kontakty sprzet wydatki przepisy muzyka filmy programy; do
  cp "$src_dir/tests/fixtures/xmk/$kind.xmk" "$export_dir/" || e2e_fail "no fixture export $kind.xmk"
done

e2e_start "$app_dir/trovanta" '^Trovanta \[.*baza\.xml'

# "Plik" > "Importuj dane" > the organiser's item, the third of the submenu
# the arrows pass over "Ostatnio używane katalogi", greyed out while it offers nothing
e2e_open_window '^Import danych$' alt+p "Down Down" Right "Down Down" Return
e2e_wait_active "'Import danych' does not have the focus" '^Import danych$'
sleep 1
# the focus starts on the first box; the boxes follow each other in the kinds' order
e2e_key space
for _ in 1 2 3 4 5 6 7; do
  e2e_key Tab
  e2e_key space
done
import -window root "$out_dir/e2e-import-organiser-tab.png" || e2e_fail "no screenshot of the tab"

e2e_key Return
# one message per file; each is answered once it has the focus, the next one looked for once the
# answered one has lost it
for n in 1 2 3 4 5 6 7 8; do
  e2e_wait_for "no message $n after the import" e2e_window_named '^Trovanta$'
  e2e_wait_active "message $n does not have the focus" '^Trovanta$'
  sleep 0.5
  [ "$n" = 1 ] && { import -window root "$out_dir/e2e-import-organiser-message.png" || e2e_fail "no screenshot of the message"; }
  answered=$(xdotool getactivewindow)
  e2e_key Return
  for _ in $(seq 1 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" != "$answered" ] && break
    sleep 0.2
  done
done
e2e_wait_active "the import window does not have the focus after the messages" '^Import danych$'
e2e_key Escape
e2e_wait_active "the main window does not have the focus after the import" '^Trovanta \['
e2e_wait_for "the caption does not show the change" e2e_window_named '^Trovanta \[.*baza\.xml\] \*$'
e2e_key ctrl+s
e2e_wait_for "Ctrl+S did not save" e2e_window_named '^Trovanta \[.*baza\.xml\] $'
e2e_close_confirmed

python3 - "$data_root/BazaDanych/baza.xml" <<'PY' || e2e_fail "baza.xml does not hold the eight modules"
import sys, xml.dom.minidom
doc = xml.dom.minidom.parse(sys.argv[1])  # strict: any fault fails

def ids(ranges):
    out = []
    for part in ranges.split(','):
        a, _, b = part.partition('..')
        out += list(range(int(a), int(b or a) + 1))
    return out

want = [
    ('im_ksiazki', '2,1,1001..1038,3,4,6,7,8,10..13,5,20..23,30..33,40..43', 2),
    ('im_kontakty', '2,1,1001..1031,3,4,6,7,8,10..13', 2),
    ('im_sprzet', '2,1,1001..1013,3,4,6,7,8,10..13,5,20..23,30..33,40..43', 1),
    ('im_wydatki', '2,1,1001..1008,3,4,6,7,8,10..13', 3),
    ('im_przepisy', '2,1,1001..1006,3,4,6,7,8,10..13', 1),
    ('im_muzyka', '2,1,1001..1023,3,4,6,7,8,10..13,5,30..33', 2),
    ('im_filmy', '2,1,1001..1022,3,1023..1030,4,6,7,8,10..13,5,30..33', 1),
    ('im_programy', '2,1,1001..1013,3,4,6,7,8,10..13,5,30..33', 2),
]
types = doc.getElementsByTagName('Types')[0].getElementsByTagName('Type')
codes = [t.getAttribute('Code') for t in types]
assert codes[-8:] == [w[0] for w in want], codes
assert len(codes) > 8, codes
objects = [o for o in doc.getElementsByTagName('Objects')[0].childNodes if o.nodeType == o.ELEMENT_NODE]
for (code, order, count), t in zip(want, types[-8:]):
    got = [int(i.getAttribute('ID')) for i in t.getElementsByTagName('Item')]
    assert got == ids(order), (code, got)
    mine = [o for o in objects if o.getAttribute('KOD') == code]
    assert len(mine) == count, (code, len(mine))
books = [o for o in objects if o.getAttribute('KOD') == 'im_ksiazki']
assert books[0].getAttribute('F_1') == 'Lalka' and books[0].getAttribute('F_1024') == 'Y', books[0].attributes.items()
assert books[0].getAttribute('ZDJP_1') == 'C:\\foto\\lalka.jpg', books[0].getAttribute('ZDJP_1')
print('eight modules with', len(objects), 'objects in all')
PY
echo "screenshots: $out_dir/e2e-import-organiser-tab.png $out_dir/e2e-import-organiser-message.png"
echo "PASSED"
