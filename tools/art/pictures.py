"""Every picture of the wizard: controls, pictures, page backgrounds."""

import math

from . import parts as P
from .palette import *  # noqa: F401,F403
from .svg import Svg

PAGE_W, PAGE_H = 860, 640
STAGE_RECT = (250, 126, 360, 244)      # the light panel behind set-up pictures
PICTURE_RECT = (281, 138, 297, 220)    # where the drive pictures sit on the first set-up page


# ---------------------------------------------------------------------------------------------
# Small glyph icons (16 x 16 unless noted)

def help_icon(s):
    s.circle(8, 8, 7.5, fill=BLUE)
    s.path("M5.8,6.2 A2.3,2.3 0 1 1 9.1,8.2 C8.3,8.6 8,9 8,9.8 L8,10.1", stroke=WHITE, sw=1.8)
    s.circle(8, 12.2, 1.1, fill=WHITE)


def link_icon(s):
    s.circle(8, 8, 7.5, fill=BLUE)
    s.path("M6.8,4.6 L10.2,8 L6.8,11.4", stroke=WHITE, sw=1.9)


def rescan_icon(s):
    s.circle(8, 8, 7.5, fill=BLUE)
    r, a0, a1 = 3.9, math.radians(-50), math.radians(220)
    x0, y0 = 8 + r * math.cos(a0), 8 + r * math.sin(a0)
    x1, y1 = 8 + r * math.cos(a1), 8 + r * math.sin(a1)
    s.path(f"M{x1:.2f},{y1:.2f} A{r},{r} 0 1 0 {x0:.2f},{y0:.2f}", stroke=WHITE, sw=1.7)
    # head at the open end, along the direction of travel (counter-clockwise on screen)
    dx, dy = math.sin(a0), -math.cos(a0)
    px, py = -dy, dx
    tip = (x0 + dx * 2.6, y0 + dy * 2.6)
    s.poly([tip, (x0 + px * 2.4 - dx * 0.6, y0 + py * 2.4 - dy * 0.6),
            (x0 - px * 2.4 - dx * 0.6, y0 - py * 2.4 - dy * 0.6)], fill=WHITE)


def preview_icon(s):  # 20 x 15
    s.rect(0.75, 2, 13, 11, rx=2.6, fill=BLUE)
    s.path("M14.6,6 L19.2,3.4 L19.2,11.6 L14.6,9 Z", fill=BLUE, stroke=BLUE, sw=1)
    s.path("M5.4,4.9 L9.9,7.5 L5.4,10.1 Z", fill=WHITE, stroke=WHITE, sw=0.8)


def popup_close(s):  # 14 x 14
    s.path("M3.5,3.5 L10.5,10.5 M10.5,3.5 L3.5,10.5", stroke="#8A9196", sw=1.7)


def error_icon(s, size):
    c = size / 2
    s.circle(c, c, c - 0.75, fill=RED_UI)
    k = size / 26
    s.line(c, 7 * k, c, 14.6 * k, WHITE, 2.6 * k)
    s.circle(c, 18.8 * k, 1.6 * k, fill=WHITE)


def warning_icon(s, size):
    k = size / 25
    s.path(f"M{12.5 * k},{2.5 * k} L{23 * k},{21.5 * k} L{2 * k},{21.5 * k} Z", fill=RED_UI,
           stroke=RED_UI, sw=2.6 * k)
    s.line(12.5 * k, 9 * k, 12.5 * k, 15 * k, WHITE, 2.4 * k)
    s.circle(12.5 * k, 18.4 * k, 1.4 * k, fill=WHITE)


def radio(s, checked):  # 25 x 25, round check mark
    if checked:
        s.circle(12.5, 12.5, 10.5, fill=BLUE)
        s.path("M7.6,12.8 L11,16.1 L17.4,9.4", stroke=WHITE, sw=2.3)
    else:
        s.circle(12.5, 12.5, 10, fill=WHITE, stroke=DOT_GREY, sw=1.6)


def check_box(s, checked):  # 30 x 25
    if checked:
        s.rect(6, 3.5, 18, 18, rx=4, fill=BLUE)
        s.path("M10,12.6 L13.6,16.1 L20,9.4", stroke=WHITE, sw=2.2)
    else:
        s.rect(6.75, 4.25, 16.5, 16.5, rx=3.5, fill=WHITE, stroke=FRAME_GREY, sw=1.5)


