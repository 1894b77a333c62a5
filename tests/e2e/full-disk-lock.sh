#!/usr/bin/env bash
# One program per data folder when the disk is full, as a user meets it under a window manager,
# the keyboard alone: the data folder on a small disk filled to the last block. The full edition
# starts, says the disk is full (read off the screen), the first coin is deleted and Ctrl+S is
# refused with that cause. Room is made; a second program starts there and takes the folder, deletes
# the last coin and saves; the first one's Ctrl+S is refused, naming the second. Once the second has
# closed, the first one's Ctrl+S keeps the second one's file in "Archiwum" and saves its own: no
# change is lost. Screenshots stay in the build folder.
# The small disk is a tmpfs mounted for the run, else a file-system image through a loop device,
# else a tmpfs in a user and mount namespace of the run's own (unshare -Urm); under CI one of them
# must work. What the run mounted it unmounts, whatever happens.
#   full-disk-lock.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
out_dir=$3
shot="$out_dir/e2e-full-disk-lock"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-full-disk-lock.log"

# small_disk <folder> <kilobytes>: a disk of that size mounted on the folder (SMALL_DISK_MOUNT),
# a tmpfs or an ext2 image; fails when neither can be mounted
small_disk() {
  local folder=$1 kb=$2
  mkdir -p "$folder"
  if mount -t tmpfs -o "size=${kb}k" tmpfs "$folder" 2>/dev/null; then
    SMALL_DISK_MOUNT=$folder
    return 0
  fi
  command -v mkfs.ext2 >/dev/null || return 1
  local image="$folder.img"
  truncate -s "${kb}k" "$image" && mkfs.ext2 -q -F -m 0 "$image" >/dev/null 2>&1 || return 1
  # a loop device let go a moment ago (the probe's) may still be on its way back
  local try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    if mount -o loop "$image" "$folder" 2>/dev/null; then
      SMALL_DISK_MOUNT=$folder
      return 0
    fi
    sleep 0.5
  done
  rm -f "$image"
  return 1
}

# where mounting is refused, the run goes on in a namespace of its own, in which it may mount
if [ -z "${E2E_OWN_NAMESPACE:-}" ]; then
  probe=$(mktemp -d "${TMPDIR:-/tmp}/trovanta-e2e-disk.XXXXXX")
  SMALL_DISK_MOUNT=""
  if small_disk "$probe/dysk" 512; then
    umount "$SMALL_DISK_MOUNT"
    rm -rf "$probe"
  else
    rm -rf "$probe"
    if command -v unshare >/dev/null && unshare -Urm true 2>/dev/null; then
      E2E_OWN_NAMESPACE=1 exec unshare -Urm bash "$0" "$@"
    fi
    [ "${CI:-}" = true ] && { echo "FAILED: no small disk can be mounted here (tmpfs, image or namespace)"; exit 1; }
    e2e_skip "no small disk can be mounted here (tmpfs, image or namespace)"
  fi
fi

e2e_need_tools xvfb-run xdotool import openbox xprop convert tesseract python3
e2e_own_display "$0" "$@"
e2e_temp_home
SMALL_DISK_MOUNT=""
# the disk is let go before the home under it is removed; the run's own exit status goes on to
# e2e_cleanup, which also ends the second program
trap 'status=$?; e2e_stop "${second:-}"; e2e_stop "${E2E_PID:-}"; [ -n "$SMALL_DISK_MOUNT" ] && umount -l "$SMALL_DISK_MOUNT";
      rm -f "$HOME/Documents.img"; (exit $status); e2e_cleanup' EXIT
: >"$E2E_LOG"

disk="$HOME/Documents"
small_disk "$disk" 512 || e2e_fail "the small disk could not be mounted on $disk"
data_root="$disk/Trovanta"
catalogue="$data_root/BazaDanych/baza.xml"
archive="$data_root/BazaDanych/Archiwum"
lock="$data_root/BazaDanych/.trovanta.lock"
# the folders the program makes, made while there is room (a folder of an image takes a block)
for folder in Raporty Ustawienia Miniatury BazaDanych/Archiwum BazaDanych/Multimedia; do
  mkdir -p "$data_root/$folder"
done
python3 - "$catalogue" <<'PY' || e2e_fail "the catalogue could not be made"
import sys
items = "".join(f'<Item ID="{100000 + k}" KOD="MON" F_2="{100000 + k}" F_1="{name}"/>'
                for k, name in enumerate(["Denar", "Grosz", "Talar"], start=1))
open(sys.argv[1], "w", encoding="utf-8").write(
    '<?xml version="1.0" encoding="UTF-8"?>\n<Database ID="100003"><Types>'
    '<Type Code="MON" Name="Monety" NameSingle="Moneta" Countable="0" Markable="1" Buy="0" Sell="0" Value="0">'
    '<Attributes Number="0"/></Type></Types>'
    f'<Objects Number="3">{items}</Objects><Groups Number="0"/></Database>\n')
PY
# the list view, as the settings of an earlier session left it; backups at every save
mkdir -p "$XDG_CONFIG_HOME/vendrik/Trovanta"
printf '[Ogolne]\ngListViewAsKafelki=0\ngMakeBackupBeforeSave=1\n' >"$XDG_CONFIG_HOME/vendrik/Trovanta/config.ini"
filler="$disk/zapelnienie"
# to the last block, whatever the file system: a big file, then small ones for the blocks a big
# one cannot take (its own index blocks)
cat /dev/zero >"$filler" 2>/dev/null
n=0
while { printf x >"$filler.$n"; } 2>/dev/null; do n=$((n + 1)); done
{ printf x >"$disk/proba"; } 2>/dev/null && e2e_fail "the disk still takes writes after it was filled"

