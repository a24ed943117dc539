"""Tiny SVG helpers shared by the sprite generators (flat shapes, nanosvg-safe)."""
import atexit
import math
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content", "sprites"))

INK = "#1d2340"
NIGHT = "#0e1226"
PAPER = "#fff8ef"
ACCENT = "#ff4f6d"
ACCENT_D = "#e23d5b"
BLUE = "#5b6bff"
BLUE_D = "#4654d9"
GOLD = "#ffc93c"
GOLD_D = "#e0a526"
MINT = "#3ddc97"
MINT_D = "#27b87a"
SKY = "#7ec8ff"
WOOD = "#c98b5a"
WOOD_D = "#8d5a3b"


def _op(op):
    return "" if op is None else f' opacity="{op:g}"'


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def rect(x, y, w, h, rx=0, fill="#fff", op=None, stroke=None, sw=0):
    s = f' stroke="{stroke}" stroke-width="{f(sw)}"' if stroke else ""
    r = f' rx="{f(rx)}"' if rx else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r} fill="{fill}"{s}{_op(op)}/>'


def circle(cx, cy, r, fill="#fff", op=None, stroke=None, sw=0):
    s = f' stroke="{stroke}" stroke-width="{f(sw)}"' if stroke else ""
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{s}{_op(op)}/>'


def ring(cx, cy, r, stroke, sw, op=None):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="none" stroke="{stroke}" stroke-width="{f(sw)}"{_op(op)}/>'


def ellipse(cx, cy, rx, ry, fill="#fff", op=None):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{_op(op)}/>'


def path(d, fill="#fff", op=None, rule=None):
    r = f' fill-rule="{rule}"' if rule else ""
    return f'<path d="{d}" fill="{fill}"{r}{_op(op)}/>'


def spath(d, stroke, sw, op=None, join="round"):
    return (f'<path d="{d}" fill="none" stroke="{stroke}" stroke-width="{f(sw)}" '
            f'stroke-linecap="round" stroke-linejoin="{join}"{_op(op)}/>')


def poly(pts, fill="#fff", op=None):
    p = " ".join(f"{f(x)},{f(y)}" for x, y in pts)
    return f'<polygon points="{p}" fill="{fill}"{_op(op)}/>'


def line(x1, y1, x2, y2, stroke, sw, op=None):
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{stroke}" '
            f'stroke-width="{f(sw)}" stroke-linecap="round"{_op(op)}/>')


def g(transform, *items, op=None):
    return f'<g transform="{transform}"{_op(op)}>' + "".join(items) + "</g>"


def shadow(cx, cy, rx, ry, op=0.15):
    return ellipse(cx, cy, rx, ry, "#000000", op)


def rrpath(x, y, w, h, r):
    """Rounded rectangle as a path (for frames with holes)."""
    return (f"M{f(x + r)},{f(y)} L{f(x + w - r)},{f(y)} A{f(r)},{f(r)} 0 0 1 {f(x + w)},{f(y + r)} "
            f"L{f(x + w)},{f(y + h - r)} A{f(r)},{f(r)} 0 0 1 {f(x + w - r)},{f(y + h)} "
            f"L{f(x + r)},{f(y + h)} A{f(r)},{f(r)} 0 0 1 {f(x)},{f(y + h - r)} "
            f"L{f(x)},{f(y + r)} A{f(r)},{f(r)} 0 0 1 {f(x + r)},{f(y)} Z")


def lingrad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o:g}" stop-color="{c}"' + (f' stop-opacity="{a:g}"' if a is not None else "") + "/>"
                for o, c, a in [(t + (None,))[:3] for t in stops])
    return f'<linearGradient id="{gid}" x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}">{s}</linearGradient>'


def radgrad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o:g}" stop-color="{c}"' + (f' stop-opacity="{a:g}"' if a is not None else "") + "/>"
                for o, c, a in [(t + (None,))[:3] for t in stops])
    return f'<radialGradient id="{gid}" cx="{cx:g}" cy="{cy:g}" r="{r:g}">{s}</radialGradient>'


# --- small reusable pictograms -------------------------------------------------

