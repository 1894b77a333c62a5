#!/usr/bin/env bash
# The full edition on a generated 100,000-object catalogue as a desktop user meets it, under a
# window manager on a 1600x1000 screen, with the keyboard alone: the loading window and the main
# window are painted while the catalogue is read; Ctrl+A sums every object in a bar shown whole; a
# grouping is added from the module tree; then Alt+F4, and Return on each question: the save
# question saves, "Czy zamknąć program?" closes. The grouping must be in the saved catalogue.
# Screenshots of each step stay in the build folder.
#   desktop.sh <program folder> <catalogue maker> <build folder>
set -uo pipefail
app_dir=$1
maker=$2
out_dir=$3
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-desktop.log"
shots="$out_dir/e2e-desktop"

e2e_need_tools xvfb-run xdotool import convert python3
e2e_own_display "$0" "$@"
e2e_temp_home

data_root="$HOME/Documents/Trovanta"
catalogue="$data_root/BazaDanych/baza.xml"
"$maker" "$data_root" 100000 >"$E2E_LOG" 2>&1 || e2e_fail "the catalogue could not be made"
groups() {
  python3 -c 'import sys, xml.etree.ElementTree as ET; print(len(ET.parse(sys.argv[1]).getroot().find("Groups")))' "$1"
}
groups_before=$(groups "$catalogue") || e2e_fail "the made catalogue is unreadable"

# flat: the number of colours of a picture is at most 2 (a black or empty box)
painted() {
  local colours
  colours=$(convert "$1" -format %k info:) || return 1
  [ "$colours" -gt 2 ]
}

"$app_dir/trovanta" >>"$E2E_LOG" 2>&1 &
E2E_PID=$!

# the loading window, grabbed shortly after it appears, and the main window under it (which may
# take its own while longer to show on a busy machine)
loading=""
deadline=$((SECONDS + E2E_WAIT))
until loading=$(xdotool search --name '^Wczytywanie danych$' 2>/dev/null | head -1) && [ -n "$loading" ]; do
  e2e_fail_if_gone "no loading window 'Wczytywanie danych'"
  [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no loading window 'Wczytywanie danych' (waited $E2E_WAIT s)"
  sleep 0.05
done
sleep 0.3
import -window "$loading" "$shots-loading.png" || e2e_fail "no grab of the loading window"
main=""
until main=$(xdotool search --name '^Trovanta v\. ' 2>/dev/null | head -1) && [ -n "$main" ]; do
  xdotool search --name '^Wczytywanie danych$' >/dev/null 2>&1 ||
    e2e_fail "the load was over before the main window showed: no main window during the load"
  e2e_fail_if_gone "no main window during the load"
  [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no main window during the load (waited $E2E_WAIT s)"
  sleep 0.1
done
import -window "$main" "$shots-loading-main.png" || e2e_fail "no grab of the main window during the load"
import -window root "$shots-loading-screen.png" || e2e_fail "no screenshot during the load"
xdotool search --name '^Wczytywanie danych$' >/dev/null 2>&1 || e2e_fail "the load was over before the grabs: no proof of painting"
painted "$shots-loading.png" || e2e_fail "the loading window is one flat colour ($shots-loading.png)"
painted "$shots-loading-main.png" || e2e_fail "the main window is one flat colour during the load ($shots-loading-main.png)"

E2E_WAIT=$((E2E_WAIT * 3)) e2e_wait_for "no window titled 'Trovanta [.../baza.xml]'" e2e_window_named '^Trovanta \[.*baza\.xml\] $'
sleep 2 # the content shows half a second after the first activation
e2e_wait_active "the main window does not have the focus" '^Trovanta \['

# every object selected: the sums bar along the window's whole width
e2e_key ctrl+a
sleep 3
import -window root "$shots-sums.png" || e2e_fail "no screenshot of the sums"

# Shift+Tab from the list to the module tree (over the quick search and the tree's menu button),
# the first collection, Tab to the tree's menu button, Space: "Grupuj wpisy w zbiorze" >
# "Dodaj nową grupę"; in "Wybór pól" the second attribute and Enter
e2e_key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
e2e_key Down
sleep 1
e2e_key Tab
e2e_key space
e2e_key Down
e2e_key Right
e2e_key Return
e2e_wait_active "the field choice did not take the focus" '^Wybór pól$'
e2e_key Down
import -window root "$shots-grouping.png" || e2e_fail "no screenshot of the field choice"
e2e_key Return
e2e_wait_active "the main window did not get the focus back" '^Trovanta \['
e2e_window_named '^Trovanta \[.*baza\.xml\] \*$' || e2e_fail "the caption does not show the change ($(e2e_active_name))"

# Alt+F4: the save question takes the focus with "TAK" as its default; Return saves. Then
# "Czy zamknąć program?" with Polish buttons; Return closes.
e2e_key alt+F4
e2e_wait_for "no save question" e2e_window_named '^Ostrzeżenie$'
e2e_wait_active "the save question does not have the focus" '^Ostrzeżenie$'
sleep 0.5
import -window root "$shots-save-question.png" || e2e_fail "no screenshot of the save question"
e2e_key Return
e2e_wait_for "no question 'Uwaga' after saving" e2e_window_named '^Uwaga$'
e2e_wait_active "the question 'Uwaga' does not have the focus" '^Uwaga$'
sleep 0.5
import -window root "$shots-close-question.png" || e2e_fail "no screenshot of the close question"
e2e_key Return
e2e_wait_exit 120
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT"

groups_after=$(groups "$catalogue") || e2e_fail "the saved catalogue is unreadable"
[ "$groups_after" -eq $((groups_before + 1)) ] || e2e_fail "groupings before $groups_before, after $groups_after: the change was not saved"
echo "screenshots: $shots-loading.png $shots-loading-main.png $shots-sums.png $shots-grouping.png $shots-save-question.png $shots-close-question.png"
echo "PASSED"
