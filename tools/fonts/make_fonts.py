#!/usr/bin/python3
"""Makes the game's fonts from Debian's free font packages.

Makes, under resources/:
  fonts/NotoSansCJKjp-Bold-Subset.otf   the face behind every system-font label: a subset of
                                        Noto Sans CJK JP Bold (printable ASCII and every character the
                                        game's texts use)
  fonts/LICENSE-NotoSansCJK.txt
  app_fonts/<name>.fnt, <sheet>_<page>.png  the four bitmap fonts (AngelCode text format, the same
                                        characters; one byte a pixel, a palette of white whose alpha is
                                        the coverage, so labels can tint them)
  app_fonts/LICENSE-*.txt               the licence of every face the bitmap fonts are drawn from

Run it again after adding texts (code, resources/csv, resources/events): it scans them and adds every
character they use. Needs Debian's python3-fonttools, python3-freetype, python3-pil, fonts-noto-cjk,
fonts-dejavu-core and fonts-liberation2 (see README.md):

    /usr/bin/python3 tools/fonts/make_fonts.py [--only system|bitmap] [--out DIR]
"""

import argparse
import os
import subprocess
import sys
import tempfile
import unicodedata

import freetype
from PIL import Image

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

NOTO_CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
NOTO_CJK_JP_INDEX = 0  # the collection's first face is the Japanese one
DEJAVU_SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
DEJAVU_MONO_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"
LIBERATION_SANS_BOLD = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"

SYSTEM_FONT_NAME = "NotoSansCJKjp-Bold-Subset.otf"

# Every bitmap font is drawn so that its line is this many pixels high. Labels divide font pixels by the
# content scale factor and the game scales a bitmap label by screen scale x size x factor x 0.5, so a
# line shows as LINE_HEIGHT x 0.5 = 16 design units at size 1.0 (see README.md).
LINE_HEIGHT = 32
MAX_PAGE_SIDE = 2048
SPACING = 2  # empty pixels between glyphs on a page, so filtering never bleeds a neighbour in

# A sheet is one set of page pictures: name: (Latin face, whether to read kerning pairs).
SHEETS = {
    "tm_font": (DEJAVU_MONO_BOLD, False),
    "sans_bold": (DEJAVU_SANS_BOLD, True),
    "arial_bold_font": (LIBERATION_SANS_BOLD, True),
}
# Each .fnt file the game names, and its sheet. The material and product fonts look alike, so they
# share their pages (and, in the texture cache, their texture).
BITMAP_FONTS = {
    "tm_font": "tm_font",
    "material_font": "sans_bold",
    "product_font": "sans_bold",
    "arial_bold_font": "arial_bold_font",
}

LICENCES = {
    NOTO_CJK_BOLD: ("LICENSE-NotoSansCJK.txt", "fonts-noto-cjk"),
    DEJAVU_SANS_BOLD: ("LICENSE-DejaVu.txt", "fonts-dejavu-core"),
    DEJAVU_MONO_BOLD: ("LICENSE-DejaVu.txt", "fonts-dejavu-core"),
    LIBERATION_SANS_BOLD: ("LICENSE-Liberation.txt", "fonts-liberation2"),
}

SKIPPED_DIRS = {".git", "build", "node_modules", "__pycache__"}
# Top-level folders whose texts the game never shows: a character only they use would be dead weight in
# every font. Any other folder counts as the game's, so a new one cannot leave its texts undrawable.
NOT_THE_GAME = {"tests", "bench", "tools"}


# ----------------------------------------------------------------------------------------------
# Character sets.

def shown_chars(used):
    """What every font carries: printable ASCII (numbers, names and formats filled in at run time) and
    each character the game's texts use. Nothing else: every glyph more is weight in the download and in
    the start-up's decoding."""
    return {chr(c) for c in range(0x20, 0x7F)} | set(used)


def is_text_file(path):
    name = os.path.basename(path)
    parent = os.path.basename(os.path.dirname(path))
    grand = os.path.basename(os.path.dirname(os.path.dirname(path)))
    if name.endswith((".cpp", ".h")):
        return True
    if parent == "csv" and grand == "resources":
        return name.endswith(".csv")
    return parent == "events" and grand == "resources"


