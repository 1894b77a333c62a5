#!/usr/bin/env bash
# Starts the coin edition through its link as a user would, under a window manager, saves with
# Ctrl+S, closes with the keyboard and checks the exit code, the catalogue and "config.ini". A screenshot of the main
# window is kept in the build folder.
#   start-save-close.sh <program folder> <source folder> <build folder>
set -uo pipefail
app_dir=$1
src_dir=$2
out_dir=$3
shot="$out_dir/e2e-ZbiorexNV.png"
source "$(dirname "$0")/e2e-lib.sh"
E2E_LOG="$out_dir/e2e-ZbiorexNV.log"

if [ ! -f "$src_dir/data/Template/pl_monety.xml" ]; then
  e2e_skip "data/Template/pl_monety.xml (the coin edition's template) is not there yet"
fi
e2e_need_tools xvfb-run xdotool import python3
[ -f "$app_dir/Template/pl_monety.xml" ] || e2e_fail "the build did not copy data/ beside the program"
[ -L "$app_dir/ZbiorexNV" ] || e2e_fail "the build did not make the link ZbiorexNV"

e2e_own_display "$0" "$@"
e2e_temp_home

"$app_dir/ZbiorexNV" >"$E2E_LOG" 2>&1 &
E2E_PID=$!

e2e_wait_for "no window titled 'Trovanta [Monety] [...]'" e2e_window_named '^Trovanta \[Monety\] \['
sleep 1 # the content shows half a second after the first activation
e2e_wait_active "the main window does not have the focus" '^Trovanta \[Monety\] \['
e2e_key ctrl+s

data_root="$HOME/Documents/Monety"
catalogue="$data_root/BazaDanych/baza.xml"
e2e_wait_for "Ctrl+S wrote no $catalogue" test -s "$catalogue"
sleep 0.5
import -window root "$shot" || e2e_fail "no screenshot"

e2e_close_confirmed

config="$HOME/.config/vendrik/Monety/config.ini"
python3 - "$src_dir/data/Template/pl_monety.xml" "$catalogue" "$config" "$data_root/" <<'PY' || e2e_fail "files written by the program"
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