def spinner(s, frame):  # 32 x 32, eight dots, the head one-eighth further on per frame
    ops = [1.0, 0.82, 0.66, 0.52, 0.4, 0.3, 0.22, 0.16]
    rads = [3.4, 3.2, 3.0, 2.8, 2.6, 2.45, 2.3, 2.2]
    for i in range(8):
        a = math.radians(-90 + 45 * (frame - i))
        s.circle(16 + 11 * math.cos(a), 16 + 11 * math.sin(a), rads[i], fill=BLUE,
                 fill_opacity=ops[i])


# ---------------------------------------------------------------------------------------------
# Buttons

BUTTON_FILLS = {
    "normal": ("#36B3DA", "#229DC6"),
    "hover": ("#55C3E5", "#33AFD8"),
    "pressed": ("#1C89AE", "#1A81A4"),
    "disabled": ("#CED3D6", "#C4C9CC"),
}


def button(s, w, h, state, rx=8, glyph=None):
    top, bottom = BUTTON_FILLS[state]
    s.rect(0, 0, w, h, rx=rx, fill=s.lin([(0, top), (1, bottom)]))
    if state in ("normal", "hover"):
        s.line(rx, 1, w - rx, 1, WHITE, 1, cap="butt", stroke_opacity=0.35)
        s.line(rx, h - 0.6, w - rx, h - 0.6, "#000000", 1.2, cap="butt", stroke_opacity=0.12)
    elif state == "pressed":
        s.line(rx, 1.2, w - rx, 1.2, "#000000", 1.6, cap="butt", stroke_opacity=0.16)
    if glyph == "check":
        cx, cy = w / 2, h / 2
        colour = WHITE if state != "disabled" else "#F4F6F7"
        s.path(f"M{cx - 8},{cy + 0.5} L{cx - 2.5},{cy + 6} L{cx + 8.5},{cy - 6}", stroke=colour,
               sw=3)


def title_button(s, kind, state):  # 37 x 29
    glyph = {"normal": GLYPH, "hover": "#4A5257", "pressed": "#353C41",
             "disabled": DISABLED_GLYPH}[state]
    if kind == "close":
        if state == "hover":
            s.rect(0, 0, 37, 29, fill=RED)
            glyph = WHITE
        elif state == "pressed":
            s.rect(0, 0, 37, 29, fill="#C93B40")
            glyph = WHITE
        s.path("M13.5,9.5 L23.5,19.5 M23.5,9.5 L13.5,19.5", stroke=glyph, sw=1.7)
    else:
        if state == "hover":
            s.rect(0, 0, 37, 29, fill="#E9EDEF")
        elif state == "pressed":
            s.rect(0, 0, 37, 29, fill="#D5DBDE")
        s.line(13, 15, 24, 15, glyph, 1.7)


def scroll_track(s):  # 14 x 220
    s.rect(4, 1, 6, 218, rx=3, fill="#EEF1F3")


def scroll_thumb(s):  # 14 x 48
    s.rect(3, 1, 8, 46, rx=4, fill=DOT_GREY)


def app_icon(s):
    P.app_mark(s, 0, 0, 256)


# ---------------------------------------------------------------------------------------------
# Page backgrounds

def page_base(s, waves=True):
    s.rect(0, 0, PAGE_W, PAGE_H, fill=WHITE)
    if waves:
        s.path("M0,606 C180,586 400,628 600,608 C700,598 790,596 860,604 L860,640 L0,640 Z",
               fill=STAGE)
        s.path("M0,626 C220,610 420,640 640,622 C740,614 810,616 860,622 L860,640 L0,640 Z",
               fill=BLUE_PALE, fill_opacity=0.55)
    P.app_mark(s, 20, 13, 22)
    s.text(50, 29, "KVR-880X", 13, TEXT_GREY, weight="bold")


def page_border(s):
    s.rect(0.5, 0.5, PAGE_W - 1, PAGE_H - 1, rx=3, stroke="#D8DEE1", sw=1)


def stage(s):
    x, y, w, h = STAGE_RECT
    s.rect(x, y, w, h, rx=16, fill=STAGE)


def bg_plain(s):
    page_base(s)
    page_border(s)