def is_skipped(folder, name, root):
    if name in SKIPPED_DIRS or name.startswith("build"):
        return True
    return folder == root and name in NOT_THE_GAME


def game_chars(root):
    """Every non-ASCII character of the game's code and of the texts under resources/csv and
    resources/events, with one file that uses it (for the report of what no face can draw)."""
    found = {}
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not is_skipped(folder, d, root))
        for name in sorted(files):
            path = os.path.join(folder, name)
            if not is_text_file(path):
                continue
            with open(path, "rb") as stream:
                text = stream.read().decode("utf-8", errors="replace")
            for c in text:
                # Spaces the texts set (the ideographic one) advance; controls and separators draw nothing.
                category = unicodedata.category(c)
                if ord(c) > 0x7E and category[0] != "C" and category not in ("Zl", "Zp") and c != "\ufffd":
                    found.setdefault(c, os.path.relpath(path, root))
    return found


# ----------------------------------------------------------------------------------------------
# Licences: the copyright and licence text of each Debian package, beside the files made from it.

def debian_copyright_text(package):
    """The "Files: *" paragraph and the licence paragraphs it refers to, as plain text."""
    path = "/usr/share/doc/%s/copyright" % package
    with open(path, encoding="utf-8") as stream:
        paragraphs = stream.read().split("\n\n")
    out = []
    wanted = set()
    for paragraph in paragraphs:
        fields = parse_paragraph(paragraph)
        if fields.get("Files", "").strip() == "*":
            out.append("Copyright:\n" + fields.get("Copyright", "").strip("\n"))
            licence = fields.get("License", "")
            short, _, body = licence.partition("\n")
            wanted.add(short.strip())
            if body.strip():
                out.append("License: " + short.strip() + "\n\n" + body)
    for paragraph in paragraphs:
        fields = parse_paragraph(paragraph)
        licence = fields.get("License", "")
        short, _, body = licence.partition("\n")
        if "Files" not in fields and short.strip() in wanted and body.strip():
            out.append("License: " + short.strip() + "\n\n" + body)
    return "\n\n".join(out) + "\n"


def parse_paragraph(paragraph):
    """A deb822 paragraph: continuation lines lose their leading space, " ." becomes an empty line."""
    fields = {}
    key = None
    for line in paragraph.splitlines():
        if line.startswith((" ", "\t")) and key:
            line = line[1:]
            fields[key] += "\n" + ("" if line.strip() == "." else line.rstrip())
        elif ":" in line:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return fields


def font_notices(path, index=0):
    from fontTools.ttLib import TTFont
    names = TTFont(path, fontNumber=index, lazy=True)["name"]
    parts = []
    for name_id in (0, 7, 13):
        value = names.getDebugName(name_id)
        if value:
            parts.append(value.strip())
    return "\n\n".join(parts)


def write_licence(folder, uses):
    """Writes the licence file of one package; `uses` pairs each of its font files with a sentence on
    what was made from it."""
    file_name, package = LICENCES[uses[0][0]]
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                             capture_output=True, text=True).stdout.strip()
    parts = []
    for source, made_from in uses:
        index = NOTO_CJK_JP_INDEX if source == NOTO_CJK_BOLD else 0
        parts.append("%s\nMade from %s (Debian package %s %s). Notices in that font file:\n\n%s"
                     % (made_from, os.path.basename(source), package, version, font_notices(source, index)))
    parts.append("From the package's copyright file:\n\n" + debian_copyright_text(package))
    with open(os.path.join(folder, file_name), "w", encoding="utf-8") as stream:
        stream.write("\n\n".join(parts))


# ----------------------------------------------------------------------------------------------
# The system font: a subset of Noto Sans CJK JP Bold.

def codepoints_of(path, index=0):
    face = freetype.Face(path, index=index)
    return {chr(code) for code, glyph in face.get_chars() if glyph}


