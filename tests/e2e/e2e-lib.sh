# Helpers of the end-to-end scripts, sourced by them: a display of their own, a temporary home,
# waiting for windows and files. A script sets E2E_LOG to the program's output file so that a
# failure shows it.

e2e_skip() {
  echo "SKIPPED: $*"
  exit 77
}

e2e_fail() {
  echo "FAILED: $*"
  if [ -n "${E2E_LOG:-}" ] && [ -f "$E2E_LOG" ]; then
    echo "--- program output:"
    cat "$E2E_LOG"
  fi
  exit 1
}

# e2e_need_tools <tool...>: a missing tool skips the run, or fails it under CI
e2e_need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      [ "${CI:-}" = true ] && e2e_fail "$tool is missing"
      e2e_skip "$tool is missing (scripts/install-deps installs it)"
    fi
  done
}

# e2e_own_display <script> <args...>: runs the script again on an X server of its own
e2e_own_display() {
  if [ -z "${TROVANTA_E2E_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" env TROVANTA_E2E_DISPLAY=1 bash "$@"
  fi
}

# e2e_temp_home: HOME and the XDG folders in a new temporary folder (E2E_HOME), removed at exit
# together with the program started as E2E_PID
e2e_temp_home() {
  E2E_HOME=$(mktemp -d)
  E2E_PID=""
  trap e2e_cleanup EXIT
  mkdir -p "$E2E_HOME/Documents" "$E2E_HOME/runtime"
  chmod 700 "$E2E_HOME/runtime"
  export HOME="$E2E_HOME" XDG_CONFIG_HOME="$E2E_HOME/.config" XDG_DATA_HOME="$E2E_HOME/.local/share"
  export XDG_CACHE_HOME="$E2E_HOME/.cache" XDG_RUNTIME_DIR="$E2E_HOME/runtime"
  unset XDG_DOCUMENTS_DIR
  export QT_QPA_PLATFORM=xcb
}

e2e_cleanup() {
  [ -n "${E2E_PID:-}" ] && kill "$E2E_PID" 2>/dev/null
  rm -rf "$E2E_HOME"
}

# e2e_wait_for <what> <command...>: polls for up to 20 s
e2e_wait_for() {
  local what=$1
  shift
  for _ in $(seq 1 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  e2e_fail "$what"
}

e2e_window_named() {
  xdotool search --name "$1" | head -1 | grep -q .
}

# e2e_wait_exit <seconds>: waits for E2E_PID to end and puts its exit code into E2E_EXIT
e2e_wait_exit() {
  E2E_EXIT=""
  for _ in $(seq 1 $(($1 * 5))); do
    if ! kill -0 "$E2E_PID" 2>/dev/null; then
      wait "$E2E_PID"
      E2E_EXIT=$?
      E2E_PID=""
      return 0
    fi
    sleep 0.2
  done
  e2e_fail "the program did not end"
}

# e2e_close_confirmed <window>: Ctrl+X and "Czy zamknąć program?" answered Yes; the program
# must then end with exit code 0
e2e_close_confirmed() {
  xdotool windowfocus --sync "$1"
  xdotool key --clearmodifiers ctrl+x
  e2e_wait_for "no question 'Uwaga' at close" e2e_window_named '^Uwaga$'
  local box
  box=$(xdotool search --name '^Uwaga$' | head -1)
  xdotool windowfocus --sync "$box"
  xdotool key --clearmodifiers Return
  e2e_wait_exit 20
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT"
}

# e2e_window_manager: openbox on the script's display, giving the focus to each new window as on
# a desktop; stopped at exit with the rest (call after e2e_temp_home)
e2e_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  E2E_WM_PID=$!
  trap 'kill "$E2E_WM_PID" 2>/dev/null; e2e_cleanup' EXIT
  e2e_wait_for "openbox did not start" xprop -root _NET_SUPPORTING_WM_CHECK
}

# e2e_key <keys...>: the keys as a user presses them, with a moment for the window to follow
e2e_key() {
  xdotool key --clearmodifiers "$@"
  sleep 0.4
}

# e2e_start <program> <caption regex>: starts the program as a user would (its output into
# E2E_LOG, its process as E2E_PID) and waits until its main window shows its content
e2e_start() {
  "$1" >>"$E2E_LOG" 2>&1 &
  E2E_PID=$!
  e2e_wait_for "no window titled '$2'" e2e_window_named "$2"
  sleep 2 # the content shows half a second after the first activation
}
