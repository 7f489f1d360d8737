"""Drawings shared by several pictures: the recorder, drives, cables, network devices, badges.

Each function draws in its own local coordinates; callers place it with Svg.at(x, y, scale).
Sizes below are local units (1 unit = 1 logical pixel at scale 1).
"""

import math

from .palette import *  # noqa: F401,F403

# Oblique projection used for the recorder and its drives: one unit of depth moves a point
# 0.3 right and 0.2 up on screen.
UX, UY = 0.3, -0.2
REC_DEPTH = 200
REC_W, REC_H = 260, 64
BAY_SLOTS = [(20, 57, 98, 32), (128, 57, 98, 32)]          # on the front face, local coords
DRIVE_IN_SLOT = [(24, 61, 90, 24), (132, 61, 90, 24)]       # a drive's end face when seated
LED_AT = (244, 31)                                          # the status LED on the top face


def shadow(s, cx, cy, rx, ry, opacity=0.09):
    s.ellipse(cx, cy, rx, ry, fill="#000000", fill_opacity=opacity)


def check_badge(s, cx, cy, r=10, colour=GREEN):
    s.circle(cx, cy, r, fill=colour, stroke=WHITE, sw=max(1.5, r * 0.18))
    k = r / 10.0
    s.path(f"M{cx - 4.6 * k:.2f},{cy + 0.2 * k:.2f} l{3.2 * k:.2f},{3.2 * k:.2f} "
           f"l{6.2 * k:.2f},{-6.6 * k:.2f}", stroke=WHITE, sw=2.4 * k)


def cross_badge(s, cx, cy, r=10, colour=RED):
    s.circle(cx, cy, r, fill=colour, stroke=WHITE, sw=max(1.5, r * 0.18))
    k = r * 0.36
    s.path(f"M{cx - k:.2f},{cy - k:.2f} L{cx + k:.2f},{cy + k:.2f} M{cx + k:.2f},{cy - k:.2f} "
           f"L{cx - k:.2f},{cy + k:.2f}", stroke=WHITE, sw=r * 0.24)


def led(s, cx, cy, state, rx=7, ry=3.2, glow=22):
    """A round LED lens seen from above; state 'blue', 'red' or 'off'."""
    if state in ("blue", "red"):
        c = BLUE if state == "blue" else RED
        s.circle(cx, cy, glow, fill=s.rad([(0, c, 0.55), (0.45, c, 0.18), (1, c, 0)]))
        s.ellipse(cx, cy + 0.6, rx + 1.2, ry + 1.0, fill="#B8C2C8")
        s.ellipse(cx, cy, rx, ry, fill=s.rad([(0, WHITE), (0.35, c), (1, c)], cy=0.4, r=0.6))
    else:
        s.ellipse(cx, cy + 0.6, rx + 1.2, ry + 1.0, fill="#B8C2C8")
        s.ellipse(cx, cy, rx, ry, fill=s.lin([(0, "#8C959B"), (1, "#6E777D")]))


def drive_box(s, ex, ey, w, h, length, label=True):
    """A 3.5-inch drive lying flat, seen end-on; (ex, ey, w, h) is the end facing the viewer and
    `length` runs away from the viewer along the depth axis."""
    dx, dy = length * UX, length * UY
    top = [(ex, ey), (ex + w, ey), (ex + w + dx, ey + dy), (ex + dx, ey + dy)]
    side = [(ex + w, ey), (ex + w + dx, ey + dy), (ex + w + dx, ey + h + dy), (ex + w, ey + h)]
    s.poly(side, fill=METAL_LO, stroke="#7F8A90", sw=1)
    s.poly(top, fill=s.lin([(0, METAL_HI), (1, METAL)], 0, 1, 0, 0), stroke="#8C969C", sw=1)
    if label and length > 60:
        f0, f1, g0, g1 = 0.14, 0.86, 0.16, 0.78

        def p(a, b):
            return (ex + a * w + b * dx, ey + b * dy)

        s.poly([p(f0, g0), p(f1, g0), p(f1, g1), p(f0, g1)], fill=WHITE)
        s.poly([p(f0, g0), p(f1, g0), p(f1, g0 + 0.12), p(f0, g0 + 0.12)], fill=BLUE)
        for t in (0.42, 0.54, 0.66):
            a, b = p(f0 + 0.08, t), p(f0 + 0.55, t)
            s.line(a[0], a[1], b[0], b[1], "#C5CCD1", 1.4)
    s.rect(ex, ey, w, h, rx=2, fill=s.lin([(0, METAL), (1, METAL_LO)]), stroke="#7F8A90", sw=1)
    s.rect(ex + w * 0.08, ey + h * 0.38, w * 0.32, h * 0.24, rx=h * 0.12, fill="#8E989E")
    s.circle(ex + w * 0.86, ey + h / 2, h * 0.12, fill="#8E989E")


