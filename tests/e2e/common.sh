# Shared by the end-to-end scripts: skip or fail with the program's output, a display of its own,
# a temporary home, and waiting for windows. Sourced with the script's own variables set:
#   log   where the program's output goes
# and after sourcing, start_display "$@" re-runs the script under Xvfb once.

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*"
  [ -f "$log" ] && { echo "--- program output:"; cat "$log"; }
  exit 1
}

# require_tools <tool...>: a missing tool fails under CI and skips elsewhere
require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      [ "${CI:-}" = true ] && fail "$tool is missing"
      skip "$tool is missing (scripts/install-deps installs it)"
    fi
  done
}

# start_display <script> <args...>: runs the script again under its own Xvfb display
start_display() {
  if [ -z "${TROVANTA_E2E_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" env TROVANTA_E2E_DISPLAY=1 bash "$@"
  fi
}

# make_home: a temporary home with the XDG folders in it; removed (and the program ended) at exit
home=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$home" ] && rm -rf "$home"
}
make_home() {
  home=$(mktemp -d)
  trap cleanup EXIT
  mkdir -p "$home/Documents" "$home/runtime"
  chmod 700 "$home/runtime"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
  export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime"
  unset XDG_DOCUMENTS_DIR
  export QT_QPA_PLATFORM=xcb
}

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

# close_confirmed <window>: Ctrl+X, "Czy zamknąć program?" answered Yes; fails unless the program
# ends with exit code 0
close_confirmed() {
  xdotool windowfocus --sync "$1"
  xdotool key --clearmodifiers ctrl+x
  wait_for "no question 'Uwaga' at close" window_named '^Uwaga$'
  local box
  box=$(xdotool search --name '^Uwaga$' | head -1)
  xdotool windowfocus --sync "$box"
  xdotool key --clearmodifiers Return
  local code=""
  for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      code=$?
      break
    fi
    sleep 0.2
  done
  local left=$pid
  pid=""
  [ -n "$code" ] || { kill "$left"; fail "the program did not end after 'Czy zamknąć program?' was confirmed"; }
  [ "$code" -eq 0 ] || fail "exit code $code"
}
