#!/usr/bin/env bash
# A save that cannot be written, as a user meets it, keyboard only under a window manager: the
# full edition over a generated catalogue, Ctrl+S, the Polish message, Return, and the program
# still running with "baza.xml" byte for byte as it was and no temporary file beside it.
# Run twice: under a file-size limit (ulimit -f, whose signal the program ignores), and, when run
# as root (as CI is), on a nearly full tmpfs mounted for the run (the disk-full case).
#   failed-save.sh <program folder> <catalogue maker> <build folder>
set -uo pipefail
app_dir=$1
maker=$2
out_dir=$3
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-failed-save.log"

e2e_need_tools xvfb-run xdotool import python3 openbox xprop md5sum
e2e_own_display "$0" "$@"
e2e_temp_home

mounted=""
# the tmpfs is let go before the home under it is removed; the run's own exit status goes on to
# e2e_cleanup
trap 'status=$?; [ -n "$mounted" ] && umount "$mounted"; (exit $status); e2e_cleanup' EXIT
: >"$E2E_LOG"

key() {
  xdotool key --clearmodifiers "$@"
  sleep 0.4
}

# one run: the program started by the given command line, Ctrl+S, the message, Return, close
try_save() {
  local how=$1 shot=$2
  shift 2
  local catalogue="$HOME/Documents/Trovanta/BazaDanych/baza.xml"
  local before
  before=$(md5sum <"$catalogue")
  "$@" >>"$E2E_LOG" 2>&1 &
  E2E_PID=$!
  e2e_wait_for "$how: no main window" e2e_window_named '^Trovanta \[.*baza\.xml'
  sleep 2 # the content shows half a second after the first activation
  e2e_wait_active "$how: the main window does not have the focus" '^Trovanta \['
  key ctrl+s
  e2e_wait_for "$how: no message after the failed save" e2e_window_named '^Trovanta$'
  e2e_wait_active "$how: the message does not have the focus" '^Trovanta$'
  sleep 0.5
  import -window root "$shot" || e2e_fail "no screenshot"
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "$how: the program ended"
  key Return
  e2e_wait_active "$how: the main window did not get the focus back" '^Trovanta \['
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "$how: the program ended after the message"
  [ "$(md5sum <"$catalogue")" = "$before" ] || e2e_fail "$how: baza.xml changed"
  local leftovers
  leftovers=$(find "$(dirname "$catalogue")" -maxdepth 2 -name 'baza*.xml.??????' | head -1)
  [ -z "$leftovers" ] || e2e_fail "$how: temporary file left: $leftovers"
  # the close question, answered with the keyboard; the window stays marked unsaved no more
  key ctrl+x
  e2e_wait_for "$how: no question at close" e2e_window_named '^Uwaga$'
  e2e_wait_active "$how: the question at close does not have the focus" '^Uwaga$'
  key Return
  e2e_wait_exit 20
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "$how: exit code $E2E_EXIT"
  echo "$how: message shown, baza.xml intact, screenshot $shot"
}

data_root="$HOME/Documents/Trovanta"
"$maker" "$data_root" 1500 >>"$E2E_LOG" 2>&1 || e2e_fail "the catalogue could not be made"
size_kb=$(( $(stat -c %s "$data_root/BazaDanych/baza.xml") / 1024 ))
[ "$size_kb" -gt 200 ] || e2e_fail "the catalogue is too small to cut: $size_kb KB"

# a file-size limit half the catalogue: the backup copy and the save both stop half-way
try_save "ulimit -f" "$out_dir/e2e-failed-save-ulimit.png" \
  bash -c "ulimit -f $((size_kb / 2)); exec \"$app_dir/trovanta\""

if [ "$(id -u)" -eq 0 ]; then
  # the same data folder (the catalogue and the thumbnails the first run made) on a tmpfs with
  # room for it and half a catalogue more
  disk="$HOME/Documents"
  mkdir -p "$HOME/prepared"
  mv "$data_root" "$HOME/prepared/"
  folder_kb=$(du -sk "$HOME/prepared/Trovanta" | cut -f1)
  if mount -t tmpfs -o size=$((folder_kb + size_kb / 2 + 512))k tmpfs "$disk"; then
    mounted="$disk"
    cp -a "$HOME/prepared/Trovanta" "$disk/"
    try_save "full disk" "$out_dir/e2e-failed-save-disk.png" "$app_dir/trovanta"
  else
    [ "${CI:-}" = true ] && e2e_fail "tmpfs could not be mounted as root"
    echo "tmpfs could not be mounted: the disk-full run is left out"
  fi
fi
echo "PASSED"