def drive_flat(s, w=150, h=100):
    """A 3.5-inch drive seen from its lid (local origin top-left): label at the left, the
    pressed outline of the platter at the right."""
    s.rect(2, 4, w, h, rx=8, fill="#000000", fill_opacity=0.08)
    s.rect(0, 0, w, h, rx=8, fill=s.lin([(0, METAL_HI), (1, METAL)]), stroke="#8C969C", sw=1.5)
    cx, cy, r = w * 0.66, h * 0.47, h * 0.36
    s.circle(cx, cy, r, fill=s.lin([(0, "#D3D9DD"), (1, "#E6EAEC")]), stroke="#AAB3B9", sw=1.2)
    s.circle(cx, cy, r * 0.22, fill=METAL, stroke="#AAB3B9", sw=1)
    s.rect(w * 0.07, h * 0.14, w * 0.34, h * 0.56, rx=3, fill=WHITE)
    s.rect(w * 0.07, h * 0.14, w * 0.34, h * 0.13, rx=3, fill=BLUE)
    s.rect(w * 0.07, h * 0.22, w * 0.34, h * 0.05, fill=BLUE)
    for i, f in enumerate((0.38, 0.48, 0.58)):
        s.line(w * 0.11, h * f, w * (0.34 - 0.06 * i), h * f, "#C5CCD1", 2)
    s.path(f"M{w * 0.93},{h * 0.86} L{cx + r * 0.5},{cy + r * 0.35}", stroke="#9AA4AA", sw=4)
    s.circle(w * 0.93, h * 0.86, 4, fill="#9AA4AA")
    for fx, fy in ((0.04, 0.07), (0.96, 0.07), (0.04, 0.93), (0.96, 0.93)):
        s.circle(w * fx, h * fy, 2.2, fill="#9AA4AA")


def recorder_oblique(s, drives=(False, False), led_state=None, ghost_led=False):
    """The recorder from front-top-right. Local size 320 x 110; front face at y 40..104."""
    shadow(s, 165, 106, 168, 9)
    top = [(0, 40), (REC_W, 40), (REC_W + 60, 0), (60, 0)]
    side = [(REC_W, 40), (REC_W + 60, 0), (REC_W + 60, REC_H), (REC_W, 40 + REC_H)]
    s.rect(22, 100, 26, 7, rx=2, fill="#B9C2C7")
    s.rect(212, 100, 26, 7, rx=2, fill="#B9C2C7")
    s.poly(side, fill=s.lin([(0, SHELL_SIDE), (1, "#C7D0D5")]), stroke=OUTLINE, sw=1.5)
    s.poly(top, fill=s.lin([(0, SHELL_TOP), (1, "#F3F6F7")]), stroke=OUTLINE, sw=1.5)
    # a soft seam across the lid
    s.line(34, 23, 290, 23, "#E3E8EB", 1.2)
    s.rect(0, 40, REC_W, REC_H, rx=3, fill=s.lin([(0, SHELL_FRONT), (1, "#E2E7EA")]),
           stroke=OUTLINE, sw=1.5)
    s.rect(10, 50, 240, 46, rx=5, fill=s.lin([(0, "#3D464C"), (1, PANEL)]))
    for i, (x, y, w, h) in enumerate(BAY_SLOTS):
        s.rect(x, y, w, h, rx=3, fill=SLOT)
        s.line(x + 3, y + 1.2, x + w - 3, y + 1.2, "#0F1316", 1.2)
        if drives[i]:
            ex, ey, ew, eh = DRIVE_IN_SLOT[i]
            s.rect(ex, ey, ew, eh, rx=2, fill=s.lin([(0, METAL), (1, METAL_LO)]))
            s.rect(ex + ew * 0.08, ey + eh * 0.38, ew * 0.32, eh * 0.24, rx=eh * 0.12,
                   fill="#8E989E")
            s.circle(ex + ew * 0.86, ey + eh / 2, eh * 0.12, fill=GREEN)
    for k in range(3):
        s.line(236, 62 + k * 7, 243, 62 + k * 7, "#5C666D", 1.6)
    if led_state:
        led(s, *LED_AT, led_state)
    elif ghost_led:
        led(s, *LED_AT, "off")


