"""The game's icon for the desktop menu: the logo's play button that earns likes, on a rounded
square, as an SVG and as the PNG sizes a desktop entry needs (drawn from the SVG with
rsvg-convert, from Debian's librsvg2-bin). Run: python3 tools/art/icon.py (--check compares).

The shapes are bolder than the logo's: at 16 pixels only the tile, the play button and the heart
can be told apart, so there is nothing finer."""
import os
import subprocess
import sys

from common import ACCENT, CHECK, GOLD, INK, circle, heart, mark, path, poly, rect, svg

OUT_DIR = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "icons"))
NAME = "idle-channel"
SIZES = [16, 24, 32, 48, 64, 128, 256]
S = 256  # drawn at 256 x 256


def drawing():
    body = [
        rect(16, 24, 224, 220, 56, "#000000", 0.22),  # the shadow below the tile
        rect(16, 12, 224, 220, 56, ACCENT),
        path("M72,12 H184 A56,56 0 0 1 240,68 V110 H16 V68 A56,56 0 0 1 72,12 Z", "#ffffff", 0.12),
        # The screen: a paper card with the play button.
        rect(50, 62, 156, 118, 28, "#fff8ef"),
        rect(50, 150, 156, 30, 0, "#000000", 0.06),
        poly([(106, 88), (106, 154), (160, 121)], ACCENT),
        # The like that the channel earns, in gold, over the corner.
        circle(196, 62, 38, "#000000", 0.18),
        circle(196, 56, 38, GOLD),
        heart(196, 56, 22, "#ffffff"),
        circle(64, 40, 8, "#ffffff", 0.5),
        rect(90, 196, 76, 14, 7, INK, 0.35),  # the channel's little stand
    ]
    return mark(svg(S, S, "".join(body), "The game's icon: a play button that earns likes"))


def png(svg_path, size):
    try:
        return subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), svg_path], check=True,
                              capture_output=True).stdout
    except FileNotFoundError:
        raise SystemExit("rsvg-convert is missing (Debian package librsvg2-bin; make deps installs it)")


def main():
    svg_path = os.path.join(OUT_DIR, NAME + ".svg")
    text = drawing()
    stale = []
    if CHECK:
        current = open(svg_path).read() if os.path.exists(svg_path) else None
        if current != text:
            stale.append(svg_path)
    else:
        os.makedirs(OUT_DIR, exist_ok=True)
        with open(svg_path, "w") as fh:
            fh.write(text)
    # The pictures come from the SVG as it ships (or as it would be written, when checking).
    source = svg_path
    if CHECK and stale:
        import tempfile
        tmp = tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False)
        tmp.write(text)
        tmp.close()
        source = tmp.name
    for size in SIZES:
        target = os.path.join(OUT_DIR, f"{NAME}-{size}.png")
        data = png(source, size)
        if CHECK:
            current = open(target, "rb").read() if os.path.exists(target) else None
            if current != data:
                stale.append(target)
        else:
            with open(target, "wb") as fh:
                fh.write(data)
    if source != svg_path:
        os.unlink(source)
    for p in stale:
        print(f"out of date: {os.path.relpath(p)} (run: python3 tools/art/icon.py)", file=sys.stderr)
    if stale:
        return 1
    print(f"icon: {NAME}.svg and {len(SIZES)} PNG sizes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
