#!/usr/bin/env bash
# The report dialog in the full edition over a generated 300-object catalogue with pictures, under
# a window manager and by the keyboard alone, with a stub "xdg-open" first on PATH that records
# what the program opens. A row chosen, the menu "Wydruk" opens "Raport szczegóły" for it:
# "Podgląd" shows the preview (screenshot kept), which exports a PDF through the file dialog.
# Then "Wydruk" opens "Raport lista" for the row's module: "Generuj PDF" writes
# "Raporty/Lista obiektów_ <module>.pdf" and says so, and "Zapisz jako CSV" a CSV file read back by Python's
# csv module. The stub saw the three files; the program closes with exit code 0 and "config.ini"
# holds the eleven "RaportDetail" keys.
#   reports-dialog.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
out_dir=$3
maker="$out_dir/tests/e2e_make_catalogue"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-reports-dialog.log"

e2e_need_tools xvfb-run xdotool import openbox xprop pdfinfo pdftotext pdftoppm python3
e2e_own_display "$0" "$@"
e2e_temp_home
e2e_window_manager

data_root="$HOME/Documents/Trovanta"
"$maker" "$data_root" 300 || e2e_fail "the catalogue could not be made"
detail_pdf="$HOME/szczegoly.pdf"
csv="$HOME/lista.csv"
opened="$HOME/opened.txt"

# Qt hands files to xdg-open on an X session without a desktop: the stub only records them
mkdir -p "$HOME/bin"
cat >"$HOME/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$opened"
EOF
chmod +x "$HOME/bin/xdg-open"
export PATH="$HOME/bin:$PATH"

: >"$E2E_LOG"
e2e_start "$app_dir/trovanta" '^Trovanta \[.*baza\.xml'
e2e_wait_active "the main window does not have the focus" '^Trovanta \['

# the first row of the list
e2e_key Home
e2e_key space

# "Wydruk" is the fourth menu of the bar: Alt+P opens "Plik", Escape closes it and leaves its title
# chosen, the arrows walk the bar's titles (without opening menus, whose first items may be
# submenus) and Down opens "Wydruk" on its first item: the detail report of the chosen object,
# then those of its module and of everything, then the list of its module
wydruk="alt+p Escape Right Right Right Down"

# ---- the detail report of the chosen object
e2e_open_window '^Raport szczegóły$' $wydruk Return
e2e_wait_active "'Raport szczegóły' does not have the focus" '^Raport szczegóły$'
import -window root "$out_dir/e2e-reports-detail-dialog.png" || e2e_fail "no screenshot of the dialog"
# "Podgląd" is the default button
e2e_preview_export "$out_dir/e2e-reports-preview.png" "$detail_pdf"
e2e_window_named '^Podgląd wydruku$' || e2e_fail "the preview closed with the export"
e2e_key Escape
e2e_wait_active "the dialog does not have the focus after the preview" '^Raport szczegóły$'
e2e_key Escape
e2e_wait_active "the main window does not have the focus after the detail dialog" '^Trovanta \['
e2e_window_named '^Raport szczegóły$' && e2e_fail "the detail dialog is still open"

first_name=$(python3 - "$data_root/BazaDanych/baza.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
print(ET.parse(sys.argv[1]).getroot().find("Objects")[0].get("F_1"))
PY
)
pdfinfo "$detail_pdf" >/dev/null || e2e_fail "pdfinfo cannot read $detail_pdf"
pdftotext "$detail_pdf" "$HOME/szczegoly.txt" || e2e_fail "pdftotext cannot read $detail_pdf"
grep -q -- "-- Strona 1 z" "$HOME/szczegoly.txt" || e2e_fail "the detail PDF has no page footer"