def port_lan(s, cx, cy, k=1.0, plugged=False):
    """An RJ45 socket centred at (cx, cy); 26 x 22 units at k = 1. With plugged, the blue plug
    sits in it, seen from behind, and its cable hangs down from (cx, cy + 11 k)."""
    with s.at(cx, cy, k):
        s.rect(-13, -11, 26, 22, rx=2, fill="#2F363B")
        s.path("M-10,-8 h20 v12 h-5 v4 h-10 v-4 h-5 z", fill=SLOT)
        s.rect(-9.5, -10, 4, 2, fill=GREEN)
        s.rect(5.5, -10, 4, 2, fill=AMBER)
        if plugged:
            s.rect(-10.5, -8.5, 21, 17, rx=2, fill=BLUE, stroke=BLUE_DEEP, sw=1)
            s.rect(-6, -4, 12, 8, rx=2, fill=BLUE_DEEP, fill_opacity=0.45)


def port_dc(s, cx, cy, k=1.0, plugged=False):
    with s.at(cx, cy, k):
        s.circle(0, 0, 8.5, fill="#2F363B")
        s.circle(0, 0, 4.5, fill=SLOT)
        s.circle(0, 0, 1.6, fill=METAL)
        if plugged:
            s.circle(0, 0, 7.2, fill=s.lin([(0, "#505A61"), (1, "#30373C")]))
            s.circle(0, 0, 3.5, stroke="#5E686F", sw=1.2)


def port_reset(s, cx, cy, k=1.0):
    with s.at(cx, cy, k):
        s.circle(0, 0, 4.2, fill="#D5DCE0", stroke="#A4AFB5", sw=1)
        s.circle(0, 0, 1.9, fill=SLOT)


def power_button(s, cx, cy, k=1.0, glyph=GLYPH):
    with s.at(cx, cy, k):
        s.circle(0, 0, 9, fill=s.lin([(0, WHITE), (1, "#DCE2E5")]), stroke=OUTLINE, sw=1.2)
        s.path("M-3.2,-3.4 a4.6,4.6 0 1 0 6.4,0", stroke=glyph, sw=1.6)
        s.line(0, -5.5, 0, -0.5, glyph, 1.6)


def dc_glyph(s, cx, cy, k=1.0, colour=GLYPH):
    with s.at(cx, cy, k):
        s.line(-6, -2, 6, -2, colour, 1.4)
        for x in (-6, -1.5, 3):
            s.line(x, 1.5, x + 2.5, 1.5, colour, 1.4)


def reset_glyph(s, cx, cy, k=1.0, colour=GLYPH):
    with s.at(cx, cy, k):
        s.circle(0, -1, 2, stroke=colour, sw=1.2)
        s.line(0, 1, 0, 5, colour, 1.2)


def recorder_back(s, highlight=(), plugged=()):
    """The recorder's back panel, straight on. Local size 260 x 70.
    Port centres: LAN (149, 31), DC in (190, 32), reset (216, 32), power button (240, 32)."""
    shadow(s, 130, 70, 132, 5)
    s.rect(20, 62, 24, 6, rx=2, fill="#B9C2C7")
    s.rect(216, 62, 24, 6, rx=2, fill="#B9C2C7")
    s.rect(0, 0, REC_W, REC_H, rx=5, fill=s.lin([(0, SHELL_FRONT), (1, "#E2E7EA")]),
           stroke=OUTLINE, sw=1.5)
    # fan grille
    s.circle(40, 32, 22, fill="#E3E8EB", stroke="#C5CED3", sw=1.2)
    for r in (17, 12, 7):
        s.circle(40, 32, r, stroke="#C5CED3", sw=1.6)
    s.circle(40, 32, 3, fill="#C5CED3")
    # serial label
    s.rect(76, 14, 48, 30, rx=2, fill=WHITE, stroke="#D5DBDF", sw=1)
    s.rect(80, 18, 20, 3, fill="#C5CCD1")
    for k in range(3):
        s.rect(80, 25 + k * 5, 38 - k * 8, 2, fill="#D5DBDF")
    port_lan(s, 149, 31, plugged="lan" in plugged)
    _lan_glyph(s, 149, 11)
    port_dc(s, 190, 32, plugged="dc" in plugged)
    dc_glyph(s, 190, 14)
    port_reset(s, 216, 32)
    reset_glyph(s, 216, 14)
    power_button(s, 240, 32)
    for h in highlight:
        hx, hy, hr = {"lan": (149, 31, 17), "dc": (190, 32, 15), "reset": (216, 32, 11),
                      "power": (240, 32, 14)}[h]
        s.circle(hx, hy, hr, stroke=BLUE, sw=2, stroke_dasharray="4,3")


