#!/usr/bin/python3
"""Draws the stage actors and the stage pictures of the main game.

Makes, under resources/Images/:
  idles/c_<colour>_<pose>.png   the six idols in poses 1-7 (one chibi figure in six colours)
  idles/c_dummy.png             the neutral placeholder the idol sprite is created with
  common/chara_shadow.png       the soft floor shadow under an idol
  fans/fan_<stage>_<n>.png      the crowd strip, six cheering frames per stage
  game/stage/s<stage>_floor.png the audience floor of each stage
  game/stage/s<stage>_daiza.png the stage itself (backdrop, deck and front), transparent below the deck

Every shape is drawn four times larger and reduced at the end, which gives smooth edges without
depending on the rasteriser's antialiasing. Run with Debian's Python and Pillow:

    /usr/bin/python3 tools/images/make_actor_images.py [--only idles|shadow|fans|stages] [--out DIR] [--jobs N]
"""

import argparse
import math
import multiprocessing
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, features

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import palette  # noqa: E402  (shared colours, written by the UI generator)

SS = 4  # supersampling factor
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

COLOUR_WORDS = ["red", "blue", "green", "purple", "yellow", "white"]
STAGE_IDS = range(1, 7)
FAN_FRAMES = range(1, 7)

# Sizes in design units, as the game shows them; pixels are these times palette.SCALE.
IDOL_UNITS = (90, 90)
SHADOW_UNITS = (64.8, 20)
FAN_UNITS = (320, 200)
FLOOR_UNITS = (320, 300)
DAIZA_UNITS = (320, 370)


# ----------------------------------------------------------------------------------------------
# Small vector toolkit: shapes are lists of (x, y) points in canvas pixels at the supersampled size.

def mix(a, b, t):
    """Blends colour a towards b by t (0..1); keeps a's alpha when it has one."""
    out = tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))
    return out + tuple(a[3:4])


def shade(c, f):
    """Darkens (f < 1) or lightens towards white (f > 1) a colour."""
    if f <= 1.0:
        return tuple(int(round(v * f)) for v in c[:3]) + tuple(c[3:4])
    return mix(c, (255, 255, 255), f - 1.0)


def with_alpha(c, a):
    return tuple(c[:3]) + (int(a),)


def ellipse_pts(cx, cy, rx, ry, rot=0.0, n=72, start=0.0, end=360.0):
    pts = []
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    full = abs(end - start) >= 360.0
    count = n if full else max(2, int(n * abs(end - start) / 360.0) + 1)
    for i in range(count):
        a = math.radians(start + (end - start) * i / (count if full else count - 1))
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return pts


def catmull(points, closed=True, samples=10):
    """Smooth curve through the points; a point given as (x, y, True) is kept as a sharp corner."""
    pts = [(p[0], p[1], len(p) > 2 and p[2]) for p in points]
    n = len(pts)
    out = []
    for i in range(n if closed else n - 1):
        p1, p2 = pts[i], pts[(i + 1) % n]
        p0 = pts[i - 1] if (closed or i > 0) else p1
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        if p1[2]:
            p0 = p1
        if p2[2]:
            p3 = p2
        for s in range(samples):
            t = s / samples
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2
                       + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2
                       + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, y))
    if not closed:
        out.append(pts[-1][:2])
    return out


def capsule_pts(p1, p2, r1, r2=None, n=24):
    """A limb: two round ends of radius r1 and r2 joined by their tangents."""
    r2 = r1 if r2 is None else r2
    dx, dy = p2[0] - p1[0], p2[1] - p1[1]
    ang = math.atan2(dy, dx)
    pts = []
    for i in range(n + 1):
        a = ang + math.pi / 2 + math.pi * i / n
        pts.append((p1[0] + r1 * math.cos(a), p1[1] + r1 * math.sin(a)))
    for i in range(n + 1):
        a = ang - math.pi / 2 + math.pi * i / n
        pts.append((p2[0] + r2 * math.cos(a), p2[1] + r2 * math.sin(a)))
    return pts


def rotate_pts(pts, deg, about):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    ox, oy = about
    return [(ox + (p[0] - ox) * c - (p[1] - oy) * s, oy + (p[0] - ox) * s + (p[1] - oy) * c) + tuple(p[2:])
            for p in pts]