def make_system_font(out, wanted, report):
    folder = os.path.join(out, "fonts")
    os.makedirs(folder, exist_ok=True)
    available = codepoints_of(NOTO_CJK_BOLD, NOTO_CJK_JP_INDEX)
    chars = sorted(wanted & available, key=ord)
    report["system"] = (len(chars), sorted(wanted - available, key=ord))
    for name in os.listdir(folder):
        if name.lower().endswith((".ttf", ".otf", ".ttc")) and name != SYSTEM_FONT_NAME:
            os.remove(os.path.join(folder, name))  # the engine takes the first face in the folder
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as listing:
        listing.write("\n".join("U+%04X" % ord(c) for c in chars))
    try:
        subprocess.run([
            sys.executable, "-m", "fontTools.subset", NOTO_CJK_BOLD,
            "--font-number=%d" % NOTO_CJK_JP_INDEX,
            "--unicodes-file=" + listing.name,
            "--output-file=" + os.path.join(folder, SYSTEM_FONT_NAME),
            # The engine lays text out itself and renders unhinted: shaping, vertical writing and
            # hints would only add weight.
            "--layout-features=kern,palt",
            "--no-hinting",
            "--drop-tables+=vhea,vmtx,VORG,BASE",
            "--name-IDs=0,1,2,3,4,5,6,7,13,14",
            "--name-languages=*",
        ], check=True)
    finally:
        os.unlink(listing.name)
    write_licence(folder, [(NOTO_CJK_BOLD,
                            "%s is a subset of Noto Sans CJK JP Bold, under the SIL Open Font License 1.1 "
                            "like the original." % SYSTEM_FONT_NAME)])


# ----------------------------------------------------------------------------------------------
# Bitmap fonts.

class RenderedGlyph:
    def __init__(self, char, bitmap, left, top, advance):
        self.char = char
        self.bitmap = bitmap  # PIL "L" image of the coverage, or None for an empty glyph
        self.left = left
        self.top = top
        self.advance = advance
        self.x = self.y = self.page = 0


def open_face(path, pixel_size, index=0):
    face = freetype.Face(path, index=index)
    face.set_char_size(int(round(pixel_size * 64)), 0, 72, 72)
    return face


def render(face, char):
    face.load_char(char, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_NO_HINTING)
    slot = face.glyph
    bitmap = slot.bitmap
    image = None
    if bitmap.width > 0 and bitmap.rows > 0:
        rows = bytes(bitmap.buffer)
        pitch = bitmap.pitch
        data = b"".join(rows[r * pitch:r * pitch + bitmap.width] for r in range(bitmap.rows))
        image = Image.frombytes("L", (bitmap.width, bitmap.rows), data)
    advance = int(round(slot.advance.x / 64.0))
    return RenderedGlyph(char, image, slot.bitmap_left, slot.bitmap_top, advance)


def prefers_japanese_face(char):
    # Marks that Japanese text uses at full width (★, ※, ×, α, quotes) come from the Japanese face so
    # they match the kana around them; narrow characters come from the Latin face.
    return ord(char) > 0xFF and unicodedata.east_asian_width(char) in ("A", "W", "F", "H")


def place_on_shelves(order, width):
    """Shelf packing at one page width: sets each glyph's place and returns (pages, used height)."""
    page, x, y, shelf = 0, SPACING, SPACING, 0
    used = 0
    for g in order:
        w, h = g.bitmap.size
        if x + w + SPACING > width:
            x, y, shelf = SPACING, y + shelf + SPACING, 0
        if y + h + SPACING > MAX_PAGE_SIDE:
            page, x, y, shelf = page + 1, SPACING, SPACING, 0
        g.x, g.y, g.page = x, y, page
        x += w + SPACING
        shelf = max(shelf, h)
        used = max(used, y + h + SPACING)
    return page + 1, used


def pack(glyphs):
    """Shelf packing, tallest first, at the page width that leaves the fewest pixels; returns the pages,
    their width and their height (all pages share it)."""
    order = sorted((g for g in glyphs if g.bitmap), key=lambda g: (-g.bitmap.height, ord(g.char)))
    widest = max((g.bitmap.width for g in order), default=1) + 2 * SPACING
    best = None
    for width in range(max(widest, 64), MAX_PAGE_SIDE + 1, 4):
        pages, used = place_on_shelves(order, width)
        height = MAX_PAGE_SIDE if pages > 1 else used
        if pages == 1 and (best is None or width * height < best[0] * best[1]):
            best = (width, height)
    if best is None:  # more than one full page: fill whole pages
        pages, _ = place_on_shelves(order, MAX_PAGE_SIDE)
        return pages, MAX_PAGE_SIDE, MAX_PAGE_SIDE
    place_on_shelves(order, best[0])
    return 1, best[0], best[1]


