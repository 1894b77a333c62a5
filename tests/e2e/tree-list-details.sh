#!/usr/bin/env bash
# Starts the full edition on a generated catalogue of two collections with pictures, under a window
# manager, opens a grouping in the module tree with the keyboard, picks a value and checks the window: the tree, the list and the
# details panel of the selected object. A screenshot of the whole window is kept in the build
# folder.
#   tree-list-details.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
src_dir=$2
out_dir=$3
shot="$out_dir/e2e-tree-list-details.png"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-tree-list-details.log"

e2e_need_tools xvfb-run xdotool import convert python3
[ -f "$app_dir/Reports/detail.html" ] || e2e_fail "the build did not copy data/ beside the program"

e2e_own_display "$0" "$@"
e2e_temp_home

# the catalogue: coins grouped by country and by country and metal, books by author
data_root="$HOME/Documents/Trovanta"
mkdir -p "$data_root/BazaDanych/Multimedia"
for colour in gold silver peru; do
  convert -size 300x300 "radial-gradient:$colour-gray30" "$data_root/BazaDanych/Multimedia/$colour.jpg" \
    || e2e_fail "no picture $colour.jpg"
done
python3 - "$data_root/BazaDanych/baza.xml" <<'PY' || e2e_fail "no generated catalogue"
import sys
from xml.sax.saxutils import quoteattr as q
countries = ["Polska", "Czechy", "Węgry", "Austria"]
metals = [("złoto", "gold"), ("srebro", "silver"), ("miedź", "peru")]
coins = []
for n in range(40):
    metal, picture = metals[n % 3]
    coins.append({"F_1": f"Moneta {n + 1:02d}", "F_1001": countries[n % 4], "F_1002": metal,
                  "F_1003": str(1900 + 3 * n), "F_3": f"Egzemplarz numer {n + 1} z kolekcji",
                  "ZDJ": "1", "ZDJN_1": "Awers", "ZDJP_1": f"#{picture}.jpg"})
books = [{"F_1": title, "F_1001": author} for title, author in
         [("Lalka", "Prus"), ("Faraon", "Prus"), ("Pan Tadeusz", "Mickiewicz"), ("Dziady", "Mickiewicz"),
          ("Quo vadis", "Sienkiewicz"), ("Potop", "Sienkiewicz")]]
out = ['<?xml version="1.0" encoding="UTF-8"?>', f'<Database ID="{100000 + len(coins) + len(books)}">', "<Types>",
       '<Type Code="MON" Name="Monety" NameSingle="Moneta" Countable="1" Markable="1" Buy="1" Sell="1" Value="1">',
       '<Attributes Number="3">',
       '<Item ID="1001" Name="Kraj" Group="" Type="TEXT" Precision="0" Width="110" OnList="1" Align="L" Lookup="0" Dictionary="0" Common="0" SubTitle="1"/>',
       '<Item ID="1002" Name="Metal" Group="Stop" Type="TEXT" Precision="0" Width="90" OnList="1" Align="L" Lookup="0" Dictionary="0" Common="0"/>',
       '<Item ID="1003" Name="Rok" Group="" Type="LN" Precision="0" Width="60" OnList="1" Align="R" Lookup="0" Dictionary="0" Common="0"/>',
       "</Attributes></Type>",
       '<Type Code="KS" Name="Książki" NameSingle="Książka" Countable="0" Markable="0" Buy="0" Sell="0" Value="0">',
       '<Attributes Number="1">',
       '<Item ID="1001" Name="Autor" Group="" Type="TEXT" Precision="0" Width="120" OnList="1" Align="L" Lookup="0" Dictionary="0" Common="0"/>',
       "</Attributes></Type>", "</Types>", f'<Objects Number="{len(coins) + len(books)}">']
number = 100000
for code, items in (("MON", coins), ("KS", books)):
    for item in items:
        number += 1
        attrs = " ".join(f"{k}={q(v)}" for k, v in item.items())
        out.append(f'<Item ID="{number}" KOD="{code}" {attrs}/>')
out += ["</Objects>", '<Groups Number="3">', '<Item Modul="MON" Atr_1="1001" Atr_2="-1"/>',
        '<Item Modul="MON" Atr_1="1001" Atr_2="1002"/>', '<Item Modul="KS" Atr_1="1001" Atr_2="-1"/>',
        "</Groups>", "</Database>"]
open(sys.argv[1], "w", encoding="utf-8").write("\n".join(out) + "\n")
PY

"$app_dir/trovanta" >"$E2E_LOG" 2>&1 &
E2E_PID=$!

e2e_wait_for "no window titled 'Trovanta [...]'" e2e_window_named '^Trovanta \['
sleep 1.5 # the content shows half a second after the first activation
e2e_wait_active "the main window does not have the focus" '^Trovanta \['

# The keyboard starts in the list; Shift+Tab walks back over the quick search (the filter buttons,
# the two boxes, the search manner) and the tree's menu button into the tree. There: the coins,
# opened, their first grouping (which builds its values) and its first value.
e2e_key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
e2e_key Down
e2e_key Right
e2e_key Down
e2e_key Down
sleep 0.5
import -window root "$shot" || e2e_fail "no screenshot"
echo "screenshot: $shot"

# the tree has its nodes drawn; the list selected the first coin it shows (Moneta 04, the first
# from Austria) and the details panel made that coin's page
colours=$(convert "$shot" -crop 180x160+0+80 -format %k info:) || e2e_fail "screenshot unreadable"
[ "$colours" -gt 8 ] || e2e_fail "the tree area of the screenshot is blank"
page="$data_root/Raporty/details.html"
[ -s "$page" ] || e2e_fail "the details panel made no page"
grep -q "Moneta 04" "$page" || e2e_fail "the details page is not the one of Moneta 04"
grep -q "Austria" "$page" || e2e_fail "the details page has no country"

e2e_close_confirmed
echo "PASSED"
