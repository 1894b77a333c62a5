#!/usr/bin/env bash
# Enter on a focused button, in the module editor's dialogs, by keyboard alone. The full edition
# starts from a working folder of its own on an empty data root; Insert's module menu opens the
# editor, Enter on "Z listy" the template chooser, which the arrows, Space and Enter drive: the
# second and the fourth template are added (the third is toggled on and off again). "Dodaj" opens
# "Nowy atrybut"; with "Słownik wartości" set to "Tak", Enter on "..." opens "Edycja słownika"
# (it used to save the attribute with an empty dictionary), where Tab leaves the text for the
# buttons, Enter on "Sortuj" sorts and Enter on "Zapisz" stores the values. The attribute, the
# module and the catalogue are saved, and nothing is written into the working folder.
# Screenshots of the chooser, the attribute dialog and the dictionary editor stay in the build
# folder.
#   dialog-keys.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
out_dir=$3
shot_chooser="$out_dir/e2e-dialog-keys-chooser.png"
shot_attribute="$out_dir/e2e-dialog-keys-attribute.png"
shot_dictionary="$out_dir/e2e-dialog-keys-dictionary.png"
shot_dictionary_tab="$out_dir/e2e-dialog-keys-dictionary-tab.png"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-dialog-keys.log"

e2e_need_tools xdotool xclip import python3 openbox xprop
[ -f "$app_dir/Template/pl_monety.xml" ] || e2e_fail "the build did not copy data/ beside the program"

e2e_own_display "$0" "$@"
e2e_temp_home
: >"$E2E_LOG"
# the program is started from a folder of its own, which must stay empty
work_dir="$E2E_HOME/work"
mkdir -p "$work_dir"
cd "$work_dir" || e2e_fail "no working folder"

e2e_start "$app_dir/trovanta" '^Trovanta'


# Insert with "ALL" shown: the module menu, whose last item is the editor; with no module yet the
# keyboard is on "Nowy", and "Z listy" is next
e2e_open_focused 'Edytor zbiorów' Insert Up Return
e2e_key Tab
e2e_open_focused 'Lista predefiniowanych zbiorów' Return
# banknotes, books, family keepsakes, coins, ... in a row: the second and the fourth are chosen
e2e_key Right
e2e_key space
e2e_key Right
e2e_key space
e2e_key space
e2e_key Right
e2e_key space
sleep 0.5
import -window root "$shot_chooser" || e2e_fail "no screenshot"
e2e_key Return
# one message for each module added
for module in 'Książki' 'Monety'; do
  e2e_answer '^Trovanta$' Return
  sleep 0.3
done
e2e_wait_active "the editor does not have the focus again" '^Edytor zbiorów$'
e2e_settle
sleep 0.5

# the last module added is shown, the keyboard in its name: the single name, the code, the five
# switches, the table, "Pomoc", "Dodaj"
e2e_tabs 10
e2e_open_focused 'Nowy atrybut' Return
e2e_type --delay 80 'Patyna'
# type, group, width, lookup list, dictionary: "Tak" makes "..." usable
e2e_tabs 5
e2e_key Down
e2e_key Tab
sleep 0.5
import -window root "$shot_attribute" || e2e_fail "no screenshot"
e2e_open_focused 'Edycja słownika' Return
e2e_type --delay 80 'Srebro'
e2e_key Return
e2e_type --delay 80 'Złoto'
e2e_key Return
e2e_type --delay 80 'Miedź'
sleep 0.5
import -window root "$shot_dictionary" || e2e_fail "no screenshot"
# Tab leaves the text for "Sortuj"; Enter on it sorts, Enter on "Zapisz" stores and closes
e2e_key Tab
sleep 0.5
import -window root "$shot_dictionary_tab" || e2e_fail "no screenshot"
e2e_key Return
e2e_key Tab
e2e_key Return
e2e_wait_active "the attribute dialog does not have the focus again" '^Nowy atrybut$'
e2e_window_gone '^Edycja słownika$' || e2e_fail "the dictionary editor is still open"
# back on "...": Enter in the dictionary switch is the dialog's "Zapisz"
e2e_key shift+Tab
e2e_key Return
e2e_wait_active "the editor does not have the focus again" '^Edytor zbiorów$'
e2e_window_gone '^Nowy atrybut$' || e2e_fail "the attribute dialog is still open"
# the new row has the keyboard: "Pomoc", "Dodaj", "Edytuj", "Usuń", "Zapisz"; Enter on "Zapisz"
e2e_tabs 5
e2e_key Return
e2e_key Escape
e2e_wait_active "the main window does not have the focus again" '^Trovanta'

data_root="$HOME/Documents/Trovanta"
catalogue="$data_root/BazaDanych/baza.xml"
e2e_save_catalogue "$catalogue"
python3 - "$catalogue" <<'PY' || e2e_fail "the catalogue written"
import sys, xml.etree.ElementTree as ET
db = ET.parse(sys.argv[1]).getroot()
types = {t.get("Code"): t for t in db.find("Types").findall("Type")}
assert sorted(c for c in types if c != "ALL") == ["book", "coin"], sorted(types)
metal = [i for i in types["coin"].find("Attributes").findall("Item") if i.get("Name") == "Patyna"]
assert metal, "no attribute Patyna in the coins"
values = metal[0].get("DictionaryValue", "").splitlines()
assert metal[0].get("Dictionary") == "1" and values == ["Miedź", "Srebro", "Złoto"], metal[0].attrib
print("modules", sorted(types), "; the dictionary of Patyna:", values)
PY
left=$(ls -A "$work_dir")
[ -z "$left" ] || e2e_fail "the working folder holds: $left"
e2e_close_confirmed
echo "screenshots: $shot_chooser $shot_attribute $shot_dictionary $shot_dictionary_tab"
echo "PASSED"