def save_coverage(alpha, path):
    """One byte a pixel: a palette of white whose entry n has the alpha n, so every PNG reader (the
    game's, libpng, a browser) sees white glyphs with the coverage in alpha, at a quarter of RGBA's
    bytes to inflate and unfilter."""
    page = alpha.copy()
    page.putpalette([255] * 768)  # turns the "L" copy into a "P" picture with the same bytes
    page.info.pop("transparency", None)
    page.save(path, optimize=False, compress_level=9, transparency=bytes(range(256)))


def kerning_pairs(face, chars):
    if not face.has_kerning:
        return []
    latin = [c for c in chars if 0x20 < ord(c) < 0x7F]
    pairs = []
    for first in latin:
        for second in latin:
            vector = face.get_kerning(first, second, freetype.FT_KERNING_UNFITTED)
            amount = int(round(vector.x / 64.0))
            if amount:
                pairs.append((first, second, amount))
    return pairs


# What a line must hold: the Latin face's printable ASCII and the Japanese face's kana, brackets and
# some dense kanji.
LINE_SAMPLE_LATIN = "".join(chr(c) for c in range(0x21, 0x7F))
LINE_SAMPLE_JAPANESE = ("".join(chr(c) for c in range(0x3041, 0x3097)) +
                        "".join(chr(c) for c in range(0x30A1, 0x30FB)) + "「」『』（）【】〜！？燃料選択頁驚響")


def fit_line(latin_path):
    """The pixel size and base at which the sample characters, antialiased edges included, fill a
    line of LINE_HEIGHT pixels as fully as they can without leaving it."""
    probe = freetype.Face(latin_path)
    pixel_size = LINE_HEIGHT * probe.units_per_EM / (probe.ascender - probe.descender)
    while True:
        up = down = 0
        for face, sample in ((open_face(latin_path, pixel_size), LINE_SAMPLE_LATIN),
                             (open_face(NOTO_CJK_BOLD, pixel_size, NOTO_CJK_JP_INDEX), LINE_SAMPLE_JAPANESE)):
            for char in sample:
                face.load_char(char, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_NO_HINTING)
                slot = face.glyph
                if slot.bitmap.rows:
                    up = max(up, slot.bitmap_top)
                    down = max(down, slot.bitmap.rows - slot.bitmap_top)
        if up + down <= LINE_HEIGHT:
            return pixel_size, up + (LINE_HEIGHT - up - down) // 2
        pixel_size *= 0.99


def make_sheet(folder, sheet, wanted):
    """Draws a sheet's page pictures; returns what its .fnt files say about them."""
    latin_path, with_kerning = SHEETS[sheet]
    pixel_size, base = fit_line(latin_path)
    latin = open_face(latin_path, pixel_size)
    japanese = open_face(NOTO_CJK_BOLD, pixel_size, NOTO_CJK_JP_INDEX)

    glyphs = []
    missing = []
    for char in sorted(wanted, key=ord):
        faces = (japanese, latin) if prefers_japanese_face(char) else (latin, japanese)
        face = next((f for f in faces if f.get_char_index(char)), None)
        if face is None:
            missing.append(char)
            continue
        glyphs.append(render(face, char))
    pages, page_width, page_height = pack(glyphs)

    # White everywhere, the coverage in alpha: a tint then colours the glyph and nothing else.
    alphas = [Image.new("L", (page_width, page_height), 0) for _ in range(pages)]
    for g in glyphs:
        if g.bitmap:
            alphas[g.page].paste(g.bitmap, (g.x, g.y))
    for old in os.listdir(folder):
        if old.startswith(sheet + "_") and old.endswith(".png"):
            os.remove(os.path.join(folder, old))
    page_files = []
    for index, alpha in enumerate(alphas):
        page_file = "%s_%d.png" % (sheet, index)
        save_coverage(alpha, os.path.join(folder, page_file))
        page_files.append(page_file)

    chars = [g.char for g in glyphs]
    return {
        "glyphs": glyphs, "missing": missing, "pixel_size": pixel_size, "base": base,
        "page_files": page_files, "page_width": page_width, "page_height": page_height,
        "kernings": kerning_pairs(latin, chars) if with_kerning else [],
    }