HEART_D = ("M0,-0.35 C-0.18,-0.8 -0.98,-0.72 -0.96,-0.12 C-0.94,0.3 -0.45,0.58 0,0.92 "
           "C0.45,0.58 0.94,0.3 0.96,-0.12 C0.98,-0.72 0.18,-0.8 0,-0.35 Z")


def heart(cx, cy, s, fill, op=None):
    return g(f"translate({f(cx)},{f(cy)}) scale({f(s)})", path(HEART_D, fill), op=op)


def star(cx, cy, r, fill, op=None, inner=0.45, n=5):
    pts = []
    for i in range(n * 2):
        a = -math.pi / 2 + i * math.pi / n
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill, op)


def sparkle(cx, cy, r, fill="#ffffff", op=None):
    d = (f"M{f(cx)},{f(cy - r)} Q{f(cx + r * 0.18)},{f(cy - r * 0.18)} {f(cx + r)},{f(cy)} "
         f"Q{f(cx + r * 0.18)},{f(cy + r * 0.18)} {f(cx)},{f(cy + r)} "
         f"Q{f(cx - r * 0.18)},{f(cy + r * 0.18)} {f(cx - r)},{f(cy)} "
         f"Q{f(cx - r * 0.18)},{f(cy - r * 0.18)} {f(cx)},{f(cy - r)} Z")
    return path(d, fill, op)


def coin(cx, cy, r, face=GOLD, rim=GOLD_D, mark="star"):
    out = [circle(cx, cy + r * 0.1, r, rim), circle(cx, cy, r, face),
           circle(cx, cy, r * 0.72, rim, 0.35)]
    if mark == "star":
        out.append(star(cx, cy, r * 0.45, "#ffffff", 0.9))
    elif mark == "dollar":
        out.append(dollar(cx, cy, r * 0.55, "#ffffff", max(2.5, r * 0.16)))
    out.append(spath(f"M{f(cx - r * 0.7)},{f(cy - r * 0.15)} A{f(r * 0.72)},{f(r * 0.72)} 0 0 1 {f(cx - r * 0.15)},{f(cy - r * 0.7)}",
                     "#ffffff", max(2, r * 0.12), 0.45))
    return "".join(out)


def dollar(cx, cy, s, stroke, sw):
    d = (f"M{f(cx + s * 0.55)},{f(cy - s * 0.55)} C{f(cx + s * 0.3)},{f(cy - s * 0.85)} {f(cx - s * 0.65)},{f(cy - s * 0.8)} "
         f"{f(cx - s * 0.6)},{f(cy - s * 0.3)} C{f(cx - s * 0.55)},{f(cy + s * 0.05)} {f(cx + s * 0.6)},{f(cy - s * 0.05)} "
         f"{f(cx + s * 0.6)},{f(cy + s * 0.35)} C{f(cx + s * 0.62)},{f(cy + s * 0.85)} {f(cx - s * 0.35)},{f(cy + s * 0.85)} "
         f"{f(cx - s * 0.6)},{f(cy + s * 0.55)}")
    return spath(d, stroke, sw) + line(cx, cy - s, cx, cy + s, stroke, sw)


def up_arrow(cx, cy, s, fill, op=None):
    pts = [(cx, cy - s), (cx + s * 0.8, cy - s * 0.1), (cx + s * 0.35, cy - s * 0.1), (cx + s * 0.35, cy + s),
           (cx - s * 0.35, cy + s), (cx - s * 0.35, cy - s * 0.1), (cx - s * 0.8, cy - s * 0.1)]
    return poly(pts, fill, op)


def down_arrow(cx, cy, s, fill, op=None):
    pts = [(cx, cy + s), (cx + s * 0.8, cy + s * 0.1), (cx + s * 0.35, cy + s * 0.1), (cx + s * 0.35, cy - s),
           (cx - s * 0.35, cy - s), (cx - s * 0.35, cy + s * 0.1), (cx - s * 0.8, cy + s * 0.1)]
    return poly(pts, fill, op)


