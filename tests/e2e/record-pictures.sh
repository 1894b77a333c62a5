#!/usr/bin/env bash
# Pictures of the record window by keyboard alone: the coin edition over a new catalogue, Insert,
# a name; Alt+K opens the scanner, "Rozpocznij skanowanie" and "Skanuj" scan SANE's test device
# test:0, one turn to the right, a name, Enter inserts the scan; Alt+U opens the picture search,
# whose first page goes to the browser (BROWSER records the address); a PNG put on the clipboard
# by xclip comes in with "Wstaw skopiowane zdjęcie"; Escape and Yes, Ctrl+S. The catalogue then
# holds the scan (named as typed, "#{GUID}.jpeg", turned) and "Zdjęcie" ("#{GUID}.bmp", the
# PNG's size). Screenshots of the scan window, the scanner, the search window and the record
# window with both tiles stay in the build folder.
#   record-pictures.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
src_dir=$2
out_dir=$3
shot_scanner="$out_dir/e2e-record-pictures-scanner.png"
shot_record="$out_dir/e2e-record-pictures-record.png"
shot_scan="$out_dir/e2e-record-pictures-scan-dialog.png"
shot_search="$out_dir/e2e-record-pictures-search.png"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-record-pictures.log"

e2e_need_tools xvfb-run xdotool import python3 openbox xprop xclip scanimage
[ -L "$app_dir/ZbiorexNV" ] || e2e_fail "the build did not make the link ZbiorexNV"
sane_test=$(ls /usr/lib/*/sane/libsane-test.so.1 /usr/lib/sane/libsane-test.so.1 2>/dev/null | head -1)
if [ -z "$sane_test" ]; then
  [ "${CI:-}" = true ] && e2e_fail "SANE's test backend is missing"
  e2e_skip "SANE's test backend is missing (scripts/install-deps installs libsane-dev)"
fi

e2e_own_display "$0" "$@"
e2e_temp_home

# the scanner: SANE's test backend alone, one device
export SANE_CONFIG_DIR="$E2E_HOME/sane"
mkdir -p "$SANE_CONFIG_DIR"
echo test >"$SANE_CONFIG_DIR/dll.conf"
printf 'number_of_devices 1\ntest-picture "Color pattern"\n' >"$SANE_CONFIG_DIR/test.conf"
# the size the test device gives at the scan window's defaults (colour, 300 dpi)
read -r scan_w scan_h < <(scanimage -d test:0 --mode Color --resolution 300 --format=pnm 2>/dev/null |
  python3 -c 'import sys
words = [w for line in sys.stdin.buffer.read(256).split(b"\n")[:4] if not line.startswith(b"#") for w in line.split()]
print(int(words[1]), int(words[2]))')
[ -n "${scan_h:-}" ] || e2e_fail "scanimage gave no picture of test:0"
# the browser: a script that writes down what it was asked to open
export BROWSER="$E2E_HOME/browser.sh"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened.txt"\n' "$E2E_HOME" >"$BROWSER"
chmod +x "$BROWSER"
python3 - "$E2E_HOME/copied.png" <<'PY'
import struct, sys, zlib
w, h = 7, 5
raw = b"".join(b"\x00" + b"\x20\x90\xd0" * w for _ in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY

"$app_dir/ZbiorexNV" >"$E2E_LOG" 2>&1 &
E2E_PID=$!
e2e_wait_for "no window titled 'Trovanta [Monety] [...]'" e2e_window_named '^Trovanta \[Monety\] \['
sleep 1.5 # the content shows half a second after the first activation
e2e_wait_active "the main window does not have the focus" '^Trovanta \[Monety\] \['

e2e_key Insert
e2e_wait_active "the record window does not have the focus" '^Moneta - nowy wpis$'
sleep 1
xdotool type --delay 80 'Dukat'
sleep 0.3

# the scanner: its window takes the focus on "Rozpocznij skanowanie"
e2e_key alt+k
e2e_wait_active "the scanner window does not have the focus" '^Skaner$'
e2e_key space
e2e_wait_active "the scan window does not have the focus" '^Skanowanie$'
sleep 0.5
import -window root "$shot_scan" || e2e_fail "no screenshot"
e2e_key Return
e2e_wait_active "the scanner window did not come back after the scan" '^Skaner$'
sleep 1
# the focus is in the name: back to "W prawo o 90°", turn, and back to the name
for _ in 1 2 3 4 5; do e2e_key shift+Tab; done
e2e_key space
sleep 1
for _ in 1 2 3 4 5; do e2e_key Tab; done
xdotool type --delay 80 'Skan awersu'
sleep 0.7
import -window root "$shot_scanner" || e2e_fail "no screenshot"
e2e_key Return
e2e_wait_active "the record window did not come back after Wstaw" '^Moneta - nowy wpis$'
sleep 0.5

# the picture search: the first page to the browser, the copied picture in from the clipboard
e2e_key alt+u
e2e_wait_active "the search window does not have the focus" '^Znajdź zdjęcie$'
e2e_wait_for "the browser was not started" test -s "$E2E_HOME/opened.txt"
opened=$(head -1 "$E2E_HOME/opened.txt")
expected='https://www.google.com/search?site=imghp&tbm=isch&q=Dukat+Moneta'
[ "$opened" = "$expected" ] || e2e_fail "the browser got '$opened', not '$expected'"
xclip -selection clipboard -t image/png -i "$E2E_HOME/copied.png"
sleep 0.5
import -window root "$shot_search" || e2e_fail "no screenshot"
e2e_key Tab
e2e_key Tab
e2e_key space
e2e_wait_active "the message 'Zdjęcie zostało wstawione.' does not have the focus" '^Trovanta \[Monety\]$'
e2e_key Return
e2e_wait_active "the search window did not come back" '^Znajdź zdjęcie$'
e2e_key Escape
e2e_wait_active "the record window did not come back" '^Moneta - nowy wpis$'
sleep 1
import -window root "$shot_record" || e2e_fail "no screenshot"
[ "$(wc -l <"$E2E_HOME/opened.txt")" -eq 1 ] || e2e_fail "the browser was started more than once: $(cat "$E2E_HOME/opened.txt")"

# Escape, Yes, and Ctrl+S once the main window has the keyboard again
e2e_key Escape
e2e_answer '^Uwaga$' Return
data_root="$HOME/Documents/Monety"
catalogue="$data_root/BazaDanych/baza.xml"
e2e_wait_active "the main window does not have the focus" '^Trovanta \[Monety\]'
for _ in 1 2 3 4; do
  e2e_key ctrl+s
  for _ in $(seq 1 25); do
    grep -q 'ZDJ' "$catalogue" 2>/dev/null && break 2
    sleep 0.2
  done
done

python3 - "$catalogue" "$data_root/BazaDanych/Multimedia" "$scan_w" "$scan_h" <<'PY' || e2e_fail "the catalogue's pictures"
import re, struct, sys, xml.etree.ElementTree as ET
catalogue, media, scan_w, scan_h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
items = ET.parse(catalogue).getroot().find("Objects").findall("Item")
assert len(items) == 1, f"{len(items)} objects"
item = items[0].attrib
assert item["ZDJ"] == "2", item
pictures = [(item[f"ZDJN_{i}"], item[f"ZDJP_{i}"], item.get(f"ZDJS_{i}")) for i in (1, 2)]
print("pictures:", pictures)
def size(path):
    data = open(path, "rb").read()
    if data[:2] == b"BM":
        w, h = struct.unpack("<ii", data[18:26])
        return w, abs(h)
    i = 2
    while i < len(data):
        marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return w, h
        i += 2 + length
    raise AssertionError("no size in " + path)
guid = r"#\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}"
(scan_name, scan_path, scan_flag), (web_name, web_path, web_flag) = pictures
assert scan_name == "Skan awersu", scan_name
assert re.fullmatch(guid + r"\.jpeg", scan_path), scan_path
assert size(media + "/" + scan_path[1:]) == (scan_h, scan_w), (size(media + "/" + scan_path[1:]), scan_w, scan_h)
assert web_name == "Zdjęcie", web_name
assert re.fullmatch(guid + r"\.bmp", web_path), web_path
assert size(media + "/" + web_path[1:]) == (7, 5), size(media + "/" + web_path[1:])
assert scan_flag == "1" and web_flag == "1", (scan_flag, web_flag)
PY

e2e_close_confirmed
echo "screenshots: $shot_scan $shot_scanner $shot_search $shot_record"
echo "PASSED"
