#!/usr/bin/env python3
"""The texts of two screenshots of the same window, one from each build,
measured and compared: text-wine.sh's judge.

    text-ink.py DPI WINDOWS.png LINUX.png TABLE

TABLE has a line per text: NAME X Y W H POLARITY WIDTH%, a box in the
window's logical pixels around the text (nothing else drawn in it but its
background), whether the text is darker or lighter than that background,
and how far the two builds' widths of it may differ: the faces differ.
The screenshots are of the window's client area alone, at DPI.

In each screenshot the text's background is the picture with thin strokes
closed away (a grey-level closing for dark text, an opening for light text,
wider than any stroke at this density); the text's ink is how far each pixel
stands from that. Of the ink it reads the box (the pixels at least a quarter
of the way to full contrast) and the density (all the ink over the box's
area), which tells a bold face from a regular one and a letter drawn at its
size from one drawn at another and spread out. Prints a line per text and
the differences beyond tolerance; exits 1 when there are any.
"""
import subprocess
import sys


def grey(path, box, morph=None):
    """The box of the picture as rows of grey levels, 0 to 255, morphed."""
    x, y, w, h = box
    cmd = ["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace", "Gray"]
    if morph:
        cmd += ["-morphology", morph[0], morph[1]]
    cmd += ["-depth", "8", "gray:-"]
    data = subprocess.run(cmd, check=True, stdout=subprocess.PIPE).stdout
    if len(data) != w * h:
        raise SystemExit(f"text-ink: {path} has no {w}x{h}+{x}+{y} box")
    return [data[r * w:(r + 1) * w] for r in range(h)]


def measure(path, box, dark, radius):
    morph = ("Close" if dark else "Open", f"Disk:{radius}")
    picture = grey(path, box)
    background = grey(path, box, morph)
    ink = [[abs(p - b) for p, b in zip(pr, br)] for pr, br in zip(picture, background)]
    h, w = len(ink), len(ink[0])
    strongest = max(max(r) for r in ink)
    if strongest < 48:
        return None
    cut = strongest / 4
    # What touches the box's edge is the rim of a strip, a bevel or a
    # button's border running through the box, not a letter: dropped, and
    # its fringe with it.
    dropped = [[False] * w for _ in range(h)]
    stack = [(x, y) for y in range(h) for x in range(w) if (x in (0, w - 1) or y in (0, h - 1)) and ink[y][x] >= cut]
    for x, y in stack:
        dropped[y][x] = True
    while stack:
        x, y = stack.pop()
        for nx in range(max(0, x - 1), min(w, x + 2)):
            for ny in range(max(0, y - 1), min(h, y + 2)):
                if not dropped[ny][nx] and ink[ny][nx] >= cut:
                    dropped[ny][nx] = True
                    stack.append((nx, ny))
    kept = [[ink[y][x] if not any(dropped[ny][nx] for ny in range(max(0, y - 1), min(h, y + 2))
                                      for nx in range(max(0, x - 1), min(w, x + 2))) else 0
             for x in range(w)] for y in range(h)]
    rows = [r for r, row in enumerate(kept) if max(row) >= cut]
    cols = [c for c in range(w) if max(row[c] for row in kept) >= cut]
    if not rows:
        return None
    left, top = cols[0], rows[0]
    width, height = cols[-1] - left + 1, rows[-1] - top + 1
    mass = sum(v for row in kept for v in row) / strongest
    return {"left": left, "top": top, "width": width, "height": height, "density": mass / (width * height)}


def main():
    dpi, windows, linux, table = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    scale = dpi / 96
    # Wider than a bold stroke at this density (2 to 4 device pixels).
    radius = max(3, round(3 * scale))
    faults = []
    for line in open(table, encoding="utf-8"):
        if not line.strip() or line.startswith("#"):
            continue
        name, x, y, w, h, polarity, spread = line.split()
        x, y, w, h, spread = (int(v) for v in (x, y, w, h, spread))
        box = (round(x * scale), round(y * scale), round(w * scale), round(h * scale))
        dark = polarity == "dark"
        got = {}
        for build, path in (("windows", windows), ("linux", linux)):
            got[build] = measure(path, box, dark, radius)
            if got[build] is None:
                faults.append(f"{name}: no text in the {build} build's window")
        if None in got.values():
            continue
        a, b = got["windows"], got["linux"]
        print(f"{dpi} {name}: windows {a['width']}x{a['height']}+{a['left']}+{a['top']} density {a['density']:.2f}"
              f" | linux {b['width']}x{b['height']}+{b['left']}+{b['top']} density {b['density']:.2f}")
        # The same height and place within a sixth of the text's height, at
        # least three device pixels: the faces' own design (a bitmap face's
        # letters stand a pixel taller and deeper than Liberation Sans' at
        # the same character height, DejaVu's "J" goes below the line) and a
        # pixel of rounding at the scaled densities. The ink's density within
        # a third: a regular face against a bold one is half as dense again,
        # a letter of the wrong size spread out over the right advances far
        # less.
        slack = max(3, b["height"] / 6)
        def check(what, ours, theirs, tolerance):
            if abs(ours - theirs) > tolerance:
                faults.append(f"{name}: {what} {ours} against {theirs} on Linux (tolerance {tolerance:.1f})")
        check("ink height", a["height"], b["height"], slack)
        check("ink top", a["top"], b["top"], slack)
        check("ink bottom", a["top"] + a["height"], b["top"] + b["height"], slack)
        check("ink width", a["width"], b["width"], max(3, b["width"] * spread / 100))
        # Left-aligned labels start where their box starts; captions are
        # centred, so their middles meet.
        if polarity == "light" or name.startswith("about-"):
            check("ink left", a["left"], b["left"], slack)
        else:
            check("ink middle", a["left"] + a["width"] // 2, b["left"] + b["width"] // 2, max(3, b["width"] / 8))
        ratio = a["density"] / b["density"]
        if not 0.75 <= ratio <= 4 / 3:
            faults.append(f"{name}: ink density {a['density']:.2f} against {b['density']:.2f} on Linux")
    for fault in faults:
        print(f"text-wine: {dpi} dpi: {fault}", file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
