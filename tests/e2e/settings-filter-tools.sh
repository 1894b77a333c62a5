#!/usr/bin/env bash
# The filter, settings and tools dialogs as a user drives them, by the keyboard alone, in the full
# edition over a small two-module catalogue: "Konfiguracja narzędzi..." adds a tool (a small
# script writing a marker file) that "Narzędzia" > "Narzędzia" then starts; Ctrl+F puts a
# condition together in "Wyszukiwanie", saves it as "Złote" and applies it; "Ustawienia programu
# ..." takes a bottom margin of 3, which becomes 10 on leaving the box, and "Zastosuj". After
# Ctrl+X the files must hold it all: [Tools] and MarginB=10 in "config.ini", [Złote] in
# "all.filters". Screenshots of the dialogs stay in the build folder.
#   settings-filter-tools.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
out_dir=$3
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-settings-filter-tools.log"
shots="$out_dir/e2e-settings-filter-tools"

e2e_need_tools xvfb-run xdotool import openbox xprop xclip
e2e_own_display "$0" "$@"
e2e_temp_home
: >"$E2E_LOG"

data_root="$HOME/Documents/Trovanta"
mkdir -p "$data_root/BazaDanych"
cat >"$data_root/BazaDanych/baza.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Database ID="100006">
  <Types>
    <Type Code="MON" Name="Monety" NameSingle="Moneta" Countable="2" Markable="1" Buy="1" Sell="1" Value="1">
      <Attributes Number="1">
        <Item ID="1001" Name="Metal" Group="" Type="TEXT" Precision="0" Width="120" OnList="1" Align="L" Lookup="0" Dictionary="0" Common="0"/>
      </Attributes>
    </Type>
    <Type Code="KS" Name="Książki" NameSingle="Książka" Countable="0" Markable="1" Buy="0" Sell="0" Value="0"><Attributes Number="0"/></Type>
  </Types>
  <Objects Number="5">
    <Item ID="100001" KOD="MON" F_2="100001" F_1="Dukat" F_1001="złoto"/>
    <Item ID="100002" KOD="MON" F_2="100002" F_1="Talar" F_1001="srebro"/>
    <Item ID="100003" KOD="MON" F_2="100003" F_1="Floren" F_1001="złoto"/>
    <Item ID="100004" KOD="KS" F_2="100004" F_1="Lalka"/>
    <Item ID="100005" KOD="KS" F_2="100005" F_1="Potop"/>
  </Objects>
  <Groups Number="0"/>
</Database>
XML
config="$XDG_CONFIG_HOME/vendrik/Trovanta/config.ini"
mkdir -p "$(dirname "$config")"
printf '[Ogolne]\ngListViewAsKafelki=0\n' >"$config"
marker="$HOME/marker.txt"
tool="$HOME/znacznik.sh"
printf '#!/bin/sh\necho uruchomiony >"%s"\n' "$marker" >"$tool"
chmod +x "$tool"

main='^Trovanta \['
e2e_start "$app_dir/trovanta" "$main"
e2e_wait_active "the main window does not have the focus" "$main"

# the menus by the arrow keys, leftwards from "Plik" round to the last ones: Pomoc, Narzędzia,
# Ustawienia; then the keys within it
open_menu() {
  local lefts=$1
  shift
  e2e_menu alt+p $(printf 'Left %.0s' $(seq 1 "$lefts")) "$@"
}

# a text with Polish letters pasted with Ctrl+V: xdotool types a letter outside the keyboard's
# layout (ł) through a passing change of the layout, which the box's completion can miss
paste_text() {
  printf '%s' "$1" | xclip -selection clipboard
  sleep 0.2
  e2e_key ctrl+v
}

