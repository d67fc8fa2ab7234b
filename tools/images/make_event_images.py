#!/usr/bin/python3
"""Draws the pictures the event scripts name: backgrounds, the idols' bust-ups and a few objects.

Makes, under resources/Images/event/:
  bg/<name>.png            full-screen backgrounds (BG), 1080 x 1920: one for every place the story names
                           (BACKGROUNDS below), and plain white and black
  ending/ending_<id>.png    the ending card's picture of each ending route, 1080 x 1920
  chara/<colour>_<face>.png the six idols from the chest up (IMAGE), in the colours of their stage figures;
                           face normal, smile, worried, sad or surprised; chara/future_tsumugi.png つむぎ
                           75 years on, smiling, and future_tsumugi_sad.png
  obj/<name>.png           small objects (IMAGE): penlight, microphone, old telephone, pocket watch,
                           station clock, umbrella

The idols reuse the stage figure's head from make_actor_images.py, drawn three times larger, so a bust-up
and the dancer on the stage are plainly the same girl; each member then gets her own hair and eyes (LOOKS). Random parts use fixed seeds and the PNGs carry no
metadata, so a rerun gives byte-identical files. Run with Debian's Python and Pillow:

    /usr/bin/python3 tools/images/make_event_images.py [--only bg|ending|chara|obj] [--out DIR] [--jobs N]
"""

import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_actor_images as actors  # noqa: E402  (drawing kit and the idol figure)
import palette  # noqa: E402

from PIL import Image  # noqa: E402
from make_actor_images import Canvas, Painter, ellipse_pts, mix, shade, with_alpha, catmull  # noqa: E402

COLOUR_WORDS = actors.COLOUR_WORDS

# A full screen in design units: 1920 pixels high at the phone scale (the game shows 320 x 568).
SCREEN_UNITS = (320, 1920 / palette.SCALE)

# Bust-ups: the window of the stage figure that is drawn, in the figure's own units (x from its centre
# line, y up), and how much larger than on the stage. 60 x 120 figure units give 608 x 1215 pixels;
# scripts show them at 160 x 320 design units centred at y 180, so the body runs on under the message
# window on every screen from 3:4 to 9:20 and the cut below the chest never shows.
BUST_ZOOM = 3
BUST_WINDOW = (60.0, 120.0)
BUST_TOP = 100.0
BUST_BOTTOM = BUST_TOP - BUST_WINDOW[1]
SUPERSAMPLE = 4

FACES = {
    "normal": dict(eyes="open", mouth="smile", brows="calm"),
    "smile": dict(eyes="happy", mouth="open", brows="calm"),
    "worried": dict(eyes="open", mouth="wavy", brows="worried", sweat=True),
    "sad": dict(eyes="open", mouth="frown", brows="worried", tear=True),
    "surprised": dict(eyes="open", mouth="round", brows="raised"),
}

# Each member's own look, so that six bust-ups are six girls: how far the back hair falls (head units
# below the chin line, 30 is to the shoulders), what she wears in her hair and over her eyes.
LOOKS = {
    "red": dict(back=14, extras=["side_tail"]),        # ひかり: a bob and a high side ponytail
    "blue": dict(back=30, extras=["glasses"]),         # しずく: long straight hair and glasses
    "green": dict(back=16, extras=["braids"], lids="soft"),  # みのり: two loose braids, gentle eyes
    "purple": dict(back=34, extras=["side_locks", "star_pin"], lids="half"),  # すみれ: long hair, half-closed eyes
    "yellow": dict(back=6, extras=["pigtails"]),       # ことね: short hair in two small tails
    "white": dict(back=18, extras=["side_braid"], lids="soft"),  # つむぎ: a bob with one braid
}

OBJECT_UNITS = (80, 80)


# ----------------------------------------------------------------------------------------------
# Backgrounds. Painter coordinates: design units, y down from the picture's top (568.9 units high).

H = SCREEN_UNITS[1]


def sky(pt, top, bottom, y1=H):
    pt.rect(0, 0, 320, y1, pt.grad(top, bottom, 0, y1))


