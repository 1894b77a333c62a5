#!/usr/bin/env bash
# The object commands as a user drives them, by the keyboard alone, in the full edition over a
# small two-module catalogue (six coins, two with a picture in "Multimedia", and four books):
# "Edycja" and the list's pop-up opened (screenshots kept), a coin copied, two coins moved to the
# books, one marked, Delete answered NIE and Ctrl+U TAK, a quick search's find deleted, then the
# whole book module, the numbers given anew through "Plik" > "Adminstracja", Ctrl+S and Ctrl+X.
# Every other key of the window is pressed once and its window found and closed. The saved
# "baza.xml" must hold exactly the expected rows, and "Multimedia" must be unchanged.
#   object-commands.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
out_dir=$3
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-object-commands.log"

e2e_need_tools xvfb-run xdotool import openbox xprop python3 md5sum
e2e_own_display "$0" "$@"
e2e_temp_home
: >"$E2E_LOG"

data_root="$HOME/Documents/Trovanta"
media="$data_root/BazaDanych/Multimedia"
mkdir -p "$media"
python3 - "$data_root/BazaDanych/baza.xml" "$media" <<'PY' || e2e_fail "the catalogue could not be made"
import struct, sys, zlib

def png(path, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\0" + bytes(rgb) * 40 for _ in range(30))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 40, 30, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))

png(sys.argv[2] + "/moneta1.png", (200, 160, 40))
png(sys.argv[2] + "/moneta2.png", (120, 120, 130))
items = []
for k in range(1, 7):
    pictures = ""
    if k <= 2:
        pictures = f' ZDJ="1" ZDJN_1="Awers" ZDJP_1="#moneta{k}.png" ZDJS_1="1"'
    items.append(f'<Item ID="{100000 + k}" KOD="MON" F_2="{100000 + k}" F_1="Moneta 0{k}" F_1001="Polska"{pictures}/>')
for k, name in enumerate(["Lalka", "Potop", "Quo vadis", "Faraon"], start=7):
    items.append(f'<Item ID="{100000 + k}" KOD="KS" F_2="{100000 + k}" F_1="{name}"/>')
attr = '<Item ID="1001" Name="Kraj" Group="" Type="TEXT" Precision="0" Width="120" OnList="1" Align="L" Lookup="0" Dictionary="0" Common="0"/>'
xml = f'''<?xml version="1.0" encoding="UTF-8"?>
<Database ID="100010">
  <Types>
    <Type Code="MON" Name="Monety" NameSingle="Moneta" Countable="2" Markable="1" Buy="1" Sell="1" Value="1"><Attributes Number="1">{attr}</Attributes></Type>
    <Type Code="KS" Name="Książki" NameSingle="Książka" Countable="0" Markable="1" Buy="0" Sell="0" Value="0"><Attributes Number="0"/></Type>
  </Types>
  <Objects Number="{len(items)}">
    {chr(10).join(items)}
  </Objects>
  <Groups Number="0"/>
</Database>
'''
open(sys.argv[1], "w", encoding="utf-8").write(xml)
PY
media_before=$(cd "$media" && md5sum * | sort)
# the list view, as the settings of an earlier session left it
mkdir -p "$XDG_CONFIG_HOME/vendrik/Trovanta"
printf '[Ogolne]\ngListViewAsKafelki=0\n' >"$XDG_CONFIG_HOME/vendrik/Trovanta/config.ini"

# what the desktop is asked to open
mkdir -p "$HOME/bin"
opened="$HOME/opened.txt"
printf '#!/bin/sh\necho "$@" >>"%s"\n' "$opened" >"$HOME/bin/xdg-open"
chmod +x "$HOME/bin/xdg-open"
export PATH="$HOME/bin:$PATH"

main='^Trovanta \['
e2e_start "$app_dir/trovanta" "$main"
e2e_wait_active "the main window does not have the focus" "$main"

# a question ("Ostrzeżenie") answered: TAK is one Tab away from NIE, which has the focus; then
# the main window (or the window named) has the focus
answer() {
  e2e_wait_for "no question" e2e_window_named '^Ostrzeżenie$'
  e2e_wait_active "the question does not have the focus" '^Ostrzeżenie$'
  if [ "$1" = TAK ]; then
    e2e_key Tab space
  else
    e2e_key Return
  fi
  e2e_wait_active "the focus went elsewhere after the question" "${2:-$main}"
}

# a window that a key opens, found by its title and closed with Escape
opens_and_closes() {
  local what=$1 title=$2
  shift 2
  e2e_open_window "$title" "$@"
  e2e_wait_active "$what: the window does not have the focus" "$title"
  e2e_key Escape
  e2e_wait_active "$what: the main window did not get the focus back" "$main"
}

no_window_but_main() {
  sleep 0.5
  e2e_wait_active "$1 opened something" "$main"
}

# "Edycja", reached from "Plik" by the arrow keys, and the pop-up by the Menu key
e2e_menu alt+p Right
import -window root "$out_dir/e2e-object-commands-edycja.png" || e2e_fail "no screenshot of Edycja"
e2e_menu_key Escape
e2e_menu_key Escape
e2e_key ctrl+Home
e2e_menu Menu
import -window root "$out_dir/e2e-object-commands-popup.png" || e2e_fail "no screenshot of the pop-up"
e2e_menu_key Escape
e2e_wait_active "the pop-up kept the focus" "$main"

# a quick search for "Quo" in the name box (four Shift+Tab from the list), F2 at once, the
# keyboard back in the list: Ctrl+A and Delete remove only what was found
e2e_key shift+Tab shift+Tab shift+Tab shift+Tab
e2e_type --delay 60 'Quo'
e2e_key F2
e2e_key Tab Tab Tab Tab
e2e_key ctrl+a
e2e_key Delete
answer TAK
# F10 lists everything again: Ctrl+A and Delete now ask about every row (answered NIE)
e2e_key F10
e2e_key ctrl+a
e2e_key Delete
answer NIE

# F1: the help page beside the program
e2e_key F1
e2e_wait_for "F1 opened nothing" test -s "$opened"
grep -q "help.html" "$opened" || e2e_fail "F1 opened $(cat "$opened")"
[ -f "$app_dir/help.html" ] || e2e_fail "no help.html beside the program"

# Ctrl+Alt+D on the first coin: the copy opens in the record window, which is cancelled
e2e_key ctrl+Home
e2e_key ctrl+alt+d
answer TAK '^Moneta - edycja wpisu$'
e2e_key Escape
e2e_wait_active "the copy's record window kept the focus" "$main"

# the second and third coin moved to the books through the pop-up
e2e_key ctrl+Home Down shift+Down
e2e_menu Menu Down Down Down Down Down Down Down Right Return
answer TAK

# the first coin marked: "Wyróżnij" is the last but one item of the pop-up
e2e_key ctrl+Home
e2e_menu Menu Up Up Right Return
no_window_but_main "marking"

# Delete answered NIE, then Ctrl+U on the fourth coin answered TAK
e2e_key Delete
answer NIE
e2e_key ctrl+Home Down Down Down
e2e_key ctrl+u
answer TAK

# Insert and numpad plus with "Wszystkie" shown offer the modules; each new coin is abandoned
for key in Insert KP_Add; do
  opens_and_closes "$key" '^Moneta - nowy wpis$' "$key" Down Return
done
# Ctrl+E edits, Ctrl+F opens the search (a window of its own, or the message that it is still to
# come), Ctrl+P shows the statistics (the third coin, moved to the books, is selected)
opens_and_closes "Ctrl+E" '^Książka - edycja wpisu$' ctrl+e
main_id=$(xdotool getactivewindow)
e2e_key ctrl+f
e2e_wait_for "Ctrl+F opened nothing" sh -c "[ \"\$(xdotool getactivewindow)\" != $main_id ]"
e2e_key Escape
e2e_wait_active "the search kept the focus" "$main"
opens_and_closes "Ctrl+P" '^Zestawienia ilościowe$' ctrl+p
for key in F3 F5; do
  e2e_key "$key"
  no_window_but_main "$key"
done

# "Plik" > "Adminstracja" > the renumbering, confirmed in "Uwaga" by its default Yes
e2e_menu alt+p Up Up Right Return
e2e_answer '^Uwaga$' Return
e2e_wait_active "the main window did not get the focus back" "$main"

rm -f "$data_root/BazaDanych/baza.xml"
e2e_key ctrl+s
e2e_wait_for "Ctrl+S wrote no baza.xml" test -s "$data_root/BazaDanych/baza.xml"
import -window root "$out_dir/e2e-object-commands-saved.png" || true
e2e_close_confirmed

python3 - "$data_root/BazaDanych/baza.xml" <<'PY' || e2e_fail "the saved catalogue is not the expected one"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
rows = [(item.get("ID"), item.get("KOD"), item.get("F_1"), item.get("F_12", ""))
        for item in root.find("Objects")]
expected = [("100000", "MON", "Moneta 01", "Y"), ("100001", "KS", "Moneta 02", ""),
            ("100002", "KS", "Moneta 03", ""), ("100003", "MON", "Moneta 05", ""),
            ("100004", "MON", "Moneta 06", ""), ("100005", "KS", "Lalka", ""), ("100006", "KS", "Potop", ""),
            ("100007", "KS", "Faraon", ""), ("100008", "MON", "Moneta 01", "")]
assert rows == expected, rows
items = list(root.find("Objects"))
# the copy shares the first coin's picture; the moved coin keeps its country and picture
assert items[8].get("ZDJP_1") == items[0].get("ZDJP_1") == "#moneta1.png", [i.attrib for i in items]
assert items[1].get("ZDJP_1") == "#moneta2.png" and items[1].get("F_1001") == "Polska", items[1].attrib
assert all(item.get("F_2") == item.get("ID") for item in items), [i.attrib for i in items]
assert root.get("ID") == "100008", root.get("ID")
PY
media_after=$(cd "$media" && md5sum * | sort)
[ "$media_before" = "$media_after" ] || e2e_fail "Multimedia changed: $media_after"
echo "screenshots: $out_dir/e2e-object-commands-edycja.png $out_dir/e2e-object-commands-popup.png"
echo "PASSED"
