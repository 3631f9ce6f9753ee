#!/usr/bin/python3
"""Builds the program's music font "miradon3" from Noto Music.

Every sign listed in the glyph table is copied from Noto Music (SIL Open
Font License), scaled so that Noto's staff space becomes a quarter of our em,
and placed so that the staff position of the sign lies on the baseline. Notes
with stems pointing down are built from Noto's heads, stems and flags.

Runs with Debian's own python3, whose fontforge module this needs:
    /usr/bin/python3 make_mirfont.py --table miradon3_glyphs.tsv \
        --noto NotoMusic-Regular.ttf --digits NotoSerif-BoldItalic.ttf --out miradon3.ttf
"""

import argparse
import sys

import fontforge
import psMat

EM = 1000
SPACE = EM / 4.0           # our staff space
NOTO_SPACE = 244.0         # Noto Music's staff space
SCALE = SPACE / NOTO_SPACE
NOTO_STEM_WIDTH = 28       # stem thickness of Noto's notes
NOTO_HEAD_LEFT = 50        # left edge of Noto's note heads
NOTO_HEAD_RIGHT = 347      # right edge of Noto's black and void heads
NOTO_STEM_TOP = 1009       # top of the stems of Noto's notes up to the 16th
NOTO_FLAG_SHIFT = 323      # x at which Noto's flags join an up stem
ASCENT = 1200
DESCENT = 1200
SIDE_BEARING = 0.1 * SPACE # advance beyond the ink


def parse_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) < 5:
                sys.exit("bad row in %s: %r" % (path, line))
            opts = {}
            if len(cols) > 5 and cols[5].strip():
                for item in cols[5].split(","):
                    key, _, value = item.partition("=")
                    opts[key.strip()] = value.strip()
            rows.append({"code": int(cols[0], 16), "name": cols[1], "recipe": cols[2],
                         "source": cols[3], "anchor": cols[4], "opts": opts})
    return rows


def codepoint(text):
    if not text.startswith("U+"):
        sys.exit("bad source %r" % text)
    return int(text[2:], 16)