def bg_home(s):
    s.rect(0, 0, PAGE_W, PAGE_H, fill=WHITE)
    s.path("M0,0 L318,0 C350,170 300,420 338,640 L0,640 Z",
           fill=s.lin([(0, "#F4FAFD"), (1, "#D9F0F8")]))
    s.circle(70, 150, 120, fill=WHITE, fill_opacity=0.45)
    s.circle(250, 520, 90, fill=WHITE, fill_opacity=0.35)
    # camera on the wall, its cable running to the recorder
    with s.at(120, 186, 0.95):
        P.camera_bullet(s, cable=False)
    s.path("M242,276 C246,330 120,330 118,392", stroke=BLUE, sw=4, stroke_dasharray="1,8")
    with s.at(22, 370, 0.9):
        P.recorder_oblique(s, drives=(True, True), led_state="blue")
    s.path("M600,606 C700,598 790,596 860,604 L860,640 L560,640 C570,628 580,612 600,606 Z",
           fill=STAGE)
    P.app_mark(s, 20, 13, 22)
    s.text(50, 29, "KVR-880X", 13, TEXT_GREY, weight="bold")
    s.text(362, 130, "KVR-880X", 30, BLUE, weight="bold")
    s.rect(364, 142, 44, 3, rx=1.5, fill=BLUE)
    page_border(s)


def bg_requirements(s):
    page_base(s)
    stage(s)
    x, y = STAGE_RECT[:2]
    with s.at(x + 20, y + 62, 0.86):
        P.router(s, free_port=2)
    # a coiled patch cable
    with s.at(x, y):
        s.path("M70,190 C40,190 40,160 70,160 C100,160 100,190 70,190 C50,190 46,172 62,168 "
               "C78,164 96,172 118,176", stroke=BLUE, sw=4)
        with s.at(118, 176, 0.7, rotate=80):
            P.rj45_plug(s)
    with s.at(x + 196, y + 40, 0.8):
        P.drive_flat(s)
    with s.at(x + 222, y + 116, 0.8):
        P.drive_flat(s)
    page_border(s)


def bg_setup_drives(s):
    page_base(s)
    stage(s)
    page_border(s)


def bg_setup_power(s):
    page_base(s)
    stage(s)
    x, y = STAGE_RECT[:2]
    with s.at(x, y):
        with s.at(50, 30):
            P.recorder_back(s, highlight=("power",), plugged=("dc",))
        # adapter cable: from the DC jack down to the brick, brick to the wall
        P.cable(s, "M240,62 C240,120 236,170 204,178", colour=GRAPHITE, width=4)
        with s.at(134, 158):
            P.power_adapter(s)
        P.cable(s, "M134,178 C114,178 110,182 88,182", colour=GRAPHITE, width=4)
        with s.at(26, 150):
            P.wall_outlet(s, plugged=True)
        with s.at(40, 164):
            P.wall_plug(s)
        # pulses around the power button: press it when the device has one
        for r, op in ((19, 0.55), (25, 0.3)):
            s.circle(290, 62, r, stroke=BLUE, sw=2, stroke_opacity=op)
    page_border(s)


def bg_setup_lan(s):
    page_base(s)
    stage(s)
    x, y = STAGE_RECT[:2]
    with s.at(x, y):
        with s.at(20, 24, 0.95):
            P.recorder_back(s, highlight=("lan",), plugged=("lan",))
        with s.at(172, 118):
            P.router(s, plugged=(1,))
        P.cable(s, "M272,190 C272,236 200,236 178,196 C166,172 162,120 161.5,63")
        s.circle(272, 185, 17, stroke=BLUE, sw=2, stroke_dasharray="4,3")
    page_border(s)


def bg_setup_led(s):
    page_base(s)
    stage(s)
    x, y = STAGE_RECT[:2]
    with s.at(x, y):
        with s.at(22, 116, 0.95):
            P.recorder_oblique(s, drives=(True, True), led_state="blue")
        lx, ly = 22 + P.LED_AT[0] * 0.95, 116 + P.LED_AT[1] * 0.95
        cx, cy, r = 292, 64, 40
        s.path(f"M{lx},{ly - 4} L{cx - 12},{cy + r - 2}", stroke=BLUE, sw=1.5,
               stroke_dasharray="3,3")
        s.circle(cx, cy, r + 3, fill=WHITE, stroke=BLUE_PALE, sw=3)
        s.circle(cx, cy, r - 4, fill=s.lin([(0, WHITE), (1, "#EEF2F4")]))
        P.led(s, cx, cy + 2, "blue", rx=16, ry=7, glow=34)
    page_border(s)