# ---- the list of the module
e2e_wait_active "the main window does not have the focus" '^Trovanta \['
e2e_open_window '^Raport lista$' $wydruk Down Down Down Return
e2e_wait_active "'Raport lista' does not have the focus" '^Raport lista$'
import -window root "$out_dir/e2e-reports-list-dialog.png" || e2e_fail "no screenshot of the list dialog"
# "Generuj PDF" is the default button
e2e_key Return
reports="$data_root/Raporty"
e2e_wait_for "no list PDF in $reports" sh -c "ls '$reports'/'Lista obiektów_ '*.pdf"
list_pdf=$(ls "$reports"/'Lista obiektów_ '*.pdf | head -1)
# "Zapisano plik: ...", where the report is, confirmed
e2e_wait_for "no message after the PDF" e2e_window_named '^Trovanta$'
e2e_wait_active "the message after the PDF does not have the focus" '^Trovanta$'
sleep 0.5
import -window root "$out_dir/e2e-reports-pdf-written.png" || true
e2e_key Return
e2e_wait_active "the list dialog does not have the focus after the PDF" '^Raport lista$'
# "Zapisz jako CSV": back from the title, past "Zamknij"
e2e_key shift+Tab shift+Tab
e2e_key space
e2e_wait_for "no file dialog 'Zapisz plik z danymi w formacie CSV'" e2e_window_named '^Zapisz plik z danymi w formacie CSV$'
e2e_wait_active "the file dialog does not have the focus" '^Zapisz plik z danymi w formacie CSV$'
import -window root "$out_dir/e2e-reports-csv-dialog.png" || true
e2e_type --delay 30 "$csv"
e2e_key Return
e2e_wait_for "no $csv written" test -s "$csv"
# "Zapisano plik: ...", where the CSV is, confirmed
e2e_wait_for "no message after the CSV" e2e_window_named '^Trovanta$'
e2e_wait_active "the message does not have the focus" '^Trovanta$'
sleep 0.5
import -window root "$out_dir/e2e-reports-csv-done.png" || true
e2e_key Return
e2e_wait_active "the list dialog does not have the focus after the CSV" '^Raport lista$'
e2e_key Escape
e2e_wait_active "the main window does not have the focus after the list dialog" '^Trovanta \['
e2e_window_named '^Raport lista$' && e2e_fail "the list dialog is still open"

pdftotext -layout "$list_pdf" "$HOME/lista.txt" || e2e_fail "pdftotext cannot read $list_pdf"
grep -q "LP" "$HOME/lista.txt" || e2e_fail "the list PDF has no header row"
grep -q -- "-- Strona 1 z" "$HOME/lista.txt" || e2e_fail "the list PDF has no page footer"
pdftoppm -r 60 -f 1 -l 1 -png "$list_pdf" "$out_dir/e2e-reports-list-page" || e2e_fail "pdftoppm cannot draw the list"
mv -f "$out_dir"/e2e-reports-list-page-*1.png "$out_dir/e2e-reports-list-page1.png" || e2e_fail "no picture of the list"
python3 - "$data_root/BazaDanych/baza.xml" "$csv" "$HOME/szczegoly.txt" "$first_name" <<'PY' || e2e_fail "the CSV or the detail PDF"
import csv, io, sys, xml.etree.ElementTree as ET
catalogue, path, detail, first = sys.argv[1:]
objects = ET.parse(catalogue).getroot().find("Objects")
module = objects[0].get("KOD")
count = sum(1 for item in objects if item.get("KOD") == module)
data = open(path, "rb").read()
assert data.startswith(b"\xef\xbb\xbf"), data[:10]
lines = data.split(b"\r\n")
assert lines[-1] == b"" and all(b"\n" not in l and b"\r" not in l for l in lines[:-1]), "line ends"
rows = list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline=""), delimiter=";"))
assert rows[0] and rows[0][0], rows[0]
assert len(rows) == count + 1, (len(rows), count)
assert " ".join(first.split()) in " ".join(open(detail, encoding="utf-8").read().split()), first
print("module", module, "objects", count, "columns", len(rows[0]))
PY

# the stub sees file addresses ("file:///...%20...")
python3 - "$opened" "$detail_pdf" "$list_pdf" "$csv" <<'PY' || e2e_fail "the stub xdg-open did not see the three files (it saw: $(cat "$opened" 2>/dev/null))"
import sys, urllib.parse
seen = [urllib.parse.unquote(line.strip().removeprefix("file://")) for line in open(sys.argv[1], encoding="utf-8")]
assert seen == sys.argv[2:], seen
PY

e2e_close_confirmed
config="$HOME/.config/vendrik/Trovanta/config.ini"
python3 - "$config" <<'PY' || e2e_fail "config.ini lacks the RaportDetail keys"
import sys
section, keys = None, []
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.strip()
    if line.startswith("["):
        section = line
    elif section == "[RaportDetail]" and "=" in line:
        keys.append(line.split("=", 1)[0])
assert keys == ["CheckBoxUzyjZZestawu", "CheckBoxPokazAtrDwieKolumny", "CheckBoxGenerujPodtytul",
                "CheckBoxDrukujZdjecia", "AdvComboBoxZdjecieGlowneForma", "CheckBoxZdjecieGlowneMultiple",
                "AdvEditImageMaxH", "CheckBoxDrukujDokumenty", "CheckBoxDolaczNumer", "CheckBoxNowaStrona",
                "CheckBoxPokazKrawedzie"], keys
PY
echo "screenshots: $out_dir/e2e-reports-preview.png $out_dir/e2e-reports-list-dialog.png $out_dir/e2e-reports-list-page1.png"
echo "PASSED"