def star_pts(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def gradient_column(h, top, bottom, y0=0, y1=None):
    """A 1-pixel-wide RGBA column, colour top down to y0, then blending to bottom at y1."""
    y1 = h if y1 is None else y1
    col = Image.new("RGBA", (1, h))
    px = col.load()
    span = max(1.0, float(y1 - y0))
    for y in range(h):
        t = min(1.0, max(0.0, (y - y0) / span))
        px[0, y] = tuple(mix(top, bottom, t)[:3]) + (255,)
    return col


def vgradient(size, top, bottom, y0=0, y1=None):
    """An RGBA image whose colour runs from top (at y0) to bottom (at y1)."""
    return gradient_column(size[1], top, bottom, y0, y1).resize(size, Image.NEAREST)


def blur_mask(m, radius):
    """Gaussian blur limited to the area the mask covers (much faster on big, mostly empty masks)."""
    box = m.getbbox()
    if box is None:
        return m
    pad = int(radius * 3) + 2
    box = (max(0, box[0] - pad), max(0, box[1] - pad), min(m.width, box[2] + pad), min(m.height, box[3] + pad))
    out = Image.new("L", m.size, 0)
    out.paste(m.crop(box).filter(ImageFilter.GaussianBlur(radius)), box[:2])
    return out


class Canvas:
    """An RGBA layer drawn at SS times the final size; coordinates are final-size pixels times SS."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w, h), bg)

    def mask(self, pts):
        m = Image.new("L", (self.w, self.h), 0)
        ImageDraw.Draw(m).polygon(pts, fill=255)
        return m

    def paint(self, mask, fill, opacity=1.0):
        """Lays a colour, a gradient ((top, bottom), y0, y1) or an image through the mask."""
        box = mask.getbbox()
        if box is None:
            return
        m = mask.crop(box)
        bw, bh = m.size
        if isinstance(fill, Image.Image):
            src = fill.crop(box).convert("RGBA")
            m = ImageChops.multiply(m, src.getchannel("A"))
        elif isinstance(fill, tuple) and len(fill) == 3 and isinstance(fill[0], tuple):
            (top, bottom), y0, y1 = fill
            col = gradient_column(self.h, top, bottom, y0, y1).crop((0, box[1], 1, box[3]))
            src = col.resize((bw, bh), Image.NEAREST)
        else:
            src = Image.new("RGBA", (bw, bh), tuple(fill[:3]) + (255,))
            if len(fill) > 3:
                opacity *= fill[3] / 255.0
        if opacity < 1.0:
            m = m.point(lambda v: int(v * opacity + 0.5))
        src.putalpha(m)
        self.img.alpha_composite(src, dest=box[:2])

    def shape(self, pts, fill, line=None, line_w=0, shade_col=None, shade_off=(0, 0), clip=None,
              opacity=1.0):
        """A filled polygon with an optional outline and a cel shadow on the side away from the light."""
        m = self.mask(pts)
        if clip is not None:
            m = ImageChops.multiply(m, clip)
        if line is not None and line_w > 0:
            lm = Image.new("L", (self.w, self.h), 0)
            d = ImageDraw.Draw(lm)
            d.polygon(pts, fill=255)
            d.line(pts + pts[:1], fill=255, width=int(line_w * 2), joint="curve")
            if clip is not None:
                lm = ImageChops.multiply(lm, clip)
            self.paint(lm, line, opacity)
        self.paint(m, fill, opacity)
        if shade_col is not None:
            moved = ImageChops.offset(m, int(shade_off[0]), int(shade_off[1]))
            crescent = ImageChops.subtract(m, moved)
            crescent = blur_mask(crescent, abs(shade_off[0]) * 0.15 + abs(shade_off[1]) * 0.15 + 1)
            crescent = ImageChops.multiply(crescent, m)
            self.paint(crescent, shade_col, opacity)
        return m

    def stroke(self, pts, colour, width, opacity=1.0):
        m = Image.new("L", (self.w, self.h), 0)
        d = ImageDraw.Draw(m)
        d.line(pts, fill=255, width=int(width), joint="curve")
        r = width / 2.0
        for p in (pts[0], pts[-1]):
            d.ellipse([p[0] - r, p[1] - r, p[0] + r, p[1] + r], fill=255)
        self.paint(m, colour, opacity)
        return m

    def glow(self, pts_or_mask, colour, radius, opacity=1.0):
        m = pts_or_mask if isinstance(pts_or_mask, Image.Image) else self.mask(pts_or_mask)
        self.paint(blur_mask(m, radius), colour, opacity)

    def outline_behind(self, colour, width):
        """Puts a contour of about the given width around everything drawn so far."""
        a = self.img.getchannel("A")
        grown = blur_mask(a, width * 0.6).point(lambda v: 255 if v > 6 else int(v * 42))
        grown = ImageChops.lighter(grown, a)
        base = Image.new("RGBA", (self.w, self.h), tuple(colour[:3]) + (0,))
        base.putalpha(grown)
        base.alpha_composite(self.img)
        self.img = base

    def final(self, size):
        return self.img.resize(size, Image.LANCZOS)


def save_png(img, rel):
    """Writes an optimised PNG without metadata. Where Pillow has libimagequant, the picture is reduced
    to a 256-colour palette with alpha: it looks the same here and is three to four times smaller."""
    path = os.path.join(OUT_DIR, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if features.check("libimagequant"):
        img = img.quantize(256, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.FLOYDSTEINBERG)
    img.save(path, "PNG", optimize=True)
    return path


def units_to_px(size_units):
    return (palette.px(size_units[0]), palette.px(size_units[1]))


OUT_DIR = os.path.join(ROOT, "resources", "Images")


# ----------------------------------------------------------------------------------------------
# The idols. One chibi figure in design units: x from the picture's centre line, y up from its
# bottom edge (where the game anchors the sprite on the stage). The shadow sits 7 units up.

HAIR = {
    "red": (112, 40, 50),
    "blue": (40, 56, 112),
    "green": (34, 86, 62),
    "purple": (76, 48, 116),
    "yellow": (172, 112, 56),
    "white": (198, 200, 218),
}
HEAD_SCALE = 0.94
SKIN = (255, 226, 204)
SKIN_SHADE = (242, 190, 170)
BLUSH = (255, 140, 150)

# Pose parameters. Arm angles: a1 = upper arm measured from hanging straight down, positive away
# from the body; a2 = the forearm's further turn at the elbow (positive keeps turning outwards and
# up). Legs give knee and ankle points for the character's screen-right leg; the other mirrors it.
POSES = {
    # 6: resting stance between moves, hands by the skirt.
    6: dict(dy=0, lean=0, tilt=0, arms=[(14, -20, "open"), (14, -20, "open")],
            knee=(3.4, 12.0), ankle=(3.6, 5.5), eyes="open", mouth="smile"),
    # 2: crouch before the jump and after landing: knees out, fists back.
    2: dict(dy=-4.0, lean=0, tilt=0, arms=[(38, 22, "fist"), (38, 22, "fist")],
            knee=(7.2, 10.5), ankle=(4.6, 5.5), eyes="happy", mouth="grin", squash=0.96),
    # 4: the jump: star shape, both arms up, feet off the floor.
    4: dict(dy=9.0, lean=0, tilt=0, arms=[(108, 30, "open"), (108, 30, "open")],
            knee=(6.0, 21.5), ankle=(9.0, 15.5), eyes="open", mouth="open", sparkle="jump"),
    # 7: wave with the screen-left arm, leaning that way.
    7: dict(dy=0, lean=7, tilt=9, arms=[(94, 42, "open"), (18, -8, "open")],
            knee=(3.6, 12.0), ankle=(4.2, 5.5), eyes="open", mouth="open", motion="left"),
    # 1: the same wave to the other side; 7 and 1 alternate, so the group sways.
    1: dict(dy=0, lean=-7, tilt=-9, arms=[(18, -8, "open"), (94, 42, "open")],
            knee=(3.6, 12.0), ankle=(4.2, 5.5), eyes="open", mouth="open", motion="right"),
    # 3: finishing pose held at the end of the dance: point to the sky, hand on hip, wink.
    3: dict(dy=0, lean=4, tilt=6, arms=[(52, -118, "hip"), (98, 0, "point")],
            knee=(4.0, 12.0), ankle=(5.2, 5.5), eyes="wink", mouth="smile", sparkle="point"),
    # 5: a bow (not used by the dance, kept for completeness): head down, hands together.
    5: dict(dy=-1.0, lean=0, tilt=0, head_dy=-6.0, arms=[(8, -40, "open"), (8, -40, "open")],
            knee=(3.4, 12.0), ankle=(3.6, 5.5), eyes="closed", mouth="small", bow=True),
}


class Idol:
    """Draws one idol picture for a colour word and a pose number."""

    K = palette.SCALE * SS

    def __init__(self, word):
        self.word = word
        main = palette.IDOL_COLOURS[word]
        self.main = main
        self.light = shade(main, 1.28)
        self.dark = shade(main, 0.8)
        self.line = mix(shade(main, 0.42), palette.OUTLINE, 0.45)
        self.trim = (250, 222, 150) if word == "white" else (255, 255, 255)
        self.trim_shade = (222, 182, 104) if word == "white" else (214, 218, 232)
        self.hair = HAIR[word]
        self.hair_line = mix(shade(self.hair, 0.5), palette.OUTLINE, 0.4)
        eye = {"white": (86, 108, 168), "yellow": (166, 112, 28)}.get(word, shade(main, 0.62))
        self.eye = eye
        self.skin_line = (178, 118, 106)

    # unit coordinates -> canvas pixels
    def P(self, x, y):
        return ((45.0 + x) * self.K, (90.0 - y) * self.K)

    def pts(self, unit_pts):
        return [self.P(x, y) for x, y in unit_pts]

    def draw(self, pose_no):
        pose = POSES[pose_no]
        size = int(math.ceil(IDOL_UNITS[0] * palette.SCALE)) * SS
        cv = Canvas(size, size)
        self.cv = cv
        dy = pose["dy"]
        lw = 1.1 * SS  # inner line width in final pixels times SS
        self.lw = lw
        waist = (0.0, 27.0 + dy)
        lean = pose["lean"]
        squash = pose.get("squash", 1.0)

        def body(pts_units):
            # upper body points rotate with the lean around the waist
            return rotate_pts(pts_units, -lean, waist) if lean else pts_units

        head_c = body([(0.0, 56.0 * squash + dy + pose.get("head_dy", 0.0) + (1 - squash) * 20)])[0]
        self.head_c = head_c
        tilt = pose["tilt"] + lean

        # -- back hair
        hair_back = [(-19.5, 3), (-19.5, -8), (-18.5, -17), (-13, -21.5), (-4, -19.5), (4, -19.5),
                     (13, -21.5), (18.5, -17), (19.5, -8), (19.5, 3), (16, 15), (0, 20.5), (-16, 15)]
        self.head_shape(hair_back, tilt, self.hair, self.hair_line, shade(self.hair, 0.8), lw)

        # -- legs (behind the skirt)
        kx, ky = pose["knee"]
        ax, ay = pose["ankle"]
        for side in (-1, 1):
            hip = (3.0 * side, 19.0 + dy)
            knee = (kx * side, ky)
            ankle = (ax * side, ay)
            cv.shape(self.pts(capsule_pts(hip, knee, 2.3, 2.1)), SKIN, self.skin_line, lw)
            cv.shape(self.pts(capsule_pts(knee, ankle, 2.1, 1.9)), SKIN, self.skin_line, lw)
            # boots: the lower leg in the dark outfit colour, then the foot
            boot_top = (knee[0] + (ankle[0] - knee[0]) * 0.25, knee[1] + (ankle[1] - knee[1]) * 0.25)
            cv.shape(self.pts(capsule_pts(boot_top, ankle, 2.45, 2.3)), self.dark, self.line, lw)
            foot = ellipse_pts(ankle[0] + 0.8 * side, ankle[1] - 1.2, 3.2, 1.9)
            cv.shape(self.pts(foot), self.dark, self.line, lw,
                     shade_col=shade(self.dark, 0.8), shade_off=(0, -2 * SS))

        # -- skirt with its frill
        wy = waist[1]
        skirt = [(-5.6, wy + 1.0), (5.6, wy + 1.0), (9.5, wy - 5.0), (13.0, wy - 10.6),
                 (11.8, wy - 11.6), (0, wy - 12.0), (-11.8, wy - 11.6), (-13.0, wy - 10.6), (-9.5, wy - 5.0)]
        # the frill: a band whose lower edge is a row of round scallops, peeking under the hem
        frill_poly = [(-12.6, wy - 9.0), (12.6, wy - 9.0)]
        bumps = 8
        width = 25.6 / bumps
        for i in range(bumps):
            cx = 12.8 - width * (i + 0.5)
            cy = wy - 12.4 - 0.5 * (abs(cx) / 12.8) ** 2
            frill_poly += ellipse_pts(cx, cy, width / 2, 1.75, start=0, end=-180, n=14)
        frill_poly = body(frill_poly)
        skirt = body(skirt)
        cv.shape(self.pts(frill_poly), self.trim, self.line, lw, shade_col=self.trim_shade,
                 shade_off=(-1.5 * SS, 3 * SS))
        cv.shape(self.pts(catmull(skirt, samples=8)),
                 ((self.light, self.dark), self.P(0, wy + 1)[1], self.P(0, wy - 12)[1]),
                 self.line, lw, shade_col=shade(self.dark, 0.9), shade_off=(-3 * SS, -2 * SS))
        # pleat lines
        for x in (-6.5, 0.0, 6.5):
            a = body([(x * 0.45, wy - 1.5), (x, wy - 9.2)])
            cv.stroke(self.pts(a), with_alpha(self.line, 150), 0.8 * SS)

        # -- torso (bodice) with a collar and a chest ribbon
        torso = body([(-5.3, wy + 0.5), (5.3, wy + 0.5), (6.6, wy + 8.0), (6.0, wy + 11.0),
                      (-6.0, wy + 11.0), (-6.6, wy + 8.0)])
        cv.shape(self.pts(catmull(torso, samples=6)),
                 ((self.light, self.main), self.P(0, wy + 11)[1], self.P(0, wy)[1]),
                 self.line, lw, shade_col=self.dark, shade_off=(-2.5 * SS, 0))
        collar = body([(-5.2, wy + 11.0), (5.2, wy + 11.0), (2.8, wy + 7.0, True), (0, wy + 9.2, True),
                       (-2.8, wy + 7.0, True)])
        cv.shape(self.pts(catmull(collar, samples=4)), self.trim, self.line, lw * 0.8)
        self.ribbon(body([(0.0, wy + 7.6)])[0], 2.6, self.dark if self.word != "white" else (236, 120, 140))
        # belt
        belt = body([(-5.6, wy - 0.6), (5.6, wy - 0.6), (5.7, wy + 1.4), (-5.7, wy + 1.4)])
        cv.shape(self.pts(belt), self.trim, self.line, lw * 0.8)

        # -- arms
        shoulders = body([(-6.6, wy + 9.0), (6.6, wy + 9.0)])
        self.hands = [None, None]
        front_arms = []
        for i, side in enumerate((-1, 1)):
            a1, a2, hand = pose["arms"][i]
            if a1 > 60 and hand != "hip":
                # raised arms pass in front of the hair so that they read
                front_arms.append((shoulders[i], side, a1, a2, hand, lean))
            else:
                self.arm(shoulders[i], side, a1, a2, hand, lean)

        # -- head
        self.head(pose, tilt)

        for args in front_arms:
            self.arm(*args)

        if pose.get("motion"):
            self.motion_lines(pose["motion"])
        if pose.get("sparkle"):
            self.sparkles(pose["sparkle"], shoulders, lean, pose)

        cv.outline_behind(mix(self.line, (20, 14, 24), 0.5), 2.4 * SS)
        return cv.final((size // SS, size // SS))

    # a shape attached to the head: unit points relative to the head centre, rotated by the tilt
    def head_shape(self, rel, tilt, fill, line, shade_col, lw, smooth=True, shade_off=(2.5, -1.5),
                   clip=None):
        hx, hy = self.head_c
        pts = [(hx + p[0] * HEAD_SCALE, hy + p[1] * HEAD_SCALE) + tuple(p[2:]) for p in rel]
        if smooth:
            pts = catmull(pts, samples=8)
        pts = rotate_pts(pts, -tilt, (hx, hy - 14.0))
        return self.cv.shape(self.pts(pts), fill, line, lw, shade_col=shade_col,
                             shade_off=(shade_off[0] * SS, shade_off[1] * SS), clip=clip)

    def head_pts(self, rel, tilt):
        hx, hy = self.head_c
        pts = [(hx + p[0] * HEAD_SCALE, hy + p[1] * HEAD_SCALE) for p in rel]
        return self.pts(rotate_pts(pts, -tilt, (hx, hy - 14.0)))

    def head(self, pose, tilt):
        cv, lw = self.cv, self.lw
        bow = pose.get("bow", False)
        # neck hides under the head
        # face
        face = ellipse_pts(0, -2.0, 16.2, 15.0, n=90)
        face_mask = self.head_shape(face, tilt, SKIN, self.skin_line, None, lw, smooth=False)
        # soft shadow under the fringe
        fringe_shadow = ellipse_pts(0, 4.0 if not bow else 1.0, 17.0, 7.5, n=60)
        cv.paint(ImageChops.multiply(cv.mask(self.head_pts(fringe_shadow, tilt)).filter(
            ImageFilter.GaussianBlur(3 * SS)), face_mask), SKIN_SHADE, 0.7)

        fy = -3.0 if bow else 0.0  # the fringe comes lower over a bowed face
        self.face(pose, tilt, fy)

        # front hair: crown, side locks and a fringe of five points
        front = [(-17.0, -15.0), (-19.0, -3.0), (-18.2, 8.0), (-12.5, 16.8), (0.0, 20.2), (12.5, 16.8),
                 (18.2, 8.0), (19.0, -3.0), (17.0, -15.0, True),
                 (15.2, -10.0), (14.0, -1.0 + fy), (12.6, 3.0 + fy),
                 (10.4, 0.2 + fy, True), (7.6, 4.4 + fy), (4.0, -0.2 + fy, True), (1.0, 4.8 + fy),
                 (-2.6, 0.1 + fy, True), (-5.8, 4.6 + fy), (-9.4, 0.6 + fy, True),
                 (-12.4, 3.8 + fy), (-14.2, -1.0 + fy), (-15.2, -10.0)]
        if bow:
            front = [(x, y - 2.0 if y < 18 else y) + tuple(p[2:]) for p in front for x, y in [p[:2]]]
        self.head_shape(front, tilt, ((shade(self.hair, 1.22), self.hair),
                                      self.head_pts([(0, 20)], tilt)[0][1],
                                      self.head_pts([(0, -4)], tilt)[0][1]),
                        self.hair_line, shade(self.hair, 0.82), lw, shade_off=(2.8, -2.0))
        # hair shine
        shine = ellipse_pts(-6.5, 12.5, 5.5, 1.6, rot=-18, n=40)
        cv.shape(self.head_pts(shine, tilt), with_alpha(shade(self.hair, 1.55), 200))
        shine2 = ellipse_pts(2.5, 15.2, 2.6, 1.1, rot=12, n=30)
        cv.shape(self.head_pts(shine2, tilt), with_alpha(shade(self.hair, 1.55), 170))
        # ribbon on the hair in the member colour
        hx, hy = self.head_c
        rp = rotate_pts([(hx + 12.0 * HEAD_SCALE, hy + 14.5 * HEAD_SCALE)], -tilt, (hx, hy - 14.0))[0]
        self.ribbon(rp, 4.0, self.main, rot=tilt - 25)

    def face(self, pose, tilt, fy):
        cv = self.cv
        eyes = pose["eyes"]
        ey = -5.0 + fy
        for side in (-1, 1):
            ex = 6.6 * side
            kind = eyes
            if eyes == "wink":
                kind = "happy" if side == -1 else "open"
            if kind == "open":
                white = ellipse_pts(ex, ey, 3.0, 3.9, n=50)
                cv.shape(self.head_pts(white, tilt), (60, 40, 56))
                iris = ellipse_pts(ex, ey - 0.3, 2.55, 3.45, n=50)
                cv.shape(self.head_pts(iris, tilt),
                         ((shade(self.eye, 0.75), shade(self.eye, 1.35)),
                          self.head_pts([(0, ey + 3.4)], tilt)[0][1], self.head_pts([(0, ey - 3.6)], tilt)[0][1]))
                pupil = ellipse_pts(ex, ey - 0.2, 1.3, 1.9, n=40)
                cv.shape(self.head_pts(pupil, tilt), shade(self.eye, 0.35))
                hl = ellipse_pts(ex - 1.0 * side + 0.3, ey + 1.3, 1.0, 1.15, n=30)
                cv.shape(self.head_pts(hl, tilt), (255, 255, 255))
                hl2 = ellipse_pts(ex + 0.9 * side, ey - 1.6, 0.55, 0.55, n=20)
                cv.shape(self.head_pts(hl2, tilt), (255, 255, 255, 220))
                lash = ellipse_pts(ex, ey - 0.2, 3.25, 3.95, start=25, end=155, n=40)
                cv.stroke(self.head_pts(lash, tilt), (60, 36, 52), 1.05 * SS)
            elif kind == "happy":
                arc = ellipse_pts(ex, ey - 1.6, 3.0, 2.8, start=15, end=165, n=30)
                cv.stroke(self.head_pts(arc, tilt), (60, 36, 52), 1.25 * SS)
            elif kind == "closed":
                arc = ellipse_pts(ex, ey + 0.6, 2.8, 1.8, start=195, end=345, n=30)
                cv.stroke(self.head_pts(arc, tilt), (60, 36, 52), 1.2 * SS)
            # blush
            blush = ellipse_pts(10.6 * side, ey - 4.6, 2.8, 1.3, n=30)
            cv.glow(self.head_pts(blush, tilt), BLUSH, 0.8 * SS, 0.55)
        my = -13.0 + fy * 0.8
        mouth = pose["mouth"]
        if mouth == "smile":
            arc = ellipse_pts(0, my + 1.6, 2.1, 1.5, start=200, end=340, n=20)
            cv.stroke(self.head_pts(arc, tilt), (150, 60, 66), 0.95 * SS)
        elif mouth == "small":
            arc = ellipse_pts(0, my + 1.6, 1.3, 0.8, start=200, end=340, n=16)
            cv.stroke(self.head_pts(arc, tilt), (150, 60, 66), 0.9 * SS)
        elif mouth in ("open", "grin"):
            ry = 2.3 if mouth == "open" else 1.6
            m = [(-2.4, my + 0.8, True), (2.4, my + 0.8, True)] + \
                [(x, y) for x, y in ellipse_pts(0, my + 0.8, 2.4, ry, start=0, end=180, n=14)[1:-1]]
            m = [(p[0], my + 0.8 - (p[1] - (my + 0.8))) if len(p) == 2 else p for p in m]
            cv.shape(self.head_pts([p[:2] for p in m], tilt), (176, 56, 72), (120, 40, 52), 0.6 * SS)
            tongue = ellipse_pts(0, my - ry + 0.9, 1.3, 0.7, n=20)
            cv.shape(self.head_pts(tongue, tilt), (255, 130, 140))

    def ribbon(self, c, r, colour, rot=0.0):
        cv, lw = self.cv, self.lw
        x, y = c
        loops = [[(x, y), (x - r * 1.25, y + r * 0.75), (x - r * 1.2, y - r * 0.75)],
                 [(x, y), (x + r * 1.25, y + r * 0.75), (x + r * 1.2, y - r * 0.75)]]
        for lp in loops:
            pts = catmull([(lp[0][0], lp[0][1], True), lp[1], lp[2]], samples=10)
            pts = rotate_pts(pts, -rot, c)
            cv.shape(self.pts(pts), colour, self.line, lw * 0.8,
                     shade_col=shade(colour, 0.8), shade_off=(0, -1.2 * SS))
        knot = ellipse_pts(x, y, r * 0.38, r * 0.45, rot=rot, n=24)
        cv.shape(self.pts(knot), shade(colour, 0.88), self.line, lw * 0.7)

    def arm(self, shoulder, side, a1, a2, hand, lean):
        cv, lw = self.cv, self.lw
        hand_index = 0 if side < 0 else 1
        # raised arms reach a little further, so that the hands clear the big head (also in silhouette)
        L1, L2 = (8.0, 7.6) if a1 > 60 else (7.4, 6.8)

        def direction(a):
            a = math.radians(a)
            return (math.sin(a) * side, -math.cos(a))
        # the lean turns the arms with the body
        d1 = direction(a1)
        d1 = rotate_pts([d1], -lean, (0, 0))[0]
        elbow = (shoulder[0] + d1[0] * L1, shoulder[1] + d1[1] * L1)
        d2 = direction(a1 + a2)
        d2 = rotate_pts([d2], -lean, (0, 0))[0]
        wrist = (elbow[0] + d2[0] * L2, elbow[1] + d2[1] * L2)
        cv.shape(self.pts(capsule_pts(shoulder, elbow, 1.95, 1.8)), SKIN, self.skin_line, lw)
        cv.shape(self.pts(capsule_pts(elbow, wrist, 1.8, 1.7)), SKIN, self.skin_line, lw,
                 shade_col=SKIN_SHADE, shade_off=(0, -1.2 * SS))
        # cuff in the trim colour
        cuff_c = (elbow[0] + d2[0] * L2 * 0.72, elbow[1] + d2[1] * L2 * 0.72)
        cuff = capsule_pts((cuff_c[0] - d2[0] * 0.5, cuff_c[1] - d2[1] * 0.5),
                           (cuff_c[0] + d2[0] * 0.5, cuff_c[1] + d2[1] * 0.5), 2.05)
        cv.shape(self.pts(cuff), self.trim, self.line, lw * 0.7)
        hand_c = (wrist[0] + d2[0] * 1.4, wrist[1] + d2[1] * 1.4)
        self.hands[hand_index] = hand_c
        if hand == "point":
            finger_end = (hand_c[0] + d2[0] * 4.0, hand_c[1] + d2[1] * 4.0)
            cv.shape(self.pts(capsule_pts(hand_c, finger_end, 0.95, 0.85)), SKIN, self.skin_line, lw)
            cv.shape(self.pts(ellipse_pts(hand_c[0], hand_c[1], 2.2, 2.2)), SKIN, self.skin_line, lw)
            self.finger_tip = finger_end
        elif hand == "open":
            # a palm with a thumb: reads as an open, waving hand
            cv.shape(self.pts(ellipse_pts(hand_c[0], hand_c[1], 2.5, 2.7,
                                          rot=math.degrees(math.atan2(d2[1], d2[0])) + 90)),
                     SKIN, self.skin_line, lw, shade_col=SKIN_SHADE, shade_off=(0, -1 * SS))
            tang = (-d2[1] * side, d2[0] * side)
            th = (hand_c[0] - tang[0] * 2.6 - d2[0] * 0.4, hand_c[1] - tang[1] * 2.6 - d2[1] * 0.4)
            cv.shape(self.pts(capsule_pts(hand_c, th, 1.0, 0.9)), SKIN, self.skin_line, lw * 0.9)
            cv.shape(self.pts(ellipse_pts(hand_c[0], hand_c[1], 2.3, 2.5,
                                          rot=math.degrees(math.atan2(d2[1], d2[0])) + 90)), SKIN)
        elif hand == "hip":
            cv.shape(self.pts(ellipse_pts(hand_c[0], hand_c[1], 2.1, 2.4)), SKIN, self.skin_line, lw)
        else:
            cv.shape(self.pts(ellipse_pts(hand_c[0], hand_c[1], 2.4, 2.4)), SKIN, self.skin_line, lw,
                     shade_col=SKIN_SHADE, shade_off=(0, -1 * SS))
        # puffed sleeve over the shoulder
        sl = ellipse_pts(shoulder[0] + d1[0] * 1.2, shoulder[1] + d1[1] * 1.2, 3.5, 3.3, n=48)
        cv.shape(self.pts(sl), ((self.light, self.main), self.P(0, shoulder[1] + 3.5)[1],
                                self.P(0, shoulder[1] - 3.5)[1]),
                 self.line, lw, shade_col=self.dark, shade_off=(-1.6 * SS * side, 1.4 * SS))

    def motion_lines(self, where):
        """Two short arcs beside the waving hand."""
        side = -1 if where == "left" else 1
        hx, hy = self.hands[0 if side == -1 else 1]
        mid = 180.0 if side < 0 else 0.0
        for k, r in enumerate((4.2, 6.4)):
            arc = ellipse_pts(hx - 1.0 * side, hy, r, r, start=mid - 35, end=mid + 35, n=20)
            self.cv.stroke(self.pts(arc), (255, 255, 255, 230 - 70 * k), 1.1 * SS)

    def sparkles(self, kind, shoulders, lean, pose):
        cv = self.cv
        if kind == "point" and hasattr(self, "finger_tip"):
            fx, fy = self.finger_tip
            spots = [(fx + 3.5, fy + 3.0, 3.2), (fx - 4.0, fy + 5.0, 1.8), (fx + 6.0, fy - 2.0, 1.5)]
        else:
            hy = self.head_c[1]
            spots = [(-24.0, hy + 14.0, 2.8), (24.0, hy + 12.0, 2.8), (-28.0, hy - 2.0, 1.7),
                     (28.0, hy - 4.0, 1.7)]
        for x, y, r in spots:
            star = star_pts(x, y, r, r * 0.38, n=4, rot=-90)
            cv.shape(self.pts(star), (255, 236, 150), (200, 150, 60), 0.5 * SS)


def make_idol_set(word):
    idol = Idol(word)
    return [save_png(idol.draw(pose), "idles/c_%s_%d.png" % (word, pose)) for pose in range(1, 8)]


def make_dummy():
    """The placeholder the idol sprite is created with before its first pose is set: the same size as
    the poses (so the sprite's scale stays right when the pose texture replaces it), a faint grey
    stand-in figure that only shows if a pose picture were missing."""
    figure = Idol("white").draw(6)
    alpha = figure.getchannel("A").point(lambda v: v * 96 // 255)
    dummy = Image.new("RGBA", figure.size, (150, 156, 170, 0))
    dummy.putalpha(alpha)
    return [save_png(dummy, "idles/c_dummy.png")]


def make_shadow():
    """A soft dark ellipse; the game scales it under each idol and draws it at half opacity."""
    w, h = units_to_px(SHADOW_UNITS)
    cv = Canvas(w * SS, h * SS)
    for k in range(6):
        t = k / 5.0
        rx = (w / 2.0 - 8) * (1.0 - 0.45 * t) * SS
        ry = (h / 2.0 - 7) * (1.0 - 0.45 * t) * SS
        cv.paint(blur_mask(cv.mask(ellipse_pts(w * SS / 2.0, h * SS / 2.0, rx, ry, n=120)), 2.5 * SS),
                 (16, 10, 24), 0.18 + 0.1 * t)
    return [save_png(cv.final((w, h)), "common/chara_shadow.png")]


# ----------------------------------------------------------------------------------------------
# The crowd: fans seen from behind as dark silhouettes with penlights. Only the top of the strip
# shows between the stage and the bottom tab, so heads and penlights sit in its upper third.

FAN_SS = 2

# Per stage: the penlight colours, the rim light the stage throws on the heads, and the rows of
# fans (count, head centre y in units from the top, head radius). Later eras draw bigger crowds.
CROWDS = {
    1: dict(lights=["red", "white", "yellow", "red", "pink"], rim=(255, 176, 96),
            rows=[(6, 40, 9.0), (5, 60, 12.5)]),
    2: dict(lights=["blue", "green", "white", "yellow", "pink"], rim=(255, 150, 110),
            rows=[(7, 38, 8.5), (6, 60, 12.5)]),
    3: dict(lights=["red", "white", "purple", "yellow", "pink", "blue"], rim=(255, 214, 140),
            rows=[(9, 34, 7.5), (7, 46, 9.5), (6, 64, 12.5)]),
    4: dict(lights=["blue", "purple", "white", "cyan", "pink", "green"], rim=(150, 170, 255),
            rows=[(10, 32, 7.0), (8, 45, 9.5), (6, 63, 12.5)]),
    5: dict(lights=["pink", "cyan", "yellow", "white", "green", "red", "purple"], rim=(255, 140, 200),
            rows=[(12, 30, 6.5), (10, 42, 8.5), (7, 56, 11.0), (6, 72, 13.0)]),
    6: dict(lights=["cyan", "white", "purple", "cyan", "blue", "pink"], rim=(90, 230, 255),
            rows=[(12, 30, 6.5), (10, 42, 8.5), (7, 56, 11.0), (6, 72, 13.0)]),
}
PENLIGHT = {
    "red": (255, 70, 90), "blue": (70, 140, 255), "green": (80, 255, 120), "yellow": (255, 236, 70),
    "purple": (190, 110, 255), "white": (245, 245, 255), "pink": (255, 120, 200), "cyan": (80, 240, 255),
}
# Arm states a fan cycles through, one per crowd picture: (angle of the penlight arm from straight
# up, positive towards the fan's lit side; second arm angle or None; head lift in units).
FAN_STATES = [(0, None, 0.0), (34, None, 0.0), (-28, None, 0.0), (-18, 18, 2.5), (118, None, -0.5),
              (14, None, 3.0)]


class Crowd:
    """Draws the six cheering pictures of one stage's crowd."""

    K = palette.SCALE * FAN_SS

    def __init__(self, stage):
        self.stage = stage
        self.spec = CROWDS[stage]
        rnd = random.Random(1000 + stage)
        self.fans = []
        lights = self.spec["lights"]
        for row, (count, y, r) in enumerate(self.spec["rows"]):
            # spread a little past both edges so that the strip has no gaps at its sides
            step = 340.0 / count
            for i in range(count):
                x = -10.0 + step * (i + 0.5) + rnd.uniform(-0.25, 0.25) * step + (step * 0.3 if row % 2 else 0)
                fan = dict(x=x, y=y + rnd.uniform(-2.0, 2.0), r=r * rnd.uniform(0.92, 1.08),
                           hand=rnd.choice((-1, 1)), offset=rnd.randrange(6),
                           light=PENLIGHT[lights[rnd.randrange(len(lights))]],
                           hair=rnd.choice(("short", "short", "pony", "long", "cap", "bun")),
                           tone=rnd.uniform(0.0, 1.0), row=row)
                self.fans.append(fan)

    def P(self, x, y):
        return (x * self.K, y * self.K)

    def pts(self, unit_pts):
        return [self.P(x, y) for x, y in unit_pts]

    def draw(self, frame):
        w, h = units_to_px(FAN_UNITS)
        cv = Canvas(w * FAN_SS, h * FAN_SS)
        rows = len(self.spec["rows"])
        # back rows first; each row is a little lighter (further away, hazier)
        for row in range(rows):
            if row == rows - 1:
                # the mass of the crowd below the heads, so no floor shows between the front row
                top = self.spec["rows"][row][1] + 10
                m = cv.mask(self.pts([(0, top), (320, top), (320, 200), (0, 200)]))
                fade = gradient_column(m.height, (0, 0, 0), (255, 255, 255), top * self.K, (top + 40) * self.K)
                cv.paint(ImageChops.multiply(m, fade.convert("L").resize(m.size, Image.NEAREST)), (16, 14, 26))
            for fan in [f for f in self.fans if f["row"] == row]:
                self.fan(cv, fan, frame, 1.0 - row / float(max(1, rows - 1)))
        return cv.final((w, h))

    def fan(self, cv, fan, frame, depth):
        x, y, r = fan["x"], fan["y"], fan["r"]
        a_main, a_second, lift = FAN_STATES[(frame - 1 + fan["offset"]) % len(FAN_STATES)]
        y -= lift
        hand = fan["hand"]
        body_col = mix((18, 16, 30), (44, 40, 64), 0.25 * depth + 0.15 * fan["tone"])
        rim = self.spec["rim"]
        sh_y = y + r * 1.15
        arms = [(hand, a_main)] + ([(-hand, a_second)] if a_second is not None else [])
        # arms and penlights go behind the head and shoulders of their own fan
        sticks = []
        for side, ang in arms:
            shoulder = (x + side * r * 1.35, sh_y + r * 0.35)
            a = math.radians(ang * side)
            if ang > 90:
                # the penlight held low, pointing outwards at shoulder height
                elbow = (shoulder[0] + side * r * 0.9, shoulder[1] + r * 0.5)
                hand_p = (elbow[0] + side * r * 0.9, elbow[1] - r * 0.6)
                d = (side * 0.55, -0.83)
            else:
                d = (math.sin(a), -math.cos(a))
                elbow = (shoulder[0] + d[0] * r * 1.1 + side * r * 0.15, shoulder[1] + d[1] * r * 1.1)
                hand_p = (elbow[0] + d[0] * r * 1.05, elbow[1] + d[1] * r * 1.05)
            cv.shape(self.pts(capsule_pts(shoulder, elbow, r * 0.36, r * 0.3)), body_col)
            cv.shape(self.pts(capsule_pts(elbow, hand_p, r * 0.3, r * 0.28)), body_col)
            cv.shape(self.pts(ellipse_pts(hand_p[0], hand_p[1], r * 0.34, r * 0.34)), body_col)
            tip = (hand_p[0] + d[0] * r * 1.7, hand_p[1] + d[1] * r * 1.7)
            sticks.append((hand_p, tip))
        # shoulders and back
        back = [(x - r * 2.5, 200.0 + 5), (x - r * 2.0, sh_y + r * 1.2), (x - r * 1.5, sh_y + r * 0.1),
                (x - r * 0.5, sh_y - r * 0.25), (x + r * 0.5, sh_y - r * 0.25), (x + r * 1.5, sh_y + r * 0.1),
                (x + r * 2.0, sh_y + r * 1.2), (x + r * 2.5, 200.0 + 5)]
        self.silhouette(cv, catmull(back, closed=False), body_col, rim, r)
        # head, seen from behind, with a few hair styles so that the crowd is not all the same
        head = ellipse_pts(x, y, r, r * 1.04, n=60)
        style = fan["hair"]
        extra = []
        if style == "pony":
            extra.append(capsule_pts((x + r * 0.2, y + r * 0.2), (x + r * 0.35, y + r * 1.45), r * 0.32, r * 0.2))
        elif style == "long":
            extra.append(catmull([(x - r * 1.02, y), (x - r * 1.05, y + r * 1.6), (x, y + r * 1.75),
                                  (x + r * 1.05, y + r * 1.6), (x + r * 1.02, y)], samples=8))
        elif style == "bun":
            extra.append(ellipse_pts(x, y - r * 0.95, r * 0.42, r * 0.38))
        elif style == "cap":
            extra.append(ellipse_pts(x, y - r * 0.25, r * 1.12, r * 0.85))
        for e in extra:
            self.silhouette(cv, e, body_col, rim, r)
        self.silhouette(cv, head, body_col, rim, r)
        # the penlights: a white-hot core in a coloured tube, with a wide glow
        for hand_p, tip in sticks:
            tube = self.pts(capsule_pts(hand_p, tip, r * 0.2, r * 0.2))
            cv.glow(tube, fan["light"], r * 0.55 * self.K, 0.9)
            cv.glow(tube, fan["light"], r * 0.2 * self.K, 1.0)
            cv.shape(tube, fan["light"])
            core = self.pts(capsule_pts(hand_p, tip, r * 0.09, r * 0.09))
            cv.shape(core, mix(fan["light"], (255, 255, 255), 0.7))
            cv.shape(self.pts(capsule_pts(hand_p, (hand_p[0] + (hand_p[0] - tip[0]) * 0.25,
                                                   hand_p[1] + (hand_p[1] - tip[1]) * 0.25),
                                          r * 0.22, r * 0.22)), (40, 40, 52))

    def silhouette(self, cv, unit_pts, col, rim, r):
        m = cv.shape(self.pts(unit_pts), col)
        # the stage light catches the top edge
        moved = ImageChops.offset(m, 0, int(r * 0.22 * self.K))
        edge = blur_mask(ImageChops.subtract(m, moved), r * 0.06 * self.K + 1)
        cv.paint(ImageChops.multiply(edge, m), rim, 0.75)


def make_fan_set(stage):
    crowd = Crowd(stage)
    return [save_png(crowd.draw(frame), "fans/fan_%d_%d.png" % (stage, frame)) for frame in FAN_FRAMES]


# ----------------------------------------------------------------------------------------------
# The stage pictures. The pedestal picture is laid with its top on the stage's reference line and
# the floor picture 285 units lower, so in pedestal units (y down from its top):
#   up to DECK_BACK   the backdrop (its upper part hides under the status bar on most screens),
#   DECK_BACK..DECK_FRONT the deck, where the idols' feet stand (about 215-235),
#   DECK_FRONT..APRON_BOTTOM the front face of the stage, then a short shadow on the floor,
#   below that transparent, so that the floor picture shows.
# The crowd strip covers the pedestal from 250 down and the bottom tab from about 320-338.

STAGE_SS = 2
DECK_BACK = 192.0
DECK_FRONT = 247.0
APRON_BOTTOM = 284.0
VANISH = (160.0, 60.0)  # where the deck's boards and the floor's lines meet


class Painter:
    """Convenience drawing in design units (y down from the picture's top) on a supersampled canvas."""

    K = palette.SCALE * STAGE_SS

    def __init__(self, units):
        self.units = units
        w, h = units_to_px(units)
        self.size = (w, h)
        self.cv = Canvas(w * STAGE_SS, h * STAGE_SS)

    def U(self, x, y):
        return (x * self.K, y * self.K)

    def pts(self, unit_pts):
        return [self.U(p[0], p[1]) for p in unit_pts]

    def rect_pts(self, x0, y0, x1, y1):
        return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]

    def grad(self, top, bottom, y0, y1):
        return ((top, bottom), y0 * self.K, y1 * self.K)

    def fill(self, unit_pts, fill, opacity=1.0, blur=0.0):
        m = self.cv.mask(self.pts(unit_pts))
        if blur:
            m = blur_mask(m, blur * self.K)
        self.cv.paint(m, fill, opacity)
        return m

    def rect(self, x0, y0, x1, y1, fill, opacity=1.0, blur=0.0):
        return self.fill(self.rect_pts(x0, y0, x1, y1), fill, opacity, blur)

    def ellipse(self, cx, cy, rx, ry, fill, opacity=1.0, blur=0.0, rot=0.0):
        return self.fill(ellipse_pts(cx, cy, rx, ry, rot=rot, n=90), fill, opacity, blur)

    def line(self, p0, p1, colour, width, opacity=1.0, blur=0.0):
        m = Image.new("L", self.cv.img.size, 0)
        ImageDraw.Draw(m).line([self.U(*p0), self.U(*p1)], fill=255, width=max(1, int(width * self.K)))
        if blur:
            m = blur_mask(m, blur * self.K)
        self.cv.paint(m, colour, opacity)

    def beam(self, top, bottom, w_top, w_bottom, colour, opacity=0.3, blur=3.0):
        """A spotlight cone fading out towards its foot."""
        (tx, ty), (bx, by) = top, bottom
        pts = [(tx - w_top / 2, ty), (tx + w_top / 2, ty), (bx + w_bottom / 2, by), (bx - w_bottom / 2, by)]
        m = self.cv.mask(self.pts(pts))
        fade = gradient_column(m.height, (255, 255, 255), (60, 60, 60), ty * self.K, by * self.K)
        fade = fade.convert("L").resize(m.size, Image.NEAREST)
        m = ImageChops.multiply(m, fade)
        self.cv.paint(blur_mask(m, blur * self.K), colour, opacity)

    def star(self, cx, cy, r, colour, opacity=1.0, points=4, inner=0.35, blur=0.0):
        self.fill(star_pts(cx, cy, r, r * inner, n=points), colour, opacity, blur)

    def pattern(self):
        """A transparent layer to draw many small shapes on with ImageDraw; lay it with lay()."""
        layer = Image.new("RGBA", self.cv.img.size, (0, 0, 0, 0))
        return layer, ImageDraw.Draw(layer, "RGBA")

    def lay(self, layer, clip_pts=None, blur=0.0):
        if blur:
            layer = layer.filter(ImageFilter.GaussianBlur(blur * self.K))
        if clip_pts is not None:
            a = ImageChops.multiply(layer.getchannel("A"), self.cv.mask(self.pts(clip_pts)))
            layer.putalpha(a)
        self.cv.img.alpha_composite(layer)

    def box(self, x0, y0, x1, y1):
        return [x0 * self.K, y0 * self.K, x1 * self.K, y1 * self.K]

    def final(self):
        return self.cv.final(self.size)


def deck_boards(pt, y_back, y_front, colour, count=16, opacity=0.35, width=0.5):
    """Boards of a deck or floor running towards the vanishing point."""
    vx, vy = VANISH
    for i in range(-count // 2, count // 2 + 1):
        xf = 160.0 + i * (420.0 / count)
        t = (y_back - vy) / (y_front - vy)
        xb = vx + (xf - vx) * t
        pt.line((xb, y_back), (xf, y_front), colour, width, opacity)


def deck_rows(pt, y_back, y_front, colour, count=5, opacity=0.3, width=0.4):
    """Cross lines of a deck, closer together towards the back."""
    for i in range(1, count):
        t = (i / float(count)) ** 1.5
        y = y_back + (y_front - y_back) * t
        pt.line((0, y), (320, y), colour, width, opacity)


def apron(pt, top, bottom, lip, bulbs=None, bulb_step=16.0):
    """The front face of the stage with a lit lip and an optional row of lamps, then its shadow."""
    pt.rect(0, DECK_FRONT, 320, APRON_BOTTOM, pt.grad(top, bottom, DECK_FRONT, APRON_BOTTOM))
    pt.rect(0, DECK_FRONT - 0.6, 320, DECK_FRONT + 2.2, lip)
    pt.rect(0, DECK_FRONT + 2.2, 320, DECK_FRONT + 3.4, shade(lip, 0.6), 0.8)
    if bulbs:
        y = (DECK_FRONT + APRON_BOTTOM) / 2.0 + 2
        x = bulb_step / 2.0
        while x < 320:
            pt.ellipse(x, y, 3.2, 3.2, bulbs, 0.55, blur=2.2)
            pt.ellipse(x, y, 1.5, 1.5, mix(bulbs, (255, 255, 255), 0.6))
            x += bulb_step
    # the shadow the stage throws onto the floor in front of it
    m = pt.cv.mask(pt.pts(pt.rect_pts(0, APRON_BOTTOM, 320, APRON_BOTTOM + 14)))
    fade = gradient_column(m.height, (150, 150, 150), (0, 0, 0), APRON_BOTTOM * pt.K, (APRON_BOTTOM + 14) * pt.K)
    m = ImageChops.multiply(m, fade.convert("L").resize(m.size, Image.NEAREST))
    pt.cv.paint(m, (8, 4, 12))


def deck(pt, back, front, board_col, pools, pool_col, gloss=None):
    pt.rect(0, DECK_BACK, 320, DECK_FRONT, pt.grad(back, front, DECK_BACK, DECK_FRONT))
    deck_boards(pt, DECK_BACK, DECK_FRONT, board_col)
    deck_rows(pt, DECK_BACK, DECK_FRONT, board_col)
    # the back edge of the deck meets the backdrop in a soft dark line
    pt.rect(0, DECK_BACK - 1.2, 320, DECK_BACK + 3.0, (0, 0, 0), 0.35, blur=1.2)
    for x in pools:
        pt.ellipse(x, 224, 34, 9.5, pool_col, 0.28, blur=3.0)
        pt.ellipse(x, 224, 20, 5.5, pool_col, 0.22, blur=2.0)
    if gloss:
        pt.rect(0, DECK_FRONT - 9, 320, DECK_FRONT - 1, gloss, 0.18, blur=2.0)


def spots(pt, xs, y_lamp, colour, foot_y=224.0, spread=0.0, opacity=0.22):
    """Lamps on a bar and their beams down onto the deck."""
    for i, x in enumerate(xs):
        fx = x + spread * (1 if i % 2 else -1)
        pt.beam((x, y_lamp), (fx, foot_y), 7, 66, colour, opacity, blur=3.0)
    for x in xs:
        pt.ellipse(x, y_lamp, 6.0, 4.5, colour, 0.5, blur=2.5)
        pt.ellipse(x, y_lamp, 3.6, 2.6, (40, 36, 44))
        pt.ellipse(x, y_lamp + 1.2, 2.6, 1.5, mix(colour, (255, 255, 255), 0.6))


def truss(pt, y, colour, height=7.0):
    pt.rect(0, y, 320, y + height, colour)
    layer, d = pt.pattern()
    step = height
    x = 0.0
    dark = shade(colour, 0.55)
    while x < 320:
        d.line([pt.U(x, y)[0], pt.U(x, y)[1], pt.U(x + step, y + height)[0], pt.U(x + step, y + height)[1]],
               fill=tuple(dark) + (255,), width=int(0.8 * pt.K))
        d.line([pt.U(x + step, y)[0], pt.U(x + step, y)[1], pt.U(x, y + height)[0], pt.U(x, y + height)[1]],
               fill=tuple(dark) + (255,), width=int(0.8 * pt.K))
        x += step
    pt.lay(layer, pt.rect_pts(0, y + 0.8, 320, y + height - 0.8))
    pt.rect(0, y, 320, y + 0.9, shade(colour, 1.3))
    pt.rect(0, y + height - 0.9, 320, y + height, dark)


# Stage 1: a small live house. Brick wall, warm amber spots, worn wooden boards.
def daiza_1(pt):
    pt.rect(0, 0, 320, DECK_BACK, pt.grad((40, 18, 20), (112, 52, 44), 0, DECK_BACK))
    layer, d = pt.pattern()
    rnd = random.Random(11)
    bh, bw = 9.0, 22.0
    row = 0
    y = 0.0
    while y < DECK_BACK:
        x = -bw / 2 if row % 2 else 0.0
        while x < 320:
            f = rnd.uniform(0.8, 1.15)
            c = shade((150, 70, 56), f)
            d.rounded_rectangle(pt.box(x + 0.7, y + 0.7, x + bw - 0.7, y + bh - 0.7), radius=int(0.8 * pt.K),
                                fill=tuple(c) + (120,))
            x += bw
        y += bh
        row += 1
    pt.lay(layer)
    # warm wash in the middle, darker corners
    pt.ellipse(160, 150, 190, 90, (255, 170, 90), 0.25, blur=25)
    pt.rect(0, 0, 320, 60, pt.grad((10, 4, 8), (40, 18, 20), 0, 60), 0.6)
    truss(pt, 48, (70, 66, 72))
    spots(pt, [40, 120, 200, 280], 58, (255, 190, 110), spread=6, opacity=0.2)
    # a small neon star sign at each side of the wall
    for x in (22, 298):
        pt.star(x, 120, 11, (255, 120, 160), 0.5, points=5, inner=0.45, blur=2.5)
        pt.star(x, 120, 9, (255, 200, 220), 1.0, points=5, inner=0.45)
    deck(pt, (96, 60, 40), (150, 98, 62), (60, 34, 22), [80, 240], (255, 200, 130))
    apron(pt, (46, 30, 28), (20, 12, 14), (190, 130, 80), bulbs=(255, 196, 120), bulb_step=20)


# Stage 2: an open-air stage at dusk. Sunset sky, town skyline, white roof frame, bunting.
def daiza_2(pt):
    pt.rect(0, 0, 320, DECK_BACK, pt.grad((46, 52, 120), (250, 150, 110), 20, 180))
    pt.ellipse(232, 178, 36, 22, (255, 220, 150), 0.5, blur=12)
    # distant town
    rnd = random.Random(22)
    x = 0.0
    while x < 320:
        w = rnd.uniform(10, 24)
        hgt = rnd.uniform(14, 40)
        pt.rect(x, DECK_BACK - hgt, x + w - 1.5, DECK_BACK, (84, 60, 104), 0.85)
        for wy in range(int(DECK_BACK - hgt + 4), int(DECK_BACK - 3), 6):
            for wx in range(int(x + 2), int(x + w - 4), 5):
                if rnd.random() < 0.35:
                    pt.rect(wx, wy, wx + 2, wy + 2.5, (255, 220, 140), 0.8)
        x += w
    pt.rect(0, DECK_BACK - 12, 320, DECK_BACK, pt.grad((84, 60, 104), (60, 46, 84), DECK_BACK - 12, DECK_BACK), 0.6)
    # the roof frame and its side posts
    for x0 in (0, 308):
        pt.rect(x0, 40, x0 + 12, DECK_BACK, pt.grad((236, 236, 246), (176, 176, 196), 40, DECK_BACK))
        pt.rect(x0 + 9 if x0 == 0 else x0, 40, x0 + 12 if x0 == 0 else x0 + 3, DECK_BACK, (150, 150, 172), 0.6)
    truss(pt, 40, (228, 228, 240), height=9)
    # bunting
    colours = [(255, 110, 120), (255, 210, 90), (110, 200, 255), (130, 220, 140), (200, 140, 255)]
    for k, (y0, sag) in enumerate(((70, 16), (96, 12))):
        n = 18
        for i in range(n):
            t0, t1 = i / float(n), (i + 0.8) / float(n)
            def at(t):
                return (12 + t * 296, y0 + sag * 4 * t * (1 - t))
            p0, p1 = at(t0), at(t1)
            tip = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2 + 10)
            pt.fill([p0, p1, tip], colours[(i + k * 2) % len(colours)], 0.95)
        for i in range(40):
            t0, t1 = i / 40.0, (i + 1) / 40.0
            pt.line((12 + t0 * 296, y0 + sag * 4 * t0 * (1 - t0)), (12 + t1 * 296, y0 + sag * 4 * t1 * (1 - t1)),
                    (250, 250, 255), 0.5, 0.9)
    spots(pt, [60, 160, 260], 52, (255, 236, 200), spread=10, opacity=0.16)
    deck(pt, (150, 116, 96), (206, 166, 130), (110, 80, 64), [90, 230], (255, 230, 190))
    apron(pt, (120, 86, 110), (70, 48, 70), (250, 240, 240), bulbs=(255, 230, 160), bulb_step=26)


# Stage 3: a concert hall. Red velvet, a gold valance, polished wood.
def daiza_3(pt):
    pt.rect(0, 0, 320, DECK_BACK, pt.grad((60, 8, 20), (150, 30, 44), 0, DECK_BACK))
    # curtain folds
    layer, d = pt.pattern()
    fold = 16.0
    x = 0.0
    while x < 320:
        for k in range(8):
            t = k / 8.0
            c = mix((190, 46, 60), (90, 10, 24), abs(t - 0.5) * 2)
            d.rectangle(pt.box(x + t * fold, 0, x + (t + 0.125) * fold + 0.3, DECK_BACK), fill=tuple(c) + (150,))
        x += fold
    pt.lay(layer)
    pt.ellipse(160, 165, 170, 70, (255, 200, 150), 0.18, blur=20)
    # side curtains, tied back
    for side in (-1, 1):
        x0 = 0 if side < 0 else 320
        pts = [(x0, 0), (x0 - side * 44, 0), (x0 - side * 30, 110), (x0 - side * 18, 128), (x0 - side * 22, 150),
               (x0 - side * 14, DECK_BACK), (x0, DECK_BACK)]
        pt.fill(catmull(pts, closed=True, samples=6), pt.grad((120, 14, 30), (170, 34, 50), 0, DECK_BACK))
        pt.fill(catmull(pts, closed=True, samples=6), (40, 0, 10), 0.35, blur=4)
        pt.ellipse(x0 - side * 20, 128, 7, 4, (240, 196, 90))
    # gold valance with scallops and tassels
    val = [(0, 0), (320, 0), (320, 62)]
    n = 8
    for i in range(n):
        cx = 320 - (i + 0.5) * 320.0 / n
        val += ellipse_pts(cx, 60, 320.0 / n / 2, 9, start=0, end=180, n=16)
    val.append((0, 62))
    pt.fill(val, pt.grad((100, 10, 24), (176, 36, 52), 0, 70))
    pt.rect(0, 44, 320, 50, pt.grad((255, 226, 130), (200, 150, 60), 44, 50))
    for i in range(n + 1):
        x = i * 320.0 / n
        pt.line((x, 60), (x, 74), (240, 196, 90), 1.0)
        pt.ellipse(x, 76, 2.2, 3.2, (250, 210, 110))
    spots(pt, [50, 110, 210, 270], 30, (255, 236, 200), spread=8, opacity=0.14)
    deck(pt, (110, 60, 36), (180, 110, 64), (90, 48, 28), [80, 160, 240], (255, 230, 190), gloss=(255, 230, 200))
    apron(pt, (70, 20, 26), (30, 6, 12), (236, 190, 90))


# Stage 4: an arena. Big LED screen, blue and violet light, glossy black deck with a light strip.
def daiza_4(pt):
    pt.rect(0, 0, 320, DECK_BACK, pt.grad((6, 8, 28), (30, 26, 80), 0, DECK_BACK))
    # LED screen
    sx0, sy0, sx1, sy1 = 34, 66, 286, 176
    pt.rect(sx0 - 3, sy0 - 3, sx1 + 3, sy1 + 3, (20, 22, 40))
    pt.rect(sx0, sy0, sx1, sy1, pt.grad((90, 40, 160), (230, 90, 170), sy0, sy1))
    pt.ellipse(160, 121, 70, 40, (255, 170, 230), 0.5, blur=14)
    heart = catmull([(160, 108, True), (172, 96), (186, 104), (182, 122), (160, 142, True), (138, 122), (134, 104),
                     (148, 96)], samples=10)
    pt.fill(heart, (255, 230, 244), 0.9)
    pt.fill(heart, (255, 255, 255), 0.6, blur=3)
    layer, d = pt.pattern()
    step = 3.0
    yy = sy0 + 1.5
    while yy < sy1:
        d.line([pt.U(sx0, yy)[0], pt.U(sx0, yy)[1], pt.U(sx1, yy)[0], pt.U(sx1, yy)[1]], fill=(10, 0, 30, 70),
               width=max(1, int(0.5 * pt.K)))
        yy += step
    pt.lay(layer)
    for x, y, r in ((70, 86, 5), (250, 92, 6), (96, 150, 4), (226, 152, 4.5), (124, 80, 3)):
        pt.star(x, y, r, (255, 255, 255), 0.85)
    # lasers and side lights
    for side in (-1, 1):
        x0 = 160 - side * 170
        for k in range(3):
            pt.line((x0, 40 + k * 8), (160 + side * (30 + k * 40), DECK_BACK), (110, 200, 255), 0.7, 0.35, blur=0.6)
    truss(pt, 34, (60, 64, 86))
    spots(pt, [30, 95, 160, 225, 290], 44, (140, 170, 255), spread=12, opacity=0.16)
    deck(pt, (14, 14, 26), (44, 44, 70), (90, 110, 170), [70, 160, 250], (150, 180, 255), gloss=(160, 190, 255))
    apron(pt, (24, 24, 40), (8, 8, 16), (120, 200, 255), bulbs=(110, 190, 255), bulb_step=12)


# Stage 5: a dome at night. Starry sky under the roof arch, light towers, a white deck trimmed pink.
def daiza_5(pt):
    pt.rect(0, 0, 320, DECK_BACK, pt.grad((8, 10, 40), (70, 40, 110), 0, DECK_BACK))
    rnd = random.Random(55)
    for _ in range(90):
        x, y = rnd.uniform(0, 320), rnd.uniform(0, 160)
        r = rnd.uniform(0.4, 1.2)
        pt.ellipse(x, y, r, r, (255, 255, 240), rnd.uniform(0.4, 0.9))
    for x, y in ((60, 96), (262, 88), (200, 140)):
        pt.star(x, y, 4.5, (255, 250, 220), 0.9)
    # the dome's roof ribs
    for k in range(4):
        r = 190 + k * 26
        arc = ellipse_pts(160, 260 + k * 8, r, 200 + k * 14, start=200, end=340, n=60)
        for i in range(len(arc) - 1):
            pt.line(arc[i], arc[i + 1], (160, 150, 220), 0.6, 0.35)
    # audience stands glowing in the distance
    layer, d = pt.pattern()
    cols = [(255, 120, 200), (90, 230, 255), (255, 240, 120), (255, 255, 255)]
    for _ in range(420):
        x, y = rnd.uniform(0, 320), rnd.uniform(DECK_BACK - 34, DECK_BACK - 2)
        c = cols[rnd.randrange(len(cols))]
        r = 0.7
        d.ellipse(pt.box(x - r, y - r, x + r, y + r), fill=tuple(c) + (200,))
    pt.rect(0, DECK_BACK - 36, 320, DECK_BACK, pt.grad((40, 26, 70), (24, 16, 44), DECK_BACK - 36, DECK_BACK))
    pt.lay(layer)
    # light towers
    for x0 in (4, 298):
        pt.rect(x0, 36, x0 + 18, DECK_BACK, pt.grad((60, 60, 90), (36, 36, 60), 36, DECK_BACK))
        for yy in range(44, 120, 12):
            for xx in (x0 + 5, x0 + 13):
                pt.ellipse(xx, yy, 3.4, 3.4, (255, 250, 230), 0.6, blur=2)
                pt.ellipse(xx, yy, 2.0, 2.0, (255, 255, 250))
    spots(pt, [70, 130, 190, 250], 40, (255, 150, 220), spread=18, opacity=0.15)
    spots(pt, [100, 220], 36, (110, 230, 255), spread=-20, opacity=0.12)
    deck(pt, (190, 180, 210), (245, 240, 250), (170, 150, 200), [80, 160, 240], (255, 190, 240), gloss=(255, 255, 255))
    apron(pt, (236, 110, 170), (150, 50, 110), (255, 236, 246), bulbs=(255, 255, 240), bulb_step=14)


# Stage 6: a stage beyond time. Dark space, a cyan grid, rings of light, a glass deck.
def daiza_6(pt):
    pt.rect(0, 0, 320, DECK_BACK, pt.grad((4, 4, 16), (24, 16, 60), 0, DECK_BACK))
    # perspective grid on the back wall
    for i in range(-10, 11):
        pt.line((160 + i * 8, 120), (160 + i * 40, DECK_BACK), (60, 220, 255), 0.4, 0.35)
    for k in range(6):
        y = 120 + (DECK_BACK - 120) * (k / 6.0) ** 1.6
        pt.line((0, y), (320, y), (60, 220, 255), 0.4, 0.3)
    pt.rect(0, 0, 320, 124, pt.grad((4, 4, 16), (18, 12, 46), 0, 124))
    # rings of light behind the group
    for k, (rx, ry, c, o) in enumerate(((120, 46, (90, 230, 255), 0.8), (94, 34, (200, 120, 255), 0.7),
                                        (150, 58, (90, 230, 255), 0.4))):
        ring = ellipse_pts(160, 128, rx, ry, n=120)
        for i in range(len(ring)):
            pt.line(ring[i - 1], ring[i], c, 0.9, o)
        pt.fill(ring, c, 0.05)
    pt.ellipse(160, 128, 60, 22, (140, 240, 255), 0.25, blur=12)
    rnd = random.Random(66)
    for _ in range(16):
        x, y = rnd.uniform(10, 310), rnd.uniform(20, 110)
        r = rnd.uniform(3, 7)
        hexa = ellipse_pts(x, y, r, r, n=6, rot=30)
        for i in range(6):
            pt.line(hexa[i - 1], hexa[i], (120, 220, 255), 0.4, 0.5)
    for _ in range(40):
        x, y = rnd.uniform(0, 320), rnd.uniform(0, 120)
        pt.ellipse(x, y, 0.6, 0.6, (200, 240, 255), rnd.uniform(0.4, 0.9))
    spots(pt, [60, 160, 260], 30, (120, 230, 255), spread=14, opacity=0.14)
    deck(pt, (16, 40, 70), (40, 110, 150), (120, 240, 255), [80, 160, 240], (140, 240, 255), gloss=(180, 250, 255))
    apron(pt, (20, 24, 56), (6, 6, 20), (120, 240, 255), bulbs=(210, 120, 255), bulb_step=10)


# The floors: the audience area in front of the stage, lit by the stage near its top.
FLOORS = {
    1: dict(top=(96, 62, 44), bottom=(24, 14, 12), lines=(40, 22, 16), spill=(255, 190, 120), kind="boards"),
    2: dict(top=(84, 120, 70), bottom=(20, 34, 26), lines=(50, 80, 44), spill=(255, 200, 150), kind="grass"),
    3: dict(top=(150, 30, 40), bottom=(40, 6, 12), lines=(230, 180, 90), spill=(255, 210, 160), kind="carpet"),
    4: dict(top=(40, 42, 66), bottom=(8, 8, 16), lines=(80, 110, 180), spill=(130, 170, 255), kind="tiles"),
    5: dict(top=(40, 86, 60), bottom=(10, 20, 18), lines=(30, 66, 46), spill=(255, 150, 220), kind="turf"),
    6: dict(top=(12, 22, 44), bottom=(2, 2, 8), lines=(80, 230, 255), spill=(120, 230, 255), kind="grid"),
}


def floor(pt, stage):
    f = FLOORS[stage]
    pt.rect(0, 0, 320, 300, pt.grad(f["top"], f["bottom"], 0, 260))
    kind = f["kind"]
    vx, vy = 160.0, -225.0  # the stage's vanishing point, seen from the floor's top
    if kind in ("boards", "tiles", "grid", "carpet"):
        n = 22 if kind != "carpet" else 4
        for i in range(-n, n + 1):
            x_top = 160 + i * (420.0 / n) * 0.5
            x_bot = vx + (x_top - vx) * (300 - vy) / (0 - vy)
            if kind == "carpet":
                continue
            pt.line((x_top, 0), (x_bot, 300), f["lines"], 0.6, 0.5 if kind != "grid" else 0.6)
    if kind in ("tiles", "grid"):
        for k in range(1, 12):
            y = 300 * (k / 12.0) ** 1.35
            pt.line((0, y), (320, y), f["lines"], 0.5, 0.45 if kind == "grid" else 0.3)
    if kind == "carpet":
        # a red carpet aisle trimmed gold on a dark floor
        pt.rect(0, 0, 320, 300, pt.grad((40, 24, 20), (10, 6, 6), 0, 260))
        aisle = [(110, 0), (210, 0), (260, 300), (60, 300)]
        pt.fill(aisle, pt.grad(f["top"], f["bottom"], 0, 260))
        pt.line((110, 0), (60, 300), f["lines"], 1.6, 0.9)
        pt.line((210, 0), (260, 300), f["lines"], 1.6, 0.9)
    if kind in ("grass", "turf"):
        rnd = random.Random(300 + stage)
        layer, d = pt.pattern()
        for k in range(9):
            y0 = 300 * (k / 9.0) ** 1.3
            y1 = 300 * ((k + 1) / 9.0) ** 1.3
            if kind == "turf" and k % 2 == 0:
                d.rectangle(pt.box(0, y0, 320, y1), fill=tuple(f["lines"]) + (110,))
        for _ in range(600 if kind == "grass" else 0):
            x, y = rnd.uniform(0, 320), rnd.uniform(0, 300)
            h = 1.5 + y / 100.0
            d.line([pt.U(x, y), pt.U(x + rnd.uniform(-0.6, 0.6), y - h)], fill=tuple(f["lines"]) + (160,),
                   width=max(1, int(0.35 * pt.K)))
        pt.lay(layer)
    # light spilling from the stage and pools of the spotlights
    m = pt.cv.mask(pt.pts(pt.rect_pts(0, 0, 320, 80)))
    fade = gradient_column(m.height, (120, 120, 120), (0, 0, 0), 0, 80 * pt.K)
    pt.cv.paint(ImageChops.multiply(m, fade.convert("L").resize(m.size, Image.NEAREST)), f["spill"])
    for x in (70, 160, 250):
        pt.ellipse(x, 40, 60, 18, f["spill"], 0.12, blur=8)
    # the far (bottom) part falls into the dark
    m = pt.cv.mask(pt.pts(pt.rect_pts(0, 150, 320, 300)))
    fade = gradient_column(m.height, (0, 0, 0), (170, 170, 170), 150 * pt.K, 300 * pt.K)
    pt.cv.paint(ImageChops.multiply(m, fade.convert("L").resize(m.size, Image.NEAREST)), (0, 0, 0))


DAIZA = {1: daiza_1, 2: daiza_2, 3: daiza_3, 4: daiza_4, 5: daiza_5, 6: daiza_6}


def make_stage(stage):
    pt = Painter(DAIZA_UNITS)
    DAIZA[stage](pt)
    made = [save_png(pt.final(), "game/stage/s%d_daiza.png" % stage)]
    pt = Painter(FLOOR_UNITS)
    floor(pt, stage)
    made.append(save_png(pt.final(), "game/stage/s%d_floor.png" % stage))
    return made


def jobs_for(only):
    """The independent pieces of work, so that they can run on several processes."""
    jobs = []
    if only in (None, "idles"):
        jobs += [(make_idol_set, w) for w in COLOUR_WORDS] + [(make_dummy, None)]
    if only in (None, "shadow"):
        jobs.append((make_shadow, None))
    if only in (None, "fans"):
        jobs += [(make_fan_set, st) for st in STAGE_IDS]
    if only in (None, "stages"):
        jobs += [(make_stage, st) for st in STAGE_IDS]
    return jobs


def run_job(job):
    fn, arg = job
    return fn() if arg is None else fn(arg)


def set_out_dir(path):
    global OUT_DIR
    OUT_DIR = path


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--only", choices=["idles", "shadow", "fans", "stages"])
    ap.add_argument("--out", default=OUT_DIR, help="folder that receives the Images tree")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = ap.parse_args()
    run_jobs(jobs_for(args.only), args.out, args.jobs)


def run_jobs(jobs, out_dir, n_jobs):
    """Runs (function, argument) pieces on up to n_jobs processes, writing under out_dir, and prints every
    file made with its pixel size. The event picture generator runs its pieces the same way."""
    set_out_dir(out_dir)
    if n_jobs > 1:
        with multiprocessing.Pool(min(n_jobs, len(jobs)), initializer=set_out_dir, initargs=(out_dir,)) as pool:
            results = pool.map(run_job, jobs)
    else:
        results = [run_job(j) for j in jobs]
    for path in sorted(p for group in results for p in group):
        with Image.open(path) as im:
            print("%s %dx%d" % (os.path.relpath(path, out_dir), im.size[0], im.size[1]))


if __name__ == "__main__":
    main()