def bg_summary(s):
    page_base(s)
    s.circle(110, 392, 72, fill=STAGE)
    with s.at(58, 372, 0.33):
        P.recorder_oblique(s, drives=(True, True), led_state="blue")
    P.check_badge(s, 156, 348, 13)
    s.circle(770, 392, 62, fill=STAGE)
    with s.at(726, 368, 0.6):
        P.camera_bullet(s, cable=False)
    P.check_badge(s, 812, 352, 13)
    page_border(s)


# ---------------------------------------------------------------------------------------------
# Pictures

def picture_drives(s, step):
    """Three steps of putting a drive into the recorder (297 x 220). The three pictures take
    turns in one place, so the recorder stands at the same spot in each."""
    s.rect(0, 0, 297, 220, fill=STAGE)
    k, ox, oy = 0.77, 42, 58
    ang = math.degrees(math.atan2(P.UY, P.UX))
    ex, ey, ew, eh = P.DRIVE_IN_SLOT[0]
    with s.at(ox, oy, k):
        if step == 0:
            P.recorder_oblique(s, drives=(False, False), ghost_led=True)
            gap, length = 70, 147
            P.drive_box(s, ex - (gap + length) * P.UX, ey - (gap + length) * P.UY, ew, eh, length)
            cx = ex + ew * 0.5
            x0, y0 = cx - (gap + 60) * P.UX, ey - 3 - (gap + 60) * P.UY
            x1, y1 = cx + 6 * P.UX, ey - 3 + 6 * P.UY
            s.path(f"M{x0},{y0} L{x1},{y1}", stroke=WHITE, sw=9)
            P.arrow(s, f"M{x0},{y0} L{x1},{y1}", (x1, y1), ang, width=4, head=14)
        elif step == 1:
            P.recorder_oblique(s, drives=(False, False), ghost_led=True)
            out = 96
            fx, fy = ex - out * P.UX, ey - out * P.UY
            P.drive_box(s, fx, fy, ew, eh, out)
            with s.at(fx + ew * 0.42 - 8 * P.UX, fy + eh * 0.3 - 8 * P.UY, 0.95, rotate=ang):
                P.hand(s)
        else:
            P.recorder_oblique(s, drives=(True, True), ghost_led=True)
            for (x, y, w, h) in P.BAY_SLOTS:
                P.check_badge(s, x + w - 4, y - 2, 13)


def picture_tip_cable(s):  # 150 x 100
    s.rect(0, 0, 150, 100, rx=12, fill=STAGE)
    s.rect(14, 14, 122, 48, rx=8, fill=s.lin([(0, SHELL_FRONT), (1, "#E2E7EA")]), stroke=OUTLINE,
           sw=1.5)
    P.port_dc(s, 104, 38, 1.3)
    P.port_lan(s, 54, 38, 1.3, plugged=True)
    P.cable(s, "M54,52 C54,74 60,86 72,100", width=5)
    P.check_badge(s, 76, 22, 10)


def picture_tip_power(s):  # 150 x 100
    s.rect(0, 0, 150, 100, rx=12, fill=STAGE)
    s.rect(14, 14, 122, 48, rx=8, fill=s.lin([(0, SHELL_FRONT), (1, "#E2E7EA")]), stroke=OUTLINE,
           sw=1.5)
    P.port_lan(s, 46, 38, 1.3)
    P.port_dc(s, 92, 38, 1.3)
    # the plug, pulled out and going back in
    with s.at(92, 56, 1.1):
        P.dc_plug(s)
    P.cable(s, "M92,88 L92,100", colour=GRAPHITE, width=4)
    # a round "again" arrow
    cx, cy, r = 124, 74, 12
    s.circle(cx, cy, r + 6, fill=WHITE)
    s.path(f"M{cx - r},{cy} A{r},{r} 0 1 1 {cx},{cy + r}", stroke=BLUE, sw=2.6)
    s.poly([(cx - r - 4.5, cy - 1), (cx - r + 4.5, cy - 1), (cx - r, cy + 5)], fill=BLUE)


