#!/usr/bin/python3
"""Makes the desktop icons of the installed game in the hicolor theme's sizes, from the game's own icon.

The source is resources/Images/common/game_icon.png (512 x 512, drawn by make_ui_images.py). From 128 pixels
up the whole picture is reduced; below that its caption would be a grey smudge, so the small sizes show
the star alone: a square around it is cut out and given the same rounded corners. Only resampling and
masks, no randomness and no metadata, so a rerun gives byte-identical files.

Run:  /usr/bin/python3 tools/images/make_icons.py [--out DIR]
It writes into packaging/icons/ of the repository unless --out is given, as
hicolor/<N>x<N>/apps/<APP_ID>.png, the layout the install copies to share/icons/.
"""

import argparse
import os
import sys

from PIL import Image, ImageChops, ImageDraw

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCE = os.path.join(REPO, "resources", "Images", "common", "game_icon.png")
DEFAULT_OUT = os.path.join(REPO, "packaging", "icons")
# The desktop entry's and the AppStream component's name; packaging/CMakeLists.txt uses the same.
APP_ID = "org.orvanta.Orvanta"

SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
# Sizes below this leave the caption out.
CAPTION_MIN_SIZE = 128
# The square around the star and its outline in the 512-pixel source, above the caption.
STAR_BOX = (76, 48, 436, 408)
# The source's corner radius, as a share of its side.
CORNER_SHARE = 96 / 512
MASK_SUPERSAMPLE = 4


def rounded_mask(side):
    big = side * MASK_SUPERSAMPLE
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, big - 1, big - 1), radius=round(big * CORNER_SHARE), fill=255)
    return mask.resize((side, side), Image.LANCZOS)


def star_only(icon):
    star = icon.crop(STAR_BOX)
    alpha = ImageChops.multiply(star.getchannel("A"), rounded_mask(star.width))
    star.putalpha(alpha)
    return star


def make_icons(icon):
    star = star_only(icon)
    for size in SIZES:
        picture = icon if size >= CAPTION_MIN_SIZE else star
        yield size, picture.resize((size, size), Image.LANCZOS)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="output folder (default: packaging/icons)")
    args = ap.parse_args(argv)
    icon = Image.open(SOURCE).convert("RGBA")
    for size, picture in make_icons(icon):
        rel = os.path.join("hicolor", "%dx%d" % (size, size), "apps", APP_ID + ".png")
        path = os.path.join(args.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        picture.save(path, format="PNG", optimize=True)
        print("%-52s %4d x %-4d %7d bytes" % (rel, size, size, os.path.getsize(path)))


if __name__ == "__main__":
    main(sys.argv[1:])
