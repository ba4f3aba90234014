#!/usr/bin/python3
"""Cuts the Japanese gothic face down to what the game draws, for the builds
that carry their own font (no font configuration to ask there).

  subset-font.py SOURCE.ttf OUT.ttf SOURCE_FILE...

Keeps printable ASCII, kana, the CJK and full-width marks, and every other
character the given source files hold. The result is a derived font under
the IPA Font License: it must not carry the original's name, so its family
is renamed.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Kururira Gothic"


def wanted(sources):
    chars = set(range(0x20, 0x7F))
    for lo, hi in ((0x3000, 0x303F), (0x3041, 0x3096), (0x30A0, 0x30FF), (0xFF01, 0xFF5E)):
        chars.update(range(lo, hi + 1))
    for path in sources:
        with open(path, encoding="utf-8") as f:
            chars.update(ord(c) for c in f.read() if ord(c) > 0x7F)
    return chars


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, out, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = TTFont(source)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=sorted(wanted(files)))
    cutter.subset(font)
    names = font["name"]
    for record in names.names:
        if record.nameID in (1, 3, 4, 16):
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName(FAMILY.replace(" ", "-"), 6, record.platformID, record.platEncID, record.langID)
    font.save(out)


if __name__ == "__main__":
    main()
