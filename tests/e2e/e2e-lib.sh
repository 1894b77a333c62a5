# Helpers of the end-to-end scripts, sourced by them: a display of their own, a temporary home,
# waiting for windows and files. A script sets E2E_LOG to the program's output file so that a
# failure shows it.

e2e_skip() {
  echo "SKIPPED: $*"
  exit 77
}

e2e_fail() {
  echo "FAILED: $*"
  # what the screen showed when the run gave up, beside the program's output
  if [ -n "${E2E_XVFB_PID:-}" ] && [ -n "${E2E_LOG:-}" ] && command -v import >/dev/null &&
     import -window root "${E2E_LOG%.log}-failed.png" 2>/dev/null; then
    echo "screen at the failure: ${E2E_LOG%.log}-failed.png (windows shown: $(e2e_shown_names))"
  fi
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

# How long a wait gives what it waits for before the run fails. Generous: a sanitizer build on a
# machine busy with other builds and test runs can be slow, and a wait ends as soon as its window
# or file is there, so only a run that is really stuck waits it out. E2E_WAIT overrides it.
E2E_WAIT=${E2E_WAIT:-120}

# e2e_own_display <script> <args...>: an X server of the run's own, a desktop screen of 1600x1000
# (E2E_SCREEN overrides it). Xvfb picks a free display itself and writes its number to us once
# it takes connections (-displayfd), so two runs starting together never take the same one; its
# cookie keeps every other client out.
e2e_own_display() {
  [ -n "${E2E_XVFB_PID:-}" ] && return 0
  e2e_need_tools Xvfb xauth openbox xprop xwininfo xdotool
  E2E_X_DIR=$(mktemp -d "${TMPDIR:-/tmp}/trovanta-e2e-x.XXXXXX")
  trap e2e_cleanup EXIT
  # the program's leak check as in the unit tests, whatever the run was registered with (see
  # tests/CMakeLists.txt)
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0"
  # clients of the run's display alone: no session bus, session manager or other display
  unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY DISPLAY
  export XAUTHORITY="$E2E_X_DIR/Xauthority"
  : >"$XAUTHORITY"
  local cookie number=""
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  # the server takes every cookie of its file whatever display it names; the clients' entry for
  # the display it picks follows once its number is known
  xauth -q -f "$XAUTHORITY" add ":0" . "$cookie" || e2e_fail "xauth could not write $XAUTHORITY"
  mkfifo "$E2E_X_DIR/display"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1600x1000x24}" -nolisten tcp -noreset -auth "$XAUTHORITY" \
    3>"$E2E_X_DIR/display" >"$E2E_X_DIR/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  read -r -t "$E2E_WAIT" number <"$E2E_X_DIR/display"
  if ! [[ "$number" =~ ^[0-9]+$ ]]; then
    echo "--- Xvfb output:"
    cat "$E2E_X_DIR/xvfb.log"
    e2e_fail "Xvfb gave no display number within $E2E_WAIT s"
  fi
  xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie" || e2e_fail "xauth could not add display :$number"
  export DISPLAY=":$number"
  xprop -root >/dev/null 2>&1 || e2e_fail "display $DISPLAY does not answer"
}

# e2e_temp_home: HOME and the XDG folders in a new temporary folder (E2E_HOME), and a window
# manager (openbox) that gives each new window the focus, as a desktop does; all removed at exit
# together with the program started as E2E_PID and the X server
e2e_temp_home() {
  e2e_own_display
  E2E_HOME=$(mktemp -d "${TMPDIR:-/tmp}/trovanta-e2e-home.XXXXXX")
  E2E_PID=""
  mkdir -p "$E2E_HOME/Documents" "$E2E_HOME/runtime"
  chmod 700 "$E2E_HOME/runtime"
  export HOME="$E2E_HOME" XDG_CONFIG_HOME="$E2E_HOME/.config" XDG_DATA_HOME="$E2E_HOME/.local/share"
  export XDG_CACHE_HOME="$E2E_HOME/.cache" XDG_RUNTIME_DIR="$E2E_HOME/runtime"
  unset XDG_DOCUMENTS_DIR
  export QT_QPA_PLATFORM=xcb
  openbox --sm-disable >"$E2E_X_DIR/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  e2e_window_manager
}

