#!/usr/bin/env python3
"""The texts of two screenshots of the same window, one from each build,
measured and compared: text-wine.sh's judge.

    text-ink.py DPI WINDOWS.png LINUX.png TABLE

TABLE has a line per text: NAME X Y W H POLARITY WIDTH%, a box in the
window's logical pixels around the text (nothing else drawn in it but its
background), whether the text is darker or lighter than that background
or lime ("dark", "light", "lime"), and how far the two builds' widths of it
may differ: the faces differ.
The screenshots are of the window's client area alone, at DPI.

In each screenshot the text's background is the picture with thin strokes
closed away (a grey-level closing for dark text, an opening for light text,
wider than any stroke at this density); the text's ink is how far each pixel
stands from that. Of the ink it reads the box (the pixels at least a quarter
of the way to full contrast) and the strokes' mean width (all the ink over
the number of times a row enters it), which tells a bold face from a
regular one and a letter drawn at its size from one drawn at another and
spread out. Prints a line per text and the differences beyond tolerance;
exits 1 when there are any.
"""
import subprocess
import sys
import tempfile


def crops(path, boxes, radius, scratch):
    """Each box of the picture and its background, as rows of grey levels (0
    to 255), read by one convert: a closing for dark text, an opening for
    light text. Lime text is read by its colour, which stands out where its
    grey would not: how much its green exceeds its red and blue, less the
    fifth of full contrast that the greenest gradient of a button reaches,
    against none."""
    cmd = ["convert", path, "-write", "mpr:colour", "-colorspace", "Gray", "-depth", "8", "-write", "mpr:picture",
           "+delete"]
    for i, (x, y, w, h, polarity) in enumerate(boxes):
        if polarity == "lime":
            cmd += ["(", "mpr:colour", "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-fx", "max(0, g - max(r, b) - 0.2)",
                    "-colorspace", "Gray", "-depth", "8", "-write", f"gray:{scratch}/{i}.plain", "-evaluate", "set",
                    "0", "-write", f"gray:{scratch}/{i}.back", "+delete", ")"]
            continue
        cmd += ["(", "mpr:picture", "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-write", f"gray:{scratch}/{i}.plain",
                "-morphology", "Close" if polarity == "dark" else "Open", f"Disk:{radius}", "-write",
                f"gray:{scratch}/{i}.back", "+delete", ")"]
    subprocess.run(cmd + ["mpr:picture", "null:"], check=True)
    result = []
    for i, (x, y, w, h, _) in enumerate(boxes):
        rows = []
        for kind in ("plain", "back"):
            with open(f"{scratch}/{i}.{kind}", "rb") as f:
                data = f.read()
            if len(data) != w * h:
                raise SystemExit(f"text-ink: {path} has no {w}x{h}+{x}+{y} box")
            rows.append([data[r * w:(r + 1) * w] for r in range(h)])
        result.append(rows)
    return result


def measure(picture, background):
    h, w = len(picture), len(picture[0])
    ink = [[abs(p - b) for p, b in zip(pr, br)] for pr, br in zip(picture, background)]
    strongest = max(max(r) for r in ink)
    if strongest < 48:
        return None
    cut = strongest / 4
    # What reaches the box's edge is the rim of a strip, a bevel or a
    # button's border running through the box, not a letter: dropped, and
    # its fringe with it; so are specks of a pixel or two left of them.
    def spread(seeds, level, marked):
        stack = list(seeds)
        for x, y in stack:
            marked[y][x] = True
        component = []
        while stack:
            x, y = stack.pop()
            component.append((x, y))
            for nx in range(max(0, x - 1), min(w, x + 2)):
                for ny in range(max(0, y - 1), min(h, y + 2)):
                    if not marked[ny][nx] and ink[ny][nx] >= level:
                        marked[ny][nx] = True
                        stack.append((nx, ny))
        return component

    dropped = [[False] * w for _ in range(h)]
    rims = spread([(x, y) for y in range(h) for x in range(w)
                   if (x in (0, w - 1) or y in (0, h - 1)) and ink[y][x] >= cut], cut, dropped)
    seen = [row[:] for row in dropped]
    specks = []
    for y in range(h):
        for x in range(w):
            if not seen[y][x] and ink[y][x] >= cut:
                component = spread([(x, y)], cut, seen)
                if len(component) <= 2:
                    specks += component
    for x, y in rims + specks:
        for ny in range(max(0, y - 1), min(h, y + 2)):
            for nx in range(max(0, x - 1), min(w, x + 2)):
                ink[ny][nx] = 0
    rows = [r for r, row in enumerate(ink) if max(row) >= cut]
    if not rows:
        return None
    cols = [c for c in range(w) if any(ink[r][c] >= cut for r in rows)]
    left, top = cols[0], rows[0]
    width, height = cols[-1] - left + 1, rows[-1] - top + 1
    # The strokes' mean width across the rows: all the ink over the number
    # of times a row enters it.
    mass = sum(sum(row) for row in ink) / strongest
    runs = sum(1 for row in ink for x in range(w) if row[x] >= cut and (x == 0 or row[x - 1] < cut))
    return {"left": left, "top": top, "width": width, "height": height, "stroke": mass / runs}


def main():
    dpi, windows, linux, table = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    scale = dpi / 96
    # Wider than a bold stroke at this density (2 to 4 device pixels).
    radius = max(3, round(3 * scale))
    faults = []
    texts = []
    for line in open(table, encoding="utf-8"):
        if line.strip() and not line.startswith("#"):
            name, x, y, w, h, polarity, spread = line.split()
            box = tuple(round(int(v) * scale) for v in (x, y, w, h)) + (polarity,)
            texts.append((name, box, int(spread)))
    boxes = [box for _, box, _ in texts]
    with tempfile.TemporaryDirectory() as scratch:
        pictures = {build: crops(path, boxes, radius, scratch) for build, path in (("windows", windows), ("linux", linux))}
    for i, (name, box, spread) in enumerate(texts):
        got = {}
        for build in ("windows", "linux"):
            got[build] = measure(*pictures[build][i])
            if got[build] is None:
                faults.append(f"{name}: no text in the {build} build's window")
        if None in got.values():
            continue
        a, b = got["windows"], got["linux"]
        print(f"{dpi} {name}: windows {a['width']}x{a['height']}+{a['left']}+{a['top']} stroke {a['stroke']:.2f}"
              f" | linux {b['width']}x{b['height']}+{b['left']}+{b['top']} stroke {b['stroke']:.2f}")
        # The same height and place within a sixth of the text's height, at
        # least three device pixels: the faces' own design (a bitmap face's
        # letters stand a pixel taller and deeper than Liberation Sans' at
        # the same character height, DejaVu's "J" goes below the line) and a
        # pixel of rounding at the scaled densities. Strokes within three
        # tenths: DejaVu Sans Bold's are up to a quarter heavier than
        # Liberation Sans Bold's or a bitmap face's; letters drawn at half
        # their size have strokes half as wide, a regular face's are about
        # two thirds of its bold's.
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
        if box[4] == "light" or name.startswith("about-"):
            check("ink left", a["left"], b["left"], slack)
        else:
            check("ink middle", a["left"] + a["width"] // 2, b["left"] + b["width"] // 2, max(3, b["width"] / 8))
        ratio = a["stroke"] / b["stroke"]
        if not 0.7 <= ratio <= 1 / 0.7:
            faults.append(f"{name}: strokes {a['stroke']:.2f} pixels wide against {b['stroke']:.2f} on Linux")
    for fault in faults:
        print(f"text-wine: {dpi} dpi: {fault}", file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
