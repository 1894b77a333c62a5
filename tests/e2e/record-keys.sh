#!/usr/bin/env bash
# The record window's buttons and the dictionary choice by keyboard alone, in the coin edition
# over a new catalogue. A first coin: Enter moves from "Nazwa" to "Nominał", F4 in "Kategoria"
# opens "Wybierz ze słownika", Down, Down and Enter write the third entry; Shift+Tab to "Zapisz"
# and Enter saves, and the keyboard, now on "Zamknij", closes the window by Enter without a
# question. A second coin: Space chooses two entries, a second F4 ended by Escape leaves the field
# as it was; Enter on "Zamknij" asks "Czy zapisać dane?", Escape keeps the window and Enter on
# "Zamknij" again with Yes saves. Ctrl+S writes the catalogue, which a Python check reads.
# Screenshots of the dictionary, the saved record and the question stay in the build folder.
#   record-keys.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
src_dir=$2
out_dir=$3
shots="$out_dir/e2e-record-keys"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-record-keys.log"

e2e_need_tools xdotool import python3 openbox xprop xclip
[ -f "$app_dir/Template/pl_monety.xml" ] || e2e_fail "the build did not copy data/ beside the program"
[ -L "$app_dir/ZbiorexNV" ] || e2e_fail "the build did not make the link ZbiorexNV"

e2e_own_display "$0" "$@"
e2e_temp_home

main_name='^Trovanta \[Monety\] \['
e2e_start "$app_dir/ZbiorexNV" "$main_name"
main=$(xdotool search --name "$main_name" | head -1)

catalogue="$HOME/Documents/Monety/BazaDanych/baza.xml"
record='^Moneta - nowy wpis$'
dictionary='^Wybierz ze słownika$'

new_coin() {
  e2e_wait_active "the main window does not have the focus" "$main_name"
  e2e_open_window "$record" Insert
  e2e_wait_active "the record window does not have the focus" "$record"
  sleep 1
}
keys() { # <count> <key>
  local n
  for n in $(seq 1 "$1"); do
    e2e_key "$2"
  done
}
open_dictionary() {
  e2e_key F4
  e2e_wait_for "F4 opened no dictionary" e2e_window_named "$dictionary"
  e2e_wait_active "the dictionary does not have the focus" "$dictionary"
  sleep 0.3
}
# a dictionary closed by its key: the record window has the keyboard back
close_dictionary() {
  e2e_key "$1"
  e2e_wait_for "$1 left the dictionary open" e2e_window_gone "$dictionary"
  e2e_wait_active "the record window did not get the focus back after $1" "$record"
}
# The keyboard starts in "Nazwa"; the fields follow in the module's order (Nominał 1, Waluta 2,
# Państwo 3, Kategoria 4), and behind "Nazwa" come "ID" and the buttons at the bottom right,
# last to first: "Zamknij", then "Zapisz" while there is something to save.

# ---- 1: Enter moves on, the dictionary by arrows, "Zapisz" and "Zamknij" by Enter
new_coin
e2e_type 'Dukat'
e2e_key Return
e2e_type '10'
keys 3 Tab
open_dictionary
keys 2 Down
import -window root "$shots-dictionary.png" || e2e_fail "no screenshot"
close_dictionary Return
# Kategoria, Państwo, Waluta, Nominał, Nazwa, ID, Zamknij, Zapisz
keys 7 shift+Tab
e2e_key Return
sleep 0.5
import -window root "$shots-saved.png" || e2e_fail "no screenshot"
e2e_window_named "$record" || e2e_fail "Enter on \"Zapisz\" closed the record window"
# the saved record has nothing to save: "Zapisz" gives the keyboard to "Zamknij"
e2e_key Return
e2e_wait_for "Enter on \"Zamknij\" left the record window open" e2e_window_gone "$record"
e2e_window_gone '^Uwaga$' || e2e_fail "closing a saved record asked a question"

# ---- 2: several entries by Space, Escape leaves the field, Enter on "Zamknij" asks
new_coin
e2e_type 'Talar'
keys 4 Tab
open_dictionary
e2e_key space
keys 2 Down
e2e_key space
close_dictionary Return
open_dictionary
e2e_key Down
e2e_key space
close_dictionary Escape
# Kategoria, Państwo, Waluta, Nominał, Nazwa, ID, Zamknij
keys 6 shift+Tab
e2e_key Return
e2e_wait_for "Enter on \"Zamknij\" of a changed record asked nothing" e2e_window_named '^Uwaga$'
e2e_wait_active "the question does not have the focus" '^Uwaga$'
sleep 0.3
import -window root "$shots-question.png" || e2e_fail "no screenshot"
# Escape is Anuluj: the record stays open with its values
e2e_key Escape
e2e_wait_for "Escape left the question open" e2e_window_gone '^Uwaga$'
e2e_wait_active "the record window did not get the focus back after Escape" "$record"
e2e_key Return
e2e_answer '^Uwaga$' Return
e2e_wait_for "Yes left the record window open" e2e_window_gone "$record"

# ---- Ctrl+S writes the catalogue
e2e_wait_active "the main window does not have the focus before Ctrl+S" "$main_name"
e2e_key ctrl+s
e2e_wait_for "Ctrl+S wrote no catalogue" test -s "$catalogue"
sleep 0.5

python3 - "$catalogue" <<'PY' || e2e_fail "the catalogue holds other values than were chosen"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
coin = next(t for t in root.find("Types") if t.get("Name") == "Monety")
category = next(a for a in coin.iter("Item") if a.get("ID") == "1005").get("DictionaryValue").split("\r\n")
items = {i.get("F_1"): i.attrib for i in root.find("Objects").findall("Item")}
expected = {
    # "10" went into "Nominał": Enter moved on from "Nazwa"
    "Dukat": {"F_1008": "10", "F_1005": category[2]},
    # the second F4 ended by Escape changed nothing
    "Talar": {"F_1005": category[0] + ", " + category[2]},
}
assert set(items) == set(expected), sorted(items)
for name, values in expected.items():
    for key, want in values.items():
        got = items[name].get(key)
        assert got == want, f"{name}: {key} = {got!r}, expected {want!r}"
    print(name, {k: items[name].get(k) for k in sorted(values)})
PY

e2e_close_confirmed "$main"
echo "screenshots: $shots-dictionary.png $shots-saved.png $shots-question.png"
echo "PASSED"
