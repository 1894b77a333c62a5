#!/usr/bin/env bash
# A save from the record window writes what the user changed and nothing else. The full edition
# over a catalogue written elsewhere, whose values carry more digits or other forms than the window
# shows ("3,14159" at two decimals, a price "0,125" in EUR, a yes/no "1", a date "15.03.2021",
# blanks around texts, a memo with bare line feeds): Ctrl+E opens the first object, its name is
# typed anew, Escape asks "Czy zapisać dane?" and Return saves; Ctrl+S writes the catalogue. In
# "baza.xml" the name is the new one, the modification date today's, and every other value of the
# object, and of the object next to it, is as it was, byte for byte. The screenshot of the record
# window stays in the build folder.
#   record-changes.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
out_dir=$3
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-record-changes.log"
shot="$out_dir/e2e-record-changes.png"

e2e_need_tools xdotool import openbox xprop xclip python3
e2e_own_display "$0" "$@"
e2e_temp_home
: >"$E2E_LOG"

catalogue="$HOME/Documents/Trovanta/BazaDanych/baza.xml"
mkdir -p "$(dirname "$catalogue")"
cat >"$catalogue" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Database ID="100002">
  <Types>
    <Type Code="MIX" Name="Okazy" NameSingle="Okaz" Countable="2" Markable="1" Buy="1" Sell="1" Value="1">
      <Attributes Number="19">
        <Item ID="1001" Name="Kraj" Group="" Type="TEXT" Precision="0" Width="100" OnList="1" Align="L" Lookup="1" Dictionary="0" Common="0"/>
        <Item ID="1002" Name="Średnica" Group="" Type="LR" Precision="2" Width="100" OnList="1" Align="R" Lookup="0" Dictionary="0" Common="0"/>
        <Item ID="1003" Name="Waga" Group="" Type="LR" Precision="0" Width="100" OnList="1" Align="R" Lookup="0" Dictionary="0" Common="0"/>
        <Item ID="1004" Name="Rok" Group="" Type="LN" Precision="0" Width="100" OnList="1" Align="R" Lookup="0" Dictionary="0" Common="0"/>
        <Item ID="1005" Name="Wartość" Group="" Type="PRICE" Precision="2" Width="100" OnList="1" Align="R" Lookup="0" Dictionary="0" Common="0"/>
        <Item ID="1006" Name="Notatki" Group="" Type="MEMO" Precision="0" Width="100" OnList="0" Align="L" Lookup="0" MemoNumLines="3" Dictionary="0" Common="0"/>
        <Item ID="1007" Name="Obiegowa" Group="" Type="TN" Precision="0" Width="100" OnList="1" Align="C" Lookup="0" Dictionary="0" Common="0"/>
        <Item ID="1008" Name="Data zakupu" Group="" Type="DATE" Precision="0" Width="100" OnList="1" Align="R" Lookup="0" Dictionary="0" Common="0"/>
        <Item ID="1009" Name="Metal" Group="" Type="TEXT" Precision="0" Width="100" OnList="1" Align="L" Lookup="0" Dictionary="1" DictionaryValue="Ag&#13;&#10;Au&#13;&#10;" Common="0"/>
        <Item ID="20" Name="Sposób" Group="Wycena" Type="TEXT" Precision="0" Width="150" OnList="0" Align="L" Lookup="0" Dictionary="0" Common="1"/>
        <Item ID="21" Name="Cena" Group="Wycena" Type="PRICE" Precision="2" Width="150" OnList="0" Align="R" Lookup="0" Dictionary="0" Common="1"/>
        <Item ID="22" Name="Data" Group="Wycena" Type="DATE" Precision="0" Width="150" OnList="0" Align="R" Lookup="0" Dictionary="0" Common="1"/>
        <Item ID="23" Name="Miejsce" Group="Wycena" Type="TEXT" Precision="0" Width="150" OnList="0" Align="L" Lookup="0" Dictionary="0" Common="1"/>
        <Item ID="30" Name="Sposób" Group="Zakup" Type="TEXT" Precision="0" Width="150" OnList="0" Align="L" Lookup="0" Dictionary="0" Common="1"/>
        <Item ID="31" Name="Cena" Group="Zakup" Type="PRICE" Precision="2" Width="150" OnList="1" Align="R" Lookup="0" Dictionary="0" Common="1"/>
        <Item ID="32" Name="Data" Group="Zakup" Type="DATE" Precision="0" Width="150" OnList="0" Align="R" Lookup="0" Dictionary="0" Common="1"/>
        <Item ID="33" Name="Miejsce" Group="Zakup" Type="TEXT" Precision="0" Width="150" OnList="0" Align="L" Lookup="0" Dictionary="0" Common="1"/>
        <Item ID="41" Name="Cena" Group="Sprzedaż" Type="PRICE" Precision="2" Width="150" OnList="0" Align="R" Lookup="0" Dictionary="0" Common="1"/>
        <Item ID="42" Name="Data" Group="Sprzedaż" Type="DATE" Precision="0" Width="150" OnList="0" Align="R" Lookup="0" Dictionary="0" Common="1"/>
      </Attributes>
    </Type>
  </Types>
  <Objects Number="2">
    <Item ID="100001" KOD="MIX" F_2="100001" F_1="Stary dukat" F_3="opis&#10;bez CR " F_4=" klucz" F_5="0003" F_10="1.3.2021" F_11="2-1-2020" F_12="yes" F_13="07" F_1001=" Polska " F_1002="3,14159" F_1003="0,12345678901234567" F_1004="1 923" F_1005="0,125" F_W_1005="2" F_1006="linia 1&#10;linia 2 " F_1007="1" F_1008="15.03.2021" F_1009="Ag " F_20=" Katalog" F_21="12345678901234567,5" F_W_21="5" F_22="05-2024" F_23="Warszawa " F_30=" Aukcja " F_31="1234,567" F_W_31="1" F_32="2021" F_33=" Kraków  " F_41="99" F_W_41="3" F_42="15/03/2021"/>
    <Item ID="100002" KOD="MIX" F_2="100002" F_1="Drugi" F_1002="2,71828" F_1005="1 234,5" F_1007="N" F_1008="05-2024"/>
  </Objects>
  <Groups Number="0"/>
