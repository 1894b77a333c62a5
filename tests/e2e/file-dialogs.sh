#!/usr/bin/env bash
# The full edition started from a working folder of its own, as a desktop menu or a terminal
# starts it anywhere, under a window manager and by the keyboard alone: the preview of one object's
# detail report exports through "Eksportuj (DOC, PDF) ..." three times. A bare name typed into the
# first file dialog (screenshot kept) is written into "Raporty" of the data folder; a full path to
# another folder goes there; a bare name typed next lands in that folder, the last one used.
# Nothing is written into the working folder, and the program closes with exit code 0.
#   file-dialogs.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
out_dir=$3
maker="$out_dir/tests/e2e_make_catalogue"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-file-dialogs.log"

e2e_need_tools xvfb-run xdotool import openbox xprop pdfinfo python3
e2e_own_display "$0" "$@"
e2e_temp_home
e2e_window_manager

data_root="$HOME/Documents/Trovanta"
"$maker" "$data_root" 3 || e2e_fail "the catalogue could not be made"
reports="$data_root/Raporty"
other="$HOME/inne"
mkdir -p "$other"

# what the program hands the desktop to open, recorded by a stub first on PATH
opened="$HOME/opened.txt"
mkdir -p "$HOME/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$opened" >"$HOME/bin/xdg-open"
chmod +x "$HOME/bin/xdg-open"
export PATH="$HOME/bin:$PATH"

# the program's working folder: empty, and none of the folders it writes to
work="$HOME/praca"
mkdir -p "$work"
cd "$work" || e2e_fail "cannot enter $work"

# export_as <typed name> <file expected> [<screenshot of the dialog>]: Space on "Eksportuj (DOC, PDF)
# ...", the name typed into the file dialog, Return; the file must come, and the message saying
# where it was written is confirmed, after which the button has the focus again
export_as() {
  local typed=$1 expected=$2
  e2e_wait_active "the preview does not have the focus" '^Podgląd wydruku$'
  e2e_key space
  e2e_wait_for "no file dialog 'Eksport to pliku DOC lub PDF'" e2e_window_named '^Eksport to pliku DOC lub PDF$'
  e2e_wait_active "the file dialog does not have the focus" '^Eksport to pliku DOC lub PDF$'
  if [ -n "${3:-}" ]; then
    sleep 1 # the folder's entries are listed once the dialog shows
    import -window root "$3" || e2e_fail "no screenshot of the file dialog"
  fi
  e2e_type --delay 30 "$typed"
  e2e_key Return
  e2e_wait_for "no $expected written for '$typed' (working folder: $(ls -A "$work"))" test -s "$expected"
  e2e_wait_for "no message saying where $expected was written" e2e_window_named '^Trovanta$'
  e2e_wait_active "the message saying where $expected was written does not have the focus" '^Trovanta$'
  e2e_key Return
  e2e_wait_for "the message saying where $expected was written did not close" e2e_window_gone '^Trovanta$'
  e2e_settle
}

: >"$E2E_LOG"
e2e_start "$app_dir/trovanta" '^Trovanta \[.*baza\.xml'

# the first row chosen; "Wydruk" (the fourth menu of the bar) opens the detail report for it
e2e_key Home
e2e_key space
e2e_open_window '^Raport szczegóły$' alt+p Escape Right Right Right Down Return
e2e_wait_active "'Raport szczegóły' does not have the focus" '^Raport szczegóły$'
# "Podgląd" is the default button
e2e_key Return
e2e_wait_for "no window titled 'Podgląd wydruku'" e2e_window_named '^Podgląd wydruku$'
e2e_wait_active "the preview does not have the focus" '^Podgląd wydruku$'
sleep 2 # the pages are drawn once the window shows
# the preview starts in its zoom box: "Eksportuj (DOC, PDF) ..." is four Tabs on
e2e_key Tab Tab Tab Tab

export_as "pierwszy" "$reports/pierwszy.pdf" "$out_dir/e2e-file-dialogs-export.png"
export_as "$other/drugi.pdf" "$other/drugi.pdf"
export_as "trzeci" "$other/trzeci.pdf"

e2e_key Escape
e2e_wait_active "the dialog does not have the focus after the preview" '^Raport szczegóły$'
e2e_key Escape
e2e_close_confirmed

left=$(ls -A "$work")
[ -z "$left" ] || e2e_fail "the working folder holds: $left"
for pdf in "$reports/pierwszy.pdf" "$other/drugi.pdf" "$other/trzeci.pdf"; do
  pdfinfo "$pdf" >/dev/null || e2e_fail "pdfinfo cannot read $pdf"
done
[ ! -e "$reports/trzeci.pdf" ] || e2e_fail "the third export went into Raporty, not into the folder last used"
# the stub sees file addresses ("file:///...")
python3 - "$opened" "$reports/pierwszy.pdf" "$other/drugi.pdf" "$other/trzeci.pdf" <<'PY' || e2e_fail "the stub xdg-open did not see the three files (it saw: $(cat "$opened" 2>/dev/null))"
import sys, urllib.parse
seen = [urllib.parse.unquote(line.strip().removeprefix("file://")) for line in open(sys.argv[1], encoding="utf-8")]
assert seen == sys.argv[2:], seen
PY
echo "screenshot: $out_dir/e2e-file-dialogs-export.png"
echo "PASSED"