def write_fnt(folder, name, sheet):
    glyphs = sheet["glyphs"]
    lines = [
        'info face="%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        'padding=0,0,0,0 spacing=%d,%d' % (name, int(round(sheet["pixel_size"])), SPACING, SPACING),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d packed=0"
        % (LINE_HEIGHT, sheet["base"], sheet["page_width"], sheet["page_height"], len(sheet["page_files"])),
    ]
    lines += ['page id=%d file="%s"' % (i, f) for i, f in enumerate(sheet["page_files"])]
    lines.append("chars count=%d" % len(glyphs))
    for g in glyphs:
        w, h = g.bitmap.size if g.bitmap else (0, 0)
        x, y = (g.x, g.y) if g.bitmap else (0, 0)
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                     "page=%d chnl=15" % (ord(g.char), x, y, w, h, g.left, sheet["base"] - g.top,
                                          g.advance, g.page))
    kernings = sheet["kernings"]
    if kernings:
        lines.append("kernings count=%d" % len(kernings))
        lines += ["kerning first=%d second=%d amount=%d" % (ord(a), ord(b), k) for a, b, k in kernings]
    with open(os.path.join(folder, name + ".fnt"), "w", encoding="utf-8", newline="\n") as stream:
        stream.write("\n".join(lines) + "\n")


def make_bitmap_fonts(out, wanted, report):
    folder = os.path.join(out, "app_fonts")
    os.makedirs(folder, exist_ok=True)
    sheets = {sheet: make_sheet(folder, sheet, wanted) for sheet in SHEETS}
    for name, sheet in BITMAP_FONTS.items():
        write_fnt(folder, name, sheets[sheet])
        made = sheets[sheet]
        report[name] = (len(made["glyphs"]), made["missing"], len(made["page_files"]), made["page_width"],
                        made["page_height"], len(made["kernings"]), made["pixel_size"])

    users = {}
    for name, sheet in BITMAP_FONTS.items():
        users.setdefault(SHEETS[sheet][0], set()).add(name)
        users.setdefault(NOTO_CJK_BOLD, set()).add(name)
    by_file = {}
    for source in sorted(users):
        sentence = "The glyphs of %s are drawn from this face." % ", ".join(sorted(users[source]))
        by_file.setdefault(LICENCES[source][0], []).append((source, sentence))
    for uses in by_file.values():
        write_licence(folder, uses)


def format_chars(chars, limit=40):
    shown = " ".join("U+%04X" % ord(c) for c in chars[:limit])
    return shown + (" ..." if len(chars) > limit else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", choices=["system", "bitmap"])
    parser.add_argument("--out", default=os.path.join(ROOT, "resources"),
                        help="resources folder to write (default: the repository's)")
    args = parser.parse_args()

    used = game_chars(ROOT)
    wanted = shown_chars(used)
    report = {}
    if args.only in (None, "system"):
        make_system_font(args.out, wanted, report)
    if args.only in (None, "bitmap"):
        make_bitmap_fonts(args.out, wanted, report)

    print("characters used by the game's texts: %d" % len(used))
    for name, entry in report.items():
        missing = entry[1]
        needed = [c for c in missing if c in used]
        if name == "system":
            print("%s: %d characters" % (SYSTEM_FONT_NAME, entry[0]))
        else:
            count, _, pages, width, height, kernings, pixel_size = entry
            print("%s: %d characters, %d page(s) of %dx%d, %d kerning pairs, %.2f px"
                  % (name, count, pages, width, height, kernings, pixel_size))
        if needed:
            print("  no face has these characters the texts use: %s (first in %s)"
                  % (format_chars(needed), used[needed[0]]))


if __name__ == "__main__":
    main()