def _lan_glyph(s, cx, cy, colour=GLYPH, k=1.0):
    s.rect(cx - 2.5 * k, cy - 5 * k, 5 * k, 4 * k, rx=0.8, fill=colour)
    s.path(f"M{cx},{cy - 1 * k} v{2.5 * k} M{cx - 5 * k},{cy + 4 * k} v{-2.5 * k} h{10 * k} v{2.5 * k}",
           stroke=colour, sw=1.2 * k)
    s.rect(cx - 7 * k, cy + 4 * k, 4 * k, 3 * k, rx=0.6, fill=colour)
    s.rect(cx + 3 * k, cy + 4 * k, 4 * k, 3 * k, rx=0.6, fill=colour)


def router(s, free_port=None, plugged=(), plug_colours=None):
    """A home router, front view. Local size 170 x 92 (antennas reach up to y 0).
    LAN port centres: x 80, 100, 120, 140 at y 67; port index 0..3. Plugged ports show a blue
    plug, or the colour given for that index in plug_colours."""
    plug_colours = plug_colours or {}
    shadow(s, 85, 92, 84, 5)
    for x in (22, 142):
        s.rect(x, 0, 7, 50, rx=3.5, fill=s.lin([(0, "#E9EDEF"), (1, "#D3DADE")], 0, 0, 1, 0),
               stroke=OUTLINE, sw=1.2)
    s.rect(0, 44, 170, 46, rx=12, fill=s.lin([(0, WHITE), (1, "#E8ECEE")]), stroke=OUTLINE,
           sw=1.5)
    s.line(12, 52, 158, 52, "#F7F9FA", 1.5)
    for i, c in enumerate((GREEN, GREEN, BLUE, BLUE)):
        s.circle(18 + i * 8.5, 67, 2.3, fill=c)
    s.rect(49, 61, 14, 12, rx=1.5, fill=BLUE_DEEP)  # internet port, coloured
    s.path("M51,63 h10 v6 h-2.5 v2 h-5 v-2 h-2.5 z", fill=SLOT)
    for i in range(4):
        x = 80 + i * 20
        s.rect(x - 7, 61, 14, 12, rx=1.5, fill="#2F363B")
        s.path(f"M{x - 5},63 h10 v6 h-2.5 v2 h-5 v-2 h-2.5 z", fill=SLOT)
        if i in plugged or i in plug_colours:
            c = plug_colours.get(i, BLUE)
            s.rect(x - 6, 62, 12, 10, rx=1.5, fill=c, stroke=BLUE_DEEP if c == BLUE else "#7F8A90",
                   sw=1)
        if free_port == i:
            s.circle(x, 67, 12, stroke=BLUE, sw=2, stroke_dasharray="4,3")


def monitor(s):
    """A desktop monitor with the wizard on screen. Local size 150 x 128."""
    shadow(s, 75, 128, 52, 4)
    s.path("M62,100 L88,100 L92,122 L58,122 Z", fill=s.lin([(0, "#D0D7DB"), (1, "#B9C2C7")]))
    s.rect(40, 120, 70, 7, rx=3.5, fill="#C9D1D5", stroke=OUTLINE, sw=1)
    s.rect(0, 0, 150, 102, rx=7, fill="#2F363B")
    s.rect(6, 6, 138, 84, rx=3, fill=s.lin([(0, "#8FD3E9"), (1, BLUE)]))
    s.rect(32, 18, 86, 60, rx=4, fill=WHITE)
    s.rect(32, 18, 86, 11, rx=4, fill=BLUE_PALE)
    s.rect(32, 25, 86, 4, fill=BLUE_PALE)
    s.rect(40, 37, 46, 4, rx=2, fill=BLUE)
    s.rect(40, 46, 66, 3, rx=1.5, fill=NOTE_GREY)
    s.rect(40, 53, 56, 3, rx=1.5, fill=NOTE_GREY)
    s.rect(78, 64, 32, 9, rx=3, fill=BLUE)
    s.circle(75, 96, 1.6, fill="#6B757B")