def picture_tip_reset(s):  # 150 x 100
    s.rect(0, 0, 150, 100, rx=12, fill=STAGE)
    s.rect(14, 14, 122, 48, rx=8, fill=s.lin([(0, SHELL_FRONT), (1, "#E2E7EA")]), stroke=OUTLINE,
           sw=1.5)
    P.port_dc(s, 36, 38, 1.3)
    P.port_reset(s, 70, 38, 1.6)
    P.power_button(s, 106, 38, 1.3)
    s.circle(70, 38, 13, stroke=BLUE, sw=1.8, stroke_dasharray="3.5,3")
    with s.at(71, 39, 0.62, rotate=40):
        P.paperclip_pin(s, 120)
    P.stopwatch(s, 124, 76, 15, "10s")


def picture_reset(s):  # 365 x 152
    s.rect(0, 0, 365, 152, rx=14, fill=STAGE)
    with s.at(18, 26):
        s.rect(0, 0, 250, 88, rx=10, fill=s.lin([(0, SHELL_FRONT), (1, "#E2E7EA")]),
               stroke=OUTLINE, sw=1.5)
        P.port_lan(s, 44, 46, 1.5)
        P._lan_glyph(s, 44, 16, k=1.1)
        P.port_dc(s, 106, 46, 1.5)
        P.dc_glyph(s, 106, 18, 1.2)
        P.port_reset(s, 160, 46, 1.9)
        P.reset_glyph(s, 160, 16, 1.3, colour=BLUE)
        P.power_button(s, 212, 46, 1.5)
        s.circle(160, 46, 17, stroke=BLUE, sw=2, stroke_dasharray="4,3")
        with s.at(161, 47, 1.0, rotate=32):
            P.paperclip_pin(s, 150)
    P.stopwatch(s, 318, 60, 28, "10s")


def picture_label(s):  # 388 x 224
    s.rect(6, 8, 380, 214, rx=12, fill="#000000", fill_opacity=0.07)
    s.rect(3, 3, 380, 214, rx=12, fill=WHITE, stroke="#C9D1D6", sw=1.5)
    s.path("M3,15 Q3,3 15,3 L371,3 Q383,3 383,15 L383,46 L3,46 Z", fill="#F3F6F7")
    s.line(3, 46, 383, 46, "#DDE3E6", 1.2)
    P.app_mark(s, 18, 12, 24)
    s.rect(52, 17, 90, 6, rx=3, fill="#C9D1D6")
    s.rect(52, 28, 60, 5, rx=2.5, fill="#DDE3E6")
    # symbols at the right of the header: direct current, double insulation, indoor use
    P.dc_glyph(s, 300, 25, 1.3, colour=TEXT_GREY)
    s.rect(322, 15, 18, 18, rx=1, stroke=TEXT_GREY, sw=1.4)
    s.rect(327, 20, 8, 8, rx=0.5, stroke=TEXT_GREY, sw=1.4)
    s.path("M352,33 L352,23 L361,16 L370,23 L370,33 Z", stroke=TEXT_GREY, sw=1.4)
    # a square code at the left, a bar code under the text lines
    seed = 0x5A17
    cell, qx, qy = 4, 20, 66
    for r in range(14):
        for c in range(14):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            finder = (r < 4 and c < 4) or (r < 4 and c > 9) or (r > 9 and c < 4)
            if finder:
                continue
            if (seed >> 16) & 1:
                s.rect(qx + c * cell, qy + r * cell, cell, cell, fill=TEXT_DARK)
    for fx, fy in ((0, 0), (10, 0), (0, 10)):
        s.rect(qx + fx * cell + 1, qy + fy * cell + 1, 14, 14, stroke=TEXT_DARK, sw=2)
        s.rect(qx + fx * cell + 5, qy + fy * cell + 5, 6, 6, fill=TEXT_DARK)
    x = 88
    widths = [2, 1, 1, 3, 1, 2, 1, 1, 2, 3, 1, 1, 2, 1, 3, 1, 2, 2, 1, 1, 3, 1, 2, 1, 1, 2, 1,
              3, 2, 1, 1, 2, 1, 3, 1, 1, 2, 2, 1, 3, 1, 1, 2, 1, 2, 3, 1, 1, 2, 1]
    for i, wd in enumerate(widths):
        if i % 2 == 0:
            s.rect(x, 160, wd * 1.6, 28, fill=TEXT_DARK)
        x += wd * 1.6 + 1.2
    # fine print
    s.rect(20, 200, 120, 4, rx=2, fill="#DDE3E6")
    s.rect(150, 200, 90, 4, rx=2, fill="#DDE3E6")
    s.rect(300, 196, 64, 10, rx=5, fill=BLUE_PALE)


