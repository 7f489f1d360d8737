#!/usr/bin/env python3
"""The wizard as a screen reader meets it: the program itself, on the accessibility bus, against
skarvel-sim, from START through the password, time-zone and disk pages to the camera page. It listens to the
AT-SPI events a screen reader reads and checks that

  * the recorder rows of the selection page and the camera rows of the camera page are
    announced by their own text;
  * a pop-up that closes leaves the focus on a control;
  * typing a password sends no event that carries a typed character (bullets only);
  * an error line is announced as it appears;
  * after the time-zone page has loaded, the focus is on a control, never on the waiting
    animation, the page or a panel, and the last focus event names what has the focus.

Runs inside scripts/netns (SKARVEL_SIM_STATE) and tests/a11y/with-a11y-session.
    atspi_flow.py SKARVEL_BINARY OUT_FOLDER
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as missing:
    print(f"SKIPPED: python3-gi with Atspi 2.0 is not installed ({missing})")
    sys.exit(77)

WIZARD, OUT = sys.argv[1], sys.argv[2]
os.makedirs(OUT, exist_ok=True)
PASSWORD = "abcde12345"
BULLET = "\u25cf"
# What a reader must never be left on: not something a person operates.
NOT_CONTROLS = {"animation", "page tab", "panel", "dialog", "filler", "frame", "alert"}

heard = []  # (type, name, role, detail1, text)


def on_event(event):
    try:
        name, role = event.source.get_name(), event.source.get_role_name()
    except GLib.Error:
        name, role = "", ""
    data = event.any_data if isinstance(event.any_data, str) else ""
    heard.append((event.type, name or "", role or "", event.detail1, data))


listener = Atspi.EventListener.new(on_event)
for kind in ("object:text-changed:insert", "object:text-changed:delete",
             "object:state-changed:focused", "object:state-changed:selected",
             "object:state-changed:checked", "object:state-changed:showing"):
    listener.register(kind)


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def fail(why):
    print(f"AT-SPI run: {why}")
    print("  last events heard:")
    for e in heard[-25:]:
        print(f"    {e}")
    sys.exit(1)


def wait_for(seconds, what, check):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.1)
        found = check()
        if found:
            return found
    fail(f"{what}: not within {seconds} s")


def requests(name):
    with open(os.environ["SKARVEL_SIM_STATE"], encoding="utf-8") as f:
        return json.load(f).get("requests", {}).get("nvr1", {}).get(name, 0)


def recorder_password():
    with open(os.environ["SKARVEL_SIM_STATE"], encoding="utf-8") as f:
        return [r for r in json.load(f)["recorders"] if r["id"] == "nvr1"][0]["password"]


def find(root, role, pattern, depth=0):
    """The first shown object under root with this role whose name matches pattern."""
    if root is None or depth > 14:
        return None
    try:
        states = root.get_state_set()
        if root.get_role_name() == role and re.search(pattern, root.get_name() or "") and \
                states.contains(Atspi.StateType.SHOWING):
            return root
        for i in range(root.get_child_count()):
            hit = find(root.get_child_at_index(i), role, pattern, depth + 1)
            if hit:
                return hit
    except GLib.Error:
        return None
    return None


def press(app, role, pattern, seconds=15):
    target = wait_for(seconds, f"a {role} named /{pattern}/", lambda: find(app, role, pattern))
    try:
        Atspi.Action.do_action(target, 0)
    except GLib.Error:
        pass  # a button that opens a pop-up answers only when it closes; the press happened
    pump(0.3)


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True)


def click(acc):
    box = Atspi.Component.get_extents(acc, Atspi.CoordType.SCREEN)
    xdo("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2),
        "click", "1")
    pump(0.3)


def last_focus():
    focused = [e for e in heard if e[0] == "object:state-changed:focused" and e[3] == 1]
    return focused[-1] if focused else None


def focus_on_control(where):
    last = last_focus()
    if not last:
        fail(f"{where}: no focus event at all")
    if last[2] in NOT_CONTROLS:
        fail(f"{where}: the focus was last told on a {last[2]} ({last[1]!r})")
    return last


home = tempfile.mkdtemp(prefix="skarvel-a11y-home-")
first_frame = os.path.join(home, "first-frame")
env = dict(os.environ, HOME=home, SKARVEL_REPORT_FIRST_FRAME=first_frame)
log = open(os.path.join(OUT, "wizard.log"), "w", encoding="utf-8")
wizard = subprocess.Popen([WIZARD], env=env, stdout=log, stderr=subprocess.STDOUT)
try:
    wait_for(30, "the home page painted", lambda: os.path.exists(first_frame) and
             os.path.getsize(first_frame) > 0)

    def the_app():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == wizard.pid:
                return app
        return None

    app = wait_for(20, "the wizard on the accessibility bus", the_app)
    window = wait_for(10, "the wizard's frame", lambda: find(app, "frame", r"^Setup Wizard$"))
    # No window manager runs here: give the window the keyboard as a click would.
    x_window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Setup Wizard$"],
                              capture_output=True, text=True, check=True).stdout.split()[0]
    xdo("windowfocus", "--sync", x_window)
    pump(0.5)

    press(window, "push button", r"^START$")
    for _ in range(5):  # requirements and cabling
        press(window, "push button", r"^Next")
        pump(0.5)

    # Selection page: the search fills the list and the first usable recorder is chosen.
    row = re.compile(r"10\.77\.0\.10")
    wait_for(20, "the recorder row announced", lambda: any(
        e[2] == "radio button" and row.search(e[1]) and e[3] == 1 and
        e[0] in ("object:state-changed:focused", "object:state-changed:selected",
                 "object:state-changed:checked") for e in heard))

    # A pop-up (the list's help) closed with Escape gives the focus back to a control.
    press(window, "push button", r"(?i)^mac address$")
    pump(1.0)
    xdo("key", "Escape")
    pump(1.0)
    after_popup = focus_on_control("after the help pop-up")

    press(window, "push button", r"^Next")
    wait_for(20, "the login probe of the chosen recorder", lambda: requests("verify") > 0)
    pump(2.0)

    field = wait_for(15, "the password field", lambda: find(window, "password text", r"."))
    before = len(heard)
    click(field)
    xdo("type", "--delay", "60", PASSWORD[:3])
    wait_for(5, "the password rule announced as it appears", lambda: any(
        e[0] == "object:state-changed:showing" and e[2] == "alert" and e[3] == 1 and e[1]
        for e in heard[before:]))
    xdo("type", "--delay", "60", PASSWORD[3:])
    xdo("key", "Tab")
    xdo("type", "--delay", "60", PASSWORD)
    pump(1.0)
    typed = [e for e in heard[before:] if e[0].startswith("object:text-changed")]
    if not typed:
        fail("typing into the password fields was not told at all")
    for e in typed:
        if e[4].strip(BULLET):
            fail(f"a text event carried {e[4]!r} from a {e[2]}")
    for e in heard:
        if any(PASSWORD[i:i + 4] in (e[1] + e[4]) for i in range(len(PASSWORD) - 3)):
            fail(f"an event carried part of the password: {e}")

    xdo("key", "Return")
    wait_for(25, "the typed password set on the recorder", lambda: recorder_password() == PASSWORD)
    wait_for(25, "the time-zone page reading the zone list",
             lambda: requests("timezonelist") > 0)
    pump(4.0)  # the waiting panel closes when the list is in
    last = focus_on_control("after the time-zone page loaded")
    focused = find(window, last[2], re.escape(last[1]) if last[1] else r".")
    if focused is None or not focused.get_state_set().contains(Atspi.StateType.FOCUSED):
        fail(f"the last focus event named {last} but that is not what has the focus")

    # On to the camera page: the zone as it is, both drives as RAID 1 (the warning's OK).
    zone_page = find(window, "page tab", r".").get_name()
    press(window, "push button", r"^Next")
    wait_for(30, "the disk page", lambda: find(window, "page tab", r"^(?!%s$)" % re.escape(zone_page)))
    pump(3.0)  # the bay picture shows both drives
    press(window, "push button", r"^Next")
    press(window, "radio button", r"^RAID 1")
    press(window, "push button", r"^Next")
    press(window, "push button", r"^OK$")
    camera_rows = re.compile(r"10\.77\.0\.2\d")
    wait_for(90, "the camera list filled", lambda: find(window, "check box", camera_rows.pattern))
    pump(1.0)
    before = len(heard)
    xdo("key", "Down")
    wait_for(5, "a camera row announced when arrowed to", lambda: any(
        e[0] == "object:state-changed:focused" and e[3] == 1 and e[2] == "check box" and
        camera_rows.search(e[1]) for e in heard[before:]))

    print(f"AT-SPI run: rows, password, error line and focus as a reader needs them; focus "
          f"after the pop-up: {after_popup[2]} {after_popup[1]!r}; "
          f"on the time-zone page: {last[2]} {last[1]!r}")
finally:
    wizard.terminate()
    try:
        wizard.wait(10)
    except subprocess.TimeoutExpired:
        wizard.kill()
    log.close()
