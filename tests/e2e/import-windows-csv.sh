#!/usr/bin/env bash
# A file that Excel in Polish saved as "CSV (Windows)" on the collector's old computer
# (tests/fixtures/csv-excel: Windows-1250, ";" between fields, CR LF), copied here with its
# pictures, imported as a user does it, keyboard only, in the full edition under a window manager:
# the path typed, "Wczytaj", the last module "Arkusze", "Połącz według nazw", the picture column
# mapped to "[Zdjęcie]" by hand, "Importuj", then Ctrl+S and close. The prices written with a dot
# between thousands ("1.500 zł", "12.500 €") and the grouped number ("1 962") must be stored in the
# record window's forms with their currencies, the texts with their Polish letters; the pictures
# named by drive and share paths ("C:\Users\...", "\\SERWER\...") must be found beside the file
# (longest trailing part first, letter case aside) and copied into the media folder, byte for
# byte, and the message must say what was found there and what was not.
#   import-windows-csv.sh <program folder> <catalogue maker> <source folder> <build folder>
set -uo pipefail
app_dir=$1
maker=$2
source_dir=$3
out_dir=$4
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-import-windows-csv.log"
shots="$out_dir/e2e-import-windows-csv"

e2e_need_tools xvfb-run xdotool import convert tesseract python3 openbox xprop
e2e_own_display "$0" "$@"
e2e_temp_home

data_root="$HOME/Documents/Trovanta"
"$maker" "$data_root" 20 arkusz >"$E2E_LOG" 2>&1 || e2e_fail "the catalogue could not be made"
csv_dir="$HOME/import"
cp -r "$source_dir/tests/fixtures/csv-excel" "$csv_dir" || e2e_fail "the file and its pictures could not be copied"

e2e_start "$app_dir/trovanta" '^Trovanta \[.*baza\.xml'

e2e_import_csv_read "$csv_dir/kolekcja.csv"
# the list, then the module box: its last module, "Arkusze"; the attribute box, "Połącz według nazw"
e2e_key Tab Tab
e2e_key End
e2e_key Tab Tab
e2e_key space
# the last column ("Zdjęcie") by hand; Return in the attribute box then presses "Importuj"
e2e_import_picture_column
import -window root "$shots-mapped.png" || e2e_fail "no screenshot of the mapping"

# the message, read off the screen as a user reads it (its Polish letters seen on its screenshot)
e2e_import_mapped "$shots-message.png" "Wstawiono do bazy pozycji: 4" "Odnaleziono obok pliku CSV" \
  "systemu Windows: 3" "Monety/talar.jpg)" "Nie znaleziono" "ich: 1" "Pictures" "brak.jpg)"
import -window root "$shots-after.png" || e2e_fail "no screenshot after the import"

e2e_key ctrl+s
e2e_wait_for "Ctrl+S did not save" e2e_window_named '^Trovanta \[.*baza\.xml\] $'
e2e_close_confirmed

checked="baza.xml does not hold the file's values and pictures"
e2e_check_module_objects "$data_root/BazaDanych" ARK "$csv_dir" <<'PY' || e2e_fail "$checked"
import re
csv_dir = args[0]
assert len(objects) == 4, [o.getAttribute('F_1') for o in objects]
# per object: the values, the currencies of the two prices, the picture's source beside the file
want = [
    ({'Nazwa': 'Dukat „Żółw”; gęś', 'Cena': '1500', 'Cena EUR': '12500', 'Ilość': '1962',
      'Uwagi': 'Zażółć gęślą jaźń'}, ('0', '2'), 'Zdjęcia/moneta1.jpg', 'moneta1'),
    ({'Nazwa': 'Źdźbło ŁĄKI', 'Cena': '15000', 'Cena EUR': '', 'Ilość': '12',
      'Uwagi': 'Ćma nad Śnieżką'}, ('0', '0'), 'żubr.png', 'ŻUBR'),
    ({'Nazwa': 'Talar śląski', 'Cena': '2000', 'Cena EUR': '1500', 'Ilość': '7',
      'Uwagi': 'Pierwsza linia\r\nDruga: "cytat"'}, ('0', '2'), 'Zdjęcia/Monety/talar.jpg', 'talar'),
    ({'Nazwa': 'Grosz', 'Cena': '250', 'Cena EUR': '', 'Ilość': '1', 'Uwagi': 'bez zdjęcia'},
     ('0', '0'), None, None),
]
def read(path):
    with open(path, 'rb') as f:
        return f.read()
copies = set()
for o, (fields, currencies, source, name) in zip(objects, want):
    got = {field: value(o, field) for field in fields}
    assert got == fields, (got, fields)
    assert (currency(o, 'Cena'), currency(o, 'Cena EUR')) == currencies, o.attributes.items()
    picture = o.getAttribute('ZDJP_1')
    if source is None:
        assert not picture, picture
        continue
    assert not o.getAttribute('ZDJP_2'), o.attributes.items()
    extension = os.path.splitext(source)[1]
    assert re.fullmatch(r'#\{[0-9A-F-]{36}\}' + re.escape(extension), picture), picture
    assert o.getAttribute('ZDJN_1') == name, o.getAttribute('ZDJN_1')
    copy = os.path.join(folder, 'Multimedia', picture[1:])
    assert read(copy) == read(os.path.join(csv_dir, source)), (picture, source)
    copies.add(picture)
assert len(copies) == 3, copies
# the file of the same name beside the CSV file is not the one its longer path names
assert read(os.path.join(csv_dir, 'moneta1.jpg')) != read(os.path.join(csv_dir, 'Zdjęcia/moneta1.jpg'))
PY
echo "screenshots: $shots-mapped.png $shots-message.png $shots-message-box.png $shots-after.png"
echo "PASSED"
