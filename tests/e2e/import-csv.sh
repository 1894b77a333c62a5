#!/usr/bin/env bash
# The CSV import as a user does it, keyboard only, in the full edition under a window manager:
# "Plik" > "Importuj dane" > "Import z pliku CSV ...", the path typed, "Wczytaj", "Połącz według
# nazw", the picture column mapped to "[Zdjęcie]", "Importuj", then Ctrl+S and close. The saved
# "baza.xml" must hold the four good records of the Windows-1250 file, the picture copied.
#   import-csv.sh <program folder> <catalogue maker> <build folder>
set -uo pipefail
app_dir=$1
maker=$2
out_dir=$3
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-import-csv.log"

e2e_need_tools xvfb-run xdotool import python3 openbox xprop
e2e_own_display "$0" "$@"
e2e_temp_home

data_root="$HOME/Documents/Trovanta"
"$maker" "$data_root" 40 >"$E2E_LOG" 2>&1 || e2e_fail "the catalogue could not be made"

csv_dir="$HOME/import"
mkdir -p "$csv_dir"
python3 - "$csv_dir" <<'PY' || e2e_fail "the CSV file could not be made"
import sys
folder = sys.argv[1]
lines = [
    'Nazwa;Kraj;[Stop] Metal;Rok;Zdjęcie',
    '"Dukat; ""koronny""";Polska;Złoto;1923;' + folder + '/moneta.jpg',
    '"Talar',
    'śląski";Prusy;Srebro;1790;',
    'Grosz;Polska;Miedź;1949;;nadmiar',
    'Żubr;Białoruś;Mosiądz;2005;',
    'Szeląg;Litwa;Srebro;1650;',
]
open(folder + '/monety.csv', 'wb').write(('\r\n'.join(lines) + '\r\n').encode('cp1250'))
PY
convert -size 64x48 xc:gold "$csv_dir/moneta.jpg" || e2e_fail "the picture could not be made"

e2e_start "$app_dir/trovanta" '^Trovanta \[.*baza\.xml'

e2e_import_csv_read "$csv_dir/monety.csv"
# list, module box, attribute box, "Połącz według nazw"
e2e_key Tab Tab Tab Tab
e2e_key space
# the last column ("Zdjęcie") as the picture
e2e_import_picture_column
import -window root "$out_dir/e2e-import-csv-mapped.png" || e2e_fail "no screenshot of the mapping"

e2e_import_mapped "$out_dir/e2e-import-csv-message.png"
import -window root "$out_dir/e2e-import-csv-after.png" || e2e_fail "no screenshot after the import"
e2e_key ctrl+s
e2e_wait_for "Ctrl+S did not save" e2e_window_named '^Trovanta \[.*baza\.xml\] $'
e2e_close_confirmed

today=$(date +%d-%m-%Y)
python3 - "$data_root/BazaDanych" "$today" <<'PY' || e2e_fail "baza.xml does not hold the imported objects"
import os, re, sys, xml.dom.minidom
folder, today = sys.argv[1], sys.argv[2]
doc = xml.dom.minidom.parse(os.path.join(folder, 'baza.xml'))  # strict: any fault fails
objects = [o for o in doc.getElementsByTagName('Objects')[0].childNodes if o.nodeType == o.ELEMENT_NODE]
names = {'Dukat; "koronny"', 'Talar\r\nśląski', 'Żubr', 'Szeląg'}
new = [o for o in objects if o.getAttribute('F_1') in names or o.getAttribute('F_1') == 'Grosz']
got = [o.getAttribute('F_1') for o in new]
assert got == ['Dukat; "koronny"', 'Talar\r\nśląski', 'Żubr', 'Szeląg'], got
want = [('Polska', 'Złoto', '1923'), ('Prusy', 'Srebro', '1790'), ('Białoruś', 'Mosiądz', '2005'), ('Litwa', 'Srebro', '1650')]
for o, (kraj, metal, rok) in zip(new, want):
    assert o.getAttribute('KOD') == 'MON', o.getAttribute('KOD')
    assert (o.getAttribute('F_1007'), o.getAttribute('F_1008'), o.getAttribute('F_1009')) == (kraj, metal, rok), o.attributes.items()
    assert o.getAttribute('F_10') == today, o.getAttribute('F_10')
first = new[0]
picture = first.getAttribute('ZDJP_1')
assert re.fullmatch(r'#\{[0-9A-F-]{36}\}\.jpg', picture), picture
assert os.path.isfile(os.path.join(folder, 'Multimedia', picture[1:])), picture
assert not any(o.getAttribute('ZDJP_1') for o in new[1:])
PY
echo "screenshots: $out_dir/e2e-import-csv-mapped.png $out_dir/e2e-import-csv-message.png $out_dir/e2e-import-csv-after.png"
echo "PASSED"