def camera_bullet(s, cable=True):
    """An outdoor network camera on a wall bracket, facing left. Local size 150 x 96.
    The cable leaves the bracket at (128, 92)."""
    shadow(s, 78, 94, 52, 4)
    # wall plate and arm
    s.rect(118, 30, 22, 46, rx=6, fill=s.lin([(0, WHITE), (1, "#E2E7EA")]), stroke=OUTLINE,
           sw=1.5)
    s.path("M122,52 L100,52 L92,44", stroke="#C9D1D5", sw=8, cap="round")
    s.path("M122,52 L100,52 L92,44", stroke=WHITE, sw=4.5, cap="round")
    if cable:
        s.path("M129,76 C129,86 128,88 128,92", stroke="#4A5257", sw=3.5)
    # body
    s.path("M18,20 Q18,8 30,8 L104,8 Q112,8 112,18 L112,40 Q112,48 104,48 L30,48 Q18,48 18,36 Z",
           fill=s.lin([(0, WHITE), (1, "#E1E7EA")]), stroke=OUTLINE, sw=1.5)
    # sun shield
    s.path("M10,14 Q12,2 26,2 L108,2 Q116,2 116,10 L116,14 Z",
           fill=s.lin([(0, WHITE), (1, "#EDF1F3")]), stroke=OUTLINE, sw=1.5)
    # lens
    s.ellipse(20, 29, 11, 17, fill="#2F363B")
    s.ellipse(19, 29, 8, 13, fill=s.rad([(0, "#5FB7D6"), (0.5, "#25506A"), (1, "#14262F")],
                                        cx=0.4, cy=0.4))
    s.ellipse(16.5, 24.5, 2.2, 3.2, fill=WHITE, fill_opacity=0.7)
    s.circle(36, 40, 1.8, fill=BLUE)
    s.line(60, 40, 96, 40, "#D8DEE2", 2)


def power_adapter(s):
    """A power brick. Local size 70 x 40; cable ends at (0, 20) and (70, 20)."""
    s.rect(2, 3, 70, 40, rx=9, fill="#000000", fill_opacity=0.1)
    s.rect(0, 0, 70, 40, rx=9, fill=s.lin([(0, "#4B545A"), (1, "#353C41")]))
    s.rect(6, 5, 58, 4, rx=2, fill="#5B656C")
    s.line(28, 25, 42, 25, "#8C969C", 1.6)
    for x in (28, 33, 38):
        s.line(x, 30, x + 3, 30, "#8C969C", 1.6)


def wall_outlet(s, plugged=False):
    """A wall socket. Local size 64 x 64, centre (32, 32)."""
    s.rect(0, 0, 64, 64, rx=12, fill=s.lin([(0, WHITE), (1, "#E7EBED")]), stroke=OUTLINE, sw=1.5)
    s.circle(32, 32, 21, fill="#EEF1F3", stroke="#C5CED3", sw=1.2)
    if not plugged:
        s.circle(24, 32, 3.2, fill=SLOT)
        s.circle(40, 32, 3.2, fill=SLOT)


def wall_plug(s):
    """The adapter's mains plug seen from the front, pushed into an outlet. Local 36 x 36,
    centre (18, 18); cable leaves at (18, 36)."""
    s.circle(18, 18, 17, fill=s.lin([(0, "#4B545A"), (1, "#30373C")]))
    s.circle(18, 18, 12, stroke="#5B656C", sw=1.5)


def dc_plug(s, angle=0):
    """A barrel plug pointing up (before rotation); local origin at the tip, body below."""
    s.rect(-2.2, 0, 4.4, 8, rx=1, fill="#9EA8AE")
    s.rect(-5.5, 7, 11, 16, rx=3, fill="#3A4247")
    s.rect(-3.5, 22, 7, 8, rx=2, fill="#30373C")


def rj45_plug(s):
    """An Ethernet plug pointing up; local origin at the tip, body below, cable from (0, 32)."""
    s.rect(-8, 0, 16, 13, rx=1.5, fill="#E6F4FA", stroke=BLUE_DEEP, sw=1)
    for k in range(4):
        s.line(-5 + k * 3.3, 1.5, -5 + k * 3.3, 4.5, "#C9A24A", 1)
    s.path("M-8,12 L8,12 L6,24 L-6,24 Z", fill=BLUE, stroke=BLUE_DEEP, sw=1)
    s.rect(-4, 23, 8, 9, rx=2, fill=BLUE)


def cable(s, d, colour=BLUE, width=4.5):
    s.path(d, stroke=colour, sw=width)