def picture_install_camera(s):  # 400 x 222
    s.rect(0, 0, 400, 222, rx=14, fill=STAGE)
    with s.at(28, 34, 1.05):
        P.camera_bullet(s)
    with s.at(206, 96):
        P.router(s, plugged=(2,))
    P.cable(s, "M162.4,130.6 C162,198 254,212 308,204 C322,202 326,190 326,172")
    s.circle(326, 163, 17, stroke=BLUE, sw=2, stroke_dasharray="4,3")


def picture_no_device(s):  # 575 x 270
    s.rect(0, 0, 575, 270, rx=16, fill=STAGE)
    with s.at(36, 54):
        P.monitor(s)
    with s.at(210, 116):
        P.router(s, plugged=(3,), plug_colours={0: "#B5BEC3"})
    with s.at(400, 118, 0.62):
        P.recorder_back(s, highlight=(), plugged=("lan",))
    rx_, ry_ = 400 + 149 * 0.62, 118 + 31 * 0.62
    # PC to router (quiet grey), router to recorder (the one to check, blue)
    P.cable(s, "M290,188 C290,236 200,236 170,220 C140,204 120,196 111,182", colour="#9AA5AB",
            width=4)
    P.cable(s, f"M350,188 C350,238 434,238 458,200 C466,184 {rx_},150 {rx_},{ry_ + 6}")
    s.circle(350, 183, 17, stroke=BLUE, sw=2, stroke_dasharray="4,3")
    s.circle(rx_, ry_, 17, stroke=BLUE, sw=2, stroke_dasharray="4,3")


def picture_bays(s, mounted):  # 400 x 200
    s.rect(0, 0, 400, 200, rx=14, fill=STAGE)
    s.ellipse(200, 160, 186, 8, fill="#000000", fill_opacity=0.07)
    s.rect(14, 28, 372, 128, rx=14, fill=s.lin([(0, SHELL_FRONT), (1, "#E2E7EA")]),
           stroke=OUTLINE, sw=1.5)
    s.rect(30, 44, 340, 96, rx=9, fill=s.lin([(0, "#3D464C"), (1, PANEL)]))
    for i, x in enumerate((48, 208)):
        y, w, h = 60, 144, 64
        s.rect(x, y, w, h, rx=5, fill=SLOT)
        if mounted[i]:
            s.rect(x + 6, y + 7, w - 12, h - 14, rx=3, fill=s.lin([(0, METAL), (1, METAL_LO)]))
            s.rect(x + 18, y + h / 2 - 5, 44, 10, rx=5, fill="#8E989E")
            s.circle(x + w - 24, y + h / 2, 5, fill=GREEN)
            P.check_badge(s, x + w - 2, y - 2, 15)
        else:
            s.rect(x + 8, y + 8, w - 16, h - 16, rx=3, stroke="#4E585F", sw=1.5,
                   stroke_dasharray="5,4")
        s.text(x + w / 2, 184, f"HD{i + 1}", 15, TEXT_GREY if mounted[i] else MUTED_GREY,
               weight="bold", anchor="middle")


# ---------------------------------------------------------------------------------------------
# The table: id, name, file, width, height, description, drawing

