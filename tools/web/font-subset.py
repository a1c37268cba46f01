#!/usr/bin/env python3
"""Makes the web page's font: only the glyphs the game can draw, so the first load carries a few dozen
kilobytes of font instead of the whole face.

    tools/web/font-subset.py FONT SOURCE_DIR OUT

What the game can draw is every printable ASCII character (all its texts, numbers, names and punctuation are
written in them) and every other character its sources hold, written out or as a \\uXXXX / \\UXXXXXXXX escape
("…", "–", "×", ...). Fails when the subset lacks a character the whole face has (a subset the game would draw
as empty boxes); characters the face itself lacks are listed, as they are missing from the full face too.
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def wanted_characters(source_dir):
    chars = set(range(0x20, 0x7F))
    escape = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")
    for path in sorted(pathlib.Path(source_dir).rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        text = path.read_text(encoding="utf-8")
        chars.update(ord(c) for c in text if ord(c) > 0x7E)
        for short, long in escape.findall(text):
            chars.add(int(short or long, 16))
    return {c for c in chars if c >= 0x20 and not 0xD800 <= c <= 0xDFFF}


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: font-subset.py FONT SOURCE_DIR OUT")
    font_path, source_dir, out_path = sys.argv[1:]
    chars = wanted_characters(source_dir)
    full = TTFont(font_path)
    available = set(full.getBestCmap())
    missing_in_face = sorted(c for c in chars if c not in available)

    options = subset.Options()
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(chars))
    subsetter.subset(font)
    subset.save_font(font, out_path, options)

    kept = set(TTFont(out_path).getBestCmap())
    lost = sorted(c for c in chars if c in available and c not in kept)
    if lost:
        sys.exit("font-subset: the subset lacks " + " ".join(f"U+{c:04X}" for c in lost))
    if missing_in_face:
        print("font-subset: the face itself has no " + " ".join(f"U+{c:04X}" for c in missing_in_face))
    size = pathlib.Path(out_path).stat().st_size
    print(f"font-subset: {len(kept)} characters, {size} bytes ({pathlib.Path(font_path).stat().st_size} for the whole face)")


if __name__ == "__main__":
    main()
