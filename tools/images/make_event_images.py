#!/usr/bin/python3
"""Draws the pictures the event scripts name: backgrounds, the idols' bust-ups and a few objects.

Makes, under resources/Images/event/:
  bg/<name>.png            full-screen backgrounds (BG), 1080 x 1920: stage, backstage, street, school,
                           night_sky, future_city, seaside, frozen_forest, white, black
  chara/<colour>_<face>.png the six idols from the chest up (IMAGE), in the colours of their stage figures;
                           face normal, smile or worried
  obj/<name>.png           small objects (IMAGE): letter, microphone, phone, watch

The idols reuse the stage figure's head from make_actor_images.py, drawn three times larger, so a bust-up
and the dancer on the stage are plainly the same girl. Random parts use fixed seeds and the PNGs carry no
metadata, so a rerun gives byte-identical files. Run with Debian's Python and Pillow:

    /usr/bin/python3 tools/images/make_event_images.py [--only bg|chara|obj] [--out DIR] [--jobs N]
"""

import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_actor_images as actors  # noqa: E402  (drawing kit and the idol figure)
import palette  # noqa: E402

from make_actor_images import Canvas, Painter, ellipse_pts, mix, shade, with_alpha, catmull  # noqa: E402

COLOUR_WORDS = actors.COLOUR_WORDS

# A full screen in design units: 1920 pixels high at the phone scale (the game shows 320 x 568).
SCREEN_UNITS = (320, 1920 / palette.SCALE)

# Bust-ups: the window of the stage figure that is drawn, in the figure's own units (x from its centre
# line, y up), and how much larger than on the stage. 60 x 80 figure units give 608 x 810 pixels; scripts
# show them at 160 x 213 design units.
BUST_ZOOM = 3
BUST_WINDOW = (60.0, 80.0)
BUST_TOP = 100.0
SUPERSAMPLE = 4

FACES = {
    "normal": dict(eyes="open", mouth="smile", brows="calm"),
    "smile": dict(eyes="happy", mouth="open", brows="calm"),
    "worried": dict(eyes="open", mouth="small", brows="worried", sweat=True),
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
    # a classroom after school: windows of evening sky, blackboard, desks
    sky(pt, (240, 232, 214), (220, 208, 186), 420)
    for x0 in (10, 110, 210):
        pt.rect(x0, 60, x0 + 96, 250, (250, 250, 244))
        pt.rect(x0 + 5, 65, x0 + 91, 245, pt.grad((255, 170, 120), (255, 220, 170), 65, 245))
        pt.rect(x0 + 46, 65, x0 + 50, 245, (250, 250, 244))
        pt.rect(x0 + 5, 150, x0 + 91, 154, (250, 250, 244))
    pt.ellipse(250, 200, 26, 26, (255, 240, 200), 0.8, blur=6)
    pt.rect(0, 250, 320, 262, (190, 170, 140))
    pt.rect(0, 420, 320, H, pt.grad((176, 130, 86), (120, 84, 52), 420, H))
    for k in range(-8, 9):
        pt.line((160 + k * 14, 420), (160 + k * 60, H), (140, 100, 64), 0.6, 0.6)
    rnd = random.Random(31)
    for row, (y, w) in enumerate(((450, 70), (500, 90), (560, 120))):
        for col in range(-1, 3):
            cx = 160 + (col - 0.5) * (w + 20)
            pt.rect(cx - w / 2, y, cx + w / 2, y + 10 + row * 3, (200, 160, 110))
            pt.rect(cx - w / 2 + 4, y + 10 + row * 3, cx - w / 2 + 7, y + 40 + row * 10, (120, 120, 126))
            pt.rect(cx + w / 2 - 7, y + 10 + row * 3, cx + w / 2 - 4, y + 40 + row * 10, (120, 120, 126))
    pt.rect(30, 280, 290, 400, (200, 180, 150))
    pt.rect(36, 286, 284, 394, pt.grad((44, 86, 66), (30, 66, 50), 286, 394))
    for _ in range(5):
        x, y = rnd.uniform(60, 240), rnd.uniform(300, 370)
        pt.line((x, y), (x + rnd.uniform(20, 40), y + rnd.uniform(-3, 3)), (240, 240, 230), 0.8, 0.6)
    pt.rect(36, 394, 284, 400, (150, 130, 100))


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
    "white": bg_plain((255, 255, 255)),
    "black": bg_plain((0, 0, 0)),
}


def make_background(name):
    pt = Painter(SCREEN_UNITS)
    BACKGROUNDS[name](pt)
    return [actors.save_png(pt.final(), "event/bg/%s.png" % name)]


# ----------------------------------------------------------------------------------------------
# Bust-ups: the stage figure's head and hair, with shoulders of the same outfit, at BUST_ZOOM.

