#!/usr/bin/env bash
# Questions that guard unsaved work, met by the keyboard under a window manager. The full edition
# over a small catalogue: in "Słowniki" a dictionary is edited and Escape asks; Escape on that
# question keeps the dialog and the edit, and Return stores it. Then an object is deleted and
# Alt+F4 asks to save: Escape leaves the program open with "*" in its caption and the file as it
# was; Alt+F4 again, Return saves, Return closes. Screenshots of each question stay in the build
# folder.
#   unsaved-work.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
out_dir=$3
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-unsaved-work.log"
shots="$out_dir/e2e-unsaved-work"

e2e_need_tools xvfb-run xdotool import python3 md5sum
e2e_own_display "$0" "$@"
e2e_temp_home

catalogue="$HOME/Documents/Trovanta/BazaDanych/baza.xml"
mkdir -p "$(dirname "$catalogue")"
cat >"$catalogue" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Database ID="100003">
  <Types>
    <Type Code="MON" Name="Monety" NameSingle="Moneta" Countable="2" Markable="1" Buy="0" Sell="0" Value="0">
      <Attributes Number="1">
        <Item ID="1001" Name="Stan" Group="" Type="TEXT" Precision="0" Width="120" OnList="1" Align="L" Lookup="0" Dictionary="1" DictionaryValue="dobry&#10;bardzo dobry" Common="0"/>
      </Attributes>
    </Type>
  </Types>
  <Objects Number="3">
    <Item ID="100001" KOD="MON" F_2="100001" F_1="Dukat" F_1001="dobry"/>
    <Item ID="100002" KOD="MON" F_2="100002" F_1="Grosz" F_1001="dobry"/>
    <Item ID="100003" KOD="MON" F_2="100003" F_1="Talar" F_1001="bardzo dobry"/>
  </Objects>
  <Groups Number="0"/>
</Database>
XML
checksum() { md5sum "$catalogue" | cut -d' ' -f1; }
before=$(checksum)

main='^Trovanta \['
e2e_start "$app_dir/trovanta" "$main"

# ---- "Edycja" > "Słowniki ..." (the menu's last item): the first dictionary, a line added
e2e_open_window '^Słowniki$' alt+p Right Up Return
e2e_wait_active "Słowniki does not have the focus" '^Słowniki$'
e2e_key Down
e2e_key Tab
e2e_key ctrl+End Return
xdotool type --delay 40 'menniczy'
sleep 0.3
e2e_key Escape
e2e_wait_for "Escape in Słowniki asked nothing" e2e_window_named '^Uwaga$'
e2e_wait_active "the dictionary question does not have the focus" '^Uwaga$'
sleep 0.3
import -window root "$shots-dictionary-question.png" || e2e_fail "no screenshot of the dictionary question"
# Escape on the question is Anuluj: the dialog stays, with the edit
e2e_key Escape
e2e_wait_active "Słowniki did not stay after Anuluj" '^Słowniki$'
sleep 0.3
import -window root "$shots-dictionary-kept.png" || e2e_fail "no screenshot of Słowniki after Anuluj"
# Escape again, and Return on the question stores the edit and closes
e2e_key Escape
e2e_answer '^Uwaga$' Return
e2e_wait_active "the main window did not get the focus back after Słowniki" "$main"
e2e_window_named '^Trovanta \[.*baza\.xml\] \*$' || e2e_fail "the caption does not show the stored dictionary ($(e2e_active_name))"

# ---- the first object deleted: Ctrl+U, Tab to "TAK", Return
e2e_key Down
e2e_key ctrl+u
e2e_wait_active "the delete question does not have the focus" '^Ostrzeżenie$'
e2e_key Tab Return
e2e_wait_active "the main window did not get the focus back after the deletion" "$main"

# ---- Alt+F4: the save question with "Anuluj"; Escape keeps the program and its changes
e2e_key alt+F4
e2e_wait_active "the save question does not have the focus" '^Ostrzeżenie$'
sleep 0.3
import -window root "$shots-save-question.png" || e2e_fail "no screenshot of the save question"
e2e_key Escape
e2e_wait_active "the main window did not stay after Escape on the save question" "$main"
sleep 1
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended after Escape on the save question"
e2e_window_named '^Trovanta \[.*baza\.xml\] \*$' || e2e_fail "the caption lost its '*' ($(e2e_active_name))"
e2e_window_named '^Uwaga$' && e2e_fail "Escape went on to the close question"
[ "$(checksum)" = "$before" ] || e2e_fail "the catalogue was written though Escape was pressed"
import -window root "$shots-still-open.png" || e2e_fail "no screenshot after Escape"

# ---- Alt+F4 again: Return saves, Return closes
e2e_key alt+F4
e2e_answer '^Ostrzeżenie$' Return
e2e_answer '^Uwaga$' Return
e2e_wait_exit 60
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT"

python3 - "$catalogue" <<'PY' || e2e_fail "the saved catalogue"
import sys, xml.etree.ElementTree as ET
db = ET.parse(sys.argv[1]).getroot()
names = sorted(item.get("F_1") for item in db.find("Objects"))
assert len(names) == 2, f"objects after the deletion: {names}"
values = db.find("Types").find("Type").find("Attributes").find("Item").get("DictionaryValue").splitlines()
assert "menniczy" in values, f"dictionary: {values}"
print("saved:", names, "dictionary:", values)
PY
echo "screenshots: $shots-dictionary-question.png $shots-dictionary-kept.png $shots-save-question.png $shots-still-open.png"
echo "PASSED"