def stars(pt, seed, count, y1, colour=(255, 255, 240)):
    rnd = random.Random(seed)
    for _ in range(count):
        x, y = rnd.uniform(0, 320), rnd.uniform(0, y1)
        r = rnd.uniform(0.4, 1.1)
        pt.ellipse(x, y, r, r, colour, rnd.uniform(0.4, 1.0))
    for _ in range(count // 12):
        x, y = rnd.uniform(10, 310), rnd.uniform(0, y1 * 0.8)
        pt.star(x, y, rnd.uniform(2.5, 4.0), colour, 0.85)


def bg_stage(pt):
    # a hall seen from the front rows: dark house, red curtains, lamps, beams onto a lit deck
    sky(pt, (20, 10, 30), (60, 20, 50))
    pt.rect(0, 0, 320, 40, (30, 16, 24))
    for x0, x1 in ((0, 70), (250, 320)):
        pt.rect(x0, 30, x1, 420, pt.grad((150, 24, 40), (90, 10, 24), 30, 420))
        for k in range(6):
            x = x0 + (x1 - x0) * (k + 0.5) / 6
            pt.line((x, 40), (x, 420), (60, 0, 12), 1.2, 0.5)
    pt.rect(0, 26, 320, 58, pt.grad((200, 150, 60), (150, 100, 30), 26, 58))
    for x in range(20, 320, 40):
        pt.ellipse(x, 58, 14, 6, (150, 100, 30))
    pt.rect(70, 58, 250, 400, pt.grad((40, 20, 70), (80, 40, 110), 58, 400))
    for i, c in enumerate(((255, 120, 140), (120, 200, 255), (255, 230, 120), (190, 140, 255))):
        x = 90 + i * 47
        pt.beam((x, 62), (x + (i - 1.5) * 24, 400), 6, 80, c, opacity=0.28, blur=4)
        pt.ellipse(x, 64, 5, 5, mix(c, (255, 255, 255), 0.6))
    pt.rect(0, 400, 320, 470, pt.grad((120, 80, 60), (70, 40, 30), 400, 470))
    for x in (110, 160, 210):
        pt.ellipse(x, 425, 44, 10, (255, 230, 200), 0.25, blur=4)
    pt.rect(0, 470, 320, H, pt.grad((26, 14, 20), (6, 4, 8), 470, H))
    rnd = random.Random(11)
    for _ in range(60):
        x, y = rnd.uniform(0, 320), rnd.uniform(490, H)
        pt.ellipse(x, y, 9, 8, (12, 6, 10))
        c = rnd.choice([(255, 90, 120), (90, 200, 255), (255, 230, 90), (160, 255, 160)])
        pt.line((x, y), (x + rnd.uniform(-6, 6), y - 22), c, 1.6, 0.9, blur=0.6)


def bg_backstage(pt):
    # a dressing room: mirror with bulbs, counter, costume rack, posters
    sky(pt, (236, 226, 212), (206, 190, 172), 430)
    pt.rect(0, 430, 320, H, pt.grad((150, 110, 84), (100, 70, 52), 430, H))
    for y in range(450, int(H), 26):
        pt.line((0, y), (320, y), (84, 58, 42), 0.6, 0.6)
    pt.rect(30, 120, 210, 330, (250, 246, 238))
    pt.rect(38, 128, 202, 322, pt.grad((190, 210, 220), (150, 170, 186), 128, 322))
    pt.line((60, 300), (150, 150), (255, 255, 255), 6, 0.25, blur=2)
    for k in range(9):
        for x, y in ((30 + k * 22.5, 118), (30 + k * 22.5, 332)):
            pt.ellipse(x, y, 5, 5, (255, 240, 190), 0.6, blur=3)
            pt.ellipse(x, y, 3, 3, (255, 252, 230))
    pt.rect(10, 340, 250, 372, pt.grad((170, 120, 86), (120, 84, 60), 340, 372))
    for x, c in ((60, (236, 84, 96)), (90, (84, 140, 236)), (130, (246, 208, 72))):
        pt.rect(x, 326, x + 12, 342, c)
        pt.rect(x + 3, 320, x + 9, 327, (240, 240, 244))
    pt.rect(262, 60, 266, 400, (120, 120, 130))
    pt.rect(236, 60, 316, 64, (120, 120, 130))
    for i, word in enumerate(COLOUR_WORDS):
        c = palette.IDOL_COLOURS[word]
        x = 240 + (i % 3) * 25
        y = 70 + (i // 3) * 150
        pt.fill([(x, y), (x + 22, y), (x + 28, y + 120), (x - 6, y + 120)], c)
        pt.line((x + 11, y), (x + 11, y - 6), (90, 90, 100), 1.0)
    for x0, c in ((40, (255, 170, 190)), (140, (170, 220, 255))):
        pt.rect(x0, 30, x0 + 60, 100, c)
        pt.star(x0 + 30, 62, 20, (255, 255, 255), 0.9, points=5, inner=0.45)


def bg_street(pt):
    # a shopping street in the afternoon: sky, shop fronts, pavement
    sky(pt, (140, 200, 245), (220, 240, 250), 300)
    rnd = random.Random(21)
    x = -10
    while x < 320:
        w = rnd.uniform(50, 80)
        top = rnd.uniform(70, 170)
        body = rnd.choice([(236, 220, 200), (210, 200, 190), (240, 200, 180), (200, 214, 220)])
        pt.rect(x, top, x + w, 360, body)
        for wy in range(int(top) + 14, 280, 26):
            for wx in range(int(x) + 8, int(x + w) - 12, 18):
                pt.rect(wx, wy, wx + 10, wy + 14, (150, 190, 220))
        awning = rnd.choice([(236, 84, 96), (88, 196, 112), (84, 140, 236), (246, 208, 72)])
        pt.rect(x + 4, 290, x + w - 4, 304, awning)
        for sx in range(int(x) + 8, int(x + w) - 4, 12):
            pt.rect(sx, 290, sx + 6, 304, (255, 255, 255), 0.7)
        pt.rect(x + 8, 304, x + w - 8, 360, (90, 80, 74))
        pt.rect(x + 12, 308, x + w - 12, 356, pt.grad((250, 236, 200), (200, 180, 150), 308, 356))
        x += w + 4
    pt.rect(0, 360, 320, 430, pt.grad((200, 196, 190), (170, 166, 160), 360, 430))
    for k in range(0, 330, 30):
        pt.line((k, 360), (k - 20, 430), (150, 146, 140), 0.8, 0.7)
    pt.rect(0, 430, 320, H, pt.grad((90, 94, 100), (60, 62, 68), 430, H))
    for k in range(0, 340, 60):
        pt.rect(k, 500, k + 34, 508, (240, 240, 230))
    for x in (40, 280):
        pt.rect(x - 2, 230, x + 2, 432, (70, 74, 80))
        pt.ellipse(x, 226, 10, 6, (250, 240, 200))


def bg_school(pt):
    # the schoolyard in spring: the school building with its clock, cherry trees in bloom, petals on the
    # wind over the sandy ground and its white lane lines
    sky(pt, (150, 200, 250), (224, 238, 250), 300)
    pt.rect(30, 150, 290, 300, (236, 230, 216))
    pt.rect(30, 150, 290, 160, (200, 190, 176))
    for row in range(3):
        for col in range(8):
            x0, y0 = 40 + col * 31, 172 + row * 40
            pt.rect(x0, y0, x0 + 22, y0 + 26, pt.grad((170, 210, 240), (120, 170, 220), y0, y0 + 26))
    pt.rect(140, 110, 180, 150, (236, 230, 216))
    pt.ellipse(160, 128, 13, 13, (250, 248, 240))
    pt.line((160, 128), (160, 118), (40, 40, 44), 1.2)
    pt.line((160, 128), (167, 128), (40, 40, 44), 1.2)
    pt.rect(0, 300, 320, H, pt.grad((226, 200, 160), (196, 168, 126), 300, H))
    for k in range(4):
        y = 340 + k * 46
        pt.fill(catmull([(-20, y, True), (160, y - 14), (340, y, True)], samples=12) +
                catmull([(340, y + 2.5, True), (160, y - 11.5), (-20, y + 2.5, True)], samples=12),
                (252, 250, 244), 0.8)
    rnd = random.Random(47)
    for tx in (28, 292):
        pt.rect(tx - 4, 250, tx + 4, 330, (110, 76, 56))
        for _ in range(26):
            pt.ellipse(tx + rnd.uniform(-36, 36), 240 + rnd.uniform(-40, 30), rnd.uniform(12, 20),
                       rnd.uniform(10, 16), rnd.choice([(255, 200, 214), (252, 184, 204), (255, 222, 230)]), 0.95)
    for _ in range(70):
        x, y = rnd.uniform(0, 320), rnd.uniform(60, 540)
        pt.ellipse(x, y, rnd.uniform(1.6, 2.8), rnd.uniform(1.0, 1.7), (255, 196, 214), 0.9,
                   rot=rnd.uniform(0, 180))


def bg_night_sky(pt):
    # a starry sky over a hill with a town's lights
    sky(pt, (6, 8, 30), (40, 40, 96))
    stars(pt, 41, 180, 420)
    pt.ellipse(240, 110, 26, 26, (255, 250, 220), 0.3, blur=10)
    pt.ellipse(240, 110, 18, 18, (255, 250, 226))
    pt.ellipse(247, 105, 16, 16, (14, 16, 44))
    pt.fill(catmull([(0, 470), (60, 430), (140, 450), (220, 420), (320, 440), (320, H, True), (0, H, True)],
                    closed=True), (10, 12, 28))
    rnd = random.Random(42)
    for _ in range(90):
        x, y = rnd.uniform(0, 320), rnd.uniform(470, 540)
        pt.ellipse(x, y, 0.8, 0.8, rnd.choice([(255, 220, 140), (255, 250, 220), (200, 230, 255)]), 0.9)
    pt.line((40, 60), (110, 110), (255, 255, 255), 0.8, 0.6, blur=0.4)


def bg_future_city(pt):
    # towers of glass with lines of light, and the ring of a time gate in the sky
    sky(pt, (8, 10, 40), (30, 70, 120))
    stars(pt, 51, 60, 250, (180, 240, 255))
    for k, (rx, ry, o) in enumerate(((120, 30, 0.7), (90, 22, 0.5))):
        ring = ellipse_pts(160, 120, rx, ry, n=120)
        for i in range(len(ring)):
            pt.line(ring[i - 1], ring[i], (120, 240, 255), 1.2, o)
    pt.ellipse(160, 120, 60, 14, (140, 240, 255), 0.3, blur=10)
    rnd = random.Random(52)
    for layer, (col, light, base) in enumerate((((26, 40, 80), (100, 200, 255), 330),
                                                ((14, 22, 50), (120, 240, 255), 380))):
        x = -20.0
        while x < 330:
            w = rnd.uniform(22, 46)
            top = rnd.uniform(150, 300) + layer * 40
            pt.fill([(x, base + 200), (x, top + 8), (x + w / 2, top), (x + w, top + 8), (x + w, base + 200)], col)
            for ly in range(int(top) + 16, int(base + 200), 14):
                if rnd.random() < 0.6:
                    pt.line((x + 3, ly), (x + w - 3, ly), light, 0.5, 0.5)
            pt.line((x + w / 2, top), (x + w / 2, top - 14), light, 0.6, 0.9)
            x += w + rnd.uniform(2, 10)
    for k in range(6):
        y = 300 + k * 30
        pt.line((0, y + 10), (320, y - 10), (200, 120, 255), 0.6, 0.35, blur=0.8)
    pt.rect(0, 500, 320, H, pt.grad((10, 16, 40), (2, 4, 12), 500, H))
    for i in range(-10, 11):
        pt.line((160 + i * 6, 500), (160 + i * 40, H), (60, 220, 255), 0.4, 0.4)


def bg_seaside(pt):
    # a calm sea at dusk: a low sun, its path of light on the water, a lighthouse on the point
    sky(pt, (60, 70, 140), (250, 170, 150), 330)
    pt.ellipse(160, 318, 40, 40, (255, 230, 180), 0.35, blur=14)
    pt.ellipse(160, 322, 22, 22, (255, 240, 200))
    pt.rect(0, 330, 320, H, pt.grad((70, 90, 150), (20, 30, 70), 330, H))
    rnd = random.Random(61)
    for _ in range(70):
        y = rnd.uniform(336, 520)
        half = rnd.uniform(4, 14) * (0.4 + (y - 330) / 190)
        x = 160 + rnd.uniform(-24, 24) * (0.5 + (y - 330) / 120)
        pt.line((x - half, y), (x + half, y), (255, 220, 170), 0.8, rnd.uniform(0.4, 0.9))
    for _ in range(40):
        x, y = rnd.uniform(0, 320), rnd.uniform(340, 540)
        pt.line((x - 8, y), (x + 8, y), (150, 170, 220), 0.5, 0.5)
    pt.fill(catmull([(240, 332), (270, 318), (320, 312), (320, 340, True), (240, 340, True)], closed=True),
            (34, 30, 50))
    pt.fill([(282, 318), (286, 262), (296, 262), (300, 318)], (235, 232, 240))
    for y in (276, 296):
        pt.rect(284, y, 298, y + 6, (200, 70, 80))
    pt.rect(283, 252, 299, 262, (60, 50, 70))
    pt.ellipse(291, 257, 14, 6, (255, 240, 180), 0.5, blur=5)


def bg_frozen_forest(pt):
    # a forest turned to ice under a pale night: frosted trees, snow on the ground, glinting air
    sky(pt, (20, 30, 70), (120, 160, 210))
    stars(pt, 71, 90, 260, (220, 240, 255))
    rnd = random.Random(72)
    for layer, (col, base, scale) in enumerate((((110, 150, 200), 420, 0.7), ((170, 210, 240), 470, 1.0))):
        x = -10.0
        while x < 330:
            h = rnd.uniform(120, 190) * scale
            w = rnd.uniform(26, 40) * scale
            for tier in range(3):
                top = base - h + tier * h * 0.28
                bottom = top + h * 0.45
                half = w * (0.5 + tier * 0.25)
                pt.fill([(x, top), (x + half, bottom), (x - half, bottom)], col)
                pt.line((x, top), (x + half, bottom), (240, 250, 255), 0.7, 0.8)
            pt.rect(x - 2.5 * scale, base - h * 0.2 + h * 0.45, x + 2.5 * scale, base + h * 0.3, shade(col, 0.7))
            x += w * rnd.uniform(1.1, 1.6)
    pt.fill(catmull([(0, 470), (80, 456), (170, 468), (250, 452), (320, 462), (320, H, True), (0, H, True)],
                    closed=True), (230, 240, 252))
    for _ in range(60):
        x, y = rnd.uniform(0, 320), rnd.uniform(60, 520)
        pt.star(x, y, rnd.uniform(1.2, 2.4), (255, 255, 255), rnd.uniform(0.4, 0.9))


def rain(pt, seed, count, y0, y1, colour=(200, 214, 230), opacity=0.55):
    rnd = random.Random(seed)
    for _ in range(count):
        x, y = rnd.uniform(-20, 330), rnd.uniform(y0, y1)
        length = rnd.uniform(10, 22)
        pt.line((x, y), (x - length * 0.18, y + length), colour, 0.5, rnd.uniform(0.3, opacity))


def bg_rain_street(pt):
    # the station square under a rain that has not stopped for a hundred days: shutters, umbrellas
    sky(pt, (90, 98, 112), (150, 156, 166), 300)
    rnd = random.Random(81)
    x = -10.0
    while x < 320:
        w = rnd.uniform(50, 80)
        top = rnd.uniform(70, 170)
        body = rnd.choice([(120, 124, 134), (104, 110, 122), (132, 130, 136)])
        pt.rect(x, top, x + w, 360, body)
        for wy in range(int(top) + 14, 280, 26):
            for wx in range(int(x) + 8, int(x + w) - 12, 18):
                lit = rnd.random() < 0.2
                pt.rect(wx, wy, wx + 10, wy + 14, (230, 200, 130) if lit else (80, 92, 108))
        pt.rect(x + 6, 300, x + w - 6, 360, (150, 154, 160))
        for sy in range(302, 360, 5):
            pt.line((x + 6, sy), (x + w - 6, sy), (110, 114, 122), 0.6)
        x += w + 4
    pt.rect(0, 360, 320, H, pt.grad((70, 76, 88), (36, 40, 50), 360, H))
    for x, c in ((60, (240, 220, 170)), (260, (240, 220, 170)), (170, (236, 84, 96))):
        pt.line((x, 380), (x, 560), c, 6, 0.18, blur=3)  # shop lights on the wet stones
    for x in (40, 280):
        pt.rect(x - 2, 230, x + 2, 432, (50, 54, 62))
        pt.ellipse(x, 226, 10, 6, (250, 240, 200))
        pt.line((x, 440), (x, 540), (250, 240, 200), 4, 0.25, blur=2)
    for cx, cy, c in ((110, 392, (84, 140, 236)), (205, 410, (60, 60, 70)), (150, 440, (236, 84, 96))):
        pt.fill([(cx - 24, cy), (cx, cy - 14), (cx + 24, cy)], c)
        pt.line((cx, cy), (cx, cy + 40), (40, 40, 46), 1.2)
        pt.rect(cx - 6, cy + 2, cx + 6, cy + 44, (40, 42, 50))
    for k in range(5):
        y = 470 + k * 18
        pt.ellipse(rnd.uniform(30, 290), y, rnd.uniform(20, 40), 3, (140, 150, 170), 0.35)
    rain(pt, 82, 420, -20, H)


def bg_warehouse(pt):
    # an old brick warehouse lent for the night: bare bulbs, crates, pallets for a stage
    sky(pt, (70, 46, 38), (50, 34, 30), 420)
    for y in range(0, 420, 9):
        off = 0 if (y // 9) % 2 else 11
        for x in range(-22 + off, 330, 22):
            pt.rect(x + 0.8, y + 0.8, x + 21.2, y + 8.2, (120, 66, 50) if (x + y) % 3 else (104, 58, 44))
    for x0 in (40, 200):
        pt.rect(x0, 60, x0 + 80, 180, (40, 44, 56))
        pt.rect(x0 + 4, 64, x0 + 76, 176, pt.grad((110, 120, 140), (80, 88, 104), 64, 176))
        for k in range(1, 4):
            pt.line((x0 + k * 20, 64), (x0 + k * 20, 176), (40, 44, 56), 1.2)
        pt.line((x0 + 4, 120), (x0 + 76, 120), (40, 44, 56), 1.2)
        pt.beam((x0 + 40, 176), (x0 + 20, 420), 60, 120, (200, 210, 230), opacity=0.12, blur=6)
        rain(pt, 83 + x0, 30, 64, 176, (220, 230, 240), 0.5)
    pt.rect(0, 0, 320, 20, (44, 30, 26))
    for x in (20, 110, 200, 290):
        pt.rect(x - 3, 0, x + 3, 60, (60, 44, 36))
    for x in (80, 160, 240):
        pt.line((x, 0), (x, 200), (30, 26, 24), 0.8)
        pt.ellipse(x, 206, 22, 22, (255, 210, 140), 0.3, blur=8)
        pt.ellipse(x, 206, 5, 6, (255, 236, 190))
    pt.rect(0, 420, 320, H, pt.grad((90, 80, 72), (40, 34, 30), 420, H))
    pt.rect(40, 330, 280, 360, pt.grad((170, 130, 86), (130, 96, 60), 330, 360))
    for x in range(40, 281, 30):
        pt.line((x, 330), (x, 360), (100, 72, 46), 0.8)
    pt.rect(30, 360, 290, 430, pt.grad((120, 90, 60), (80, 60, 40), 360, 430))
    for x0, y0, s in ((0, 300, 44), (10, 254, 34), (270, 290, 50), (286, 250, 30)):
        pt.rect(x0, y0, x0 + s, y0 + s, (170, 130, 80))
        pt.line((x0, y0), (x0 + s, y0 + s), (120, 86, 50), 1.2)
        pt.line((x0 + s, y0), (x0, y0 + s), (120, 86, 50), 1.2)
    for x in range(60, 270, 16):
        pt.ellipse(x, 322, 2.2, 2.2, rnd_colour(x), 0.9)


def rnd_colour(seed):
    return random.Random(seed).choice([(236, 84, 96), (84, 140, 236), (88, 196, 112), (246, 208, 72),
                                       (170, 120, 230), (250, 250, 250)])


def bg_screen_city(pt):
    # a city where every wall is a screen, each showing a singer made by machines
    sky(pt, (30, 10, 60), (120, 40, 120), 420)
    rnd = random.Random(91)
    for layer, base in enumerate((420, 470)):
        x = -10.0
        while x < 330:
            w = rnd.uniform(40, 70)
            top = rnd.uniform(40, 160) + layer * 80
            pt.rect(x, top, x + w, base + 100, (24 + layer * 6, 20, 40))
            sy = top + 8
            while sy < base - 30:
                sh = rnd.uniform(30, 60)
                glow = rnd.choice([(255, 90, 200), (90, 220, 255), (255, 230, 120), (170, 120, 255)])
                pt.rect(x + 4, sy, x + w - 4, sy + sh, pt.grad(mix(glow, (255, 255, 255), 0.3), glow, sy, sy + sh))
                cx, cy = x + w / 2, sy + sh * 0.55
                pt.ellipse(cx, cy - sh * 0.12, sh * 0.14, sh * 0.16, (255, 255, 255), 0.6)
                pt.ellipse(cx, cy + sh * 0.3, sh * 0.26, sh * 0.16, (255, 255, 255), 0.5)
                pt.rect(x + 2, sy - 2, x + w - 2, sy + sh + 2, glow, 0.25, blur=4)
                sy += sh + rnd.uniform(6, 16)
            x += w + rnd.uniform(2, 8)
    pt.rect(0, 470, 320, H, pt.grad((60, 30, 80), (14, 8, 24), 470, H))
    for x in range(0, 340, 40):
        pt.line((x, 470), (x + (x - 160) * 0.8, H), (255, 120, 220), 0.5, 0.4)


def bg_beach_stage(pt):
    # a small wooden stage on the sand at dusk, paper lanterns on a line, the quiet sea behind
    sky(pt, (80, 90, 160), (250, 180, 150), 300)
    pt.ellipse(230, 292, 30, 30, (255, 230, 180), 0.35, blur=12)
    pt.ellipse(230, 296, 16, 16, (255, 240, 200))
    pt.rect(0, 300, 320, 380, pt.grad((90, 110, 170), (60, 80, 140), 300, 380))
    rnd = random.Random(101)
    for _ in range(40):
        x, y = rnd.uniform(0, 320), rnd.uniform(304, 376)
        pt.line((x - 6, y), (x + 6, y), (255, 210, 170), 0.5, 0.5)
    pt.fill(catmull([(0, 372), (100, 366), (220, 374), (320, 368), (320, H, True), (0, H, True)], closed=True),
            pt.grad((236, 206, 160), (190, 150, 110), 366, H))
    pt.rect(50, 330, 270, 410, pt.grad((160, 110, 70), (120, 80, 50), 330, 410))
    for x in range(50, 271, 20):
        pt.line((x, 330), (x, 410), (100, 66, 40), 0.8)
    pt.rect(40, 322, 280, 332, (180, 130, 86))
    for x in (50, 270):
        pt.rect(x - 3, 200, x + 3, 330, (110, 76, 50))
    pts = [(50 + (220 * k / 10), 204 + 14 * math.sin(math.pi * k / 10)) for k in range(11)]
    for a, b in zip(pts, pts[1:]):
        pt.line(a, b, (60, 44, 36), 0.6)
    for i, (x, y) in enumerate(pts[1:-1]):
        c = [(255, 150, 120), (255, 220, 140), (255, 180, 200)][i % 3]
        pt.ellipse(x, y + 8, 10, 10, c, 0.35, blur=5)
        pt.ellipse(x, y + 8, 5, 6.5, c)


def bg_radio_station(pt):
    # the studio of the station under the pylon: a mixing desk, the on-air lamp, the tower at the window
    sky(pt, (70, 76, 70), (50, 56, 52), 380)
    for x in range(0, 330, 16):
        pt.line((x, 0), (x, 380), (60, 66, 60), 0.6, 0.7)
    pt.rect(120, 40, 310, 230, (40, 44, 42))
    pt.rect(126, 46, 304, 224, pt.grad((16, 20, 44), (60, 60, 100), 46, 224))
    stars(pt, 111, 30, 160)
    for side in (-1, 1):
        pt.line((215, 60), (215 + side * 50, 224), (20, 22, 30), 1.6)
    for y in range(80, 224, 24):
        half = (y - 60) * 50 / 164
        pt.line((215 - half, y), (215 + half, y), (20, 22, 30), 1.0)
        pt.line((215 - half, y), (215 + half * 0.7, y + 24), (20, 22, 30), 0.6)
    pt.ellipse(215, 58, 6, 6, (255, 60, 60), 0.6, blur=4)
    pt.ellipse(215, 58, 2.5, 2.5, (255, 120, 120))
    pt.rect(20, 50, 100, 80, (60, 20, 20))
    pt.rect(24, 54, 96, 76, (226, 50, 50))
    pt.rect(18, 48, 102, 82, (255, 60, 60), 0.3, blur=5)
    for k, ch in enumerate("ONAIR"):
        pt.rect(32 + k * 13, 60, 41 + k * 13, 70, (255, 220, 220), 0.8)
    for y in (110, 150, 190):
        pt.rect(20, y, 100, y + 30, (90, 96, 92))
        for x in range(26, 96, 14):
            pt.ellipse(x + 4, y + 15, 4, 4, (40, 44, 42))
    pt.rect(0, 380, 320, H, pt.grad((70, 60, 52), (36, 30, 26), 380, H))
    pt.fill([(0, 300), (320, 300), (320, 400), (0, 400)], pt.grad((110, 112, 118), (70, 72, 78), 300, 400))
    rnd = random.Random(112)
    for row, y in enumerate((312, 340, 368)):
        for x in range(12, 310, 14):
            pt.rect(x, y, x + 4, y + 18, (40, 40, 44))
            knob = y + rnd.uniform(2, 14)
            pt.rect(x - 2, knob, x + 6, knob + 4, (220, 220, 226))
    for x, c in ((40, (120, 255, 140)), (60, (120, 255, 140)), (80, (255, 220, 100)), (100, (255, 90, 90))):
        pt.ellipse(x, 304, 2.5, 2.5, c)


def bg_gym(pt):
    # the school gymnasium on festival day: a stage with a curtain, paper flowers, rows of chairs
    sky(pt, (220, 206, 180), (200, 184, 156), 420)
    for x in range(0, 330, 40):
        pt.rect(x, 0, x + 4, 420, (180, 164, 136))
    for x0 in (0, 260):
        pt.rect(x0 + 10, 40, x0 + 50, 120, (250, 250, 244))
        pt.rect(x0 + 14, 44, x0 + 46, 116, pt.grad((160, 210, 250), (210, 236, 255), 44, 116))
    pt.rect(60, 30, 260, 70, (140, 40, 50))
    pt.rect(70, 70, 250, 300, pt.grad((200, 60, 70), (150, 40, 50), 70, 300))
    for x in range(70, 251, 12):
        pt.line((x, 70), (x, 300), (120, 30, 40), 1.0, 0.6)
    pt.rect(90, 80, 230, 104, (255, 255, 255))
    for k in range(7):
        pt.ellipse(100 + k * 20, 92, 6, 6, [(255, 150, 180), (255, 220, 120), (150, 210, 255)][k % 3])
    for x in (60, 260):
        for k in range(6):
            pt.ellipse(x + (k % 2) * 8 - 4, 90 + k * 30, 9, 9, (255, 170, 200), 0.95)
            pt.ellipse(x + (k % 2) * 8 - 4, 90 + k * 30, 3, 3, (255, 230, 120))
    pt.rect(50, 300, 270, 340, pt.grad((200, 150, 90), (160, 110, 60), 300, 340))
    pt.rect(0, 340, 320, H, pt.grad((210, 160, 100), (150, 106, 62), 340, H))
    for k in range(-8, 9):
        pt.line((160 + k * 14, 340), (160 + k * 60, H), (180, 130, 80), 0.6, 0.6)
    pt.line((0, 420), (320, 420), (250, 250, 250), 1.0, 0.7)
    for row, y in enumerate((380, 410, 446)):
        step = 26 + row * 6
        for x in range(-10 + row * 8, 330, step):
            pt.rect(x, y, x + step - 8, y + 6 + row * 2, (90, 100, 120))
            pt.rect(x, y - 14 - row * 3, x + step - 8, y, (110, 120, 140))


def bg_sky_city(pt):
    # a city floating above the clouds; the ground far below, out of reach
    sky(pt, (90, 150, 230), (220, 236, 250), 480)
    rnd = random.Random(121)
    for _ in range(14):
        x, y = rnd.uniform(-20, 340), rnd.uniform(300, 480)
        pt.ellipse(x, y, rnd.uniform(30, 70), rnd.uniform(10, 20), (255, 255, 255), 0.8, blur=4)
    for cx, cy, s in ((160, 220, 1.0), (50, 120, 0.45), (280, 150, 0.55)):
        rock = [(cx - 90 * s, cy), (cx + 90 * s, cy), (cx + 50 * s, cy + 50 * s), (cx, cy + 90 * s),
                (cx - 50 * s, cy + 50 * s)]
        pt.fill(catmull(rock, closed=True), pt.grad((140, 120, 100), (90, 76, 70), cy, cy + 90 * s))
        pt.rect(cx - 90 * s, cy - 6 * s, cx + 90 * s, cy + 4 * s, (110, 180, 110))
        bx = cx - 80 * s
        while bx < cx + 74 * s:
            w = rnd.uniform(12, 24) * s
            h = rnd.uniform(30, 90) * s
            pt.rect(bx, cy - h, bx + w, cy - 4 * s, (236, 240, 250))
            pt.fill([(bx - 2 * s, cy - h), (bx + w / 2, cy - h - 10 * s), (bx + w + 2 * s, cy - h)], (120, 150, 220))
            for wy in range(int(cy - h + 8 * s), int(cy - 8 * s), max(4, int(10 * s))):
                pt.rect(bx + w * 0.3, wy, bx + w * 0.7, wy + 4 * s, (150, 190, 230))
            bx += w + 3 * s
    pt.rect(0, 480, 320, H, pt.grad((200, 220, 240), (120, 150, 180), 480, H))
    for _ in range(12):
        x, y = rnd.uniform(-20, 340), rnd.uniform(470, H)
        pt.ellipse(x, y, rnd.uniform(40, 80), rnd.uniform(10, 18), (255, 255, 255), 0.9, blur=5)


def bg_sand_station(pt):
    # a platform half under sand; the station clock stopped at twelve
    sky(pt, (230, 180, 120), (250, 220, 170), 330)
    pt.ellipse(250, 90, 30, 30, (255, 250, 220), 0.5, blur=10)
    pt.rect(0, 150, 320, 172, (130, 100, 76))
    for x in (30, 150, 270):
        pt.rect(x - 4, 172, x + 4, 380, (120, 92, 70))
    cx, cy = 150, 214
    pt.line((cx, 172), (cx, cy - 24), (80, 60, 46), 1.5)
    pt.ellipse(cx, cy, 24, 24, (90, 70, 54))
    pt.ellipse(cx, cy, 20, 20, (250, 244, 226))
    for k in range(12):
        a = math.radians(k * 30)
        pt.line((cx + 16 * math.sin(a), cy - 16 * math.cos(a)), (cx + 18.5 * math.sin(a), cy - 18.5 * math.cos(a)),
                (60, 50, 40), 1.0)
    pt.line((cx, cy), (cx, cy - 15), (60, 50, 40), 1.4)
    pt.line((cx, cy), (cx + 0.5, cy - 11), (60, 50, 40), 2.0)
    pt.rect(200, 250, 300, 270, (40, 70, 120))
    pt.rect(204, 254, 296, 266, (240, 240, 236))
    pt.rect(0, 340, 320, 380, pt.grad((190, 180, 170), (150, 140, 130), 340, 380))
    pt.line((0, 344), (320, 344), (236, 200, 70), 1.4)
    pt.fill(catmull([(0, 380), (40, 352), (120, 368), (200, 330), (270, 356), (320, 340), (320, H, True),
                     (0, H, True)], closed=True), pt.grad((240, 200, 140), (200, 150, 96), 330, H))
    rnd = random.Random(131)
    for _ in range(50):
        x, y = rnd.uniform(0, 320), rnd.uniform(360, 560)
        pt.line((x, y), (x + rnd.uniform(10, 30), y - 2), (255, 236, 190), 0.5, 0.5)
    for _ in range(60):
        x, y = rnd.uniform(0, 320), rnd.uniform(100, 400)
        pt.line((x, y), (x + rnd.uniform(8, 20), y + 1), (255, 240, 210), 0.4, 0.35)


def bg_harbour(lit):
    # a harbour at night with its lighthouse: dark when the light is out, a beam over the sea when lit
    def draw(pt):
        sky(pt, (10, 16, 34) if not lit else (16, 30, 60), (40, 50, 70) if not lit else (70, 90, 130), 330)
        stars(pt, 141, 40 if not lit else 80, 250, (220, 230, 255))
        if lit:
            pt.beam((246, 170), (20, 150), 6, 90, (255, 240, 180), opacity=0.35, blur=6)
            pt.beam((246, 170), (330, 230), 6, 60, (255, 240, 180), opacity=0.25, blur=6)
        pt.rect(0, 330, 320, H, pt.grad((20, 30, 50) if not lit else (30, 50, 90), (6, 10, 20), 330, H))
        pt.fill([(200, 330), (230, 300), (300, 296), (320, 300), (320, 334)], (24, 24, 30))
        pt.fill([(234, 300), (238, 180), (254, 180), (258, 300)], (200, 200, 206) if lit else (90, 92, 100))
        for y in (200, 240, 280):
            pt.rect(236, y, 256, y + 8, (180, 60, 60) if lit else (80, 40, 44))
        pt.rect(234, 164, 258, 180, (40, 40, 50))
        if lit:
            pt.ellipse(246, 172, 26, 16, (255, 240, 180), 0.7, blur=8)
            pt.ellipse(246, 172, 8, 6, (255, 250, 220))
        rnd = random.Random(142)
        for _ in range(50):
            x, y = rnd.uniform(0, 320), rnd.uniform(336, 520)
            pt.line((x - 6, y), (x + 6, y), (120, 140, 190) if lit else (60, 70, 100), 0.5, 0.5)
        for bx, s in ((60, 1.0), (140, 0.7)):
            pt.fill([(bx - 34 * s, 356), (bx + 40 * s, 356), (bx + 30 * s, 372), (bx - 28 * s, 372)], (50, 44, 46))
            pt.rect(bx - 6 * s, 322, bx - 3 * s, 356, (60, 54, 56))
            pt.rect(bx - 2 * s, 340, bx + 18 * s, 356, (70, 64, 66))
        pt.rect(0, 390, 320, H, pt.grad((70, 64, 60), (30, 28, 26), 390, H))
        for x in range(0, 330, 40):
            pt.line((x, 390), (x, H), (40, 36, 34), 0.8)
        for x in (40, 160, 280):
            pt.rect(x - 6, 380, x + 6, 398, (40, 40, 44))
            pt.ellipse(x, 380, 7, 3, (60, 60, 66))
        if lit:
            for x in (20, 100, 220, 300):
                pt.ellipse(x, 300, 3, 3, (255, 210, 140), 0.9)
                pt.line((x, 340), (x, 380), (255, 210, 140), 2, 0.2, blur=2)
    return draw


def bg_glass_city(pt):
    # towers of clear glass, each pane mirroring another year in soft colours
    sky(pt, (200, 230, 246), (246, 250, 255), 460)
    rnd = random.Random(151)
    tints = [(150, 220, 240), (200, 180, 240), (240, 200, 220), (180, 240, 210), (250, 230, 170)]
    for layer, base in enumerate((440, 470)):
        x = -10.0
        while x < 330:
            w = rnd.uniform(30, 56)
            top = rnd.uniform(40, 200) + layer * 60
            tint = rnd.choice(tints)
            pt.fill([(x, base + 100), (x, top + 10), (x + w / 2, top), (x + w, top + 10), (x + w, base + 100)],
                    tint, 0.45 + layer * 0.2)
            pt.line((x, top + 10), (x, base + 100), (255, 255, 255), 0.8, 0.9)
            pt.line((x + w, top + 10), (x + w, base + 100), (120, 160, 190), 0.6, 0.6)
            for py in range(int(top) + 20, int(base), 22):
                pt.line((x + 2, py), (x + w - 2, py), (255, 255, 255), 0.5, 0.7)
                if rnd.random() < 0.25:
                    pt.rect(x + 4, py + 3, x + w - 4, py + 18, rnd.choice(tints), 0.6)
            pt.line((x + w * 0.2, top + 20), (x + w * 0.5, top + 120), (255, 255, 255), 2.5, 0.5, blur=1)
            x += w + rnd.uniform(2, 10)
    for _ in range(40):
        pt.star(rnd.uniform(0, 320), rnd.uniform(20, 420), rnd.uniform(1.5, 3.5), (255, 255, 255), 0.8)
    pt.rect(0, 470, 320, H, pt.grad((210, 230, 240), (160, 180, 200), 470, H))
    for i in range(-10, 11):
        pt.line((160 + i * 6, 470), (160 + i * 40, H), (255, 255, 255), 0.5, 0.6)


def bg_bell_island(pt):
    # a small island in the middle of the sea at night, its stone bell tower, a rainbow of moonlight
    sky(pt, (14, 20, 56), (70, 80, 140), 340)
    stars(pt, 161, 120, 300)
    pt.ellipse(70, 90, 16, 16, (255, 250, 226))
    pt.ellipse(70, 90, 30, 30, (255, 250, 226), 0.25, blur=10)
    pt.rect(0, 340, 320, H, pt.grad((30, 40, 90), (8, 12, 30), 340, H))
    rnd = random.Random(162)
    for _ in range(60):
        x, y = rnd.uniform(0, 320), rnd.uniform(344, 540)
        pt.line((x - 8, y), (x + 8, y), (120, 140, 200), 0.5, 0.5)
    pt.fill(catmull([(40, 352), (90, 318), (170, 300), (250, 318), (300, 352)], closed=True), (40, 44, 56))
    pt.rect(150, 180, 190, 312, pt.grad((170, 164, 156), (110, 104, 100), 180, 312))
    for y in range(190, 312, 12):
        pt.line((150, y), (190, y), (90, 86, 84), 0.6)
    pt.fill([(144, 180), (170, 140), (196, 180)], (90, 70, 70))
    pt.rect(158, 196, 182, 236, (30, 30, 40))
    pt.fill(catmull([(170, 200, True), (162, 226), (160, 232, True), (180, 232, True), (178, 226)], closed=True),
            (230, 190, 90))
    pt.ellipse(170, 214, 30, 30, (255, 220, 140), 0.2, blur=10)
    for x in (110, 230):
        pt.rect(x - 10, 296, x + 10, 312, (130, 124, 118))
        pt.ellipse(x, 296, 4, 4, (255, 220, 140), 0.9)
    pt.rect(90, 312, 250, 322, (150, 144, 136))


def bg_last_stage(lit):
    # the stage at the end of the world in 2100: six stands waiting under one light, the seats empty;
    # lit, the light of every era falls on it
    def draw(pt):
        sky(pt, (6, 10, 20), (20, 30, 50), 420)
        for k in range(3):
            ring = ellipse_pts(160, 150, 140 - k * 30, 40 - k * 8, n=120)
            for i in range(len(ring)):
                pt.line(ring[i - 1], ring[i], (100, 230, 255), 0.8, 0.5 if lit else 0.2)
        if lit:
            for i, word in enumerate(COLOUR_WORDS):
                x = 60 + i * 40
                pt.beam((x, 0), (x, 330), 10, 60, palette.IDOL_COLOURS[word], opacity=0.3, blur=4)
        else:
            pt.beam((160, 0), (160, 330), 10, 150, (220, 240, 255), opacity=0.22, blur=5)
        pt.rect(20, 300, 300, 340, pt.grad((60, 80, 110), (30, 40, 60), 300, 340))
        pt.line((20, 300), (300, 300), (140, 240, 255), 1.0, 0.8)
        for i, word in enumerate(COLOUR_WORDS):
            x = 60 + i * 40
            pt.rect(x - 8, 280, x + 8, 300, (70, 80, 100))
            pt.rect(x - 10, 276, x + 10, 280, (110, 120, 140))
            pt.ellipse(x, 276, 6, 3, palette.IDOL_COLOURS[word], 0.9 if lit else 0.35, blur=1)
        pt.rect(0, 340, 320, H, pt.grad((16, 20, 30), (4, 6, 10), 340, H))
        rnd = random.Random(171)
        for row in range(6):
            y = 360 + row * 28
            for x in range(-10 + (row % 2) * 12, 330, 24):
                pt.rect(x, y, x + 18, y + 12, (30, 34, 46))
                if lit and rnd.random() < 0.5:
                    c = rnd.choice([palette.IDOL_COLOURS[w] for w in COLOUR_WORDS])
                    pt.line((x + 9, y), (x + 9 + rnd.uniform(-4, 4), y - 16), c, 1.4, 0.9, blur=0.5)
    return draw


def bg_dawn(pt):
    # the new dawn of 2100: the sun coming up behind the city, the sky turning from night to gold
    sky(pt, (60, 70, 150), (255, 190, 140), 380)
    stars(pt, 181, 30, 120)
    pt.ellipse(160, 380, 90, 90, (255, 230, 170), 0.4, blur=20)
    pt.ellipse(160, 384, 40, 40, (255, 244, 210))
    for k in range(12):
        a = math.radians(-90 + (k - 5.5) * 14)
        pt.line((160, 384), (160 + 400 * math.cos(a), 384 + 400 * math.sin(a)), (255, 230, 180), 3, 0.12, blur=3)
    rnd = random.Random(182)
    x = -10.0
    while x < 330:
        w = rnd.uniform(20, 40)
        top = rnd.uniform(300, 360)
        pt.fill([(x, 420), (x, top + 6), (x + w / 2, top), (x + w, top + 6), (x + w, 420)], (70, 60, 90))
        for ly in range(int(top) + 10, 410, 12):
            if rnd.random() < 0.4:
                pt.rect(x + 4, ly, x + w - 4, ly + 3, (255, 220, 150), 0.8)
        x += w + rnd.uniform(2, 8)
    pt.rect(0, 410, 320, H, pt.grad((120, 90, 110), (40, 30, 50), 410, H))
    for _ in range(6):
        y = rnd.uniform(140, 260)
        pt.ellipse(rnd.uniform(0, 320), y, rnd.uniform(40, 70), 6, (255, 200, 190), 0.5, blur=3)


def bg_wind_field(pt):
    # the empty world's last page: a pale field under a blank sky, an old stage with no one on it,
    # only the wind in the grass
    sky(pt, (214, 218, 222), (236, 236, 232), 400)
    pt.rect(0, 400, 320, H, pt.grad((190, 192, 176), (150, 150, 136), 400, H))
    pt.rect(110, 360, 210, 404, (160, 156, 150))
    pt.rect(104, 354, 216, 362, (130, 126, 122))
    for x in (116, 204):
        pt.rect(x - 2, 300, x + 2, 356, (120, 116, 112))
    pt.line((116, 302), (204, 302), (120, 116, 112), 1.2)
    pt.fill([(150, 302), (162, 302), (170, 330), (158, 332)], (200, 196, 190), 0.8)
    rnd = random.Random(191)
    for _ in range(260):
        x, y = rnd.uniform(0, 320), rnd.uniform(404, H)
        pt.line((x, y), (x + rnd.uniform(2, 6), y - rnd.uniform(5, 12)), (120, 124, 104), 0.5, 0.7)
    for _ in range(14):
        x, y = rnd.uniform(-40, 300), rnd.uniform(60, 380)
        pt.line((x, y), (x + rnd.uniform(40, 90), y - rnd.uniform(2, 8)), (255, 255, 255), 0.8, 0.7, blur=0.5)


def bg_live_house(pt):
    # the small live house behind the station: a low stage against brick, four lamps, thirty seats
    sky(pt, (40, 24, 26), (30, 18, 22), 360)
    for y in range(30, 330, 9):
        off = 0 if (y // 9) % 2 else 11
        for x in range(-22 + off, 330, 22):
            pt.rect(x + 0.8, y + 0.8, x + 21.2, y + 8.2, (96, 46, 40) if (x * 7 + y) % 5 else (80, 38, 34))
    pt.rect(0, 0, 320, 34, (20, 16, 18))
    truss_y = 34
    pt.rect(20, truss_y, 300, truss_y + 5, (60, 60, 66))
    for i, c in enumerate(((255, 200, 120), (255, 150, 170), (160, 200, 255), (255, 200, 120))):
        x = 70 + i * 60
        pt.rect(x - 5, truss_y + 4, x + 5, truss_y + 14, (30, 30, 34))
        pt.beam((x, truss_y + 14), (x + (i - 1.5) * 12, 330), 8, 70, c, opacity=0.25, blur=4)
    pt.rect(96, 90, 224, 150, (20, 14, 16))
    pt.rect(100, 94, 220, 146, (50, 30, 40))
    for k, word in enumerate(COLOUR_WORDS):
        pt.star(118 + k * 17, 120, 6, palette.IDOL_COLOURS[word], 0.9, points=5, inner=0.45)
    for x in (30, 290):
        pt.rect(x - 16, 220, x + 16, 320, (26, 24, 28))
        for y in (240, 285):
            pt.ellipse(x, y, 10, 10, (50, 48, 54))
            pt.ellipse(x, y, 4, 4, (20, 20, 22))
    pt.rect(0, 320, 320, 360, pt.grad((120, 84, 56), (80, 54, 36), 320, 360))
    for x in range(0, 330, 18):
        pt.line((x, 320), (x - 4, 360), (70, 46, 30), 0.6)
    pt.rect(0, 360, 320, 372, (50, 30, 24))
    pt.rect(0, 372, 320, H, pt.grad((30, 20, 22), (10, 6, 8), 372, H))
    rnd = random.Random(201)
    for row in range(3):
        for k in range(10):
            x = 16 + k * 32 + row * 8 + rnd.uniform(-4, 4)
            y = 400 + row * 30
            pt.ellipse(x, y, 9, 8, (16, 10, 12))
            pt.fill([(x - 12, y + 24), (x - 10, y + 8), (x + 10, y + 8), (x + 12, y + 24)], (16, 10, 12))


def desaturate(pt, amount, wash=None, wash_opacity=0.0):
    img = pt.cv.img
    grey = img.convert("L").convert("RGBA")
    pt.cv.img = Image.blend(img, grey, amount)
    if wash:
        pt.rect(0, 0, 320, H, wash, wash_opacity)


def bg_silent_city(pt):
    # 2100: the towers of the future with every light gone out and no one in the streets
    bg_future_city(pt)
    desaturate(pt, 0.85, (20, 24, 34), 0.45)


def bg_empty_street(pt):
    # the empty world: the shopping street grey and shut, nobody left on it
    bg_street(pt)
    desaturate(pt, 0.9, (200, 200, 196), 0.35)
    rnd = random.Random(211)
    for _ in range(80):
        x, y = rnd.uniform(0, 320), rnd.uniform(360, 440)
        pt.line((x, y), (x + rnd.uniform(-2, 2), y - rnd.uniform(3, 8)), (110, 120, 100), 0.5, 0.8)


def bg_spring_road(pt):
    # the road from the school in spring: cherry trees in full bloom, petals in the air
    bg_street(pt)
    rnd = random.Random(221)
    for x in (30, 290, 160):
        pt.rect(x - 4, 200, x + 4, 440, (110, 80, 70))
        for _ in range(24):
            cx, cy = x + rnd.uniform(-60, 60), rnd.uniform(120, 240)
            pt.ellipse(cx, cy, rnd.uniform(16, 30), rnd.uniform(12, 20), rnd.choice(
                [(255, 200, 214), (255, 184, 204), (255, 220, 228)]), 0.95)
    for _ in range(140):
        x, y = rnd.uniform(0, 320), rnd.uniform(80, 560)
        pt.ellipse(x, y, 1.8, 1.1, (255, 200, 220), 0.9, rot=rnd.uniform(0, 180))


def bg_plain(colour):
    def draw(pt):
        pt.rect(0, 0, 320, H, colour)
    return draw


BACKGROUNDS = {
    "stage": bg_stage,
    "backstage": bg_backstage,
    "street": bg_street,
    "school": bg_school,
    "night_sky": bg_night_sky,
    "future_city": bg_future_city,
    "seaside": bg_seaside,
    "frozen_forest": bg_frozen_forest,
    "live_house": bg_live_house,
    "rain_street": bg_rain_street,
    "warehouse": bg_warehouse,
    "screen_city": bg_screen_city,
    "beach_stage": bg_beach_stage,
    "radio_station": bg_radio_station,
    "gym": bg_gym,
    "sky_city": bg_sky_city,
    "sand_station": bg_sand_station,
    "harbour_dark": bg_harbour(lit=False),
    "harbour_lit": bg_harbour(lit=True),
    "glass_city": bg_glass_city,
    "bell_island": bg_bell_island,
    "silent_city": bg_silent_city,
    "last_stage": bg_last_stage(lit=False),
    "last_stage_lit": bg_last_stage(lit=True),
    "dawn": bg_dawn,
    "spring_road": bg_spring_road,
    "empty_street": bg_empty_street,
    "wind_field": bg_wind_field,
    "white": bg_plain((255, 255, 255)),
    "black": bg_plain((0, 0, 0)),
}


def make_background(name):
    pt = Painter(SCREEN_UNITS)
    BACKGROUNDS[name](pt)
    return [actors.save_png(pt.final(), "event/bg/%s.png" % name)]


# ----------------------------------------------------------------------------------------------
# Ending cards: the ending's world under a dark band where the card writes its number and title.

def card_band(pt):
    pt.rect(0, 120, 320, 310, (6, 10, 16), 0.6, blur=14)


def hourglass(pt, cx, cy):
    frame = (150, 110, 70)
    pt.rect(cx - 24, cy - 50, cx + 24, cy - 44, frame)
    pt.rect(cx - 24, cy + 44, cx + 24, cy + 50, frame)
    for x in (cx - 20, cx + 20):
        pt.rect(x - 2, cy - 44, x + 2, cy + 44, frame)
    glass = [(cx - 16, cy - 44), (cx + 16, cy - 44), (cx + 2, cy), (cx + 16, cy + 44), (cx - 16, cy + 44),
             (cx - 2, cy)]
    pt.fill(glass, (220, 236, 250), 0.45)
    pt.fill([(cx - 8, cy - 22), (cx + 8, cy - 22), (cx + 1, cy), (cx - 1, cy)], (240, 200, 130))
    pt.fill([(cx - 16, cy + 44), (cx, cy + 24), (cx + 16, cy + 44)], (240, 200, 130))
    pt.line((cx, cy), (cx, cy + 26), (240, 200, 130), 0.8)


def ending_101(pt):
    # the voices melted into the light of the screens
    bg_screen_city(pt)
    pt.rect(0, 300, 320, H, pt.grad((255, 255, 255), (255, 240, 250), 300, H), 0.55, blur=10)
    card_band(pt)
    card_band(pt)  # the screens are bright: twice as dark under the words


def ending_102(pt):
    # each to her own spring
    bg_spring_road(pt)
    card_band(pt)
    for i, word in enumerate(COLOUR_WORDS):
        x = 40 + i * 48
        pt.ellipse(x, 470 + (i % 2) * 14, 7, 4.5, palette.IDOL_COLOURS[word], 0.95, rot=20 + i * 25)


def ending_103(pt):
    # one day for ever, in the hourglass
    bg_sand_station(pt)
    desaturate(pt, 0.4, (120, 80, 40), 0.2)
    card_band(pt)
    hourglass(pt, 70, 450)


def ending_202(pt):
    # the new dawn, and the six who brought it
    bg_dawn(pt)
    card_band(pt)
    for i, word in enumerate(COLOUR_WORDS):
        pt.star(45 + i * 46, 80 + (i % 2) * 16, 9, palette.IDOL_COLOURS[word], 0.95, points=5, inner=0.45)


def ending_666(pt):
    # nobody left to hear a song
    bg_wind_field(pt)
    desaturate(pt, 0.6, (40, 44, 48), 0.35)
    card_band(pt)


ENDINGS = {101: ending_101, 102: ending_102, 103: ending_103, 202: ending_202, 666: ending_666}


def make_ending(route_id):
    pt = Painter(SCREEN_UNITS)
    ENDINGS[route_id](pt)
    return [actors.save_png(pt.final(), "event/ending/ending_%d.png" % route_id)]


# ----------------------------------------------------------------------------------------------
# Bust-ups: the stage figure's head and hair, with shoulders of the same outfit, at BUST_ZOOM.

class Bust(actors.Idol):
    """One idol from the chest up, with her own hair and eyes, in one facial expression."""

    K = palette.SCALE * SUPERSAMPLE * BUST_ZOOM

    def __init__(self, word, look=None):
        super().__init__(word)
        self.look = look or LOOKS[word]

    def P(self, x, y):
        return ((BUST_WINDOW[0] / 2 + x) * self.K, (BUST_TOP - y) * self.K)

    def draw_face(self, face_name):
        face = FACES[face_name]
        w = int(math.ceil(BUST_WINDOW[0] * palette.SCALE * BUST_ZOOM)) * SUPERSAMPLE
        h = int(math.ceil(BUST_WINDOW[1] * palette.SCALE * BUST_ZOOM)) * SUPERSAMPLE
        self.cv = cv = Canvas(w, h)
        self.lw = lw = 1.1 * actors.SS
        self.head_c = (0.0, 70.0)
        extras = self.look["extras"]
        pose = dict(eyes=face["eyes"], mouth=face["mouth"])

        self.back_hair(self.look["back"])
        for extra in extras:
            if extra in BEHIND:
                BEHIND[extra](self)
        cv.shape(self.pts([(-4.2, 58), (4.2, 58), (4.6, 44), (-4.6, 44)]), actors.SKIN, self.skin_line, lw)
        self.clothes()
        for extra in extras:
            if extra in OVER_SHOULDERS:
                OVER_SHOULDERS[extra](self)

        self.head(pose, 0)
        if face["eyes"] == "open":
            self.lids(self.look.get("lids"))
        self.mouth(face["mouth"])
        self.brows(face["brows"])
        for extra in extras:
            if extra in ON_FACE:
                ON_FACE[extra](self)
        if face.get("tear"):
            ex, ey = self.eye_centres()[0]
            drop = catmull([(ex - 1.0, ey - 4.0, True), (ex - 2.4, ey - 8.6), (ex - 1.0, ey - 10.0),
                            (ex + 0.4, ey - 8.6)], samples=8)
            cv.shape(self.head_pts(drop, 0), (200, 236, 255), (90, 150, 200), lw * 0.5)
        if face.get("sweat"):
            drop = catmull([(17.5, 76.0, True), (19.6, 71.0), (17.5, 69.2), (15.4, 71.0)], samples=8)
            cv.shape(self.pts(drop), (200, 236, 255), (90, 150, 200), lw * 0.6)
        cv.outline_behind(mix(self.line, (20, 14, 24), 0.5), 2.4 * actors.SS)
        return cv.final((w // SUPERSAMPLE, h // SUPERSAMPLE))

    def back_hair(self, length):
        # the hair behind the head, its lower edge `length` head units below the chin line
        f = length / 30.0
        back = [(-19.5, 3), (-20.5, -12 * f), (-20.0, -24 * f - 3), (-15, -30 * f - 3), (-4, -27 * f - 3),
                (4, -27 * f - 3), (15, -30 * f - 3), (20.0, -24 * f - 3), (20.5, -12 * f), (19.5, 3), (16, 15),
                (0, 20.5), (-16, 15)]
        self.hair_shape(back)

    def hair_shape(self, rel):
        self.head_shape(rel, 0, self.hair, self.hair_line, shade(self.hair, 0.8), self.lw)

    def clothes(self):
        cv, lw = self.cv, self.lw
        low = BUST_BOTTOM - 1
        shoulders = [(-27, low, True), (-26, 20), (-25, 36), (-17, 45.5), (-6, 47), (6, 47), (17, 45.5),
                     (25, 36), (26, 20), (27, low, True)]
        top, bottom = self.P(0, 47)[1], self.P(0, low)[1]
        cv.shape(self.pts(catmull(shoulders, samples=8)), ((self.light, self.dark), top, bottom), self.line, lw,
                 shade_col=shade(self.dark, 0.9), shade_off=(-3 * actors.SS, 0))
        collar = [(-9, 47.5), (9, 47.5), (4.5, 38, True), (0, 42, True), (-4.5, 38, True)]
        cv.shape(self.pts(catmull(collar, samples=4)), self.trim, self.line, lw * 0.8)
        for x in (-15, 15):
            cv.stroke(self.pts([(x * 1.05, low + 2), (x, 22), (x * 0.9, 40)]), with_alpha(self.line, 120),
                      0.8 * actors.SS)
        self.ribbon((0.0, 38.5), 4.5, self.dark if self.word != "white" else (236, 120, 140))

    def eye_centres(self):
        return [(6.6 * side, -5.0) for side in (-1, 1)]

    def lids(self, kind):
        # Upper lids lowered over the eyes: "half" for a dreamy, knowing look, "soft" for a gentle one.
        # Skin covers the top of the eye and a lash line sits on it.
        if not kind:
            return
        drop = {"soft": 1.0, "half": 3.0}[kind]
        for side, (ex, ey) in zip((-1, 1), self.eye_centres()):
            top = ey + 4.6
            edge = ey + 3.9 - drop
            # soft lids slope down towards the outer corner, so the eyes droop kindly
            outer = edge - (0.8 if kind == "soft" else 0.0)
            inner = edge
            xs = (ex - 3.6 * side, ex + 3.6 * side)
            lid = [(xs[0], top), (xs[1], top), (xs[1], outer), (xs[0], inner)]
            self.cv.shape(self.head_pts(lid, 0), actors.SKIN)
            self.cv.stroke(self.head_pts([(xs[0] + 0.4 * side, inner), (xs[1] - 0.2 * side, outer)], 0),
                           (60, 36, 52), 1.1 * actors.SS)

    def mouth(self, kind):
        if kind == "frown":
            # the corners turned down: sadness
            arc = ellipse_pts(0, -14.2, 2.2, 1.4, start=20, end=160, n=20)
            self.cv.stroke(self.head_pts(arc, 0), (150, 60, 66), 0.95 * actors.SS)
            return
        if kind == "round":
            # a small open "o": surprise
            self.cv.shape(self.head_pts(ellipse_pts(0, -12.8, 1.5, 2.0, n=30), 0), (176, 56, 72), (120, 40, 52),
                          0.6 * actors.SS)
            return
        # a wavy, tight mouth: the anxious look, where a smile would curve up
        if kind != "wavy":
            return
        my = -12.6
        pts = [(-2.6 + 5.2 * k / 16, my + 0.55 * math.sin(math.pi * k / 4)) for k in range(17)]
        self.cv.stroke(self.head_pts(pts, 0), (150, 60, 66), 0.9 * actors.SS)

    def brows(self, kind):
        # Calm brows stay under the fringe. Worried ones rise at the inner ends and are drawn over the
        # fringe with a pale rim, as drawn figures usually show them, so that they read on dark hair too.
        if kind not in ("worried", "raised"):
            return
        hx, hy = self.head_c
        for side in (-1, 1):
            # raised brows arch high above the eyes; worried ones rise at the inner ends
            ends = [(3.0 * side, 3.2), (10.0 * side, 0.9)] if kind == "worried" else \
                [(2.6 * side, 3.4), (6.5 * side, 5.2), (10.4 * side, 3.6)]
            pts = self.pts([(hx + x * actors.HEAD_SCALE, hy + y * actors.HEAD_SCALE) for x, y in ends])
            self.cv.stroke(pts, actors.SKIN, 2.4 * actors.SS)
            self.cv.stroke(pts, (60, 36, 52), 1.1 * actors.SS)


# The members' own hair and accessories, in head units around the head centre (y up).

def side_tail(b):
    b.hair_shape([(14, 16, True), (22, 18), (30, 8), (31, -10), (27, -26), (24, -32, True), (25, -18),
                  (22, -2), (17, 6)])
    b.cv.shape(b.head_pts(ellipse_pts(19.5, 15, 3.2, 3.2), 0), b.main, b.line, b.lw * 0.8)


def pigtails(b):
    for side in (-1, 1):
        b.hair_shape([(17 * side, 12, True), (24 * side, 16), (31 * side, 8), (30 * side, -4),
                      (33 * side, -10, True), (24 * side, -2), (19 * side, 2)])
        b.cv.shape(b.head_pts(ellipse_pts(19 * side, 11, 2.8, 2.8), 0), b.main, b.line, b.lw * 0.8)


def side_locks(b):
    for side in (-1, 1):
        b.hair_shape([(15 * side, 0, True), (19.5 * side, 0, True), (19.5 * side, -40, True),
                      (15 * side, -40, True)])


def plait(b, x, top, bottom, width):
    # a braid: overlapping lobes from top to bottom, tied with the member's colour
    n = max(3, int((top - bottom) / (width * 1.3)))
    for k in range(n):
        y = top - (top - bottom) * (k + 0.5) / n
        b.cv.shape(b.head_pts(ellipse_pts(x, y, width, (top - bottom) / n * 0.75), 0),
                   b.hair, b.hair_line, b.lw * 0.8, shade_col=shade(b.hair, 0.8), shade_off=(2 * actors.SS, 0))
    b.cv.shape(b.head_pts(ellipse_pts(x, bottom - 0.5, width * 0.9, 1.4), 0), b.main, b.line, b.lw * 0.7)
    b.cv.shape(b.head_pts([(x - width * 0.7, bottom - 1.5), (x + width * 0.7, bottom - 1.5), (x, bottom - 7)], 0),
               b.hair, b.hair_line, b.lw * 0.7)


def braids(b):
    for side in (-1, 1):
        plait(b, 19.5 * side, -4, -36, 3.4)


def side_braid(b):
    plait(b, 18.5, -2, -30, 3.0)


def glasses(b):
    frame = (70, 80, 110)
    for ex, ey in b.eye_centres():
        rim = [(ex - 4.8, ey + 4.2), (ex + 4.8, ey + 4.2), (ex + 4.6, ey - 3.8), (ex - 4.6, ey - 3.8)]
        b.cv.shape(b.head_pts(rim, 0), (255, 255, 255, 40))
        b.cv.stroke(b.head_pts(rim + rim[:1], 0), frame, 0.9 * actors.SS)
    b.cv.stroke(b.head_pts([(-1.8, -1.4), (1.8, -1.4)], 0), frame, 0.9 * actors.SS)


def star_pin(b):
    b.cv.shape(b.head_pts(star_pts(-13.0, 10.0, 4.2, 1.8), 0), (250, 220, 120), (150, 110, 40), b.lw * 0.6)


def star_pts(cx, cy, r_out, r_in):
    return actors.star_pts(cx, cy, r_out, r_in, n=5, rot=90.0)


BEHIND = {"side_tail": side_tail, "pigtails": pigtails, "side_locks": side_locks}
OVER_SHOULDERS = {"braids": braids, "side_braid": side_braid}
ON_FACE = {"glasses": glasses, "star_pin": star_pin}


class FutureTsumugi(Bust):
    """つむぎ seventy-five years on: silver hair in a bun, a soft cardigan, lines of age, reading glasses."""

    def __init__(self):
        super().__init__("white", dict(back=8, extras=["bun", "glasses", "age_lines"]))
        self.hair = (222, 222, 228)
        self.hair_line = (140, 140, 156)
        self.main, self.light, self.dark = (170, 150, 190), (196, 180, 214), (130, 112, 150)
        self.line = mix(shade(self.main, 0.42), palette.OUTLINE, 0.45)
        self.trim = (244, 238, 228)
        self.eye = (110, 110, 140)

    def ribbon(self, c, r, colour, rot=0.0):
        # she keeps the group's ribbon in her hair; the cardigan has a brooch where the stage bow was
        if c[1] < 50:
            self.cv.shape(self.pts(ellipse_pts(c[0], c[1], r * 0.6, r * 0.6)), (236, 214, 150), self.line, self.lw)
            return
        super().ribbon(c, r, (236, 120, 140), rot)


def bun(b):
    b.hair_shape(ellipse_pts(0, 22, 10, 8, n=40))


def age_lines(b):
    line = with_alpha(b.skin_line, 170)
    for side in (-1, 1):
        b.cv.stroke(b.head_pts([(10.2 * side, -3.0), (12.2 * side, -4.2)], 0), line, 0.6 * actors.SS)
        b.cv.stroke(b.head_pts([(10.0 * side, -5.6), (12.0 * side, -6.0)], 0), line, 0.6 * actors.SS)
        b.cv.stroke(b.head_pts([(4.6 * side, -9.6), (5.6 * side, -13.2)], 0), line, 0.6 * actors.SS)


BEHIND["bun"] = bun
ON_FACE["age_lines"] = age_lines


def make_bust_set(word):
    # the kit sizes its strokes in final pixels times its supersampling factor: scale that factor with the
    # zoom while drawing, so every line keeps its weight relative to the figure
    actors.SS = SUPERSAMPLE * BUST_ZOOM
    try:
        bust = Bust(word)
        return [actors.save_png(bust.draw_face(face), "event/chara/%s_%s.png" % (word, face)) for face in FACES]
    finally:
        actors.SS = SUPERSAMPLE


def make_future_tsumugi(name):
    # her smile, and her sad face for the confession of the years alone
    actors.SS = SUPERSAMPLE * BUST_ZOOM
    try:
        return [actors.save_png(FutureTsumugi().draw_face("smile"), "event/chara/%s.png" % name),
                actors.save_png(FutureTsumugi().draw_face("sad"), "event/chara/%s_sad.png" % name)]
    finally:
        actors.SS = SUPERSAMPLE


# ----------------------------------------------------------------------------------------------
# Objects, 80 x 80 units, transparent around the shape.

def obj_penlight(pt):
    # the fans' light: a grip with a switch and a glowing tube, tilted as if raised
    cx, cy, ang = 40.0, 40.0, math.radians(-30)

    def at(u, v):
        return (cx + u * math.cos(ang) - v * math.sin(ang), cy + u * math.sin(ang) + v * math.cos(ang))

    def bar(u0, u1, half):
        return [at(u0, -half), at(u1, -half), at(u1, half), at(u0, half)]

    pt.fill(bar(-4, 34, 9), (255, 150, 200), 0.45, blur=6)
    pt.fill(bar(-2, 33, 5), pt.grad((255, 240, 250), (255, 140, 196), 10, 60))
    pt.fill(bar(-2, 33, 2), (255, 255, 255), 0.7)
    pt.fill(bar(-30, -2, 5.5), (40, 40, 52))
    pt.fill(bar(-20, -14, 3), (236, 84, 96))
    pt.ellipse(*at(33, 0), 5, 5, (255, 250, 255))


def obj_microphone(pt):
    pt.rect(36, 40, 44, 74, pt.grad((60, 60, 70), (20, 20, 26), 40, 74))
    pt.ellipse(40, 26, 15, 17, (0, 0, 0), 0.2, blur=2)
    pt.ellipse(40, 24, 14, 16, pt.grad((230, 230, 240), (150, 150, 166), 8, 40))
    for k in range(-2, 3):
        pt.line((28, 24 + k * 5), (52, 24 + k * 5), (110, 110, 124), 0.6, 0.7)
    pt.rect(33, 38, 47, 44, (236, 84, 96))


def obj_phone(pt):
    # an old desk telephone: its receiver on the cradle and a dial on the front
    body = (150, 30, 36)
    pt.fill([(14, 70), (66, 70), (60, 36), (20, 36)], (0, 0, 0), 0.25, blur=2)
    pt.fill([(12, 68), (68, 68), (60, 34), (20, 34)], pt.grad((200, 60, 60), body, 34, 68))
    pt.ellipse(40, 53, 12, 12, (246, 240, 226))
    for k in range(10):
        a = math.radians(200 + k * 28)
        pt.ellipse(40 + 8 * math.cos(a), 53 + 8 * math.sin(a), 1.8, 1.8, (120, 40, 40))
    pt.ellipse(40, 53, 3, 3, body)
    pt.rect(14, 24, 66, 31, pt.grad((210, 70, 70), body, 24, 31))
    pt.ellipse(16, 27, 7, 7, body)
    pt.ellipse(64, 27, 7, 7, body)
    pt.rect(30, 30, 50, 36, (110, 20, 26))


def obj_watch(pt):
    pt.line((40, 6), (40, 16), (200, 160, 60), 2.5)
    pt.ellipse(40, 44, 30, 30, (0, 0, 0), 0.2, blur=2)
    pt.ellipse(40, 42, 29, 29, pt.grad((255, 228, 140), (200, 140, 40), 13, 71))
    pt.ellipse(40, 42, 24, 24, (252, 248, 236))
    for k in range(12):
        a = math.radians(k * 30)
        pt.line((40 + 20 * math.sin(a), 42 - 20 * math.cos(a)), (40 + 22.5 * math.sin(a), 42 - 22.5 * math.cos(a)),
                (60, 50, 40), 1.0)
    pt.line((40, 42), (40, 26), (60, 50, 40), 1.4)
    pt.line((40, 42), (52, 48), (60, 50, 40), 1.2)
    pt.line((40, 42), (30, 58), (226, 70, 70), 0.6)
    pt.ellipse(40, 42, 1.8, 1.8, (60, 50, 40))


def obj_umbrella(pt):
    # an open umbrella with rain running off its edge
    pt.line((40, 30), (40, 66), (70, 60, 56), 2.2)
    hook = ellipse_pts(46, 66, 6, 6, start=0, end=180, n=20)
    for a, b in zip(hook, hook[1:]):
        pt.line(a, b, (70, 60, 56), 2.2)
    canopy = [(6, 36)] + [(40 - 34 * math.cos(math.radians(a)), 36 - 26 * math.sin(math.radians(a)))
                          for a in range(0, 181, 10)] + [(74, 36)]
    scallops = [(74 - k * 68 / 6 - 68 / 12, 40) for k in range(6)]
    pt.fill(canopy + scallops, pt.grad((120, 170, 240), (60, 100, 190), 10, 40))
    for k in range(1, 6):
        x = 6 + k * 68 / 6
        pt.line((40, 10), (x, 38), (40, 70, 150), 0.8, 0.8)
    pt.ellipse(40, 10, 2, 2, (70, 60, 56))
    for x, y in ((10, 50), (24, 58), (58, 54), (70, 62), (16, 70)):
        pt.line((x, y), (x - 1.5, y + 7), (150, 190, 240), 1.0, 0.9)


def obj_clock(pt):
    # a station's wall clock on its bracket, both hands at twelve
    pt.rect(37, 2, 43, 14, (70, 70, 76))
    pt.ellipse(40, 46, 31, 31, (0, 0, 0), 0.2, blur=2)
    pt.ellipse(40, 44, 30, 30, (60, 60, 66))
    pt.ellipse(40, 44, 26, 26, (250, 248, 240))
    for k in range(12):
        a = math.radians(k * 30)
        width = 1.6 if k % 3 == 0 else 0.8
        pt.line((40 + 20 * math.sin(a), 44 - 20 * math.cos(a)), (40 + 24 * math.sin(a), 44 - 24 * math.cos(a)),
                (40, 40, 44), width)
    pt.line((40, 44), (40, 29), (30, 30, 34), 2.2)
    pt.line((40, 44), (40, 23), (30, 30, 34), 1.3)
    pt.ellipse(40, 44, 2.2, 2.2, (30, 30, 34))


OBJECTS = {"penlight": obj_penlight, "microphone": obj_microphone, "phone": obj_phone, "watch": obj_watch,
           "clock": obj_clock, "umbrella": obj_umbrella}


def make_object(name):
    pt = Painter(OBJECT_UNITS)
    OBJECTS[name](pt)
    return [actors.save_png(pt.final(), "event/obj/%s.png" % name)]


# ----------------------------------------------------------------------------------------------

def jobs_for(only):
    jobs = []
    if only in (None, "bg"):
        jobs += [(make_background, name) for name in BACKGROUNDS]
    if only in (None, "ending"):
        jobs += [(make_ending, route_id) for route_id in ENDINGS]
    if only in (None, "chara"):
        jobs += [(make_bust_set, word) for word in COLOUR_WORDS] + [(make_future_tsumugi, "future_tsumugi")]
    if only in (None, "obj"):
        jobs += [(make_object, name) for name in OBJECTS]
    return jobs


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--only", choices=["bg", "ending", "chara", "obj"])
    ap.add_argument("--out", default=actors.OUT_DIR, help="folder that receives the Images tree")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = ap.parse_args()
    actors.run_jobs(jobs_for(args.only), args.out, args.jobs)


if __name__ == "__main__":
    main()
