#!/usr/bin/env bash
# The full edition on a generated 100,000-object catalogue as a desktop user meets it, under a
# window manager on a 1600x1000 screen, with the keyboard alone: the loading window and the main
# window are painted while the catalogue is read; Ctrl+A sums every object in a bar shown whole; a
# grouping is added from the module tree; then Alt+F4, and Return on each question: the save
# question saves, "Czy zamknąć program?" closes. The grouping must be in the saved catalogue.
# Screenshots of each step stay in the build folder.
#   desktop.sh <program folder> <catalogue maker> <build folder>
# The program folder may be an optimised build's (scripts/build puts it in build/app), with the
# catalogue maker and the build folder of a test build:
#   tests/e2e/desktop.sh build/app build-test/tests/e2e_make_catalogue build-test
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

# The proof that the loading window and the main window under it are painted while the catalogue
# is read must not race the load, which on an optimised build lasts about a second. So the program
# runs in short slices from its start and is held (SIGSTOP) while each look is taken: at every look
# the load is exactly as far as the program got, however fast it goes, and a look that comes too
# early is simply taken again after the next slice. The X server and the window manager run on, so
# whatever the program has painted stays on the screen for the grabs.
slice=0.02
proof=""
over=""
loading_seen=""

# one look at the held program: the two windows grabbed when both show, proof when both are
# painted; over when the load has ended (the loading window gone, or the main window titled with
# the catalogue). Ends with the program running again.
look() {
  local loading main
  kill -STOP "$E2E_PID" 2>/dev/null || return 0
  loading=$(xdotool search --onlyvisible --name '^Wczytywanie danych$' 2>/dev/null | head -1)
  main=$(xdotool search --onlyvisible --name '^Trovanta v\. ' 2>/dev/null | head -1)
  if [ -n "$loading" ]; then
    loading_seen=1
  elif [ -n "$loading_seen" ]; then
    over=1
  fi
  e2e_window_named '^Trovanta \[' && over=1
  if [ -z "$over" ] && [ -n "$loading" ] && [ -n "$main" ] &&
     import -window "$loading" "$shots-loading.png" 2>/dev/null &&
     import -window "$main" "$shots-loading-main.png" 2>/dev/null &&
     painted "$shots-loading.png" && painted "$shots-loading-main.png"; then
    import -window root "$shots-loading-screen.png" 2>/dev/null
    proof=1
  fi
  kill -CONT "$E2E_PID" 2>/dev/null
  return 0
}

"$app_dir/trovanta" >>"$E2E_LOG" 2>&1 &
E2E_PID=$!
deadline=$((SECONDS + E2E_WAIT * 3))
until [ -n "$proof" ]; do
  sleep "$slice"
  look
  [ -n "$proof" ] && break
  e2e_fail_if_gone "no loading window 'Wczytywanie danych' painted"
  [ -z "$over" ] ||
    e2e_fail "the load was over before the loading window and the main window under it were both painted ($shots-loading.png, $shots-loading-main.png)"
  [ "$SECONDS" -lt "$deadline" ] ||
    e2e_fail "no painted loading window over a painted main window (waited $((E2E_WAIT * 3)) s; shown: $(e2e_shown_names))"
done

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
e2e_menu space Down Right Return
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
