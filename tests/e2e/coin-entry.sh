#!/usr/bin/env bash
# Three coins as a Polish collector enters them, by keyboard alone, in the coin edition: each new
# record window opens on "Ogólne" with the keyboard in "Nazwa" (also after the previous coin used
# the purchase page); the issue date is typed with dots, the face value with a blank and a comma,
# the category is chosen from its dictionary by F4, and one coin starts on the purchase page
# (Ctrl+Tab) with a price and a date typed the Polish way. Ctrl+S writes the catalogue and a
# Python check compares every value in "baza.xml". Screenshots of the record window and of the
# module editor stay in the build folder.
#   coin-entry.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
src_dir=$2
out_dir=$3
shot_record="$out_dir/e2e-coin-entry-record.png"
shot_purchase="$out_dir/e2e-coin-entry-purchase.png"
shot_editor="$out_dir/e2e-coin-entry-module-editor.png"
shot_list="$out_dir/e2e-coin-entry-list.png"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-coin-entry.log"

e2e_need_tools xvfb-run xdotool import python3 openbox xprop
[ -f "$app_dir/Template/pl_monety.xml" ] || e2e_fail "the build did not copy data/ beside the program"
[ -L "$app_dir/ZbiorexNV" ] || e2e_fail "the build did not make the link ZbiorexNV"

e2e_own_display "$0" "$@"
e2e_temp_home

"$app_dir/ZbiorexNV" >"$E2E_LOG" 2>&1 &
E2E_PID=$!

main_name='^Trovanta \[Monety\] \['
e2e_wait_for "no window titled 'Trovanta [Monety] [...]'" e2e_window_named "$main_name"
main=$(xdotool search --name "$main_name" | head -1)
sleep 1.5 # the content shows half a second after the first activation
e2e_wait_active "the main window does not have the focus" "$main_name"

data_root="$HOME/Documents/Monety"
catalogue="$data_root/BazaDanych/baza.xml"

wait_record() {
  e2e_wait_for "no window titled '$1'" e2e_window_named "^$1\$"
  e2e_wait_active "the window '$1' does not have the focus" "^$1\$"
  sleep 1
}
# text as typed; letters the keyboard map lacks go one by one, with time for the program
type_text() {
  e2e_type --delay 120 -- "$1"
}
# F4 in the field opens its dictionary, on its first entry; n arrows down and Space choose entry n
# (counted from 0), Enter takes it
choose_from_dictionary() {
  e2e_key F4
  e2e_wait_for "no dictionary window" e2e_window_named "^Wybierz ze słownika$"
  e2e_wait_active "the dictionary does not have the focus" "^Wybierz ze słownika$"
  sleep 0.5
  local n
  for n in $(seq 1 "$1"); do
    e2e_key Down
  done
  e2e_key space
  e2e_key Return
  e2e_wait_active "the record window did not get the focus back" '^Moneta - nowy wpis$'
}
# Escape asks "Czy zapisać dane?"; Enter answers with its default, Yes
save_record() {
  e2e_key Escape
  e2e_answer '^Uwaga$' Return
  e2e_wait_for "the record window stayed open after Yes" e2e_window_gone '^Moneta - nowy wpis$'
}
new_coin() {
  e2e_wait_active "the main window does not have the focus" "$main_name"
  e2e_open_window '^Moneta - nowy wpis$' Insert
  wait_record 'Moneta - nowy wpis'
}

# From "Nazwa" the fields follow in the module's order: Nominał 1, Waluta 2, Państwo 3,
# Kategoria 4, ..., Data 12, Nakład 13, Cena 14.
enter_general() { # name face-value category-entry date circulation price
  type_text "$1"
  e2e_tabs 1
  type_text "$2"
  e2e_tabs 3
  choose_from_dictionary "$3"
  e2e_tabs 8
  type_text "$4"
  e2e_tabs 1
  type_text "$5"
  e2e_tabs 1
  type_text "$6"
  e2e_tabs 1
}

# 1: the general page only
new_coin
enter_general 'Dukat gdański' '10' 1 '15.03.2021' '1 000' '1 250,00'
sleep 0.5
import -window root "$shot_record" || e2e_fail "no screenshot"
save_record

# 2: the purchase page first, then the general page
new_coin
e2e_key ctrl+Tab
e2e_key ctrl+Tab
type_text 'Aukcja'
e2e_tabs 1
type_text '1 250,50'
e2e_tabs 2
type_text '1.3.2021'
e2e_tabs 1
sleep 0.5
import -window root "$shot_purchase" || e2e_fail "no screenshot"
e2e_key ctrl+shift+Tab
e2e_key ctrl+shift+Tab
enter_general 'Talar' '1' 2 '1/3/1923' '250' '99,90'
save_record

# 3: opens on the general page with the name focused although the last coin ended elsewhere
new_coin
enter_general 'Grosz' '-5' 3 '2021' '12' '0,5'
save_record

# Ctrl+S writes the catalogue
e2e_wait_active "the main window does not have the focus before Ctrl+S" "$main_name"
sleep 0.5
e2e_key ctrl+s
e2e_wait_for "Ctrl+S wrote no catalogue" test -s "$catalogue"
sleep 1
import -window root "$shot_list" || e2e_fail "no screenshot"

python3 - "$catalogue" <<'PY' || e2e_fail "the catalogue holds other values than were typed"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
types = root.find("Types")
coin = next(t for t in types if t.get("Name") == "Monety")
attrs = coin.find("Attributes") if coin.find("Attributes") is not None else coin
dictionary = next(a for a in attrs.iter("Item") if a.get("ID") == "1005").get("DictionaryValue").split("\r\n")
items = {i.get("F_1"): i.attrib for i in root.find("Objects").findall("Item")}
expected = {
    "Dukat gdański": {"F_1008": "10", "F_1005": dictionary[1], "F_1001": "15-03-2021", "F_1002": "1000", "F_1004": "1250,00"},
    "Talar": {"F_1008": "1", "F_1005": dictionary[2], "F_1001": "01-03-1923", "F_1002": "250", "F_1004": "99,90",
              "F_30": "Aukcja", "F_31": "1250,50", "F_32": "01-03-2021"},
    # a price takes no minus: the "-" typed into the face value is kept (LR), the year stays a year
    "Grosz": {"F_1008": "-5", "F_1005": dictionary[3], "F_1001": "2021", "F_1002": "12", "F_1004": "0,5"},
}
assert set(items) == set(expected), sorted(items)
for name, values in expected.items():
    got = items[name]
    for key, want in values.items():
        assert got.get(key) == want, f"{name}: {key} = {got.get(key)!r}, expected {want!r}"
    if "F_30" not in values:
        for key in ("F_30", "F_31", "F_32"):
            assert got.get(key, "") == "", f"{name}: {key} = {got.get(key)!r}"
    print(name, {k: got.get(k) for k in sorted(values)})
PY

# the module editor as the user sees it: every column of the attribute table in view
e2e_wait_active "the main window does not have the focus" "$main_name"
# "Edycja" is the menu right of "&Plik"; "Edytor zbiorów..." the fourth item from its end
e2e_open_window '^Edytor zbiorów$' alt+p Right "Up Up Up Up" Return
e2e_wait_active "the module editor does not have the focus" '^Edytor zbiorów$'
sleep 1
import -window root "$shot_editor" || e2e_fail "no screenshot"
e2e_key Escape
sleep 0.5
e2e_close_confirmed "$main"
echo "screenshots: $shot_record $shot_purchase $shot_editor $shot_list"
echo "PASSED"
