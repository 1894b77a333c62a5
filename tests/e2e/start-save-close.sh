#!/usr/bin/env bash
# Starts the coin edition through its link as a user would, saves with Ctrl+S, closes with the
# keyboard and checks the exit code, the catalogue and "config.ini". A screenshot of the main
# window is kept in the build folder.
#   start-save-close.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
src_dir=$2
out_dir=$3
shot="$out_dir/e2e-ZbiorexNV.png"
log="$out_dir/e2e-ZbiorexNV.log"

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*"
  [ -f "$log" ] && { echo "--- program output:"; cat "$log"; }
  exit 1
}

if [ ! -f "$src_dir/data/Template/pl_monety.xml" ]; then
  skip "data/Template/pl_monety.xml (the coin edition's template) is not there yet"
fi
for tool in xvfb-run xdotool import python3; do
  if ! command -v "$tool" >/dev/null; then
    [ "${CI:-}" = true ] && fail "$tool is missing"
    skip "$tool is missing (scripts/install-deps installs it)"
  fi
done
[ -f "$app_dir/Template/pl_monety.xml" ] || fail "the build did not copy data/ beside the program"
[ -L "$app_dir/ZbiorexNV" ] || fail "the build did not make the link ZbiorexNV"

# a display of its own
if [ -z "${TROVANTA_E2E_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" env TROVANTA_E2E_DISPLAY=1 bash "$0" "$@"
fi

home=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$home/Documents" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime"
unset XDG_DOCUMENTS_DIR
export QT_QPA_PLATFORM=xcb

# wait_for <what> <command...>: polls for up to 20 s
wait_for() {
  local what=$1
  shift
  for _ in $(seq 1 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  fail "$what"
}
window_named() {
  xdotool search --name "$1" | head -1 | grep -q .
}

"$app_dir/ZbiorexNV" >"$log" 2>&1 &
pid=$!

wait_for "no window titled 'Trovanta [Monety] [...]'" window_named '^Trovanta \[Monety\] \['
win=$(xdotool search --name '^Trovanta \[Monety\] \[' | head -1)
sleep 1 # the content shows half a second after the first activation
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+s

data_root="$home/Documents/Monety"
catalogue="$data_root/BazaDanych/baza.xml"
wait_for "Ctrl+S wrote no $catalogue" test -s "$catalogue"
sleep 0.5
import -window root "$shot" || fail "no screenshot"

xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+x
wait_for "no question 'Uwaga' at close" window_named '^Uwaga$'
box=$(xdotool search --name '^Uwaga$' | head -1)
xdotool windowfocus --sync "$box"
xdotool key --clearmodifiers Return

code=""
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    code=$?
    break
  fi
  sleep 0.2
done
pid_left=$pid
pid=""
[ -n "$code" ] || { kill "$pid_left"; fail "the program did not end after 'Czy zamknąć program?' was confirmed"; }
[ "$code" -eq 0 ] || fail "exit code $code"

config="$home/.config/vendrik/Monety/config.ini"
python3 - "$src_dir/data/Template/pl_monety.xml" "$catalogue" "$config" "$data_root/" <<'PY' || fail "files written by the program"
import configparser, sys, xml.etree.ElementTree as ET
template, catalogue, config, root = sys.argv[1:]
code = ET.parse(template).getroot().get("Code")
db = ET.parse(catalogue).getroot()
assert db.tag == "Database", db.tag
codes = [t.get("Code") for t in db.find("Types").findall("Type")]
assert codes == [code], f"modules {codes}, expected [{code}]"
ini = configparser.ConfigParser(interpolation=None, strict=False)
ini.optionxform = str
ini.read(config, encoding="utf-8")
assert ini["Foldery"]["ProgramDataRoot"] == root, ini["Foldery"]["ProgramDataRoot"]
assert ini["Ogolne"]["Waluta"], "no home currency"
assert int(ini["Aktualizacja"]["Sprawdz"]) > 0
assert ini["RaportDetail"]["AdvEditImageMaxH"] == "350"
print("catalogue holds module", code, "- config.ini has", len(ini.sections()), "sections")
PY
echo "screenshot: $shot"
echo "PASSED"
