"""A small SVG writer that only emits what Qt's SVG renderer (SVG Tiny 1.2) draws well:
shapes, paths, text, linear and radial gradients, groups with transforms and opacity.
No filters, masks, clip paths, CSS or external references."""

import math
import re
from contextlib import contextmanager

FONT = "DejaVu Sans, sans-serif"


def _num(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def _attrs(attrs):
    out = []
    for k, v in attrs.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append(f'{name}="{_num(v)}"')
    return (" " + " ".join(out)) if out else ""


def pts(points):
    return " ".join(f"{_num(float(x))},{_num(float(y))}" for x, y in points)


_TOKEN = re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
_ARGS = dict(M=2, L=2, H=1, V=1, C=6, S=4, Q=4, T=2, A=7, Z=0)


def _arc_to_cubics(x1, y1, rx, ry, phi, large, sweep, x2, y2):
    """Endpoint arc (as in path data) to cubic Bezier segments of at most 90 degrees each."""
    if (x1, y1) == (x2, y2):
        return []
    if rx == 0 or ry == 0:
        return [(x1, y1, x2, y2, x2, y2)]
    rx, ry = abs(rx), abs(ry)
    c, s_ = math.cos(math.radians(phi)), math.sin(math.radians(phi))
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    xp, yp = c * dx + s_ * dy, -s_ * dx + c * dy
    lam = xp * xp / (rx * rx) + yp * yp / (ry * ry)
    if lam > 1:
        rx, ry = rx * math.sqrt(lam), ry * math.sqrt(lam)
    num = rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp
    den = rx * rx * yp * yp + ry * ry * xp * xp
    k = math.sqrt(max(0.0, num / den)) * (-1 if large == sweep else 1)
    cxp, cyp = k * rx * yp / ry, -k * ry * xp / rx
    cx = c * cxp - s_ * cyp + (x1 + x2) / 2
    cy = s_ * cxp + c * cyp + (y1 + y2) / 2

    def ang(ux, uy, vx, vy):
        a = math.atan2(ux * vy - uy * vx, ux * vx + uy * vy)
        return a

    t1 = ang(1, 0, (xp - cxp) / rx, (yp - cyp) / ry)
    dt = ang((xp - cxp) / rx, (yp - cyp) / ry, (-xp - cxp) / rx, (-yp - cyp) / ry)
    if not sweep and dt > 0:
        dt -= 2 * math.pi
    elif sweep and dt < 0:
        dt += 2 * math.pi
    n = max(1, int(math.ceil(abs(dt) / (math.pi / 2) - 1e-9)))
    step = dt / n
    out = []
    for i in range(n):
        a0, a1 = t1 + i * step, t1 + (i + 1) * step
        h = 4 / 3 * math.tan((a1 - a0) / 4)

        def pt(a):
            return (cx + rx * c * math.cos(a) - ry * s_ * math.sin(a),
                    cy + rx * s_ * math.cos(a) + ry * c * math.sin(a))

        def d(a):
            return (-rx * c * math.sin(a) - ry * s_ * math.cos(a),
                    -rx * s_ * math.sin(a) + ry * c * math.cos(a))

        p0, p3 = pt(a0), pt(a1)
        d0, d3 = d(a0), d(a1)
        out.append((p0[0] + h * d0[0], p0[1] + h * d0[1], p3[0] - h * d3[0],
                    p3[1] - h * d3[1], p3[0], p3[1]))
    return out


def tiny_path(d):
    """Rewrite path data that uses elliptical arcs (not in SVG Tiny 1.2) with cubic curves;
    every command is written in absolute form."""
    if not re.search(r"[Aa]", d):
        return d
    toks = _TOKEN.findall(d)
    out, i = [], 0
    x = y = sx = sy = 0.0
    cmd = None
    while i < len(toks):
        t = toks[i]
        if t.isalpha():
            cmd = t
            i += 1
            if cmd in "Zz":
                out.append("Z")
                x, y = sx, sy
                continue
        up, rel = cmd.upper(), cmd.islower()
        a = [float(v) for v in toks[i:i + _ARGS[up]]]
        i += _ARGS[up]
        if up == "M":
            x, y = (x + a[0], y + a[1]) if rel else (a[0], a[1])
            sx, sy = x, y
            out.append(f"M{_num(x)},{_num(y)}")
            cmd = "l" if rel else "L"
        elif up == "L":
            x, y = (x + a[0], y + a[1]) if rel else (a[0], a[1])
            out.append(f"L{_num(x)},{_num(y)}")
        elif up == "H":
            x = x + a[0] if rel else a[0]
            out.append(f"L{_num(x)},{_num(y)}")
        elif up == "V":
            y = y + a[0] if rel else a[0]
            out.append(f"L{_num(x)},{_num(y)}")
        elif up in "CSQT":
            n = len(a) // 2
            ps = [(x + a[2 * j], y + a[2 * j + 1]) if rel else (a[2 * j], a[2 * j + 1])
                  for j in range(n)]
            out.append(up + " ".join(f"{_num(px)},{_num(py)}" for px, py in ps))
            x, y = ps[-1]
        elif up == "A":
            ex, ey = (x + a[5], y + a[6]) if rel else (a[5], a[6])
            for c1x, c1y, c2x, c2y, px, py in _arc_to_cubics(x, y, a[0], a[1], a[2],
                                                             int(a[3]), int(a[4]), ex, ey):
                out.append(f"C{_num(c1x)},{_num(c1y)} {_num(c2x)},{_num(c2y)} "
                           f"{_num(px)},{_num(py)}")
            x, y = ex, ey
    return " ".join(out)


class Svg:
    def __init__(self, width, height, title):
        self.w, self.h, self.title = width, height, title
        self.defs, self.body = [], []
        self.depth = 1
        self.count = 0

    # ---- structure -------------------------------------------------------------------
    def raw(self, text):
        self.body.append("  " * self.depth + text)

    def el(self, tag, **attrs):
        self.raw(f"<{tag}{_attrs(attrs)}/>")

    @contextmanager
    def group(self, **attrs):
        self.raw(f"<g{_attrs(attrs)}>")
        self.depth += 1
        try:
            yield
        finally:
            self.depth -= 1
            self.raw("</g>")

    @contextmanager
    def at(self, x, y, scale=1.0, rotate=0.0, **attrs):
        t = f"translate({_num(float(x))},{_num(float(y))})"
        if rotate:
            t += f" rotate({_num(float(rotate))})"
        if scale != 1.0:
            t += f" scale({_num(float(scale))})"
        with self.group(transform=t, **attrs):
            yield

    # ---- paint servers ---------------------------------------------------------------
    def _id(self, base):
        self.count += 1
        return f"{base}{self.count}"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        """Linear gradient in object-bounding-box units. stops: (offset, colour[, opacity])."""
        gid = self._id("lg")
        s = "".join(self._stop(st) for st in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{_num(x1)}" y1="{_num(y1)}" '
                         f'x2="{_num(x2)}" y2="{_num(y2)}">{s}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self._id("rg")
        s = "".join(self._stop(st) for st in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{_num(cx)}" cy="{_num(cy)}" '
                         f'r="{_num(r)}">{s}</radialGradient>')
        return f"url(#{gid})"

    @staticmethod
    def _stop(st):
        off, col = st[0], st[1]
        op = f' stop-opacity="{_num(st[2])}"' if len(st) > 2 else ""
        return f'<stop offset="{_num(off)}" stop-color="{col}"{op}/>'

    # ---- shapes ----------------------------------------------------------------------
    def rect(self, x, y, w, h, rx=0, fill="none", stroke=None, sw=None, **kw):
        self.el("rect", x=x, y=y, width=w, height=h, rx=rx or None, ry=rx or None, fill=fill,
                stroke=stroke, stroke_width=sw, **kw)

    def circle(self, cx, cy, r, fill="none", stroke=None, sw=None, **kw):
        self.el("circle", cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **kw)

    def ellipse(self, cx, cy, rx, ry, fill="none", stroke=None, sw=None, **kw):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke, stroke_width=sw,
                **kw)

    def poly(self, points, fill="none", stroke=None, sw=None, **kw):
        self.el("polygon", points=pts(points), fill=fill, stroke=stroke, stroke_width=sw,
                stroke_linejoin="round" if stroke else None, **kw)

    def line(self, x1, y1, x2, y2, stroke, sw, cap="round", **kw):
        self.el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw,
                stroke_linecap=cap, **kw)

    def path(self, d, fill="none", stroke=None, sw=None, cap="round", join="round", **kw):
        self.el("path", d=tiny_path(d), fill=fill, stroke=stroke, stroke_width=sw,
                stroke_linecap=cap if stroke else None, stroke_linejoin=join if stroke else None,
                **kw)

    def text(self, x, y, s, size, fill, weight=None, anchor=None, **kw):
        s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        self.raw(f"<text{_attrs(dict(x=x, y=y, font_family=FONT, font_size=size, font_weight=weight, text_anchor=anchor, fill=fill, **kw))}>{s}</text>")

    # ---- output ----------------------------------------------------------------------
    def render(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
                f'width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}">')
        out = [head, f"  <title>{self.title}</title>"]
        if self.defs:
            out.append("  <defs>")
            out += ["    " + d for d in self.defs]
            out.append("  </defs>")
        out += self.body
        out.append("</svg>")
        return "\n".join(out) + "\n"
