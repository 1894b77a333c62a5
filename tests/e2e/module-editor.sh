#!/usr/bin/env bash
# The module editor by keyboard alone: the full edition starts on an empty data root, Insert
# offers the module menu and its "Edytor zbiorów..." opens the editor; a new module
# "Znaczki"/"Znaczek" gets the attribute "Kraj" (text, shown on the list) and is saved; the
# template chooser shows the shipped templates and is closed; the editor is closed and Ctrl+S
# writes the catalogue. Insert then opens "Znaczek - nowy wpis" with the field "Kraj", and the
# list's menu key opens the column-set editor.
# Screenshots of the editor, the chooser and the record window stay in the build folder.
#   module-editor.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
src_dir=$2
out_dir=$3
shot_editor="$out_dir/e2e-module-editor.png"
shot_attribute="$out_dir/e2e-module-editor-attribute.png"
shot_templates="$out_dir/e2e-module-editor-templates.png"
shot_record="$out_dir/e2e-module-editor-record.png"
shot_columns="$out_dir/e2e-module-editor-columns.png"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-module-editor.log"

e2e_need_tools xvfb-run xdotool import python3 openbox xprop
[ -f "$app_dir/Template/pl_monety.xml" ] || e2e_fail "the build did not copy data/ beside the program"

e2e_own_display "$0" "$@"
e2e_temp_home
: >"$E2E_LOG"

e2e_start "$app_dir/trovanta" '^Trovanta'
e2e_wait_active "the main window does not have the focus" '^Trovanta'


# Insert with "ALL" shown: the module menu, whose last item is the editor
e2e_open_focused 'Edytor zbiorów' Insert Up Return
# no module yet: the keyboard is on "new module"
e2e_key space
e2e_type --delay 80 'Znaczki'
e2e_key Tab
e2e_type --delay 80 'Znaczek'
# Kod, the five switches, the table, "Pomoc", "Dodaj"
e2e_tabs 9
e2e_open_focused 'Nowy atrybut' space
e2e_type --delay 80 'Kraj'
# type, group, width, lookup list, dictionary, unique values, alignment, "Pokaż [widok Lista]"
e2e_tabs 8
e2e_key Down
sleep 0.3
import -window root "$shot_attribute" || e2e_fail "no screenshot"
e2e_key Return
e2e_wait_active "the editor does not have the focus again" '^Edytor zbiorów$'
# the new row has the keyboard: "Pomoc", "Dodaj", "Edytuj", "Usuń", "Zapisz"
e2e_tabs 5
e2e_key space
sleep 0.5
import -window root "$shot_editor" || e2e_fail "no screenshot"
# "Zapisz" is disabled once saved and gives the keyboard to "Zamknij"; then the module's
# button, "Nowy", "Z listy"
e2e_tabs 3
e2e_open_focused 'Lista predefiniowanych zbiorów' space
sleep 1
import -window root "$shot_templates" || e2e_fail "no screenshot"
e2e_key Escape
e2e_wait_active "the editor does not have the focus again" '^Edytor zbiorów$'
e2e_key Escape
e2e_wait_active "the main window does not have the focus again" '^Trovanta'

data_root="$HOME/Documents/Trovanta"
catalogue="$data_root/BazaDanych/baza.xml"
e2e_save_catalogue "$catalogue"
python3 - "$catalogue" <<'PY' || e2e_fail "the catalogue written"
import sys, xml.etree.ElementTree as ET
db = ET.parse(sys.argv[1]).getroot()
types = db.find("Types").findall("Type")
found = [t for t in types if t.get("Code") == "c_Znaczki"]
assert found, f"no module c_Znaczki among {[t.get('Code') for t in types]}"
module = found[0]
assert module.get("Name") == "Znaczki" and module.get("NameSingle") == "Znaczek", module.attrib
items = [i for i in module.find("Attributes").findall("Item") if i.get("Name") == "Kraj"]
assert items, "no attribute Kraj"
kraj = items[0].attrib
assert kraj["ID"] == "1001" and kraj["Type"] == "TEXT" and kraj["OnList"] == "1", kraj
print("module c_Znaczki with Kraj", kraj["ID"], kraj["Type"], "on the list:", kraj["OnList"])
PY

# the new module in the module menu of Insert, its record window with the field "Kraj"
e2e_open_focused 'Znaczek - nowy wpis' Insert Down Return
sleep 1
import -window root "$shot_record" || e2e_fail "no screenshot"
e2e_key Escape
sleep 1
e2e_wait_active "the main window does not have the focus again" '^Trovanta'

# the list's menu key: "Dostosuj kolumny" is the fourth item from the pop-up's end (before
# "Odśwież listę", "Wyróżnij" and "Zaznacz wszystkie pozycje na liście", which are never disabled),
# and Up from none chosen starts at the end; "Edytuj układ kolumn..." ends its submenu, which
# opens on its first item, so Up wraps round to it
e2e_open_focused 'Dostosuj układ kolumn' Menu Up Up Up Up Right Up Return
sleep 0.5
import -window root "$shot_columns" || e2e_fail "no screenshot"
e2e_key Escape
e2e_wait_active "the main window does not have the focus again" '^Trovanta'
e2e_close_confirmed
echo "screenshots: $shot_editor $shot_attribute $shot_templates $shot_record $shot_columns"
echo "PASSED"
