#!/usr/bin/env bash
# The wizard program itself under a virtual X server (Xvfb) with real X input from xdotool, from
# START to the password page and through it, then a double-click into the RAID page: what only a
# real window shows (the shaped window taking clicks, keyboard focus landing in the fields,
# typing reaching them, a real double-click across a page change, the desktop's opener started
# by GO TO NVR) is covered here.
# Runs inside scripts/netns (SKARVEL_SIM_STATE); the recorder of demo.json takes the password.
#   real_x_check.sh SKARVEL_BINARY OUT_FOLDER
set -euo pipefail
wizard="$1"
out="$2"
mkdir -p "$out"
for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done

work="$(mktemp -d /tmp/skarvel-realx-XXXXXX)"
xvfb_pid=""
wizard_pid=""
cleanup() {
  local status=$?
  if [ -n "$wizard_pid" ]; then kill "$wizard_pid" 2>/dev/null || true; wait "$wizard_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# A display number the server picks itself, so parallel runs never collide.
exec 9>"$work/display"
Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp -auth /dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

fail() {
  echo "real-X run: $*"
  xwd -root -silent -out "$out/real-x-failure.xwd" 2>/dev/null || true
  echo "  the recorder's password now: [$(recorder_password 2>/dev/null)]"
  echo "  screen saved to $out/real-x-failure.xwd; the simulator's requests:"
  python3 -c 'import json,os; print(json.load(open(os.environ["SKARVEL_SIM_STATE"]))["requests"])' || true
  echo "  the wizard's own output, last lines:"
  tail -n 60 "$work/wizard.log" 2>/dev/null | sed 's/^/    /' || true
  exit 1
}

# A recorder request count from the simulator's state.
requests() {
  python3 - "$1" <<'PY'
import json, os, sys
state = json.load(open(os.environ["SKARVEL_SIM_STATE"]))
print(state.get("requests", {}).get("nvr1", {}).get(sys.argv[1], 0))
PY
}
recorder_password() {
  python3 -c 'import json,os; s=json.load(open(os.environ["SKARVEL_SIM_STATE"])); print([r for r in s["recorders"] if r["id"]=="nvr1"][0]["password"])'
}
# Checks for wait_for, run anew on every try.
requested() { [ "$(requests "$1")" -gt 0 ]; }
password_is() { [ "$(recorder_password)" = "$1" ]; }
wait_for() { # seconds, description, command...
  local bound="$1" what="$2"; shift 2
  local end=$((SECONDS + bound))
  until "$@"; do [ $SECONDS -lt $end ] || fail "$what: not within ${bound} s"; sleep 0.2; done
}

export HOME="$work/home" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME"
# The desktop's opener, standing in for xdg-open on a machine with no browser registered: it
# notes the address, takes a second as a real one may, and ends with xdg-open's "no program".
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\nsleep 1\nexit 3\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
unset XDG_DESKTOP_DIR XDG_DATA_HOME XDG_CONFIG_HOME WAYLAND_DISPLAY
# The wizard says when its home page has been painted: clicks before that would be lost on a
# machine busy with other runs.
SKARVEL_REPORT_FIRST_FRAME="$work/first-frame" "$wizard" >"$work/wizard.log" 2>&1 &
wizard_pid=$!

window=""
find_window() { window="$(xdotool search --onlyvisible --name '^Setup Wizard$' 2>/dev/null | head -n1)"; [ -n "$window" ]; }
wait_for 20 "the wizard's window on screen" find_window
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
[ "$WIDTH" = 874 ] && [ "$HEIGHT" = 654 ] || fail "window is ${WIDTH}x${HEIGHT}, not 874x654"
painted() { [ -s "$work/first-frame" ]; }
wait_for 30 "the home page painted" painted
sleep 0.5

# Clicks a point of the 860 x 640 page host (at 7, 7 inside the shadowed window).
click() { xdotool mousemove --sync $((X + 7 + $1)) $((Y + 7 + $2)) click 1; sleep 0.4; }

click 574 401                                  # START (home page)
for _ in 2 3 4 5 6; do                         # requirements and cabling: Next has the focus
  xdotool key --window "$window" Return; sleep 1
done
# The selection page searches for 6 s; its probe reaches the simulated recorder.
wait_for 15 "the recorder search" requested probe
sleep 7.5                                      # the search's 6 s and the list filling in
click 470 557                                  # Next: the first (only) KVR-880X is chosen
wait_for 15 "the login probe of the chosen recorder" requested verify
sleep 2                                        # the password page decides its mode
xwd -id "$window" -silent -out "$out/real-x-password-page.xwd" || true
# A click into the password field, typed key by key, Tab to the confirmation (the focus order),
# typed again; Enter goes to the page's default button, Next.
click 512 259
xdotool type --delay 60 "Xvfb2024pw"
xdotool key Tab
xdotool type --delay 60 "Xvfb2024pw"
xwd -id "$window" -silent -out "$out/real-x-password-typed.xwd" || true
xdotool key Return
wait_for 20 "the typed password set on the recorder" password_is "Xvfb2024pw"
# The next page (time zone) asks the recorder for its zones with the new password.
wait_for 20 "the time-zone page reading the zone list" requested timezonelist
kill -0 "$wizard_pid" || fail "the wizard ended on its own"

# On to the disk page; both drives of the recorder show up there.
sleep 2                                        # the zone list fills in
click 480 557                                  # Next: the zone is written, then the disk page
wait_for 20 "the disk page watching the drives" requested storageinfo
sleep 2                                        # both bays reported and drawn
# A double-click on Next: the first click opens the RAID page; the second must not press the
# RAID page's Next (that opened the format warning before the choices were even seen).
xdotool mousemove --sync $((X + 7 + 480)) $((Y + 7 + 557)) click --repeat 2 --delay 90 1
sleep 1.5
# Where the warning's OK would be: on the RAID page itself this is the explanation panel.
click 509 395
sleep 3
[ "$(requests storageformat)" -eq 0 ] || fail "a double-click on Next led to a format"
xwd -id "$window" -silent -out "$out/real-x-raid-page.xwd" || true
kill -0 "$wizard_pid" || fail "the wizard ended on its own"

# Standard stays chosen; Next asks first. The warning's focus starts on CANCEL: Tab, then Enter.
click 480 557
sleep 1.5
xwd -id "$window" -silent -out "$out/real-x-format-warning.xwd" || true
xdotool key --window "$window" Tab; sleep 0.3
xdotool key --window "$window" Return
wait_for 30 "the format the warning's OK started" requested storageformat
# Both drives formatted, the camera page comes and lists what the recorder sees; its Next reads
# the recorder's cloud settings on the way to the cloud page.
wait_for 90 "the camera page asking the recorder what it sees" requested myquenordiscovery
sleep 4                                        # the camera scan fills the list
click 500 557
wait_for 30 "the camera page's Next reading the cloud settings" requested myquenorportal
sleep 3
kill -0 "$wizard_pid" || fail "the wizard ended on its own"
xwd -id "$window" -silent -out "$out/real-x-cloud-page.xwd" || true
# "I don't want to use the myquenor service", then a double-click on Next: the first click shows
# the summary, the second must not press FINISH (which ends the wizard and writes the shortcut).
# Near Next's top edge: where FINISH used to reach up to.
click 122 244
xdotool mousemove --sync $((X + 7 + 500)) $((Y + 7 + 541)) click --repeat 2 --delay 90 1
sleep 3
kill -0 "$wizard_pid" || fail "a double-click on the cloud page's Next ended the wizard"
if ls "$HOME"/Desktop/*.desktop >/dev/null 2>&1; then
  fail "a double-click on the cloud page's Next wrote the desktop shortcut"
fi
xwd -id "$window" -silent -out "$out/real-x-summary.xwd" || true
# GO TO NVR with no browser: the opener gets the recorder's address; while it runs the window
# keeps working, so a second press is taken and starts nothing more; then the address is shown.
opened_once() { [ -s "$work/opened" ]; }
click 302 607
click 302 607
wait_for 10 "GO TO NVR to start the opener" opened_once
sleep 2
[ "$(cat "$work/opened")" = "http://10.77.0.10/" ] || fail "the opener was given [$(cat "$work/opened")]"
kill -0 "$wizard_pid" || fail "GO TO NVR ended the wizard"
xwd -id "$window" -silent -out "$out/real-x-go-to-nvr.xwd" || true
echo "real-X run: START to the summary with X input; the recorder took the typed password;"
echo "  a double-click on the disk page's Next showed the RAID page and formatted nothing;"
echo "  a double-click on the cloud page's Next showed the summary and did not finish;"
echo "  GO TO NVR, pressed twice, gave the recorder's address to the opener once"
