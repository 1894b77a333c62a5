#!/usr/bin/env bash
# A data folder whose lock names another computer (a disk last used by a computer that crashed), as
# a user meets it under a window manager: the start asks whether to take the folder over, a box of
# its own read off the screen (the computer, the process, since when, Tak and Nie). Escape and
# Return end the program with exit code 1 and the folder as it was; Tak by the keyboard takes the
# folder over, the catalogue loads and Ctrl+S saves it. Screenshots stay in the build folder.
#   foreign-lock.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
out_dir=$3
shot="$out_dir/e2e-foreign-lock.png"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-foreign-lock.log"

e2e_need_tools xvfb-run xdotool import openbox xprop convert tesseract sha256sum
e2e_own_display "$0" "$@"
e2e_temp_home
: >"$E2E_LOG"

data_root="$HOME/Documents/Trovanta/"
catalogue="${data_root}BazaDanych/baza.xml"
lock="${data_root}BazaDanych/.trovanta.lock"
mkdir -p "${data_root}BazaDanych"
printf '%s' '<Database ID="100001"><Types><Type Code="MN" Name="Monety" NameSingle="Moneta"><Attributes Number="0"/></Type></Types><Objects Number="1"><Item ID="100001" KOD="MN" KOD_I="" F_1="Denar koronny" ZDJ="0" DOK="0"/></Objects><Groups Number="0"/></Database>' >"$catalogue"
printf '4242\ntrovanta\nlaptop-ani\n' >"$lock"
touch -d '2024-03-12 14:05' "$lock" "$catalogue"
old_time=$(stat -c %Y "$catalogue")

# everything in the data folder as it stands: names, modes, times and bytes
folder_state() {
  (cd "$data_root" && find . -printf '%p %y %m %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
before=$(folder_state)

# the program started as a user starts it, its question waited for (a box of its own, captioned
# with the program's name)
start_to_question() {
  E2E_LOG_START=$(stat -c %s "$E2E_LOG" 2>/dev/null || echo 0)
  "$app_dir/trovanta" >>"$E2E_LOG" 2>&1 &
  E2E_PID=$!
  question_box() { xdotool search --all --onlyvisible --pid "$E2E_PID" --name '^Trovanta$' | head -1 | grep -q .; }
  e2e_wait_for "the start over another computer's lock asked nothing" question_box
  e2e_wait_active "the question does not have the focus" '^Trovanta$'
  sleep 0.5
  # the main window never showed meanwhile
  [ -z "$(xdotool search --all --onlyvisible --pid "$E2E_PID" --name '^Trovanta \[')" ] ||
    e2e_fail "the main window showed before the question was answered: $(e2e_shown_names)"
}

# Nie, the default: Return and Escape alike end the program, the folder untouched
for key in Escape Return; do
  start_to_question
  e2e_key "$key"
  e2e_wait_exit 20
  [ "$E2E_EXIT" -eq 1 ] || e2e_fail "$key on the question ended the program with exit code $E2E_EXIT, not 1"
  [ "$(folder_state)" = "$before" ] || e2e_fail "$key on the question changed the data folder: $(diff <(echo "$before") <(folder_state))"
done

start_to_question
import -window root "$shot" || e2e_fail "no screenshot"
box=$(xdotool search --all --onlyvisible --pid "$E2E_PID" --name '^Trovanta$' | head -1)
e2e_box_says "$box" "${shot%.png}-question.png" "the question" "Folder danych [" "/Documents/Trovanta/]" \
  "od 12-03-2024 14:05" "na komputerze" "laptop-ani" "(proces 4242)" "Tamten program" "folder danych?"
# its buttons, the row at the bottom of the box read word by word; in black and white, so that the
# focus frame of the default button and the buttons' icons do not blur their letters
buttons=$(convert "${shot%.png}-question.png" -gravity south -crop x44+0+0 +repage -colorspace gray \
    -resize 300% -threshold 40% png:- |
  OMP_THREAD_LIMIT=1 tesseract stdin - --psm 11 2>/dev/null)
for words in Tak Nie; do
  [[ "$buttons" == *"$words"* ]] || e2e_fail "the question has no button '$words': $buttons"
done

# Tak, by its key
e2e_key alt+t
e2e_wait_for "no main window after Tak" e2e_window_named '^Trovanta \[.*baza\.xml'
e2e_wait_active "the main window does not have the focus after Tak" '^Trovanta \['
sleep 2 # the content shows half a second after the first activation
import -window root "${shot%.png}-taken-over.png" || e2e_fail "no screenshot"
e2e_window_named '^Trovanta$' && e2e_fail "a message showed after Tak: $(e2e_shown_names)"
grep -q "^$E2E_PID\$" "$lock" || e2e_fail "the program did not take the lock over: $(cat "$lock")"

e2e_key ctrl+s
saved() { [ "$(stat -c %Y "$catalogue")" -gt "$old_time" ]; }
e2e_wait_for "Ctrl+S wrote no $catalogue" saved
# the catalogue was read before the save: its object is in what was written
grep -q 'F_1="Denar koronny"' "$catalogue" || e2e_fail "the saved catalogue lacks its object: $(cat "$catalogue")"
e2e_close_confirmed
[ -f "$lock" ] && e2e_fail "the lock stayed after the program ended"
echo "screenshots: $shot ${shot%.png}-question.png ${shot%.png}-taken-over.png"
echo "PASSED"
