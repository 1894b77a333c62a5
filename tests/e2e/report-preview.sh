#!/usr/bin/env bash
# The detail report of a generated 300-object catalogue in the real print preview, under a window
# manager: a screenshot of the preview, Escape closes it, then the PDF written has a page per
# object at least and every object's name; its first page stays as a picture in the build folder.
#   report-preview.sh <program folder> <source folder> <build folder>
set -uo pipefail
out_dir=$3
renderer="$out_dir/tests/render_report"
maker="$out_dir/tests/e2e_make_catalogue"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-report-preview.log"

e2e_need_tools xvfb-run xdotool import openbox xprop pdfinfo pdftotext pdftoppm python3
e2e_own_display "$0" "$@"
e2e_temp_home

data_root="$HOME/Documents/Trovanta"
report_dir="$HOME/raporty"
"$maker" "$data_root" 300 || e2e_fail "the catalogue could not be made"

"$renderer" "$data_root" "$report_dir" --preview >"$E2E_LOG" 2>&1 &
E2E_PID=$!
# building 300 detail pages takes a while on a busy machine: up to a minute before the last 20 s
for _ in $(seq 1 60); do
  e2e_window_named '^Podgląd wydruku$' && break
  sleep 1
done
e2e_wait_for "no window titled 'Podgląd wydruku'" e2e_window_named '^Podgląd wydruku$'
sleep 2 # the pages are drawn once the window shows
import -window root "$out_dir/e2e-report-preview.png" || e2e_fail "no screenshot of the preview"

# the preview has the focus as the window manager gave it; Escape closes it
e2e_wait_active "the preview does not have the focus" '^Podgląd wydruku$'
e2e_key Escape
e2e_wait_for "the preview did not close on Escape" sh -c "! xdotool search --onlyvisible --name '^Podgląd wydruku$' | grep -q ."
e2e_wait_exit 120
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "render_report ended with $E2E_EXIT"
pages=$(tail -1 "$E2E_LOG")

pdf="$report_dir/raport.pdf"
[ -f "$pdf" ] || e2e_fail "no raport.pdf"
pdf_pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "${pdf_pages:-0}" -ge 300 ] || e2e_fail "raport.pdf has $pdf_pages pages for 300 objects"
[ "${pages:-0}" -ge 300 ] || e2e_fail "the preview counted $pages pages for 300 objects"
pdftotext "$pdf" "$report_dir/raport.txt" || e2e_fail "pdftotext cannot read raport.pdf"
python3 - "$data_root/BazaDanych/baza.xml" "$report_dir/raport.txt" <<'PY' || e2e_fail "raport.pdf lacks object names"
import sys, xml.etree.ElementTree as ET
names = [item.get("F_1") for item in ET.parse(sys.argv[1]).getroot().find("Objects")]
text = " ".join(open(sys.argv[2], encoding="utf-8").read().split())
missing = [n for n in names if " ".join(n.split()) not in text]
assert len(names) == 300 and not missing, missing[:5]
PY
for f in raport.rtf raport.doc; do
  [ -s "$report_dir/$f" ] || e2e_fail "no $f"
done
cmp -s "$report_dir/raport.rtf" "$report_dir/raport.doc" || e2e_fail "raport.doc differs from raport.rtf"
pdftoppm -r 60 -f 1 -l 1 -png "$pdf" "$out_dir/e2e-report-page" || e2e_fail "pdftoppm cannot draw page 1"
mv -f "$out_dir"/e2e-report-page-*1.png "$out_dir/e2e-report-page1.png" || e2e_fail "no picture of page 1"
echo "pages: preview $pages, PDF $pdf_pages"
echo "screenshots: $out_dir/e2e-report-preview.png $out_dir/e2e-report-page1.png"
echo "PASSED"