def arrow(s, d, head_at, angle_deg, colour=BLUE, width=2.5, head=9, dash=None):
    """A stroked path with a solid head; head_at is the tip, angle the direction it points."""
    s.path(d, stroke=colour, sw=width, stroke_dasharray=dash)
    a = math.radians(angle_deg)
    tx, ty = head_at
    bx, by = tx - head * math.cos(a), ty - head * math.sin(a)
    px, py = -math.sin(a) * head * 0.55, math.cos(a) * head * 0.55
    s.poly([(tx, ty), (bx + px, by + py), (bx - px, by - py)], fill=colour, stroke=colour, sw=1)


def hand(s):
    """A right hand seen from its back, fingers pointing along +x, palm centre near (0, 0).
    Local extent about x -64..38, y -27..18."""
    s.rect(-64, -17, 36, 34, rx=6, fill=BLUE_SOFT)
    s.rect(-34, -18, 7, 36, rx=3, fill="#A9DDEE")
    # thumb, tucked over the top edge
    s.path("M-20,-15 C-16,-24 -8,-28 0,-27 C5,-26.5 5,-21 0,-20 C-6,-19 -10,-16 -12,-12 Z",
           fill=SKIN, stroke=SKIN_SHADE, sw=1)
    h = 4.25
    tips = [(-17.0, -8.5, 30), (-8.5, 0.0, 35), (0.0, 8.5, 34), (8.5, 17.0, 28)]
    d = "M-28,-17 "
    for y0, y1, t in tips:
        d += f"L{t - h},{y0} A{h},{h} 0 0 1 {t - h},{y1} "
    d += "L-28,17 Z"
    s.path(d, fill=SKIN, stroke=SKIN_SHADE, sw=1)
    for (y0, y1, t), (_, _, t2) in zip(tips, tips[1:]):
        x = min(t, t2) - h
        s.line(x, y1, x - 20, y1, SKIN_SHADE, 1)
    s.path("M-22,8 Q-14,12 -6,11", stroke=SKIN_SHADE, sw=1)


def paperclip_pin(s, length=120):
    """An unbent paperclip pointing along +x; the tip at (0, 0), the loops behind it."""
    s.path(f"M0,0 L{length * 0.55},0 A7,7 0 0 1 {length * 0.55},14 L{length * 0.2},14 "
           f"A5,5 0 0 1 {length * 0.2},4 L{length * 0.75},4",
           stroke="#8C969C", sw=3.2)
    s.path(f"M0,0 L{length * 0.55},0 A7,7 0 0 1 {length * 0.55},14 L{length * 0.2},14 "
           f"A5,5 0 0 1 {length * 0.2},4 L{length * 0.75},4",
           stroke="#D7DDE0", sw=1.4)


def stopwatch(s, cx, cy, r, label):
    s.rect(cx - 3.5, cy - r - 6, 7, 5, rx=1.5, fill=BLUE_DEEP)
    s.circle(cx, cy, r, fill=WHITE, stroke=BLUE, sw=3)
    s.path(f"M{cx},{cy - r + 5} A{r - 5},{r - 5} 0 1 1 {cx - (r - 5)},{cy}", stroke=BLUE_PALE,
           sw=4, cap="butt")
    s.text(cx, cy + r * 0.3, label, r * 0.78, BLUE_DEEP, weight="bold", anchor="middle")


def app_mark(s, x, y, size):
    """The wizard's mark: a rounded blue tile with a white recorder and its blue light."""
    k = size / 256.0
    with s.at(x, y, k):
        s.rect(0, 0, 256, 256, rx=58, fill=s.lin([(0, "#3DBBE0"), (1, "#1E93BA")]))
        s.path("M0,150 Q128,110 256,160 L256,198 Q256,256 198,256 L58,256 Q0,256 0,198 Z",
               fill=WHITE, fill_opacity=0.08)
        s.rect(40, 92, 176, 84, rx=16, fill=WHITE)
        s.rect(56, 110, 104, 48, rx=8, fill=PANEL)
        s.rect(64, 118, 40, 32, rx=4, fill=METAL)
        s.rect(112, 118, 40, 32, rx=4, fill=METAL)
        s.circle(186, 134, 13, fill=BLUE)
        s.circle(186, 134, 5, fill=WHITE)
        s.rect(60, 188, 136, 10, rx=5, fill=WHITE, fill_opacity=0.55)
        s.path("M92,70 Q128,44 164,70", stroke=WHITE, sw=10, fill="none")
        s.path("M110,76 Q128,64 146,76", stroke=WHITE, sw=10, fill="none", stroke_opacity=0.7)
