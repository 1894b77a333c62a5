#!/usr/bin/env bash
# The full edition over a dozen objects with four camera photos each (6000 x 4000; one a portrait
# shot stored on its side with its orientation tag), under a window manager. The selection moves
# through the objects with the keyboard, one key at a time and then held down; for every key the
# window thread's processor time is measured, and how long it waited on the disk at a stretch:
# neither may pass half a second. The last object's page and picture copies are checked, and a
# screenshot (the tiles and the details panel, the portrait upright) stays in the build folder.
#   camera-photos.sh <program folder> <photo maker> <build folder>
set -uo pipefail
app_dir=$1
maker=$2
out_dir=$3
shot="$out_dir/e2e-camera-photos.png"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-camera-photos.log"

e2e_need_tools xdotool import identify python3
[ -f "$app_dir/Reports/detail.html" ] || e2e_fail "the build did not copy data/ beside the program"

# the photos are made once per build folder: their grain takes a while
photos="$out_dir/e2e-photos"
"$maker" "$photos" || e2e_fail "the photos could not be made"

e2e_own_display "$0" "$@"
e2e_temp_home

# twelve objects, each with four photos: links to the four made, under names of their own, so
# that every object's photos are files the program has not read before
objects=12
data_root="$HOME/Documents/Trovanta"
media="$data_root/BazaDanych/Multimedia"
mkdir -p "$media"
for n in $(seq 1 $objects); do
  for k in 1 2 3 4; do
    ln -s "$photos/camera-$(( (n + k) % 4 + 1 )).jpg" "$media/obiekt$n-$k.jpg" || e2e_fail "no link to a photo"
  done
done
python3 - "$data_root/BazaDanych/baza.xml" "$objects" <<'PY' || e2e_fail "no generated catalogue"
import sys
count = int(sys.argv[2])
out = ['<?xml version="1.0" encoding="UTF-8"?>', f'<Database ID="{100000 + count}">', "<Types>",
       '<Type Code="MON" Name="Monety" NameSingle="Moneta" Countable="1" Markable="1" Buy="1" Sell="1" Value="1">',
       '<Attributes Number="1">',
       '<Item ID="1001" Name="Kraj" Group="" Type="TEXT" Precision="0" Width="110" OnList="1" Align="L" Lookup="0" Dictionary="0" Common="0" SubTitle="1"/>',
       "</Attributes></Type>", "</Types>", f'<Objects Number="{count}">']
for n in range(1, count + 1):
    photos = " ".join(f'ZDJN_{k}="Zdjęcie {k}" ZDJP_{k}="#obiekt{n}-{k}.jpg"' for k in range(1, 5))
    out.append(f'<Item ID="{100000 + n}" KOD="MON" F_1="Moneta {n:02d}" F_1001="Polska" ZDJ="4" {photos}/>')
out += ["</Objects>", '<Groups Number="0">', "</Groups>", "</Database>"]
open(sys.argv[1], "w", encoding="utf-8").write("\n".join(out) + "\n")
PY

"$app_dir/trovanta" >"$E2E_LOG" 2>&1 &
E2E_PID=$!
e2e_wait_for "no window titled 'Trovanta [...]'" e2e_window_named '^Trovanta \['
sleep 1.5 # the content shows half a second after the first activation
e2e_wait_active "the main window does not have the focus" '^Trovanta \['
e2e_settle

# The window thread is the program's first thread: its processor time in clock ticks (hundredths
# of a second).
main_ticks() {
  local -a stat
  read -r -a stat 2>/dev/null <"/proc/$E2E_PID/task/$E2E_PID/stat" || return 1
  echo "$((stat[13] + stat[14]))"
}

# Until it is stopped, looks at the window thread every twentieth of a second and writes the
# longest stretch of looks in which it waited on the disk (state "D") into the file.
watch_disk_waits() {
  local -a stat
  local run=0 longest=0
  while :; do
    read -r -a stat 2>/dev/null <"/proc/$E2E_PID/task/$E2E_PID/stat" || break
    if [ "${stat[2]}" = D ]; then
      run=$((run + 1))
      [ "$run" -gt "$longest" ] && longest=$run && echo "$longest" >"$1"
    else
      run=0
    fi
    sleep 0.05
  done
}

worst_ticks=0
worst_wait=0
# key <key> <count>: the key pressed count times without a pause (a key held down), then the
# program left to rest; the window thread's time is counted per key
key_and_measure() {
  local key=$1 count=$2 before after used per
  before=$(main_ticks) || e2e_fail "the program is gone"
  echo 0 >"$E2E_HOME/disk-waits"
  watch_disk_waits "$E2E_HOME/disk-waits" &
  local watcher=$!
  for _ in $(seq 1 "$count"); do
    xdotool key --clearmodifiers "$key"
    sleep 0.03
  done
  # the program rests once the photos asked for are decoded and the page is written
  e2e_settle
  kill "$watcher" 2>/dev/null
  wait "$watcher" 2>/dev/null
  longest_wait=$(cat "$E2E_HOME/disk-waits")
  e2e_fail_if_gone "moving the selection"
  after=$(main_ticks) || e2e_fail "the program is gone"
  used=$((after - before))
  per=$(( (used + count - 1) / count ))
  echo "$key x$count: window thread ${used}0 ms (${per}0 ms a key), longest wait on the disk $((longest_wait * 50)) ms"
  [ "$per" -gt "$worst_ticks" ] && worst_ticks=$per
  [ "$longest_wait" -gt "$worst_wait" ] && worst_wait=$longest_wait
}

# The keyboard starts in the tiles, the first object selected: Right moves one object on.
for _ in $(seq 1 5); do
  key_and_measure Right 1
done
key_and_measure Right 6
key_and_measure Home 1
key_and_measure End 1

[ "$worst_ticks" -le 50 ] ||
  e2e_fail "a move of the selection kept the window thread busy ${worst_ticks}0 ms (at most 500 ms)"
[ "$((worst_wait * 50))" -le 500 ] ||
  e2e_fail "a move of the selection kept the window thread waiting on the disk $((worst_wait * 50)) ms"

sleep 0.5
import -window root "$shot" || e2e_fail "no screenshot"
echo "screenshot: $shot"

# the last object's page, with its four copies 200 pixels wide; the portrait (its fourth photo,
# camera-4) upright: taller than wide
page="$data_root/Raporty/details.html"
[ -s "$page" ] || e2e_fail "the details panel made no page"
grep -q "Moneta $objects" "$page" || e2e_fail "the details page is not the one of the last object"
for k in 1 2 3 4; do
  size=$(identify -format '%wx%h' "$data_root/Raporty/img_$k.jpeg" 2>/dev/null) || e2e_fail "no picture copy img_$k.jpeg"
  case $(( (objects + k) % 4 + 1 )) in
    4) [ "$size" = 200x300 ] || e2e_fail "the portrait's copy is $size, not upright 200x300" ;;
    *) [ "$size" = 200x133 ] || e2e_fail "the copy img_$k.jpeg is $size, not 200x133" ;;
  esac
done

e2e_close_confirmed
echo "PASSED"