# ---- "Narzędzia" > "Konfiguracja narzędzi...": "Dodaj ..." (a Tab from the list), the name, the
# path one Tab further, Return on "Zapisz"
open_menu 2
import -window root "$shots-narzedzia.png" || e2e_fail "no screenshot of Narzędzia"
e2e_menu_key Down
e2e_menu_key Return
e2e_wait_for "no configurator" e2e_window_named '^Konfigurator narzędzi$'
e2e_wait_active "the configurator does not have the focus" '^Konfigurator narzędzi$'
e2e_key Tab
e2e_key space
e2e_wait_active "the edit dialog does not have the focus" '^Edycja$'
e2e_type --delay 40 'Znacznik'
e2e_key Tab
e2e_type --delay 20 "$tool"
import -window root "$shots-edit.png" || e2e_fail "no screenshot of the edit dialog"
e2e_key Return
e2e_wait_active "the configurator did not get the focus back" '^Konfigurator narzędzi$'
sleep 0.3
import -window root "$shots-configurator.png" || e2e_fail "no screenshot of the configurator"
e2e_key Escape
e2e_wait_active "the main window did not get the focus back" "$main"

# "Narzędzia" > "Narzędzia" > the second tool (the first is the edition's web page)
open_menu 2 Right Down
import -window root "$shots-tools-menu.png" || e2e_fail "no screenshot of the tools menu"
e2e_menu_key Return
e2e_wait_for "the tool did not run: no $marker" test -s "$marker"
e2e_wait_active "the main window does not have the focus after the tool" "$main"

# ---- Ctrl+F: "Zbiór:" four Tabs from the saved filters, Down to "Monety"; three Shift+Tabs back
# to the first attribute, "Metal", "=" and "złoto"; five Tabs on to "Zapisz kryteria jako",
# "Złote", Tab and Space on "Zapisz", two Tabs and Space on "Zastosuj"
e2e_key ctrl+f
e2e_wait_for "no filter dialog" e2e_window_named '^Wyszukiwanie$'
e2e_wait_active "the filter dialog does not have the focus" '^Wyszukiwanie$'
e2e_key Tab Tab Tab Tab
e2e_key Down
e2e_key shift+Tab shift+Tab shift+Tab
e2e_type 'Metal'
e2e_key Tab
e2e_type '='
e2e_key Tab
paste_text 'złoto'
e2e_key Tab Tab Tab Tab Tab
paste_text 'Złote'
import -window root "$shots-filter.png" || e2e_fail "no screenshot of the filter dialog"
e2e_key Tab space
e2e_wait_for "no [Złote] in all.filters" grep -q '^\[Złote\]' "$data_root/Ustawienia/all.filters"
e2e_key Tab Tab space
sleep 1
import -window root "$shots-filter-applied.png" || e2e_fail "no screenshot of the applied filter"
e2e_window_named '^Wyszukiwanie$' || e2e_fail "the filter dialog closed on Zastosuj"
e2e_key Escape
e2e_wait_active "the main window did not get the focus back from the filter dialog" "$main"

# ---- "Ustawienia" > "Ustawienia programu ...": the page "Ustawienia" two to the right in the tab
# bar, nine Tabs to "Dolny", 3 typed and left with Tab, Return on "Zastosuj"
open_menu 3 Return
e2e_wait_for "no settings dialog" e2e_window_named '^Ustawienia programu$'
e2e_wait_active "the settings dialog does not have the focus" '^Ustawienia programu$'
e2e_key Right Right
e2e_key Tab Tab Tab Tab Tab Tab Tab Tab Tab
e2e_key ctrl+a
e2e_type --delay 60 '3'
e2e_key Tab
import -window root "$shots-settings.png" || e2e_fail "no screenshot of the settings dialog"
e2e_key Return
e2e_wait_active "the main window did not get the focus back from the settings" "$main"

e2e_close_confirmed

grep -q '^MarginB=10$' "$config" || e2e_fail "config.ini has $(grep MarginB "$config" || echo 'no MarginB')"
grep -q '^\[Tools\]$' "$config" || e2e_fail "no [Tools] in config.ini"
grep -q '^ToolsCount=2$' "$config" || e2e_fail "config.ini has $(grep ToolsCount "$config" || echo 'no ToolsCount')"
grep -q "^TP_2=$tool\$" "$config" || e2e_fail "the tool's path is not in config.ini"
grep -q '^Kol1=1001$' "$data_root/Ustawienia/all.filters" || e2e_fail "the saved filter lost its condition: $(cat "$data_root/Ustawienia/all.filters")"
echo "screenshots: $shots-edit.png $shots-configurator.png $shots-tools-menu.png $shots-filter.png $shots-filter-applied.png $shots-settings.png"
echo "PASSED"