def _catalogue():
    rows = []

    def add(rid, name, file, w, h, desc, draw=None):
        """One resource number. draw=None marks a hand-drawn SVG that is kept as it is."""
        rows.append(dict(id=rid, name=name, file=file, w=w, h=h, desc=desc, draw=draw))

    add(128, "IDI_APP", "app_icon.svg", 256, 256,
        "application icon: blue tile with a white recorder (window and taskbar)", app_icon)
    add(3180, "IDI_DEVICE_FILE", "app_icon.svg", 256, 256,
        "icon written to the icon file and used by the desktop shortcut (same drawing as 128)",
        app_icon)

    add(165, "IDB_DRIVES_STEP1", "drives_step1_drive_ready.svg", 297, 220,
        "first set-up page, picture 1 of 3: recorder with empty bays, a drive lined up with bay 1",
        lambda s: picture_drives(s, 0))
    add(166, "IDB_DRIVES_STEP2", "drives_step2_hand_inserts.svg", 297, 220,
        "first set-up page, picture 2 of 3: a hand pushes the drive into bay 1",
        lambda s: picture_drives(s, 1))
    add(167, "IDB_DRIVES_STEP3", "drives_step3_bays_filled.svg", 297, 220,
        "first set-up page, picture 3 of 3: both bays filled, green checks",
        lambda s: picture_drives(s, 2))

    add(3000, "IDB_BG_HOME", "bg_home.svg", 860, 640,
        "home page background: left panel with camera and recorder, model heading", bg_home)
    add(3002, "IDB_BG_SETUP_DRIVES", "bg_setup_drives.svg", 860, 640,
        "hard-drive set-up page background: empty picture panel (the drive pictures go on it)",
        bg_setup_drives)
    add(3003, "IDB_BG_SETUP_POWER", "bg_setup_power.svg", 860, 640,
        "power set-up page background: recorder back, adapter to the wall, power button marked",
        bg_setup_power)
    add(3004, "IDB_BG_SETUP_LAN", "bg_setup_lan.svg", 860, 640,
        "network set-up page background: Ethernet cable from the recorder's LAN port to a router",
        bg_setup_lan)
    add(3005, "IDB_BG_SETUP_LED", "bg_setup_led.svg", 860, 640,
        "status-light page background: recorder with its top light blue, enlarged in a circle",
        bg_setup_led)
    add(3009, "IDB_BG_SUMMARY", "bg_summary.svg", 860, 640,
        "summary page background: recorder and camera with green checks at the sides",
        bg_summary)
    add(3010, "IDB_BG_REQUIREMENTS", "bg_requirements.svg", 860, 640,
        "requirements page background: router with a free port, patch cable, two drives",
        bg_requirements)

    for i, st in enumerate(("normal", "hover", "pressed")):
        add(3030 + i, f"IDB_BTN_START_{st.upper()}", f"button_start_{st}.svg", 416, 42,
            f"START button, {st}", lambda s, st=st: button(s, 416, 42, st))
    for i, st in enumerate(("normal", "hover", "pressed", "disabled")):
        add(3034 + i, f"IDB_BTN_MIN_{st.upper()}", f"button_minimise_{st}.svg", 37, 29,
            f"title-area minimise button, {st}", lambda s, st=st: title_button(s, "min", st))
    for i, st in enumerate(("normal", "hover", "pressed", "disabled")):
        add(3038 + i, f"IDB_BTN_CLOSE_{st.upper()}", f"button_close_{st}.svg", 37, 29,
            f"title-area close button, {st}", lambda s, st=st: title_button(s, "close", st))
    for i, st in enumerate(("normal", "hover", "pressed", "disabled")):
        add(3042 + i, f"IDB_BTN_NEXT_{st.upper()}", f"button_next_{st}.svg", 150, 43,
            f"Next button face, {st} (stretched to the text width + 40)",
            lambda s, st=st: button(s, 150, 43, st))
    for rid, st in zip((3046, 3047, 3049, 3050), ("normal", "hover", "pressed", "disabled")):
        add(rid, f"IDB_BTN_WIDE_{st.upper()}", f"button_wide_{st}.svg", 240, 42,
            f"GO TO NVR and FINISH button face, {st}", lambda s, st=st: button(s, 240, 42, st))
    add(3055, "IDB_ICON_RESCAN", "icon_rescan.svg", 16, 16,
        "Rescan button icon: white circular arrow on a blue disc", rescan_icon)
    add(3059, "IDB_ICON_HELP", "icon_help.svg", 16, 16,
        "help icon: white question mark on a blue disc (link texts, list header)", help_icon)
    add(3060, "IDB_BTN_POPUP_CLOSE", "button_popup_close.svg", 14, 14,
        "pop-up close cross, every state", popup_close)

    add(4009, "IDB_CHECK_OFF", "check_box_off.svg", 30, 25,
        "camera list tick box, empty", lambda s: check_box(s, False))
    add(4010, "IDB_CHECK_ON", "check_box_on.svg", 30, 25,
        "camera list tick box, ticked", lambda s: check_box(s, True))
    add(4011, "IDB_ICON_PREVIEW", "icon_preview.svg", 20, 15,
        "camera list live-preview icon: small video camera with a play mark", preview_icon)
    add(4012, "IDB_ICON_LINK", "icon_link.svg", 16, 16,
        "link icon in front of a link text: white chevron on a blue disc", link_icon)
    add(4013, "IDB_RADIO_OFF", "radio_off.svg", 25, 25,
        "recorder list choice, not chosen: grey ring", lambda s: radio(s, False))
    for k in range(8):
        add(4074 + k, f"IDB_LOADING_{k + 1}", f"loading_{k + 1}.svg", 32, 32,
            f"loading animation frame {k + 1} of 8 (head dot at {45 * k} degrees clockwise "
            f"from the top)", lambda s, k=k: spinner(s, k))
    add(4082, "IDB_RADIO_ON", "radio_on.svg", 25, 25,
        "recorder list choice, chosen: blue disc with a white check", lambda s: radio(s, True))

    # Our own numbers (9001 and up) for pictures the pages place without a number.
    add(9001, "IDB_BG_PLAIN", "bg_plain.svg", 860, 640,
        "background of the pages without their own bitmap", bg_plain)
    add(9002, "IDB_TIP_CABLE", "tip_check_cable.svg", 150, 100,
        "status-light advice 1: Ethernet plug seated in the LAN port, green check",
        picture_tip_cable)
    add(9003, "IDB_TIP_POWER", "tip_replug_power.svg", 150, 100,
        "status-light advice 2: power plug out of its socket and back in", picture_tip_power)
    add(9004, "IDB_TIP_RESET", "tip_reset_when_dark.svg", 150, 100,
        "status-light advice 3: light stays dark, pin into the reset hole for 10 s",
        picture_tip_reset)
    add(9005, "IDB_RESET_PIN", "reset_pin.svg", 365, 152,
        "reset instructions: back panel, paperclip in the reset hole, 10 s stopwatch",
        picture_reset)
    add(9006, "IDB_DEVICE_LABEL", "device_label.svg", 388, 224,
        "device label; the page writes model, P/N, S/N and MAC at x 88, y 69/87/103/135",
        picture_label)
    add(9007, "IDB_INSTALL_CAMERA", "install_camera.svg", 400, 222,
        "camera installation: network camera cabled to a router LAN port",
        picture_install_camera)
    add(9008, "IDB_NO_DEVICE", "network_pc_router_recorder.svg", 575, 270,
        "recorder not found: PC, router and recorder, the recorder's cable marked",
        picture_no_device)
    add(9009, "IDB_ICON_ERROR", "icon_error.svg", 26, 26,
        "error mark beside a password field: white ! on a red disc",
        lambda s: error_icon(s, 26))
    add(9010, "IDB_ICON_WARNING", "icon_warning.svg", 25, 25,
        "warning mark beside a cloud-account field: white ! on a red triangle",
        lambda s: warning_icon(s, 25))
    for rid, m, nm, d in ((9011, (0, 0), "none", "no drive"), (9012, (1, 0), "hd1", "HD1 only"),
                          (9013, (0, 1), "hd2", "HD2 only"), (9014, (1, 1), "both", "both")):
        add(rid, f"IDB_BAYS_{nm.upper()}", f"bays_{nm}.svg", 400, 200,
            f"drive bays on the disk page, {d} mounted (green check on a mounted bay)",
            lambda s, m=m: picture_bays(s, m))
    for i, st in enumerate(("normal", "hover", "pressed", "disabled")):
        add(9015 + i, f"IDB_BTN_OK_{st.upper()}", f"button_ok_{st}.svg", 118, 43,
            f"text-free OK button (white check), {st}",
            lambda s, st=st: button(s, 118, 43, st, glyph="check"))
    add(9019, "IDB_SCROLL_TRACK", "scroll_track.svg", 14, 220,
        "list scroll bar track (stretched to the list height)", scroll_track)
    add(9020, "IDB_SCROLL_THUMB", "scroll_thumb.svg", 14, 48,
        "list scroll bar thumb (stretched to its length)", scroll_thumb)
    return rows


CATALOGUE = _catalogue()


def build(row):
    s = Svg(row["w"], row["h"], row["file"][:-4].replace("_", " "))
    row["draw"](s)
    return s.render()