class Bust(actors.Idol):
    """One idol from the chest up with one facial expression."""

    K = palette.SCALE * SUPERSAMPLE * BUST_ZOOM

    def P(self, x, y):
        return ((BUST_WINDOW[0] / 2 + x) * self.K, (BUST_TOP - y) * self.K)

    def draw_face(self, face_name):
        face = FACES[face_name]
        w = int(math.ceil(BUST_WINDOW[0] * palette.SCALE * BUST_ZOOM)) * SUPERSAMPLE
        h = int(math.ceil(BUST_WINDOW[1] * palette.SCALE * BUST_ZOOM)) * SUPERSAMPLE
        self.cv = cv = Canvas(w, h)
        self.lw = lw = 1.1 * actors.SS
        self.head_c = (0.0, 70.0)
        pose = dict(eyes=face["eyes"], mouth=face["mouth"])

        back = [(-19.5, 3), (-20.5, -12), (-20.0, -24), (-15, -30), (-4, -27), (4, -27), (15, -30),
                (20.0, -24), (20.5, -12), (19.5, 3), (16, 15), (0, 20.5), (-16, 15)]
        self.head_shape(back, 0, self.hair, self.hair_line, shade(self.hair, 0.8), lw)
        cv.shape(self.pts([(-4.2, 58), (4.2, 58), (4.6, 44), (-4.6, 44)]), actors.SKIN, self.skin_line, lw)
        shoulders = [(-26, 20, True), (-25, 36), (-17, 45.5), (-6, 47), (6, 47), (17, 45.5), (25, 36),
                     (26, 20, True)]
        top, bottom = self.P(0, 47)[1], self.P(0, 20)[1]
        cv.shape(self.pts(catmull(shoulders, samples=8)), ((self.light, self.dark), top, bottom), self.line, lw,
                 shade_col=shade(self.dark, 0.9), shade_off=(-3 * actors.SS, 0))
        collar = [(-9, 47.5), (9, 47.5), (4.5, 38, True), (0, 42, True), (-4.5, 38, True)]
        cv.shape(self.pts(catmull(collar, samples=4)), self.trim, self.line, lw * 0.8)
        for x in (-15, 15):
            cv.stroke(self.pts([(x, 22), (x * 0.9, 40)]), with_alpha(self.line, 120), 0.8 * actors.SS)
        self.ribbon((0.0, 38.5), 4.5, self.dark if self.word != "white" else (236, 120, 140))

        self.head(pose, 0)
        self.brows(face["brows"])
        if face.get("sweat"):
            drop = catmull([(17.5, 76.0, True), (19.6, 71.0), (17.5, 69.2), (15.4, 71.0)], samples=8)
            cv.shape(self.pts(drop), (200, 236, 255), (90, 150, 200), lw * 0.6)
        cv.outline_behind(mix(self.line, (20, 14, 24), 0.5), 2.4 * actors.SS)
        return cv.final((w // SUPERSAMPLE, h // SUPERSAMPLE))

    def brows(self, kind):
        # Calm brows stay under the fringe. Worried ones rise at the inner ends and are drawn over the
        # fringe with a pale rim, as drawn figures usually show them, so that they read on dark hair too.
        if kind != "worried":
            return
        hx, hy = self.head_c
        for side in (-1, 1):
            ends = [(3.0 * side, 3.2), (10.0 * side, 0.9)]
            pts = self.pts([(hx + x * actors.HEAD_SCALE, hy + y * actors.HEAD_SCALE) for x, y in ends])
            self.cv.stroke(pts, actors.SKIN, 2.4 * actors.SS)
            self.cv.stroke(pts, (60, 36, 52), 1.1 * actors.SS)


def make_bust_set(word):
    # the kit sizes its strokes in final pixels times its supersampling factor: scale that factor with the
    # zoom while drawing, so every line keeps its weight relative to the figure
    actors.SS = SUPERSAMPLE * BUST_ZOOM
    try:
        bust = Bust(word)
        return [actors.save_png(bust.draw_face(face), "event/chara/%s_%s.png" % (word, face)) for face in FACES]
    finally:
        actors.SS = SUPERSAMPLE


# ----------------------------------------------------------------------------------------------
# Objects, 80 x 80 units, transparent around the shape.

def obj_letter(pt):
    pt.rect(10, 20, 70, 62, (0, 0, 0), 0.25, blur=2)
    pt.rect(8, 16, 72, 60, (250, 246, 236))
    pt.fill([(8, 16), (72, 16), (40, 42)], (236, 228, 212))
    pt.fill([(8, 60), (40, 36), (72, 60)], (244, 238, 224))
    pt.star(40, 40, 7, (236, 84, 96), points=5, inner=0.45)


def obj_microphone(pt):
    pt.rect(36, 40, 44, 74, pt.grad((60, 60, 70), (20, 20, 26), 40, 74))
    pt.ellipse(40, 26, 15, 17, (0, 0, 0), 0.2, blur=2)
    pt.ellipse(40, 24, 14, 16, pt.grad((230, 230, 240), (150, 150, 166), 8, 40))
    for k in range(-2, 3):
        pt.line((28, 24 + k * 5), (52, 24 + k * 5), (110, 110, 124), 0.6, 0.7)
    pt.rect(33, 38, 47, 44, (236, 84, 96))


def obj_phone(pt):
    pt.rect(22, 8, 58, 74, (30, 30, 36))
    pt.rect(25, 13, 55, 67, pt.grad((120, 230, 255), (60, 120, 220), 13, 67))
    pt.ellipse(40, 70.5, 2, 2, (90, 90, 100))
    for y in (24, 34, 44):
        pt.rect(29, y, 51, y + 6, (255, 255, 255), 0.8)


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


OBJECTS = {"letter": obj_letter, "microphone": obj_microphone, "phone": obj_phone, "watch": obj_watch}


def make_object(name):
    pt = Painter(OBJECT_UNITS)
    OBJECTS[name](pt)
    return [actors.save_png(pt.final(), "event/obj/%s.png" % name)]


# ----------------------------------------------------------------------------------------------

def jobs_for(only):
    jobs = []
    if only in (None, "bg"):
        jobs += [(make_background, name) for name in BACKGROUNDS]
    if only in (None, "chara"):
        jobs += [(make_bust_set, word) for word in COLOUR_WORDS]
    if only in (None, "obj"):
        jobs += [(make_object, name) for name in OBJECTS]
    return jobs


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--only", choices=["bg", "chara", "obj"])
    ap.add_argument("--out", default=actors.OUT_DIR, help="folder that receives the Images tree")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = ap.parse_args()
    actors.run_jobs(jobs_for(args.only), args.out, args.jobs)


if __name__ == "__main__":
    main()