def bolt(cx, cy, s, fill, op=None):
    pts = [(cx + s * 0.15, cy - s), (cx - s * 0.55, cy + s * 0.12), (cx - s * 0.05, cy + s * 0.12),
           (cx - s * 0.2, cy + s), (cx + s * 0.55, cy - s * 0.15), (cx + s * 0.05, cy - s * 0.15)]
    return poly(pts, fill, op)


def flame(cx, cy, s, outer="#ff8a3d", inner=GOLD):
    d1 = (f"M{f(cx)},{f(cy - s)} C{f(cx + s * 0.2)},{f(cy - s * 0.5)} {f(cx + s * 0.75)},{f(cy - s * 0.3)} "
          f"{f(cx + s * 0.7)},{f(cy + s * 0.3)} C{f(cx + s * 0.65)},{f(cy + s * 0.8)} {f(cx + s * 0.3)},{f(cy + s)} "
          f"{f(cx)},{f(cy + s)} C{f(cx - s * 0.35)},{f(cy + s)} {f(cx - s * 0.7)},{f(cy + s * 0.75)} "
          f"{f(cx - s * 0.7)},{f(cy + s * 0.3)} C{f(cx - s * 0.7)},{f(cy - s * 0.15)} {f(cx - s * 0.35)},{f(cy - s * 0.3)} "
          f"{f(cx - s * 0.3)},{f(cy - s * 0.65)} C{f(cx - s * 0.1)},{f(cy - s * 0.5)} {f(cx - s * 0.05)},{f(cy - s * 0.75)} {f(cx)},{f(cy - s)} Z")
    t = s * 0.55
    cy2 = cy + s * 0.38
    d2 = (f"M{f(cx)},{f(cy2 - t)} C{f(cx + t * 0.2)},{f(cy2 - t * 0.4)} {f(cx + t * 0.7)},{f(cy2 - t * 0.1)} "
          f"{f(cx + t * 0.65)},{f(cy2 + t * 0.35)} C{f(cx + t * 0.6)},{f(cy2 + t * 0.8)} {f(cx + t * 0.3)},{f(cy2 + t * 0.9)} "
          f"{f(cx)},{f(cy2 + t * 0.9)} C{f(cx - t * 0.3)},{f(cy2 + t * 0.9)} {f(cx - t * 0.65)},{f(cy2 + t * 0.7)} "
          f"{f(cx - t * 0.6)},{f(cy2 + t * 0.3)} C{f(cx - t * 0.55)},{f(cy2 - t * 0.1)} {f(cx - t * 0.2)},{f(cy2 - t * 0.4)} {f(cx)},{f(cy2 - t)} Z")
    return path(d1, outer) + path(d2, inner)


def person(cx, cy, s, fill, op=None):
    """Head and shoulders, centred on (cx, cy); s is about half the height."""
    body = (f"M{f(cx - s * 0.85)},{f(cy + s)} C{f(cx - s * 0.85)},{f(cy + s * 0.25)} {f(cx - s * 0.45)},{f(cy + s * 0.05)} "
            f"{f(cx)},{f(cy + s * 0.05)} C{f(cx + s * 0.45)},{f(cy + s * 0.05)} {f(cx + s * 0.85)},{f(cy + s * 0.25)} "
            f"{f(cx + s * 0.85)},{f(cy + s)} Z")
    return g("translate(0,0)", circle(cx, cy - s * 0.45, s * 0.42, fill), path(body, fill), op=op)


