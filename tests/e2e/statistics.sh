#!/usr/bin/env bash
# The quantitative statistics of a generated 300-object catalogue in the full edition, under a
# window manager and by the keyboard alone: Ctrl+P opens "Zestawienia ilościowe", the module
# "Monety" and the grouping "Kategoria" are chosen, "Generuj raport" shows the preview
# (screenshot kept), with every statistics field ticked ("Zysk" and "Stopa zysku" too) the preview
# exports a PDF through the file dialog and says where it was written (screenshot kept) before the
# desktop is handed it, and the PDF holds every column's caption and "Razem" with the number of
# objects in scope in the total row; then the program closes with exit code 0.
#   statistics.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
out_dir=$3
maker="$out_dir/tests/e2e_make_catalogue"
program="$app_dir/trovanta"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-statistics.log"

e2e_need_tools xvfb-run xdotool import openbox xprop pdftotext python3
e2e_own_display "$0" "$@"
e2e_temp_home

e2e_window_manager

data_root="$HOME/Documents/Trovanta"
"$maker" "$data_root" 300 || e2e_fail "the catalogue could not be made"
pdf="$HOME/statystyka.pdf"
# what the program hands the desktop to open, recorded by a stub first on PATH (no viewer starts,
# no message that none could)
opened="$HOME/opened.txt"
mkdir -p "$HOME/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$opened" >"$HOME/bin/xdg-open"
chmod +x "$HOME/bin/xdg-open"
export PATH="$HOME/bin:$PATH"

: >"$E2E_LOG"
e2e_start "$program" '^Trovanta \[.*baza\.xml'

e2e_open_window '^Zestawienia ilościowe$' ctrl+p
e2e_wait_active "'Zestawienia ilościowe' does not have the focus" '^Zestawienia ilościowe$'
# the module, then the grouping attribute, each by its label's letter and a typed name
e2e_key alt+b
e2e_type 'Mon'
e2e_key alt+g
e2e_type 'Kat'
# every statistics field ticked: the ticked defaults, then "Stopa zysku" (the last) and "Zysk"
# above it, by the list's label letter, End, Up and the space bar
e2e_key alt+d
e2e_key End space Up space
import -window root "$out_dir/e2e-statistics-dialog.png" || e2e_fail "no screenshot of the dialog"
# "Generuj raport" is the default button
e2e_preview_export "$out_dir/e2e-statistics-preview.png" "$pdf" "$out_dir/e2e-statistics-written.png"
import -window root "$out_dir/e2e-statistics-export.png" || true
# the stub was handed the exported file
e2e_wait_for "the PDF was not opened (the stub saw: $(cat "$opened" 2>/dev/null))" grep -q "statystyka.pdf" "$opened"
# back in the preview: Escape closes it, then the dialog's Escape ("Zamknij")
e2e_window_named '^Podgląd wydruku$' || e2e_fail "the preview closed with the export"
e2e_wait_active "the preview does not have the focus after the export" '^Podgląd wydruku$'
e2e_key Escape
e2e_wait_active "the dialog does not have the focus after the preview" '^Zestawienia ilościowe$'
e2e_key Escape
e2e_wait_active "the main window does not have the focus after the dialog" '^Trovanta \['
e2e_window_named '^Zestawienia ilościowe$' && e2e_fail "the dialog is still open"

pdftotext -layout "$pdf" "$HOME/statystyka.txt" || e2e_fail "pdftotext cannot read the PDF"
coins=$(python3 - "$data_root/BazaDanych/baza.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
print(sum(1 for item in ET.parse(sys.argv[1]).getroot().find("Objects") if item.get("KOD") == "MON"))
PY
)
python3 - "$HOME/statystyka.txt" "$coins" <<'PY' || e2e_fail "the PDF lacks a column caption or the total row with the $coins coins"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
lines = [l for l in text.splitlines() if "Razem" in l]
assert lines, "no Razem"
# the total row: "Razem" then "Liczba wpisów" first
numbers = re.findall(r"Razem\s+(\d[\d ]*?)\s{2,}", lines[-1] + "  ")
assert numbers and numbers[0].replace(" ", "") == sys.argv[2], lines[-1]
assert "Zestawienie ilościowe według pola: [Kategoria]" in text, text[:300]
# every caption, word by word (a caption may wrap in its header cell)
words = set(text.split())
captions = ["LP", "Nazwa", "Liczba wpisów", "Liczba egzemplarzy", "[Wycena] Cena", "[Zakup] Cena",
            "[Sprzedaż] Cena", "Cena", "Zysk", "Stopa zysku"]
missing = [w for c in captions for w in c.split() if w not in words]
assert not missing, missing
PY

e2e_close_confirmed
echo "screenshots: $out_dir/e2e-statistics-dialog.png $out_dir/e2e-statistics-preview.png"
echo "PASSED"
