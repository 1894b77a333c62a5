#!/usr/bin/env bash
# The record window by keyboard alone: the coin edition starts over a new catalogue, Insert opens
# "Moneta - nowy wpis", a name and a face value are typed (Enter moves between the fields and
# groups the digits), Escape asks "Czy zapisać dane?" and Yes saves; Ctrl+S writes the catalogue.
# Then Enter on the listed row opens "Moneta - edycja wpisu", the name is changed and saved the
# same way. Screenshots of the record window and of the list stay in the build folder.
#   record-window.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
src_dir=$2
out_dir=$3
shot_new="$out_dir/e2e-record-window-new.png"
shot_edit="$out_dir/e2e-record-window-edit.png"
shot_list="$out_dir/e2e-record-window-list.png"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-record-window.log"

e2e_need_tools xdotool import python3 openbox xprop xclip
[ -f "$app_dir/Template/pl_monety.xml" ] || e2e_fail "the build did not copy data/ beside the program"
[ -L "$app_dir/ZbiorexNV" ] || e2e_fail "the build did not make the link ZbiorexNV"

e2e_own_display "$0" "$@"
e2e_temp_home

"$app_dir/ZbiorexNV" >"$E2E_LOG" 2>&1 &
E2E_PID=$!

e2e_wait_for "no window titled 'Trovanta [Monety] [...]'" e2e_window_named '^Trovanta \[Monety\] \['
main=$(xdotool search --name '^Trovanta \[Monety\] \[' | head -1)
sleep 1.5 # the content shows half a second after the first activation

# a record window comes up by itself, with the focus in the name
wait_record() {
  e2e_wait_for "no window titled '$1'" e2e_window_named "^$1\$"
  e2e_wait_active "the window '$1' does not have the focus" "^$1\$"
  sleep 1
}
# the question box "Uwaga" answered with its default button, Yes
answer_yes() {
  e2e_answer '^Uwaga$' Return
  for _ in $(seq 1 50); do
    e2e_window_named "$1" || return 0
    sleep 0.2
  done
  e2e_fail "the window '$1' stayed open after Yes"
}

# "Złoty dukat" and a suffix. xdotool types a letter the keyboard map lacks by mapping it onto a
# spare key for a moment and back, which a busy program can see only after the mapping is gone:
# that letter is pasted instead, through the run's own clipboard.
type_name() {
  xdotool type --delay 80 'Z'
  e2e_settle
  printf 'ł' | xclip -selection clipboard
  e2e_key ctrl+v
  xdotool type --delay 80 "oty dukat$1"
}

e2e_wait_active "the main window does not have the focus" '^Trovanta \[Monety\] \['
e2e_open_window '^Moneta - nowy wpis$' Insert
wait_record 'Moneta - nowy wpis'
type_name ''
xdotool key --clearmodifiers Return
xdotool type --delay 60 '1234567'
xdotool key --clearmodifiers Return
sleep 0.7
import -window root "$shot_new" || e2e_fail "no screenshot"
xdotool key --clearmodifiers Escape
data_root="$HOME/Documents/Monety"
catalogue="$data_root/BazaDanych/baza.xml"
# the file as written last: every save puts a new file in place
stamp() { stat -c %i.%Y.%s "$catalogue" 2>/dev/null; }
# Ctrl+S once the main window has the keyboard again; pressed again while nothing was written
save_catalogue() {
  local before
  before=$(stamp)
  e2e_wait_active "the main window does not have the focus before Ctrl+S" '^Trovanta \[Monety\] \['
  for _ in 1 2 3 4; do
    sleep 0.5
    xdotool key --clearmodifiers ctrl+s
    for _ in $(seq 1 25); do
      [ "$(stamp)" != "$before" ] && return 0
      sleep 0.2
    done
  done
  e2e_fail "Ctrl+S wrote nothing to $catalogue"
}

answer_yes '^Moneta - nowy wpis$'
save_catalogue
sleep 0.5
import -window root "$shot_list" || e2e_fail "no screenshot"
cp "$catalogue" "$out_dir/e2e-record-window-first.xml"

check() {
  python3 - "$src_dir/data/Template/pl_monety.xml" "$catalogue" "$1" "$out_dir/e2e-record-window-first.xml" <<'PY'
import datetime, sys, xml.etree.ElementTree as ET
template, catalogue, name, first = sys.argv[1:]
code = ET.parse(template).getroot().get("Code")
items = ET.parse(catalogue).getroot().find("Objects").findall("Item")
assert len(items) == 1, f"{len(items)} objects"
item = items[0].attrib
today = datetime.date.today().strftime("%d-%m-%Y")
assert item["KOD"] == code, item
assert item["F_1"] == name, item["F_1"]
assert item["F_1008"] == "1234567", item.get("F_1008")
assert item["F_2"] == item["ID"], item
assert item["F_10"] == today and item["F_11"] == today, item
before = ET.parse(first).getroot().find("Objects").find("Item").attrib
changed = {k for k in set(before) | set(item) if before.get(k) != item.get(k)}
assert changed <= {"F_1"}, f"attributes changed besides the name: {changed}"
print("object", item["ID"], "of", code, "named", repr(item["F_1"]), "- changed:", sorted(changed) or "nothing")
PY
}
check 'Złoty dukat' || e2e_fail "the catalogue after adding"

# the listed row: Enter edits it
sleep 1
xdotool key --clearmodifiers Return
wait_record 'Moneta - edycja wpisu'
xdotool key --clearmodifiers ctrl+a
type_name ' 1923'
sleep 0.5
import -window root "$shot_edit" || e2e_fail "no screenshot"
xdotool key --clearmodifiers Escape
answer_yes '^Moneta - edycja wpisu$'
save_catalogue
sleep 0.5
check 'Złoty dukat 1923' || e2e_fail "the catalogue after editing"

e2e_close_confirmed "$main"
echo "screenshots: $shot_new $shot_edit $shot_list"
echo "PASSED"
