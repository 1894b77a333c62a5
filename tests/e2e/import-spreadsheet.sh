#!/usr/bin/env bash
# A sheet that LibreOffice Calc in Polish saved as CSV "as shown" (tests/fixtures/csv-arkusz),
# imported as a user does it, keyboard only, in the full edition under a window manager: the
# path typed, "Wczytaj", the last module "Arkusze" chosen, "Połącz według nazw", "Importuj", then
# Ctrl+S and close. The saved "baza.xml" must hold the prices with their currencies, yes/no and
# dates in the program's own forms.
#   import-spreadsheet.sh <program folder> <catalogue maker> <source folder> <build folder>
set -uo pipefail
app_dir=$1
maker=$2
source_dir=$3
out_dir=$4
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-import-spreadsheet.log"

e2e_need_tools xvfb-run xdotool import python3 openbox xprop
e2e_own_display "$0" "$@"
e2e_temp_home

data_root="$HOME/Documents/Trovanta"
"$maker" "$data_root" 20 arkusz >"$E2E_LOG" 2>&1 || e2e_fail "the catalogue could not be made"
csv_dir="$HOME/import"
mkdir -p "$csv_dir"
cp "$source_dir/tests/fixtures/csv-arkusz/libreoffice-pl.csv" "$csv_dir/arkusz.csv" ||
  e2e_fail "the sheet could not be copied"

e2e_start "$app_dir/trovanta" '^Trovanta \[.*baza\.xml'

e2e_import_csv_read "$csv_dir/arkusz.csv"
# the list, then the module box: its last module, "Arkusze"
e2e_key Tab Tab
e2e_key End
# the attribute box, "Połącz według nazw"
e2e_key Tab Tab
e2e_key space
# back to the attribute box, so that Return presses the default button "Importuj"
e2e_key shift+Tab
import -window root "$out_dir/e2e-import-spreadsheet-mapped.png" || e2e_fail "no screenshot of the mapping"

e2e_import_mapped "$out_dir/e2e-import-spreadsheet-message.png"
e2e_key ctrl+s
e2e_wait_for "Ctrl+S did not save" e2e_window_named '^Trovanta \[.*baza\.xml\] $'
e2e_close_confirmed

checked="baza.xml does not hold the sheet's values in the program's forms"
e2e_check_module_objects "$data_root/BazaDanych" ARK <<'PY' || e2e_fail "$checked"
assert len(objects) == 2, [o.getAttribute('F_1') for o in objects]
want = [
    {'Nazwa': 'Złoty „orzeł”; "duży", gęś', 'Data zakupu': '15-03-2021', 'Data krótka': '04-07-1995',
     'Cena': '1234567,89', 'Cena EUR': '12,50', 'Ilość': '1500', 'Waga': '2,50', 'Obiegowa': 'Y',
     'Uwagi': 'Pierwsza linia\r\nDruga; "cytat"'},
    {'Nazwa': 'Źdźbło żółci', 'Data zakupu': '31-12-1999', 'Data krótka': '29-02-2024',
     'Cena': '-0,50', 'Cena EUR': '1000,00', 'Ilość': '-3', 'Waga': '1234,56', 'Obiegowa': 'N',
     'Uwagi': 'bez uwag'},
]
for o, fields in zip(objects, want):
    got = {name: value(o, name) for name in fields}
    assert got == fields, (got, fields)
    assert currency(o, 'Cena') == '0', o.attributes.items()
    assert currency(o, 'Cena EUR') == '2', o.attributes.items()
PY
echo "screenshots: $out_dir/e2e-import-spreadsheet-mapped.png $out_dir/e2e-import-spreadsheet-message.png"
echo "PASSED"