# openbox manages the screen: a window mapped before that would never get the focus. xprop ends
# with 0 whether the property is there or not, so its output tells.
e2e_wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# e2e_stop <pid>: ends a process of the run and waits until it is gone; one a run held stopped
# (SIGSTOP) takes the signal once it goes on
e2e_stop() {
  [ -n "${1:-}" ] || return 0
  kill "$1" 2>/dev/null && kill -CONT "$1" 2>/dev/null && wait "$1" 2>/dev/null
  return 0
}

e2e_cleanup() {
  local status=$?
  e2e_stop "${E2E_PID:-}"
  e2e_stop "${E2E_WM_PID:-}"
  # the server last: what still serves the clipboard (xclip) ends with it
  e2e_stop "${E2E_XVFB_PID:-}"
  [ -n "${E2E_HOME:-}" ] && rm -rf "$E2E_HOME"
  [ -n "${E2E_X_DIR:-}" ] && rm -rf "$E2E_X_DIR"
  # as the unit tests count it: every step passed, but the leak check at the end did not run
  if [ "$status" -eq 0 ] && [ -n "${E2E_LEAK_CHECK_LOST:-}" ]; then
    echo "LEAK CHECK NOT RUN: every step passed, but LeakSanitizer's own tracer failed as the program ended"
    exit 77
  fi
}

# e2e_leak_check_lost: the program's output (E2E_LOG, from E2E_LOG_START on) ends in LeakSanitizer's
# own fatal error, its tracer failing after the program had finished, with no sanitizer report
e2e_leak_check_lost() {
  [ -n "${E2E_LOG:-}" ] && [ -f "$E2E_LOG" ] || return 1
  local text
  text=$(tail -c +"$((${E2E_LOG_START:-0} + 1))" "$E2E_LOG")
  grep -q "LeakSanitizer has encountered a fatal error" <<<"$text" &&
    ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|detected memory leaks|runtime error:" <<<"$text"
}

