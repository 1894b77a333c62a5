#!/usr/bin/env bash
# One program per data folder, as a user meets it under a window manager: the full edition runs;
# a second start over the same folder shows its message (a box of its own over the first window,
# read off the screen: the folder and the first program's process), Return ends it with exit code 1,
# and a write of the first program's that was on its way stays; the first saves with Ctrl+S. Killed, the first leaves its lock, and the
# next start takes the folder over and cleans up. Screenshots stay in the build folder.
#   one-program-per-folder.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
out_dir=$3
shot="$out_dir/e2e-one-program-per-folder.png"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-one-program-per-folder.log"

e2e_need_tools xvfb-run xdotool import openbox xprop convert tesseract
e2e_own_display "$0" "$@"
e2e_temp_home
: >"$E2E_LOG"

data_root="$HOME/Documents/Trovanta/"
catalogue="${data_root}BazaDanych/baza.xml"
lock="${data_root}BazaDanych/.trovanta.lock"
# what a save of the first program has written so far, under the name its write path gives
in_progress="${data_root}BazaDanych/.baza.xml.k3x9q2m7.zapis.tmp"

e2e_start "$app_dir/trovanta" '^Trovanta \[.*baza\.xml'
first=$E2E_PID
[ -f "$lock" ] || e2e_fail "the running program holds no lock in ${data_root}BazaDanych"
printf '<Database' >"$in_progress"

# the second start over the same folder
"$app_dir/trovanta" >>"$E2E_LOG" 2>&1 &
second=$!
second_box() { xdotool search --all --onlyvisible --pid "$second" --name '^Trovanta$' | head -1 | grep -q .; }
e2e_wait_for "the second start showed no message" second_box
e2e_wait_active "the second start's message does not have the focus" '^Trovanta$'
sleep 0.5
import -window root "$shot" || e2e_fail "no screenshot"
box=$(xdotool search --all --onlyvisible --pid "$second" --name '^Trovanta$' | head -1)
e2e_box_says "$box" "${shot%.png}-message.png" "the second start's message" \
  "Folder danych [" "/Documents/Trovanta/]" "inny uruchomiony program (proces $first)"
# its main window never showed
[ -z "$(xdotool search --all --onlyvisible --pid "$second" --name '^Trovanta \[')" ] ||
  e2e_fail "the second start showed a main window: $(e2e_shown_names)"
e2e_key Return
deadline=$((SECONDS + E2E_WAIT))
while kill -0 "$second" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the second start did not end after its message"
  sleep 0.2
done
second_exit=0
wait "$second" || second_exit=$?
[ "$second_exit" -eq 1 ] || e2e_fail "the second start ended with exit code $second_exit, not 1"
[ -f "$in_progress" ] || e2e_fail "the second start removed the first one's write in progress"
grep -q "^$first\$" "$lock" || e2e_fail "the lock is no longer the first program's: $(cat "$lock")"

# the first goes on and saves
e2e_wait_active "the first program's window does not have the focus back" '^Trovanta \['
e2e_key ctrl+s
e2e_wait_for "Ctrl+S in the first program wrote no $catalogue" test -s "$catalogue"

# killed, it leaves its lock behind; the next start takes the folder over
kill -KILL "$first"
wait "$first" 2>/dev/null
E2E_PID=""
[ -f "$lock" ] || e2e_fail "the killed program left no lock (nothing to take over)"
e2e_start "$app_dir/trovanta" '^Trovanta \[.*baza\.xml'
import -window root "${shot%.png}-taken-over.png" || e2e_fail "no screenshot"
e2e_window_named '^Trovanta$' && e2e_fail "the start after the kill showed a message: $(e2e_shown_names)"
grep -q "^$E2E_PID\$" "$lock" || e2e_fail "the new program did not take the lock over: $(cat "$lock")"
[ -f "$in_progress" ] && e2e_fail "the killed write's temporary file was not cleaned up"
e2e_close_confirmed
[ -f "$lock" ] && e2e_fail "the lock stayed after the program ended"
echo "screenshots: $shot ${shot%.png}-message.png ${shot%.png}-taken-over.png"
echo "PASSED"