</Database>
XML
cp "$catalogue" "$out_dir/e2e-record-changes-before.xml"
# the list view, as the settings of an earlier session left it
mkdir -p "$XDG_CONFIG_HOME/vendrik/Trovanta"
printf '[Ogolne]\ngListViewAsKafelki=0\n' >"$XDG_CONFIG_HOME/vendrik/Trovanta/config.ini"

main='^Trovanta \['
e2e_start "$app_dir/trovanta" "$main"
e2e_wait_active "the main window does not have the focus" "$main"

# the first object edited: the keyboard starts in its name
e2e_key ctrl+Home
e2e_open_focused 'Okaz - edycja wpisu' ctrl+e
e2e_key ctrl+a
e2e_type --delay 60 'Nowy dukat'
sleep 0.5
import -window root "$shot" || e2e_fail "no screenshot of the record window"
e2e_key Escape
e2e_answer '^Uwaga$' Return
e2e_wait_for "the record window stayed open after Yes" e2e_window_gone '^Okaz - edycja wpisu$'
e2e_wait_active "the main window did not get the focus back" "$main"
# Ctrl+S, and a wait for the new file put in place
stamp() { stat -c %i.%Y.%s "$catalogue" 2>/dev/null; }
written=$(stamp)
e2e_key ctrl+s
e2e_wait_for "Ctrl+S wrote nothing to $catalogue" sh -c "[ \"\$(stat -c %i.%Y.%s '$catalogue' 2>/dev/null)\" != '$written' ]"
sleep 0.5

python3 - "$out_dir/e2e-record-changes-before.xml" "$catalogue" <<'PY' || e2e_fail "the saved catalogue"
import datetime, sys, xml.dom.minidom
def objects(path):
    doc = xml.dom.minidom.parse(path)  # strict: any fault fails
    items = [o for o in doc.getElementsByTagName('Objects')[0].childNodes if o.nodeType == o.ELEMENT_NODE]
    # the values and their currencies; the writer adds counts of pictures and documents of its own
    return {o.getAttribute('ID'): {k: v for k, v in o.attributes.items() if k.startswith('F_')} for o in items}
before, after = objects(sys.argv[1]), objects(sys.argv[2])
assert before.keys() == after.keys(), (before.keys(), after.keys())
today = datetime.date.today().strftime('%d-%m-%Y')
edited = after['100001']
assert edited.get('F_1') == 'Nowy dukat', edited.get('F_1')
assert edited.get('F_11') == today, edited.get('F_11')
for id, values in before.items():
    expected = dict(values)
    if id == '100001':
        expected.update({'F_1': 'Nowy dukat', 'F_11': today})
    changed = {k: (expected.get(k), after[id].get(k)) for k in expected.keys() | after[id].keys()
               if expected.get(k) != after[id].get(k)}
    assert not changed, f'object {id}: values changed besides the name and the date: {changed}'
print('object 100001 renamed; every other value of both objects as it was:', len(before['100001']) - 2, '+',
      len(before['100002']))
PY

e2e_close_confirmed
echo "screenshot: $shot"
echo "PASSED"