def gift(cx, cy, s, box=ACCENT, ribbon=GOLD, lid=None):
    """Gift box centred on (cx, cy); s = half width."""
    lid = lid or box
    out = [rect(cx - s * 0.88, cy - s * 0.2, s * 1.76, s * 1.1, s * 0.12, box),
           rect(cx - s * 0.88, cy - s * 0.2, s * 1.76, s * 0.3, 0, "#000000", 0.12),
           rect(cx - s, cy - s * 0.5, s * 2, s * 0.42, s * 0.12, lid),
           rect(cx - s * 0.16, cy - s * 0.5, s * 0.32, s * 1.4, 0, ribbon),
           path(f"M{f(cx)},{f(cy - s * 0.5)} C{f(cx - s * 0.2)},{f(cy - s * 1.05)} {f(cx - s * 0.85)},{f(cy - s * 1.0)} "
                f"{f(cx - s * 0.62)},{f(cy - s * 0.62)} C{f(cx - s * 0.5)},{f(cy - s * 0.48)} {f(cx - s * 0.2)},{f(cy - s * 0.5)} {f(cx)},{f(cy - s * 0.5)} Z", ribbon),
           path(f"M{f(cx)},{f(cy - s * 0.5)} C{f(cx + s * 0.2)},{f(cy - s * 1.05)} {f(cx + s * 0.85)},{f(cy - s * 1.0)} "
                f"{f(cx + s * 0.62)},{f(cy - s * 0.62)} C{f(cx + s * 0.5)},{f(cy - s * 0.48)} {f(cx + s * 0.2)},{f(cy - s * 0.5)} {f(cx)},{f(cy - s * 0.5)} Z", ribbon),
           rect(cx - s * 0.9, cy - s * 0.46, s * 1.8, s * 0.1, s * 0.05, "#ffffff", 0.3)]
    return "".join(out)


def clock(cx, cy, r, face="#ffffff", rim=INK, hand=INK):
    return (circle(cx, cy, r, rim) + circle(cx, cy, r * 0.8, face) +
            line(cx, cy, cx, cy - r * 0.55, hand, max(3, r * 0.14)) +
            line(cx, cy, cx + r * 0.4, cy + r * 0.1, hand, max(3, r * 0.14)) + circle(cx, cy, r * 0.1, hand))


def battery(cx, cy, w, h, body="#ffffff", level=MINT, frac=0.7, horizontal=True):
    out = []
    if horizontal:
        x, y = cx - w / 2, cy - h / 2
        out += [rect(x, y, w, h, h * 0.22, body), rect(x + w - 1, cy - h * 0.2, w * 0.09, h * 0.4, h * 0.08, body),
                rect(x + h * 0.14, y + h * 0.14, (w - h * 0.28) * frac, h * 0.72, h * 0.12, level)]
    else:
        x, y = cx - w / 2, cy - h / 2
        out += [rect(x, y, w, h, w * 0.22, body), rect(cx - w * 0.2, y - h * 0.08 + 1, w * 0.4, h * 0.09, w * 0.08, body),
                rect(x + w * 0.14, y + w * 0.14 + (h - w * 0.28) * (1 - frac), w * 0.72, (h - w * 0.28) * frac, w * 0.12, level)]
    return "".join(out)


def svg(w, h, body, note, defs=""):
    d = f"<defs>{defs}</defs>\n" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"<!-- {note} -->\n{d}{body}\n</svg>\n")


# With --check nothing is written: each drawing is compared with the file that ships, and the
# run fails naming every sprite that is out of date.
CHECK = "--check" in sys.argv[1:]
_STALE = []


def _report_stale():
    if _STALE:
        for p in _STALE:
            print(f"out of date: {os.path.relpath(p, ROOT)} (run: python3 " + os.path.relpath(sys.argv[0]) + ")", file=sys.stderr)
        os._exit(1)


atexit.register(_report_stale)


def write(name, text):
    p = os.path.join(ROOT, name + ".svg")
    if CHECK:
        current = open(p).read() if os.path.exists(p) else None
        if current != mark(text):
            _STALE.append(p)
        return p
    os.makedirs(os.path.dirname(p), exist_ok=True)
    if os.path.exists(p) and not _ours(p):
        raise SystemExit(f"refusing to overwrite {p}")
    with open(p, "w") as fh:
        fh.write(mark(text))
    return p


_MARK = "<!-- drawn by tools/art -->"


def _ours(p):
    with open(p) as fh:
        return _MARK in fh.read()


def mark(text):
    return text.replace("</svg>\n", _MARK + "\n</svg>\n")


def grey(text, k=0.72):
    """Every #rrggbb turned grey and darkened (for locked pictures)."""
    def sub(m):
        h = m.group(1)
        r, gg, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
        y = (0.3 * r + 0.59 * gg + 0.11 * b) * k
        v = max(0, min(255, int(y)))
        return f"#{v:02x}{v:02x}{v:02x}"
    return re.sub(r"#([0-9a-fA-F]{6})\b", sub, text)