# the names of the coins in a catalogue file, in file order
coins() {
  python3 - "$1" <<'PY'
import sys, xml.dom.minidom
doc = xml.dom.minidom.parse(sys.argv[1])  # strict: any fault fails
print(" ".join(o.getAttribute("F_1") for o in doc.getElementsByTagName("Objects")[0].getElementsByTagName("Item")))
PY
}

# active_is <pid>: the window that has the focus is one of that program's
active_is() {
  [ "$(xdotool getactivewindow getwindowpid 2>/dev/null)" = "$1" ]
}

# box_of <pid> <what> <shot> <words...>: the program's message box (captioned "Trovanta") waits
# for the keyboard, is photographed and read (see e2e_box_says), and closed with Return
box_of() {
  local pid=$1 what=$2 picture=$3 box
  shift 3
  box_shown() { xdotool search --all --onlyvisible --pid "$pid" --name '^Trovanta$' | head -1 | grep -q .; }
  e2e_wait_for "$what: no message" box_shown
  e2e_wait_active "$what: the message does not have the focus" '^Trovanta$'
  sleep 0.5
  box=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Trovanta$' | head -1)
  import -window root "$picture.png" || e2e_fail "no screenshot"
  e2e_box_says "$box" "$picture-box.png" "$what" "$@"
  e2e_key Return
  e2e_wait_for "$what: the message did not close" e2e_window_gone '^Trovanta$'
}

# Delete on the row the keys reach, answered TAK (one Tab from NIE, which has the focus)
delete_row() {
  e2e_key "$1"
  e2e_wait_for "no question before the delete" e2e_window_named '^Ostrzeżenie$'
  e2e_wait_active "the question does not have the focus" '^Ostrzeżenie$'
  e2e_key Tab space
  e2e_wait_active "the main window did not get the focus back after the delete" '^Trovanta \['
}

main='^Trovanta \['
before=$(md5sum <"$catalogue")

# the first program: the disk is full, said so at the start
"$app_dir/trovanta" >>"$E2E_LOG" 2>&1 &
E2E_PID=$!
first=$E2E_PID
box_of "$first" "the start on a full disk" "$shot-start" \
  "folderu danych [" "/Documents/Trovanta/]" "Brak wolnego miejsca na"
e2e_wait_active "the main window does not have the focus after the note" "$main"
sleep 2 # the content shows half a second after the first activation
[ -f "$lock" ] && e2e_fail "a lock was made on the full disk: $(cat "$lock")"
# the first coin, selected at the start
delete_row Delete
e2e_key ctrl+s
box_of "$first" "Ctrl+S on a full disk" "$shot-refused-full" "Brak wolnego miejsca na"
[ "$(md5sum <"$catalogue")" = "$before" ] || e2e_fail "the save on a full disk changed baza.xml"

# room again: a second program starts there and takes the folder
rm -f "$filler" "$filler".*
E2E_PID=""
"$app_dir/trovanta" >>"$E2E_LOG" 2>&1 &
second=$!
E2E_PID=$second
e2e_wait_for "the second program showed no main window" active_is "$second"
e2e_wait_active "the second program's window does not have the focus" "$main"
sleep 2
e2e_window_named '^Trovanta$' && e2e_fail "the second program showed a message: $(e2e_shown_names)"
grep -q "^$second\$" "$lock" || e2e_fail "the second program holds no lock: $(cat "$lock" 2>/dev/null)"
# the last coin: the first row is selected at the start
e2e_key ctrl+Home Down Down
delete_row Delete
e2e_key ctrl+s
holds() { [ "$(coins "$2" 2>/dev/null)" = "$1" ]; }
e2e_wait_for "the second program's Ctrl+S did not save 'Denar Grosz' (baza.xml holds '$(coins "$catalogue")')" \
  holds "Denar Grosz" "$catalogue"
import -window root "$shot-two-programs.png" || e2e_fail "no screenshot"

# the first program's Ctrl+S while the second holds the folder: refused, naming it
e2e_key alt+Tab
e2e_wait_for "Alt+Tab did not bring the first program's window" active_is "$first"
E2E_PID=$first
e2e_key ctrl+s
box_of "$first" "Ctrl+S while another program holds the folder" "$shot-refused-in-use" \
  "inny uruchomiony program (proces $second)"
[ "$(coins "$catalogue")" = "Denar Grosz" ] || e2e_fail "the first program saved over the second one's save"

# the second closes; the first one's Ctrl+S keeps its file, then saves its own
e2e_key alt+Tab
e2e_wait_for "Alt+Tab did not bring the second program's window" active_is "$second"
E2E_PID=$second
e2e_close_confirmed
second=""
E2E_PID=$first
e2e_wait_for "the first program's window did not get the focus back" active_is "$first"
e2e_key ctrl+s
box_of "$first" "Ctrl+S after the second program saved" "$shot-kept" "inny program" "Archiwum/baza"
kept=$(ls "$archive"/*"inny program.xml" 2>/dev/null | head -1)
[ -n "$kept" ] || e2e_fail "the second program's file was not kept in $archive: $(ls "$archive")"
[ "$(coins "$kept")" = "Denar Grosz" ] || e2e_fail "the kept file holds '$(coins "$kept")'"
[ "$(coins "$catalogue")" = "Grosz Talar" ] || e2e_fail "the first program saved '$(coins "$catalogue")'"
grep -q "^$first\$" "$lock" || e2e_fail "the first program holds no lock after its save: $(cat "$lock" 2>/dev/null)"
e2e_close_confirmed
[ -f "$lock" ] && e2e_fail "the lock stayed after the program ended"
echo "screenshots: $shot-*.png"
echo "PASSED"