class Builder:
    def __init__(self, noto, digits):
        self.noto = noto
        self.digits = digits

    def layer_of(self, font, cp, contours=None):
        layer = font[cp].foreground.dup()
        if contours is not None:
            picked = fontforge.layer()
            picked.is_quadratic = layer.is_quadratic
            for i in contours:
                picked += layer[i]
            layer = picked
        return layer

    def rect_layer(self, x0, y0, x1, y1, quadratic):
        c = fontforge.contour()
        c.is_quadratic = quadratic
        c.moveTo(x0, y0)
        c.lineTo(x0, y1)
        c.lineTo(x1, y1)
        c.lineTo(x1, y0)
        c.closed = True
        layer = fontforge.layer()
        layer.is_quadratic = quadratic
        layer += c
        return layer

    def stem_and_flag(self, opts, head_cy, with_stem):
        """The stem (and flag) of a note in Noto units, turned down if asked."""
        quadratic = self.noto[0x1D158].foreground.is_quadratic
        top = float(opts.get("top", NOTO_STEM_TOP))
        layer = fontforge.layer()
        layer.is_quadratic = quadratic
        if with_stem:
            layer += self.rect_layer(NOTO_HEAD_RIGHT - NOTO_STEM_WIDTH, head_cy,
                                     NOTO_HEAD_RIGHT, top, quadratic)
        if "flag" in opts or not with_stem:
            flag_cp = codepoint(opts["flag"]) if "flag" in opts else None
            flag = self.layer_of(self.noto, flag_cp)
            flag.transform(psMat.translate(NOTO_FLAG_SHIFT, 0))
            layer += flag
        if opts.get("stem") == "down":
            # Mirror about the head's centre and move the stem to the head's left.
            shift = NOTO_HEAD_LEFT - (NOTO_HEAD_RIGHT - NOTO_STEM_WIDTH)
            layer.transform(psMat.compose(psMat.scale(1, -1), psMat.translate(shift, 2 * head_cy)))
        return layer

    def source_layer(self, row):
        recipe, src, opts = row["recipe"], row["source"], row["opts"]
        if recipe == "glyph":
            return self.layer_of(self.noto, codepoint(src))
        if recipe == "parts":
            cp, _, idx = src.partition(":")
            return self.layer_of(self.noto, codepoint(cp), [int(i) for i in idx.split(",")])
        if recipe == "note":
            head_cy = float(row["anchor"])
            layer = self.layer_of(self.noto, codepoint(src))
            layer += self.stem_and_flag(opts, head_cy, True)
            return layer
        if recipe == "flag":
            opts = dict(opts, flag=src)
            return self.stem_and_flag(opts, float(row["anchor"]), False)
        if recipe == "digit":
            return self.layer_of(self.digits, ord(src))
        sys.exit("unknown recipe %r" % recipe)

    def build(self, font, row):
        opts = row["opts"]
        glyph = font.createChar(0xF000 + row["code"], row["name"])
        glyph.clear()
        if row["recipe"] == "rect":
            x0, y0, x1, y1 = (float(v) * SPACE for v in opts["box"].split(":"))
            glyph.foreground = self.rect_layer(x0, y0, x1, y1, False)
        else:
            layer = self.source_layer(row)
            xmin, ymin, xmax, ymax = layer.boundingBox()
            if row["recipe"] == "digit":
                scale = float(opts.get("height", 1.0)) * SPACE / (ymax - ymin)
                anchor = (ymin + ymax) / 2.0
            else:
                scale = SCALE
                anchor = float(row["anchor"])
            if row["recipe"] in ("note", "flag"):
                xref = NOTO_HEAD_LEFT
            elif "xref" in opts:
                xref = float(opts["xref"])
            else:
                xref = xmin
            xscale = scale
            if "maxw" in opts:
                xscale = min(scale, float(opts["maxw"]) * SPACE / (xmax - xmin))
            left = float(opts.get("left", 0.0)) * SPACE
            layer.transform(psMat.compose(psMat.translate(-xref, -anchor),
                                          psMat.compose(psMat.scale(xscale, scale),
                                                        psMat.translate(left, 0))))
            if not layer.is_quadratic:
                layer.is_quadratic = True
            glyph.foreground = layer
        glyph.removeOverlap()
        glyph.correctDirection()
        glyph.round()
        xmax = glyph.boundingBox()[2]
        glyph.width = int(round(max(xmax, 0) + SIDE_BEARING))
        return glyph


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--table", required=True)
    ap.add_argument("--noto", required=True)
    ap.add_argument("--digits", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    noto = fontforge.open(args.noto)
    digits = fontforge.open(args.digits)
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.em = EM
    font.fontname = "miradon3"
    font.familyname = "miradon3"
    font.fullname = "miradon3"
    font.weight = "Regular"
    font.version = "1.0"
    font.copyright = ("Music signs derived from Noto Music and Noto Serif, "
                      "Copyright 2022 The Noto Project Authors (github.com/notofonts). "
                      "Licensed under the SIL Open Font License, Version 1.1.")
    font.appendSFNTName("English (US)", "License",
                        "This Font Software is licensed under the SIL Open Font License, Version 1.1.")
    font.appendSFNTName("English (US)", "License URL", "https://openfontlicense.org")
    font.ascent = EM // 2
    font.descent = EM // 2
    font.hhea_ascent = ASCENT
    font.hhea_ascent_add = False
    font.hhea_descent = -DESCENT
    font.hhea_descent_add = False
    font.os2_winascent = ASCENT
    font.os2_winascent_add = False
    font.os2_windescent = DESCENT
    font.os2_windescent_add = False
    font.os2_typoascent = ASCENT
    font.os2_typoascent_add = False
    font.os2_typodescent = -DESCENT
    font.os2_typodescent_add = False
    font.os2_typolinegap = 0
    font.hhea_linegap = 0

    space = font.createChar(0x20, "space")
    space.width = int(SPACE)
    builder = Builder(noto, digits)
    for row in parse_table(args.table):
        builder.build(font, row)
    font.generate(args.out)


if __name__ == "__main__":
    main()