# e2e_threads: where each thread of a program that stopped working waits, for a failure's message
# (with gdb where there is one)
e2e_threads() {
  [ -n "${E2E_PID:-}" ] || return 0
  echo "--- threads of the program (pid $E2E_PID):"
  if command -v gdb >/dev/null; then
    timeout 60 gdb -p "$E2E_PID" -batch -nx -ex "thread apply all bt 30" 2>/dev/null | grep -E '^(Thread|#)'
  else
    local task
    for task in /proc/"$E2E_PID"/task/*; do
      echo "$(cat "$task/comm" 2>/dev/null) $(awk '{ print $3 }' "$task/stat" 2>/dev/null) $(cat "$task/wchan" 2>/dev/null)"
    done
  fi
}

# e2e_program_gone: the program started as E2E_PID has ended while the run still expects it
e2e_program_gone() {
  [ -n "${E2E_PID:-}" ] && ! kill -0 "$E2E_PID" 2>/dev/null
}

# e2e_fail_if_gone <what>: a wait for the program's window ends at once when the program has
# ended, with its exit code
e2e_fail_if_gone() {
  e2e_program_gone || return 0
  local code=0
  wait "$E2E_PID" 2>/dev/null || code=$?
  E2E_PID=""
  e2e_fail "$1: the program ended with exit code $code"
}

# e2e_cpu_ticks: the CPU time the program (E2E_PID) and its child processes have used so far, in
# clock ticks. The children count: the leak check at the program's end runs in a process of its
# own that holds every thread of the program stopped while it scans, which on a big heap and a
# loaded machine takes a while. So do the children that have ended since the last look: their time
# moves into the program's own count of its ended children (the third and fourth time fields).
e2e_cpu_ticks() {
  [ -n "${E2E_PID:-}" ] && [ -e "/proc/$E2E_PID/stat" ] || return 1
  local pid ticks=0 used
  for pid in "$E2E_PID" $(pgrep -P "$E2E_PID"); do
    used=$(awk '{ print $14 + $15 + $16 + $17 }' "/proc/$pid/stat" 2>/dev/null) && ticks=$((ticks + used))
  done
  echo "$ticks"
}

# e2e_working: the program has used a tenth of a CPU second for every second since the last
# look or more; a wait past its bound goes on while it does, since on a loaded machine that is
# slowness, not a hang. Less (a caret's blink, a timer's tick) is a program at rest.
e2e_working() {
  local ticks last=${E2E_LAST_TICKS:-} since=$((SECONDS - ${E2E_LAST_LOOK:-0}))
  ticks=$(e2e_cpu_ticks) || return 1
  E2E_LAST_TICKS=$ticks
  E2E_LAST_LOOK=$SECONDS
  [ -n "$last" ] || return 0
  [ "$since" -gt 0 ] || since=1
  # clock ticks are hundredths of a second; a sum smaller than at the last look is a child that
  # ended in between, its time not yet counted into the program's
  [ $((ticks - last)) -ge $((10 * since)) ] || [ "$ticks" -lt "$last" ]
}

# e2e_past: the wait's bound has passed and the program has stopped working (a working
# program moves the bound on by ten seconds at a time)
e2e_past() {
  [ "$SECONDS" -ge "$E2E_DEADLINE" ] || return 1
  if e2e_working; then
    E2E_DEADLINE=$((SECONDS + 10))
    return 1
  fi
}

# e2e_settle: waits until the program has taken in what it was sent: the X server has dealt with
# what came before (a round trip), then two looks a tenth of a second apart in a row find the
# program's main thread asleep and at most one clock tick used since the last look (a caret's
# blink costs that much; taking in a key, a menu or a window costs more). At most 30 s, for a
# program that never rests. The looks read /proc without starting a process: on a loaded
# machine every process started costs more than the look itself.
e2e_settle() {
  [ -n "${E2E_PID:-}" ] || return 0
  xprop -root _NET_ACTIVE_WINDOW >/dev/null 2>&1
  local -a stat
  local ticks last="" idle=0 deadline=$((SECONDS + 30))
  while [ "$idle" -lt 2 ] && [ "$SECONDS" -lt "$deadline" ]; do
    # the name, the second field, has no spaces: the program's name is ours
    read -r -a stat 2>/dev/null <"/proc/$E2E_PID/stat" || return 0
    ticks=$((stat[13] + stat[14]))
    if [ -n "$last" ] && [ "${stat[2]}" != R ] && [ $((ticks - last)) -le 1 ]; then
      idle=$((idle + 1))
    else
      idle=0
    fi
    last=$ticks
    [ "$idle" -lt 2 ] && sleep 0.1
  done
}

# e2e_key <keys...>: what a user types, into whichever window has the focus; the next key goes
# once the program has dealt with these. Keys that open a window or a menu go alone, followed by
# a wait for what they open (e2e_answer, e2e_wait_active, e2e_menu).
e2e_key() {
  xdotool key --clearmodifiers "$@"
  sleep 0.2
  e2e_settle
}

# e2e_tabs <n>: the keyboard moved n controls on in the window that has it
e2e_tabs() {
  local i
  for i in $(seq 1 "$1"); do
    e2e_key Tab
  done
}

# e2e_type [--delay ms] <text>: text typed into the control that has the keyboard, a letter every
# 80 ms unless told otherwise; the next step goes once the program has taken it in
e2e_type() {
  local delay=80
  if [ "$1" = --delay ]; then
    delay=$2
    shift 2
  fi
  [ "$1" != -- ] || shift
  # xdotool types a letter the keyboard map lacks (ą, ł, ń...) by mapping it onto a spare key for
  # a moment, which a busy program reads only after the mapping is gone: such letters are pasted
  # through the run's own clipboard instead, the rest typed
  local text=$1 LC_ALL=C
  while [ -n "$text" ]; do
    if [[ $text =~ ^([ -~]+)(.*)$ ]]; then
      xdotool type --delay "$delay" -- "${BASH_REMATCH[1]}"
    elif [[ $text =~ ^([^ -~]+)(.*)$ ]]; then
      printf '%s' "${BASH_REMATCH[1]}" | xclip -selection clipboard
      sleep 0.2
      xdotool key --clearmodifiers ctrl+v
    else
      e2e_fail "e2e_type cannot split the text '$text'"
    fi
    text=${BASH_REMATCH[2]}
    sleep 0.2
    e2e_settle
  done
}

# e2e_menus: the program's menus that show (the menu bar's menus, their submenus, a pop-up, a
# box's drop-down list), a window id a line: the windows of its own that the window manager
# does not manage (override-redirect), tooltips aside
e2e_menus() {
  [ -n "${E2E_PID:-}" ] || return 0
  local id
  for id in $(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | sort); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
      ! xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && echo "$id"
  done
}

# e2e_menu_key <key>: one key of a menu path, sent once the menus it acts on show. In an open
# menu the arrows up and down move within it and every other key (Left, Right, Return, Escape, a
# letter) opens, switches or closes a menu, so the next key waits until the menus have changed.
# With no menu open, Up and Down open the menu of the bar's chosen title, and the arrows left
# and right walk the bar's titles.
e2e_menu_key() {
  local key=$1 before
  before=$(e2e_menus)
  e2e_key "$key"
  if [ -n "$before" ]; then
    case $key in
      Up|Down|Home|End|Prior|Next) return 0 ;;
    esac
  else
    case $key in
      Up|Down) ;;
      *) return 0 ;;
    esac
  fi
  e2e_menus_change "$key" "$before"
}

# e2e_menus_change <key> <menus before>: waits until the menus that show differ from those before
# the key (a menu opened when there was none)
e2e_menus_change() {
  local key=$1 before=$2 after
  E2E_DEADLINE=$((SECONDS + E2E_WAIT))
  while :; do
    after=$(e2e_menus)
    [ "$after" != "$before" ] && break
    e2e_fail_if_gone "the menus did not change after $key"
    ! e2e_past ||
      e2e_fail "the menus did not change after $key (waited $E2E_WAIT s; menus shown: $(grep -c . <<<"$after"); the active window is '$(e2e_active_name)')"
    sleep 0.1
  done
  e2e_settle
}

# e2e_menu <opening key> <keys...>: a menu path as a user walks it: the first key (Alt+letter, the
# Menu key, a key that offers a choice) opens a menu, each further key goes once the menu it acts
# on shows. A word of several keys ("Down Down") is split.
e2e_menu() {
  local opening=$1 before key
  shift
  before=$(e2e_menus)
  e2e_key "$opening"
  e2e_menus_change "$opening" "$before"
  for key in $*; do
    e2e_menu_key "$key"
  done
}

e2e_active_name() {
  xdotool getactivewindow getwindowname 2>/dev/null
}

# e2e_wait_active <what> <name pattern>: waits until the window that has the focus is the one named
e2e_wait_active() {
  local what=$1 pattern=$2
  E2E_DEADLINE=$((SECONDS + E2E_WAIT))
  until e2e_active_name | grep -Eq "$pattern"; do
    e2e_fail_if_gone "$what"
    ! e2e_past ||
      e2e_fail "$what (waited $E2E_WAIT s; the active window is '$(e2e_active_name)'; shown: $(e2e_shown_names))"
    sleep 0.2
  done
  e2e_settle
}

# the names of the windows that show, for a failure's message
e2e_shown_names() {
  local id names=""
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    names="$names'$(xdotool getwindowname "$id" 2>/dev/null)' "
  done
  echo "${names% }"
}

# e2e_wait_for <what> <command...>: polls the command until it succeeds; <what> names what did not
# come when it gives up
e2e_wait_for() {
  local what=$1
  shift
  E2E_DEADLINE=$((SECONDS + E2E_WAIT))
  until "$@" >/dev/null 2>&1; do
    e2e_fail_if_gone "$what"
    ! e2e_past || e2e_fail "$what (waited $E2E_WAIT s and more while the program worked)"
    sleep 0.2
  done
}

# e2e_save_catalogue <file>: Ctrl+S, and waits until the catalogue file is there, written whole
e2e_save_catalogue() {
  e2e_key ctrl+s
  e2e_wait_for "Ctrl+S wrote no $1" test -s "$1"
  sleep 0.5
}

# e2e_window_named <name pattern>: a window of that name shows (a dialog hidden after use keeps
# its window, unmapped, and does not count)
e2e_window_named() {
  xdotool search --onlyvisible --name "$1" | head -1 | grep -q .
}

# e2e_window_gone <name pattern>: no window of that name shows
e2e_window_gone() {
  ! e2e_window_named "$1"
}

# e2e_answer <name pattern> [keys...]: waits until the window (a question, a message) shows and
# has the focus, then presses the keys, Return when none are given
e2e_answer() {
  local pattern=$1
  shift
  e2e_wait_for "no window '$pattern'" e2e_window_named "$pattern"
  e2e_wait_active "the window '$pattern' does not have the focus" "$pattern"
  sleep 0.3
  if [ $# -eq 0 ]; then
    e2e_key Return
  else
    e2e_key "$@"
  fi
}

# e2e_import_csv_read <file>: "Plik" > "Importuj dane" > "Import z pliku CSV ..." (the last item of
# the submenu; the arrows pass over "Ostatnio używane katalogi", greyed out while it offers
# nothing), the file's path typed into the file box, where the focus starts, and "Wczytaj" (after
# browse and separator) pressed; the focus stays on "Wczytaj"
e2e_import_csv_read() {
  e2e_open_window '^Import danych$' alt+p "Down Down" Right Up Return
  e2e_wait_active "'Import danych' does not have the focus" '^Import danych$'
  sleep 1
  e2e_type --delay 30 "$1"
  e2e_key Tab Tab Tab
  e2e_key space
}

# e2e_import_picture_column: from "Połącz według nazw" back to the CSV import window's list, its
# last column mapped to "[Zdjęcie]", third from the end of the attribute box, where the focus stays
e2e_import_picture_column() {
  e2e_key shift+Tab shift+Tab shift+Tab
  e2e_key End
  e2e_key Tab Tab
  e2e_key End
  e2e_key Up Up
}

# e2e_import_mapped <screenshot> [<words>...]: "Importuj" by Return in the CSV import window, its
# message (screenshot kept; with words, each must be in it, see e2e_box_says) closed, the window
# closed with Escape; the main window then marks the change
e2e_import_mapped() {
  local shot=$1
  shift
  e2e_key Return
  e2e_wait_for "no message after the import" e2e_window_named '^Trovanta$'
  e2e_wait_active "the message does not have the focus" '^Trovanta$'
  sleep 1
  import -window root "$shot" || e2e_fail "no screenshot of the message"
  [ $# -eq 0 ] || e2e_box_says "$(xdotool getactivewindow)" "${shot%.png}-box.png" "the message" "$@"
  e2e_key Return
  e2e_wait_active "the import window does not have the focus after the message" '^Import danych$'
  e2e_key Escape
  e2e_wait_active "the main window does not have the focus after the import" '^Trovanta \['
  sleep 0.5
  e2e_window_named '^Trovanta \[.*baza\.xml\] \*$' || e2e_fail "the caption does not show the change"
}

# e2e_wait_exit <seconds>: waits for E2E_PID to end and puts its exit code into E2E_EXIT; the
# seconds are a least, E2E_WAIT applies when it is longer
e2e_wait_exit() {
  local bound=$1
  [ "$bound" -ge "$E2E_WAIT" ] || bound=$E2E_WAIT
  E2E_DEADLINE=$((SECONDS + bound))
  E2E_EXIT=""
  while kill -0 "$E2E_PID" 2>/dev/null; do
    if e2e_past; then
      e2e_threads
      e2e_fail "the program did not end (waited $bound s and more while it worked; shown: $(e2e_shown_names))"
    fi
    sleep 0.2
  done
  E2E_EXIT=0
  wait "$E2E_PID" || E2E_EXIT=$?
  E2E_PID=""
  if [ "$E2E_EXIT" -ne 0 ] && e2e_leak_check_lost; then
    echo "NOTE: exit code $E2E_EXIT from LeakSanitizer's own tracer failing at the end; the run itself passed"
    E2E_EXIT=0
    E2E_LEAK_CHECK_LOST=1
  fi
  return 0
}

# e2e_close_confirmed: Ctrl+X in the main window, which has the focus, and Return on "Czy zamknąć
# program?", which must take the focus itself; the program must then end with exit code 0
e2e_close_confirmed() {
  e2e_wait_active "the main window does not have the focus" '^(Trovanta|Memorella)'
  e2e_key ctrl+x
  e2e_answer '^Uwaga$' Return
  e2e_wait_exit 20
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT"
}

# e2e_window_manager: waits until the openbox that e2e_temp_home started manages the screen
e2e_window_manager() {
  local deadline=$((SECONDS + E2E_WAIT))
  until e2e_wm_running; do
    if ! kill -0 "$E2E_WM_PID" 2>/dev/null; then
      echo "--- openbox output:"
      cat "$E2E_X_DIR/openbox.log"
      e2e_fail "openbox ended before it managed display $DISPLAY"
    fi
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "openbox did not manage display $DISPLAY (waited $E2E_WAIT s)"
    sleep 0.1
  done
}

# e2e_start <program> <caption regex>: starts the program as a user would (its output into
# E2E_LOG, its process as E2E_PID) and waits until its main window shows its content and has the
# keyboard
e2e_start() {
  E2E_LOG_START=$(stat -c %s "$E2E_LOG" 2>/dev/null || echo 0)
  "$1" >>"$E2E_LOG" 2>&1 &
  E2E_PID=$!
  e2e_wait_for "no window titled '$2'" e2e_window_named "$2"
  e2e_wait_active "the window '$2' does not have the focus" "$2"
  sleep 2 # the content shows half a second after the first activation
}

# e2e_open_window <caption regex> <keys...>: opens the window of that caption by a key (Ctrl+E,
# say) or by a menu path (the first key opens the menu, see e2e_menu) and waits until it shows
e2e_open_window() {
  local caption=$1
  shift
  if [ $# -gt 1 ]; then
    e2e_menu "$@"
  else
    e2e_key $1
  fi
  e2e_wait_for "no window '$caption' opened" e2e_window_named "$caption"
}

# e2e_open_focused <caption> <keys...>: the window of that caption opened by the keys, as
# e2e_open_window opens it, and taking the keyboard
e2e_open_focused() {
  local caption=$1
  shift
  e2e_open_window "$caption" "$@"
  e2e_wait_active "'$caption' does not have the focus" "^$caption\$"
  sleep 0.5
}

# e2e_preview_export <screenshot> <pdf> [<screenshot of the message>]: Return on the dialog's
# default button opens the print preview, which is photographed; its "Eksportuj (DOC, PDF) ..."
# (four Tabs from the zoom box) writes the PDF through the file dialog, and the message that
# says where it was written ("Zapisano plik: ...", captioned with the program's name) is
# confirmed with Return, after which the file is handed to the desktop
e2e_preview_export() {
  e2e_key Return
  # the pages are built before the window shows: slow under the sanitizers on a busy machine
  e2e_wait_for "no window titled 'Podgląd wydruku'" e2e_window_named '^Podgląd wydruku$'
  e2e_wait_active "the preview does not have the focus" '^Podgląd wydruku$'
  sleep 2 # the pages are drawn once the window shows
  import -window root "$1" || e2e_fail "no screenshot of the preview"
  e2e_key Tab Tab Tab Tab
  e2e_key space
  e2e_wait_for "no file dialog 'Eksport to pliku DOC lub PDF'" e2e_window_named '^Eksport to pliku DOC lub PDF$'
  e2e_wait_active "the file dialog does not have the focus" '^Eksport to pliku DOC lub PDF$'
  e2e_type --delay 30 "$2"
  e2e_key Return
  e2e_wait_for "no $2 written" test -s "$2"
  e2e_wait_for "no message saying where $2 was written" e2e_window_named '^Trovanta$'
  e2e_wait_active "the message saying where $2 was written does not have the focus" '^Trovanta$'
  if [ -n "${3:-}" ]; then
    sleep 0.5
    import -window root "$3" || e2e_fail "no screenshot of the message"
  fi
  e2e_key Return
  e2e_wait_for "the message saying where $2 was written did not close" e2e_window_gone '^Trovanta$'
  e2e_settle
}

# e2e_box_says <window id> <picture> <what> <words...>: what a box says, as a user reads it: its
# picture (kept as <picture>), enlarged, through OCR; each of the words must be in it, compared
# without the blanks and line ends, wherever the box wraps its lines. The OCR knows no Polish
# letters: the words checked have none.
e2e_box_says() {
  local box=$1 picture=$2 what=$3 words said
  shift 3
  import -window "$box" "$picture" || e2e_fail "no picture of $what"
  said=$(convert "$picture" -resize 200% png:- | OMP_THREAD_LIMIT=1 tesseract stdin - 2>/dev/null)
  for words in "$@"; do
    [[ "${said//[[:space:]]/}" == *"${words//[[:space:]]/}"* ]] || e2e_fail "$what does not say '$words': $said"
  done
}

# e2e_check_module_objects <data folder> <module code> [<arguments>...] <<'PY' <checks> PY: the
# Python checks on stdin run over the folder's saved "baza.xml", read by a strict parser, with
# `objects` (the module's objects in file order), `value(o, name)` and `currency(o, name)` (the
# object's value of the attribute of that name, its currency index) and `args` (the arguments)
# given; the checks fail by an assertion
e2e_check_module_objects() {
  local prelude
  prelude=$(cat <<'PY'
import os, sys, xml.dom.minidom
folder, code, args = sys.argv[1], sys.argv[2], sys.argv[3:]
doc = xml.dom.minidom.parse(os.path.join(folder, 'baza.xml'))  # strict: any fault fails
module = [t for t in doc.getElementsByTagName('Type') if t.getAttribute('Code') == code][0]
ids = {i.getAttribute('Name'): i.getAttribute('ID') for i in module.getElementsByTagName('Item')}
objects = [o for o in doc.getElementsByTagName('Objects')[0].childNodes
           if o.nodeType == o.ELEMENT_NODE and o.getAttribute('KOD') == code]
def value(o, name):
    return o.getAttribute('F_' + ids[name])
def currency(o, name):
    return o.getAttribute('F_W_' + ids[name]) or '0'
PY
)
  python3 - "$@" <<<"$prelude
$(cat)"
}
