#!/usr/bin/python3
"""Makes the game's UI pictures: buttons, windows, tab bars, icons, gauges, the noise and the white shapes.

Every picture is drawn from shapes in code, supersampled and reduced, so the output is the same on every
run. Sizes are the design size the game shows a picture at, times palette.SCALE pixels per unit; the two
cell strips whose texture rectangles the game cuts in pixels have fixed pixel sizes instead.

Run:  /usr/bin/python3 tools/images/make_ui_images.py [--out DIR] [--only SUBSTRING ...]
It writes into resources/Images/ of the repository unless --out is given.
"""

import argparse
import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import palette as P  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_OUT = os.path.join(REPO, "resources", "Images")


# ---------------------------------------------------------------------------------------------------------
# Drawing kit. A Pic is a supersampled RGBA canvas addressed in design units, y downward from the picture's
# top edge (picture coordinates, not the game's y-up layout coordinates).

def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    """Blend two colours; keeps a fourth (alpha) channel when both have one."""
    n = min(len(c1), len(c2))
    return tuple(int(round(lerp(c1[i], c2[i], t))) for i in range(n))


def rgba(c, a=None):
    if len(c) == 4 and a is None:
        return tuple(c)
    return (c[0], c[1], c[2], 255 if a is None else int(a))


_fonts = {}


def font(px_size):
    px_size = max(1, int(round(px_size)))
    if px_size not in _fonts:
        _fonts[px_size] = ImageFont.truetype(P.FONT_PATH, px_size)
    return _fonts[px_size]


class Pic:
    def __init__(self, w_units, h_units, unit_px=P.SCALE, ss=None):
        self.w = w_units
        self.h = h_units
        self.W = int(round(w_units * unit_px))
        self.H = int(round(h_units * unit_px))
        if ss is None:
            area = self.W * self.H
            ss = 4 if area < 250_000 else (3 if area < 700_000 else 2)
        self.ss = ss
        self.k = unit_px * ss * (self.W / (w_units * unit_px))
        self.ky = unit_px * ss * (self.H / (h_units * unit_px))
        self.size = (self.W * ss, self.H * ss)
        self.img = Image.new("RGBA", self.size, (0, 0, 0, 0))

    # units to canvas pixels
    def x(self, v):
        return v * self.k

    def y(self, v):
        return v * self.ky

    def box(self, x0, y0, x1, y1):
        return [self.x(x0), self.y(y0), self.x(x1), self.y(y1)]

    # masks ------------------------------------------------------------------------------------------------
    def blank(self):
        return Image.new("L", self.size, 0)

    def rrect(self, x0, y0, x1, y1, r):
        m = self.blank()
        ImageDraw.Draw(m).rounded_rectangle(self.box(x0, y0, x1, y1), radius=max(0, r * self.k), fill=255)
        return m

    def ellipse(self, x0, y0, x1, y1):
        m = self.blank()
        ImageDraw.Draw(m).ellipse(self.box(x0, y0, x1, y1), fill=255)
        return m

    def circle(self, cx, cy, r):
        return self.ellipse(cx - r, cy - r, cx + r, cy + r)

    def poly(self, pts):
        m = self.blank()
        ImageDraw.Draw(m).polygon([(self.x(px), self.y(py)) for px, py in pts], fill=255)
        return m

    def lines(self, pts, width, round_ends=True):
        m = self.blank()
        d = ImageDraw.Draw(m)
        cp = [(self.x(px), self.y(py)) for px, py in pts]
        w = max(1, int(round(width * self.k)))
        d.line(cp, fill=255, width=w, joint="curve")
        if round_ends:
            r = w / 2
            for (cx, cy) in cp:
                d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=255)
        return m

    def text_mask(self, s, cx, cy, size, anchor="mm", stroke=0.0, spacing=0.15):
        m = self.blank()
        f = font(size * self.k)
        ImageDraw.Draw(m).multiline_text((self.x(cx), self.y(cy)), s, font=f, fill=255, anchor=anchor,
                                         align="center", spacing=spacing * size * self.k,
                                         stroke_width=int(round(stroke * self.k)), stroke_fill=255)
        return m

    def text_width(self, s, size):
        f = font(size * self.k)
        widths = [f.getlength(line) for line in s.split("\n")]
        return max(widths) / self.k

    @staticmethod
    def sub(a, b):
        return ImageChops.subtract(a, b)

    @staticmethod
    def mul(a, b):
        return ImageChops.multiply(a, b)

    @staticmethod
    def add(a, b):
        return ImageChops.lighter(a, b)

    @staticmethod
    def scale_mask(m, f):
        return m.point(lambda v: int(v * f))

    def ring(self, x0, y0, x1, y1, r, width):
        return self.sub(self.rrect(x0, y0, x1, y1, r),
                        self.rrect(x0 + width, y0 + width, x1 - width, y1 - width, max(0, r - width)))

    def blur(self, m, radius_units):
        return m.filter(ImageFilter.GaussianBlur(radius_units * self.k))

    # fills ------------------------------------------------------------------------------------------------
    def vgrad_layer(self, stops, y0=0.0, y1=None):
        """A full-canvas layer whose colour runs through stops [(t, colour), ...] from y0 to y1 (units)."""
        if y1 is None:
            y1 = self.h
        Hc = self.size[1]
        col = Image.new("RGBA", (1, Hc))
        px = col.load()
        a, b = self.y(y0), self.y(y1)
        for j in range(Hc):
            t = 0.0 if b == a else min(1.0, max(0.0, (j + 0.5 - a) / (b - a)))
            for i in range(len(stops) - 1):
                t0, c0 = stops[i]
                t1, c1 = stops[i + 1]
                if t <= t1 or i == len(stops) - 2:
                    u = 0.0 if t1 == t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
                    px[0, j] = rgba(mix(rgba(c0), rgba(c1), u))
                    break
        return col.resize(self.size, Image.NEAREST)

    def hgrad_layer(self, stops, x0=0.0, x1=None):
        if x1 is None:
            x1 = self.w
        Wc = self.size[0]
        row = Image.new("RGBA", (Wc, 1))
        px = row.load()
        a, b = self.x(x0), self.x(x1)
        for i in range(Wc):
            t = 0.0 if b == a else min(1.0, max(0.0, (i + 0.5 - a) / (b - a)))
            for s in range(len(stops) - 1):
                t0, c0 = stops[s]
                t1, c1 = stops[s + 1]
                if t <= t1 or s == len(stops) - 2:
                    u = 0.0 if t1 == t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
                    px[i, 0] = rgba(mix(rgba(c0), rgba(c1), u))
                    break
        return row.resize(self.size, Image.NEAREST)

    def paint(self, mask, fill, alpha=1.0):
        """Composite fill (a colour or a layer) through mask onto the picture."""
        if isinstance(fill, Image.Image):
            layer = fill.copy()
            a = self.mul(layer.getchannel("A"), mask)
        else:
            c = rgba(fill)
            layer = Image.new("RGBA", self.size, c)
            a = self.scale_mask(mask, c[3] / 255.0) if c[3] < 255 else mask
        if alpha < 1.0:
            a = self.scale_mask(a, alpha)
        layer.putalpha(a)
        self.img = Image.alpha_composite(self.img, layer)

    def shadow(self, mask, dx=P.SHADOW_OFFSET[0], dy=P.SHADOW_OFFSET[1], blur=P.SHADOW_BLUR, colour=P.SHADOW):
        m = ImageChops.offset(mask, int(round(self.x(dx))), int(round(self.y(dy))))
        self.paint(self.blur(m, blur), colour)

    def text(self, s, cx, cy, size, fill=P.WHITE, outline=P.OUTLINE, outline_w=None, anchor="mm",
             shadow=True):
        """Caption text: a soft shadow, a thin dark outline and the fill."""
        if outline_w is None:
            outline_w = max(0.5, size * 0.07)
        if shadow:
            sm = self.text_mask(s, cx, cy, size, anchor, stroke=outline_w)
            self.shadow(sm, 0, size * 0.06, size * 0.06, (0, 0, 0, 110))
        if outline is not None and outline_w > 0:
            self.paint(self.text_mask(s, cx, cy, size, anchor, stroke=outline_w), outline)
        self.paint(self.text_mask(s, cx, cy, size, anchor), fill)

    def fit_size(self, s, size, max_w):
        w = self.text_width(s, size)
        return size if w <= max_w else size * max_w / w

    def finish(self):
        return self.img.resize((self.W, self.H), Image.LANCZOS)


def save(img, out_dir, rel):
    path = os.path.join(out_dir, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, format="PNG", optimize=True)
    return path


# ---------------------------------------------------------------------------------------------------------
# Shared parts: button bodies, window bodies, icons.

BUTTON_STYLES = {
    # body top, body middle, body bottom, lip (3D base), rim
    "pink": (P.PINK_LIGHT, P.PINK, P.PINK_DEEP, (150, 52, 70), (255, 236, 236, 235)),
    "green": (P.DARK_GREEN_LIGHT, P.DARK_GREEN, P.DARK_GREEN_DEEP, (0, 22, 14), P.GREEN + (255,)),
    "leaf": (P.GREEN_LIGHT, P.GREEN, P.GREEN_DEEP, (30, 96, 44), (236, 255, 238, 235)),
    "gold": ((255, 228, 140), P.GOLD, (220, 160, 40), (150, 100, 20), (255, 248, 220, 235)),
    "sky": ((170, 220, 250), P.SKY_BLUE, (60, 140, 210), (30, 90, 150), (236, 248, 255, 235)),
    "grey": ((190, 198, 194), P.GREY, (104, 114, 110), (60, 68, 64), (230, 236, 232, 235)),
}


def button_body(p, x0, y0, x1, y1, style, radius=None, lip=None):
    """A rounded button with a darker base (lip), a rim, a top gloss and a soft shadow. Returns the face box."""
    top, mid, bottom, lip_c, rim = BUTTON_STYLES[style]
    h = y1 - y0
    if radius is None:
        radius = min(h * 0.32, (x1 - x0) * 0.5)
    if lip is None:
        lip = max(1.0, h * 0.07)
    base = p.rrect(x0, y0 + lip, x1, y1, radius)
    p.shadow(base, 0, h * 0.03, h * 0.05, (0, 0, 0, 110))
    p.paint(base, lip_c)
    fy1 = y1 - lip
    face = p.rrect(x0, y0, x1, fy1, radius)
    p.paint(face, p.vgrad_layer([(0, top), (0.5, mid), (1, bottom)], y0, fy1))
    rim_w = max(0.6, h * 0.035)
    p.paint(p.ring(x0, y0, x1, fy1, radius, rim_w), rim)
    gi = rim_w * 2.2
    gloss = p.rrect(x0 + gi, y0 + gi, x1 - gi, y0 + (fy1 - y0) * 0.48, max(0, radius - gi))
    p.paint(gloss, p.vgrad_layer([(0, (255, 255, 255, 90)), (1, (255, 255, 255, 14))], y0 + gi,
                                 y0 + (fy1 - y0) * 0.48))
    return (x0, y0, x1, fy1)


def caption_button(rel, w, h, caption, style, size_ratio=0.42, icon=None):
    p = Pic(w, h)
    m = 1.0
    fx0, fy0, fx1, fy1 = button_body(p, m, m, w - m, h - m, style)
    cy = (fy0 + fy1) / 2
    avail = (fx1 - fx0) * 0.84
    icon_w = 0.0
    if icon is not None:
        icon_w = min((fy1 - fy0) * 0.5, (fx1 - fx0) * 0.2)
        avail -= icon_w * 1.2
    size = p.fit_size(caption, (fy1 - fy0) * size_ratio, avail) if caption else 0
    if icon is not None:
        tw = p.text_width(caption, size) if caption else 0
        total = icon_w + (icon_w * 0.25 if caption else 0) + tw
        ix = w / 2 - total / 2 + icon_w / 2
        icon(p, ix, cy, icon_w)
        if caption:
            p.text(caption, ix + icon_w / 2 + icon_w * 0.25 + tw / 2, cy, size)
    elif caption:
        p.text(caption, w / 2, cy, size)
    return rel, p.finish()


def window_body(p, x0, y0, x1, y1, radius=4.0, alpha=225, rim=P.GREEN_LIGHT, rim_w=0.9, inner=True,
                shadow=True):
    """The dark-green translucent window of dialogs and message boxes."""
    body = p.rrect(x0, y0, x1, y1, radius)
    if shadow:
        p.shadow(body, 0, 1.0, 2.0, (0, 0, 0, 100))
    p.paint(body, p.vgrad_layer([(0, P.DARK_GREEN_LIGHT + (alpha,)), (0.35, P.DARK_GREEN + (alpha,)),
                                 (1, P.DARK_GREEN_DEEP + (alpha,))], y0, y1))
    p.paint(p.ring(x0, y0, x1, y1, radius, rim_w), rim)
    if inner:
        d = rim_w + 1.6
        p.paint(p.ring(x0 + d, y0 + d, x1 - d, y1 - d, max(0.5, radius - d), 0.4), P.GREEN + (120,))


# icons: each draws into p centred at (cx, cy) with a nominal size s (units)

def icon_cross(p, cx, cy, s, colour=P.WHITE, outline=P.OUTLINE):
    a = s * 0.36
    m = p.add(p.lines([(cx - a, cy - a), (cx + a, cy + a)], s * 0.2),
              p.lines([(cx - a, cy + a), (cx + a, cy - a)], s * 0.2))
    o = p.add(p.lines([(cx - a, cy - a), (cx + a, cy + a)], s * 0.34),
              p.lines([(cx - a, cy + a), (cx + a, cy - a)], s * 0.34))
    p.shadow(o, 0, s * 0.05, s * 0.05, (0, 0, 0, 110))
    p.paint(o, outline)
    p.paint(m, colour)


def icon_check(p, cx, cy, s, colour=P.WHITE, outline=P.OUTLINE):
    pts = [(cx - s * 0.38, cy + s * 0.02), (cx - s * 0.1, cy + s * 0.3), (cx + s * 0.4, cy - s * 0.3)]
    o = p.lines(pts, s * 0.3)
    p.paint(o, outline)
    p.paint(p.lines(pts, s * 0.17), colour)


def icon_triangle(p, cx, cy, s, direction, colour=P.WHITE, outline=P.OUTLINE):
    """A filled triangle pointing 'left', 'right', 'up' or 'down'."""
    a = s * 0.42
    if direction == "right":
        pts = [(cx - a * 0.8, cy - a), (cx + a, cy), (cx - a * 0.8, cy + a)]
    elif direction == "left":
        pts = [(cx + a * 0.8, cy - a), (cx - a, cy), (cx + a * 0.8, cy + a)]
    elif direction == "up":
        pts = [(cx - a, cy + a * 0.8), (cx, cy - a), (cx + a, cy + a * 0.8)]
    else:
        pts = [(cx - a, cy - a * 0.8), (cx, cy + a), (cx + a, cy - a * 0.8)]
    m = p.poly(pts)
    o = p.lines(pts + [pts[0]], s * 0.16)
    p.paint(p.add(m, o), outline)
    shrink = [(cx + (px - cx) * 0.8, cy + (py - cy) * 0.8) for px, py in pts]
    p.paint(p.poly(shrink), colour)


def icon_up_arrow(p, cx, cy, s, colour=P.WHITE, outline=P.OUTLINE):
    head = [(cx - s * 0.42, cy + s * 0.02), (cx, cy - s * 0.45), (cx + s * 0.42, cy + s * 0.02)]
    shaft = (cx - s * 0.16, cy - s * 0.05, cx + s * 0.16, cy + s * 0.45)
    m = p.add(p.poly(head), p.rrect(*shaft, s * 0.05))
    o = p.add(p.lines(head + [head[0]], s * 0.14), p.rrect(shaft[0] - s * 0.07, shaft[1], shaft[2] + s * 0.07,
                                                           shaft[3] + s * 0.07, s * 0.08))
    p.paint(p.add(m, o), outline)
    p.paint(m, colour)


def icon_branch(p, cx, cy, s, colour=P.WHITE, outline=P.OUTLINE):
    root = (cx - s * 0.42, cy)
    mid = (cx - s * 0.05, cy)
    ends = [(cx + s * 0.42, cy - s * 0.36), (cx + s * 0.42, cy), (cx + s * 0.42, cy + s * 0.36)]
    paths = [[root, mid]] + [[mid, e] for e in ends]
    o = p.blank()
    m = p.blank()
    for path in paths:
        o = p.add(o, p.lines(path, s * 0.24))
        m = p.add(m, p.lines(path, s * 0.11))
    for e in ends + [root]:
        o = p.add(o, p.circle(e[0], e[1], s * 0.16))
        m = p.add(m, p.circle(e[0], e[1], s * 0.1))
    p.paint(o, outline)
    p.paint(m, colour)


def icon_speaker(p, cx, cy, s, on, colour=P.WHITE, outline=P.OUTLINE):
    bx = cx - s * 0.32
    body = [(bx - s * 0.14, cy - s * 0.13), (bx + s * 0.04, cy - s * 0.13), (bx + s * 0.24, cy - s * 0.32),
            (bx + s * 0.24, cy + s * 0.32), (bx + s * 0.04, cy + s * 0.13), (bx - s * 0.14, cy + s * 0.13)]
    m = p.poly(body)
    o = p.add(m, p.lines(body + [body[0]], s * 0.12))
    extra_o = p.blank()
    extra_m = p.blank()
    if on:
        for r in (0.2, 0.36):
            pts = []
            for k in range(13):
                ang = math.radians(-50 + 100 * k / 12)
                pts.append((bx + s * 0.3 + s * r * math.cos(ang), cy + s * r * math.sin(ang)))
            extra_o = p.add(extra_o, p.lines(pts, s * 0.15))
            extra_m = p.add(extra_m, p.lines(pts, s * 0.07))
    else:
        x0 = bx + s * 0.42
        a = s * 0.15
        for seg in ([(x0 - a, cy - a), (x0 + a, cy + a)], [(x0 - a, cy + a), (x0 + a, cy - a)]):
            extra_o = p.add(extra_o, p.lines(seg, s * 0.17))
            extra_m = p.add(extra_m, p.lines(seg, s * 0.08))
    p.paint(p.add(o, extra_o), outline)
    p.paint(p.add(m, extra_m), colour)


def star_points(cx, cy, r_out, r_in, sx=1.0, n=5, rot=-90.0):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a) * sx, cy + r * math.sin(a)))
    return pts


def icon_play(p, cx, cy, s, colour=P.WHITE, outline=P.OUTLINE):
    ring = p.sub(p.circle(cx, cy, s * 0.5), p.circle(cx, cy, s * 0.4))
    p.paint(p.circle(cx, cy, s * 0.56), outline)
    p.paint(p.circle(cx, cy, s * 0.48), (255, 255, 255, 60))
    p.paint(ring, colour)
    tri = [(cx - s * 0.15, cy - s * 0.24), (cx + s * 0.25, cy), (cx - s * 0.15, cy + s * 0.24)]
    p.paint(p.poly(tri), colour)


def icon_share(p, cx, cy, s, colour=P.WHITE, outline=P.OUTLINE):
    a = (cx + s * 0.28, cy - s * 0.3)
    b = (cx - s * 0.3, cy)
    c = (cx + s * 0.28, cy + s * 0.3)
    o = p.add(p.lines([a, b, c], s * 0.2, round_ends=False),
              p.add(p.circle(*a, s * 0.2), p.add(p.circle(*b, s * 0.2), p.circle(*c, s * 0.2))))
    m = p.add(p.lines([a, b, c], s * 0.08, round_ends=False),
              p.add(p.circle(*a, s * 0.13), p.add(p.circle(*b, s * 0.13), p.circle(*c, s * 0.13))))
    p.paint(o, outline)
    p.paint(m, colour)


def icon_hourglass(p, cx, cy, s, colour=P.WHITE, outline=P.OUTLINE):
    w = s * 0.3
    h = s * 0.42
    glass = [(cx - w, cy - h), (cx + w, cy - h), (cx + w * 0.15, cy), (cx + w, cy + h), (cx - w, cy + h),
             (cx - w * 0.15, cy)]
    p.paint(p.lines(glass + [glass[0]], s * 0.2), outline)
    p.paint(p.lines(glass + [glass[0]], s * 0.08), colour)
    sand = [(cx - w * 0.6, cy + h * 0.85), (cx + w * 0.6, cy + h * 0.85), (cx, cy + h * 0.35)]
    p.paint(p.poly(sand), colour)
    p.paint(p.poly([(cx - w * 0.55, cy - h * 0.8), (cx + w * 0.55, cy - h * 0.8), (cx, cy - h * 0.2)]),
            colour + (170,) if len(colour) == 3 else colour)


def icon_note(p, cx, cy, s, colour=P.WHITE, outline=P.OUTLINE):
    """A beamed pair of music notes."""
    h1 = (cx - s * 0.22, cy + s * 0.28)
    h2 = (cx + s * 0.26, cy + s * 0.18)
    stems = [[(h1[0] + s * 0.12, h1[1]), (h1[0] + s * 0.12, cy - s * 0.36)],
             [(h2[0] + s * 0.12, h2[1]), (h2[0] + s * 0.12, cy - s * 0.46)]]
    beam = [(h1[0] + s * 0.12, cy - s * 0.36), (h2[0] + s * 0.12, cy - s * 0.46)]
    o = p.blank()
    m = p.blank()
    for hd in (h1, h2):
        o = p.add(o, p.ellipse(hd[0] - s * 0.2, hd[1] - s * 0.15, hd[0] + s * 0.2, hd[1] + s * 0.15))
        m = p.add(m, p.ellipse(hd[0] - s * 0.14, hd[1] - s * 0.1, hd[0] + s * 0.14, hd[1] + s * 0.1))
    for st in stems:
        o = p.add(o, p.lines(st, s * 0.16))
        m = p.add(m, p.lines(st, s * 0.07))
    o = p.add(o, p.lines(beam, s * 0.26))
    m = p.add(m, p.lines(beam, s * 0.15))
    p.paint(o, outline)
    p.paint(m, colour)


# ---------------------------------------------------------------------------------------------------------
# Common buttons. Each is drawn at the size the game scales it to.

def common_buttons():
    out = []
    out.append(caption_button("common/buttons/button_ok.png", 80, 43, "OK", "pink", 0.5))
    out.append(caption_button("common/buttons/button_cancel.png", 80, 43, "キャンセル", "green"))
    out.append(caption_button("common/buttons/button_close.png", 80, 43, "閉じる", "green"))
    out.append(caption_button("common/buttons/butto_back_time.png", 115, 43, "時を戻す", "pink",
                              icon=lambda p, x, y, s: icon_triangle(p, x, y, s, "left")))
    out.append(caption_button("common/buttons/button_empty.png", 126, 45, "", "green"))
    out.append(caption_button("common/buttons/button_empty_long.png", 320, 43, "", "green"))
    out.append(caption_button("common/buttons/prev_button.png", 60, 43, "前へ", "green",
                              icon=lambda p, x, y, s: icon_triangle(p, x, y, s, "left", P.PINK_LIGHT)))
    out.append(caption_button("common/buttons/next_button.png", 60, 43, "次へ", "green",
                              icon=lambda p, x, y, s: icon_triangle(p, x, y, s, "right", P.PINK_LIGHT)))

    p = Pic(45, 45)
    p.shadow(p.circle(22.5, 22.5, 20.5), 0, 1.2, 1.5)
    p.paint(p.circle(22.5, 23.5, 20.5), (0, 22, 14))
    face = p.circle(22.5, 22.0, 20.0)
    p.paint(face, p.vgrad_layer([(0, P.DARK_GREEN_LIGHT), (0.5, P.DARK_GREEN), (1, P.DARK_GREEN_DEEP)], 2, 42))
    p.paint(p.sub(face, p.circle(22.5, 22.0, 18.6)), P.GREEN)
    p.paint(p.ellipse(8, 5, 37, 22), (255, 255, 255, 40))
    icon_cross(p, 22.5, 22.0, 22, P.PINK_LIGHT)
    out.append(("common/buttons/small_close_button.png", p.finish()))
    return out


# ---------------------------------------------------------------------------------------------------------
# Bottom tab: the background panel (also the backdrop of the panels it raises) and its five buttons.

def bottom_tab():
    out = []
    # 320 x 400. At rest only its top 170 units show; raised, all of it backs the power-up, information
    # and shop panels, so below the top border it stays plain.
    p = Pic(320, 400)
    p.paint(p.rrect(0, 0, 320, 400, 0), p.vgrad_layer(
        [(0, P.DARK_GREEN_LIGHT), (0.08, P.DARK_GREEN), (1, P.DARK_GREEN_DEEP)], 0, 400))
    # faint diagonal weave for texture
    weave = p.blank()
    d = ImageDraw.Draw(weave)
    step = 12
    for i in range(-40, 40):
        x0 = i * step
        d.line([(p.x(x0), p.y(6)), (p.x(x0 + 400), p.y(406))], fill=255, width=max(1, int(p.x(0.5))))
    p.paint(weave, (255, 255, 255, 10))
    p.paint(p.rrect(0, 0, 320, 2.2, 0), P.PINK)
    p.paint(p.rrect(0, 2.2, 320, 3.4, 0), (255, 220, 220, 200))
    p.paint(p.rrect(0, 3.4, 320, 8, 0), p.vgrad_layer([(0, (0, 0, 0, 70)), (1, (0, 0, 0, 0))], 3.4, 8))
    p.paint(p.rrect(6, 10, 314, 10.6, 0), P.GREEN + (110,))
    out.append(("bottom_tab/bottom_tab_bg.png", p.finish()))

    out.append(caption_button("bottom_tab/func_powerup.png", 115, 43, "強化", "green", 0.46,
                              icon=lambda p, x, y, s: icon_up_arrow(p, x, y, s, P.PINK_LIGHT)))
    out.append(caption_button("bottom_tab/func_history.png", 115, 43, "世界線", "green", 0.46,
                              icon=lambda p, x, y, s: icon_branch(p, x, y, s, P.PINK_LIGHT)))

    # the big round put-product button
    p = Pic(80, 80)
    cx, cy, r = 40, 38.5, 36
    p.shadow(p.circle(cx, cy + 2, r), 0, 1.5, 2.0, (0, 0, 0, 120))
    p.paint(p.circle(cx, cy + 2.5, r), (150, 52, 70))
    face = p.circle(cx, cy, r)
    p.paint(face, p.vgrad_layer([(0, P.PINK_LIGHT), (0.5, P.PINK), (1, P.PINK_DEEP)], cy - r, cy + r))
    p.paint(p.sub(face, p.circle(cx, cy, r - 1.6)), (255, 240, 240, 240))
    p.paint(p.sub(p.circle(cx, cy, r - 4.5), p.circle(cx, cy, r - 5.1)), (255, 255, 255, 110))
    p.paint(p.ellipse(cx - r * 0.7, cy - r * 0.9, cx + r * 0.7, cy - r * 0.05), (255, 255, 255, 60))
    icon_note(p, cx, cy - 11, 22)
    p.text("置く", cx, cy + 13, 17)
    for (sx, sy, sr) in ((16, 20, 3.2), (64, 24, 2.4), (60, 56, 2.0)):
        p.paint(p.poly(star_points(sx, sy, sr, sr * 0.35, n=4, rot=-90)), (255, 255, 255, 220))
    out.append(("bottom_tab/feed_button.png", p.finish()))

    # boost: caption on top, a near-black well below for the label drawn over it, the count in white
    # and a running boost in pure red, both clearly readable on it
    p = Pic(55, 40)
    fx0, fy0, fx1, fy1 = button_body(p, 1, 1, 54, 39, "pink", radius=8)
    p.text("加速", 27.5, fy0 + 8.5, 11.5)
    well = p.rrect(6, 19.5, 49, fy1 - 3.5, 4)
    p.paint(well, (16, 6, 12))
    p.paint(p.sub(well, p.rrect(6, 20.3, 49, fy1 - 3.5, 4)), (0, 0, 0))
    p.paint(p.ring(6, 19.5, 49, fy1 - 3.5, 4, 0.5), (150, 52, 70))
    out.append(("bottom_tab/boost_button.png", p.finish()))

    p = Pic(55, 40)
    fx0, fy0, fx1, fy1 = button_body(p, 1, 1, 54, 39, "gold", radius=8)
    p.text("加速", 27.5, fy0 + 9, 11.5)
    p.text("入手", 27.5, fy0 + 22.5, 11.5)
    out.append(("bottom_tab/boost_purchase_button.png", p.finish()))
    return out


# ---------------------------------------------------------------------------------------------------------
# Status bar pieces.

BAND_COLOURS = [(255, 128, 128), (255, 255, 128), (128, 128, 255)]


def upper_tab():
    out = []
    # 320 x 120, picture y downward. Slots under the labels: date (50, 98), fuel (160, 68),
    # experience gauge x 218..318 / y 88..108, whose slot runs on past the right edge so the last star
    # keeps clear of its end; the world-line frame sits on y 35..65.
    p = Pic(320, 120)
    body = p.rrect(0, 0, 320, 116, 0)
    p.paint(body, p.vgrad_layer([(0, P.DARK_GREEN_DEEP), (0.55, P.DARK_GREEN), (1, P.DARK_GREEN_LIGHT)],
                                0, 116))
    p.paint(p.rrect(0, 116, 320, 118, 0), P.GREEN_LIGHT)
    p.paint(p.rrect(0, 118, 320, 120, 0), P.PINK)
    for box in ((6, 88, 94, 108), (104, 59.5, 216, 76.5), (212, 85, 326, 111)):
        m = p.rrect(*box, 4)
        p.paint(m, (0, 18, 10, 150))
        p.paint(p.ring(*box, 4, 0.5), P.GREEN + (150,))
    # small ornaments at the bar's ends
    for x in (6, 314):
        p.paint(p.poly([(x, 44), (x + 3, 50), (x, 56), (x - 3, 50)]), P.PINK + (200,))
    out.append(("upper_tab/upper_tab_bg.png", p.finish()))

    # world-line frame: 270 x 30; the coloured segments show through the open window x 20..250, y 3..21
    p = Pic(270, 30)
    window = p.rrect(19.2, 2.2, 250.8, 21.8, 2.5)
    outer = p.rrect(17.6, 0.6, 252.4, 23.4, 3.5)
    p.shadow(p.sub(outer, window), 0, 0.8, 1.0, (0, 0, 0, 120))
    p.paint(p.sub(outer, window), p.vgrad_layer([(0, (255, 255, 255)), (1, (200, 220, 205))], 0.6, 23.4))
    p.paint(p.sub(p.rrect(19.2, 2.2, 250.8, 21.8, 2.5), p.rrect(19.2, 3.0, 250.8, 21.8, 2.5)),
            (0, 0, 0, 80))
    cap = p.rrect(1, 1.6, 18.5, 22.4, 6)
    p.paint(cap, p.vgrad_layer([(0, P.PINK_LIGHT), (1, P.PINK_DEEP)], 1.6, 22.4))
    p.paint(p.ring(1, 1.6, 18.5, 22.4, 6, 0.8), (255, 240, 240))
    # the right end stays dark and slim: the current-value label is drawn over it
    p.paint(p.rrect(251.5, 4, 262, 20, 4), (0, 24, 14, 170))
    p.paint(p.ring(251.5, 4, 262, 20, 4, 0.7), P.PINK + (220,))
    p.text("α", 9.75, 11.4, 12)
    for i in range(11):
        x = 20 + 23 * i
        hgt = 5.5 if i in (0, 5, 10) else 3.5
        p.paint(p.rrect(x - 0.45, 24, x + 0.45, 24 + hgt, 0.3), (230, 245, 235, 220))
    out.append(("upper_tab/sekaisen.png", p.finish()))

    # marker: a pointer head above a needle that crosses the bar
    p = Pic(20, 20)
    needle = p.rrect(9.1, 5.5, 10.9, 19.6, 0.8)
    p.paint(p.rrect(8.3, 5.5, 11.7, 19.9, 1.2), P.OUTLINE)
    p.paint(needle, P.WHITE)
    head = [(2.6, 0.6), (17.4, 0.6), (10, 10.5)]
    p.shadow(p.poly(head), 0, 0.5, 0.6)
    p.paint(p.lines(head + [head[0]], 1.8), P.OUTLINE)
    p.paint(p.poly(head), p.vgrad_layer([(0, P.PINK_LIGHT), (1, P.PINK_DEEP)], 0.6, 10.5))
    p.paint(p.poly([(5, 1.6), (15, 1.6), (10, 4.2)]), (255, 255, 255, 120))
    out.append(("upper_tab/sekaisen_icon.png", p.finish()))

    # segment: white with a soft vertical shade so the band tint reads as a raised bar
    p = Pic(19, 18)
    p.paint(p.rrect(0, 0, 19, 18, 0), p.vgrad_layer([(0, (255, 255, 255)), (0.12, (250, 250, 250)),
                                                     (0.6, (226, 226, 226)), (1, (186, 186, 186))], 0, 18))
    p.paint(p.rrect(0, 1.0, 19, 2.2, 0), (255, 255, 255, 255))
    out.append(("upper_tab/sekaisen_rect.png", p.finish()))

    # leader line: a white stroke two units thick, soft at its long edges; stretched along its length
    p = Pic(40, 2, ss=8)
    p.paint(p.rrect(0, 0, 40, 2, 0), p.vgrad_layer([(0, (255, 255, 255, 0)), (0.3, (255, 255, 255, 255)),
                                                    (0.7, (255, 255, 255, 255)), (1, (255, 255, 255, 0))],
                                                   0, 2))
    out.append(("upper_tab/line_sprite.png", p.finish()))

    # experience gauge strip: six 40 x 40 pixel cells, shown as 100 x 20 units, so each cell is drawn
    # 1.2 times wider than tall to come out round on screen
    p = Pic(240, 40, unit_px=1, ss=8)
    for i in range(6):
        cx = 40 * i + 20
        c_top = mix(P.PINK_LIGHT, (255, 236, 150), i / 5.0)
        c_bot = mix(P.PINK_DEEP, (236, 170, 40), i / 5.0)
        pts = star_points(cx, 21.5, 18.5, 8.0, sx=1.2)
        p.shadow(p.poly(pts), 0, 1.2, 0.8, (0, 0, 0, 100))
        p.paint(p.lines(pts + [pts[0]], 2.4), (255, 255, 255))
        p.paint(p.poly(pts), p.vgrad_layer([(0, c_top), (1, c_bot)], 3, 38))
        p.paint(p.poly(star_points(cx - 1.5, 18.5, 7, 3.2, sx=1.2)), (255, 255, 255, 90))
    out.append(("upper_tab/exp_icons.png", p.finish()))
    return out


# ---------------------------------------------------------------------------------------------------------
# Power-up screen.

def powerup():
    out = []
    # amplifier gauge: ten 20 x 80 pixel cells, shown as 150 x 30 units; cell i is the bar of level i + 1,
    # rising like a level meter from green through gold to pink
    p = Pic(200, 80, unit_px=1, ss=8)
    for i in range(10):
        t = i / 9.0
        if t < 0.5:
            c = mix(P.GREEN, P.GOLD, t * 2)
        else:
            c = mix(P.GOLD, P.PINK, (t - 0.5) * 2)
        top = 78 - (24 + 50 * t)
        x0, x1 = 20 * i + 3, 20 * i + 17
        bar = p.rrect(x0, top, x1, 78, 2.5)
        p.shadow(bar, 0.6, 0.8, 0.6, (0, 0, 0, 110))
        p.paint(p.rrect(x0 - 1.2, top - 1.2, x1 + 1.2, 79.2, 3.2), (255, 255, 255))
        p.paint(bar, p.vgrad_layer([(0, mix(c, (255, 255, 255), 0.45)), (0.25, c),
                                    (1, mix(c, (0, 0, 0), 0.28))], top, 78))
        p.paint(p.rrect(x0 + 2, top + 2, x0 + 5, 76, 1.5), (255, 255, 255, 90))
    out.append(("powerup/powerup_levels.png", p.finish()))

    # frame of a module card and of the power-up button: a rim with corner marks, nearly clear inside
    p = Pic(105, 80)
    outer = (1, 1, 104, 79)
    p.shadow(p.ring(*outer, 6, 2.2), 0, 0.8, 1.0)
    p.paint(p.rrect(3, 3, 102, 77, 4.5), (255, 255, 255, 18))
    p.paint(p.ring(*outer, 6, 2.2), p.vgrad_layer([(0, P.GREEN_LIGHT), (1, P.GREEN_DEEP)], 1, 79))
    p.paint(p.ring(1.6, 1.6, 103.4, 78.4, 5.5, 0.6), (255, 255, 255, 200))
    p.paint(p.ring(5, 5, 100, 75, 3.5, 0.4), P.GREEN_LIGHT + (120,))
    for (cx, cy, sx, sy) in ((1, 1, 1, 1), (104, 1, -1, 1), (1, 79, 1, -1), (104, 79, -1, -1)):
        corner = [(cx, cy), (cx + sx * 14, cy), (cx + sx * 14, cy + sy * 3.2), (cx + sx * 3.2, cy + sy * 3.2),
                  (cx + sx * 3.2, cy + sy * 14), (cx, cy + sy * 14)]
        p.paint(p.poly(corner), P.PINK)
    out.append(("powerup/powerup_product_window.png", p.finish()))

    # the card face under that frame (a button): white texts sit on it
    p = Pic(105, 80)
    face = p.rrect(2.2, 2.2, 102.8, 77.8, 5)
    p.paint(face, p.vgrad_layer([(0, (30, 110, 78)), (0.5, (8, 72, 50)), (1, (0, 44, 30))], 2, 78))
    p.paint(p.rrect(5, 5, 100, 36, 3.5), p.vgrad_layer([(0, (255, 255, 255, 50)), (1, (255, 255, 255, 0))],
                                                      5, 36))
    p.paint(p.rrect(12, 49.5, 93, 50.1, 0.3), P.GREEN + (160,))
    out.append(("powerup/powerup_product_window_bg.png", p.finish()))
    return out


# ---------------------------------------------------------------------------------------------------------
# Product strip pieces.

def tableview():
    out = []
    # card background (80 x 120): name at y 22, cost at 54, points at 86 (picture y); white labels
    p = Pic(80, 120)
    card = p.rrect(1.5, 1.5, 78.5, 118.5, 6)
    p.shadow(card, 0, 1.0, 1.5)
    p.paint(card, p.vgrad_layer([(0, (24, 100, 70, 240)), (0.3, P.DARK_GREEN + (240,)),
                                 (1, P.DARK_GREEN_DEEP + (240,))], 1.5, 118.5))
    p.paint(p.rrect(1.5, 1.5, 78.5, 36, 6), p.vgrad_layer([(0, (255, 128, 128, 110)), (1, (255, 128, 128, 0))],
                                                          1.5, 36))
    p.paint(p.ring(1.5, 1.5, 78.5, 118.5, 6, 1.1), P.GREEN_LIGHT)
    p.paint(p.rrect(10, 70.5, 70, 71.1, 0.3), P.GREEN + (170,))
    out.append(("common/rect_240.png", p.finish()))

    # A sign is laid over the card's price (or a module card's texts): a coloured rim around a nearly
    # clear middle, so the white texts under it stay readable, and the caption on a plate at its foot,
    # clear of the price's two lines.
    def sign(rel, text, fill_top, fill_bottom, rim):
        p = Pic(70, 40)
        frame = p.rrect(2, 2, 68, 38, 6)
        p.paint(frame, fill_bottom[:3] + (56,))
        border = p.ring(2, 2, 68, 38, 6, 1.8)
        p.shadow(border, 0, 0.6, 0.8, (0, 0, 0, 130))
        p.paint(border, fill_top[:3])
        p.paint(p.ring(2.6, 2.6, 67.4, 37.4, 5.4, 0.5), rim)
        plate = p.rrect(9, 27, 61, 39, 4)
        p.shadow(plate, 0, 0.6, 0.8, (0, 0, 0, 130))
        p.paint(plate, p.vgrad_layer([(0, fill_top), (1, fill_bottom)], 27, 39))
        p.paint(p.ring(9, 27, 61, 39, 4, 0.8), rim)
        p.text(text, 35, 33.1, p.fit_size(text, 9.5, 46))
        return rel, p.finish()

    out.append(sign("game/tableview/not_enought_material_icon.png", "燃料不足",
                    (236, 80, 90, 235), (170, 30, 46, 235), (255, 225, 225)))
    out.append(sign("game/tableview/invalid_product_icon.png", "選択不可",
                    (120, 128, 124, 235), (70, 76, 74, 235), (220, 226, 222)))
    out.append(caption_button("game/tableview/sort_button_high_wl.png", 80, 45, "α高い順", "green", 0.36,
                              icon=lambda p, x, y, s: icon_triangle(p, x, y, s, "down", P.PINK_LIGHT)))
    out.append(caption_button("game/tableview/sort_button_low_wl.png", 80, 45, "α低い順", "green", 0.36,
                              icon=lambda p, x, y, s: icon_triangle(p, x, y, s, "up", P.GREEN_LIGHT)))
    return out


# ---------------------------------------------------------------------------------------------------------
# Windows and banners of the main game and the information view.

def game_windows():
    out = []
    # banner behind a product description (black text in its middle), shown at 448 x 176
    p = Pic(448, 176)
    cx, cy = 224, 88
    glow = p.ellipse(cx - 205, cy - 78, cx + 205, cy + 78)
    p.paint(p.blur(glow, 10), P.PINK + (150,))
    burst = []
    n = 28
    for i in range(n * 2):
        a = math.radians(360.0 * i / (n * 2))
        rr = 1.0 if i % 2 == 0 else 0.86
        burst.append((cx + 196 * rr * math.cos(a), cy + 72 * rr * math.sin(a)))
    p.paint(p.blur(p.poly(burst), 1.2), (255, 236, 238, 235))
    inner = p.ellipse(cx - 176, cy - 60, cx + 176, cy + 60)
    p.paint(p.blur(inner, 6), (255, 255, 255, 250))
    p.paint(p.sub(p.ellipse(cx - 182, cy - 64, cx + 182, cy + 64), p.ellipse(cx - 180, cy - 62, cx + 180,
                                                                             cy + 62)), P.PINK + (170,))
    for (sx, sy, sr) in ((70, 40, 7), (384, 46, 6), (96, 138, 5), (360, 132, 7), (224, 18, 4.5)):
        p.paint(p.poly(star_points(sx, sy, sr, sr * 0.3, n=4)), (255, 255, 255, 240))
        p.paint(p.poly(star_points(sx, sy, sr * 0.6, sr * 0.2, n=4)), P.GOLD + (230,))
    out.append(("game/product_feed_effect.png", p.finish()))

    # information view header (320 x 60): "現在の選択" at (10, 11), the title from (14, 26), band lines
    # from x 135
    p = Pic(320, 60)
    p.paint(p.rrect(0, 0, 320, 58, 0), p.vgrad_layer([(0, P.DARK_GREEN_LIGHT + (240,)),
                                                      (1, P.DARK_GREEN_DEEP + (240,))], 0, 58))
    p.paint(p.rrect(0, 56.5, 320, 58, 0), P.GREEN_LIGHT)
    p.paint(p.rrect(0, 58, 320, 60, 0), p.vgrad_layer([(0, (0, 0, 0, 90)), (1, (0, 0, 0, 0))], 58, 60))
    p.paint(p.rrect(3, 4, 5.5, 52, 1.2), P.PINK)
    p.paint(p.rrect(128, 8, 128.6, 50, 0.3), P.GREEN + (140,))
    out.append(("game/route_window.png", p.finish()))

    # route-choice windows (320 x 64), numbered by entry, tinted by the world-line band colours; the
    # entry text starts at x 60
    for i, colour in enumerate(BAND_COLOURS):
        p = Pic(320, 64)
        window_body(p, 6, 6, 314, 58, radius=10, alpha=230, rim=colour + (255,), rim_w=1.2)
        p.paint(p.circle(32, 32, 17), P.OUTLINE + (200,))
        badge = p.circle(32, 32, 15.5)
        p.paint(badge, p.vgrad_layer([(0, mix(colour, (255, 255, 255), 0.45)), (1, mix(colour, (0, 0, 0), 0.25))],
                                     16, 48))
        p.paint(p.sub(badge, p.circle(32, 32, 14.3)), (255, 255, 255, 220))
        p.text(str(i + 1), 32, 32.5, 19)
        p.paint(p.rrect(56, 49, 296, 49.6, 0.3), colour + (120,))
        out.append(("game/route_window_%d.png" % (i + 1), p.finish()))
    return out


def info():
    out = []
    out.append(caption_button("info/button_travel.png", 106, 40, "転移する", "pink", 0.44))
    out.append(caption_button("info/event_list_button.png", 80, 43, "イベント", "green", 0.4))

    for n, on in ((1, False), (2, True)):
        p = Pic(40, 40)
        style = "leaf" if on else "grey"
        button_body(p, 1, 1, 39, 39, style, radius=10)
        icon_speaker(p, 20, 14.5, 19, on)
        p.text("ON" if on else "OFF", 20, 29, 9.5)
        out.append(("info/sound_button_%d.png" % n, p.finish()))

    # found-route mark (31.5 x 24.5): a green stamp with a check
    p = Pic(31.5, 24.5)
    b = p.rrect(2, 1.5, 29.5, 22.5, 6)
    p.shadow(b, 0, 0.8, 0.8, (0, 0, 0, 130))
    p.paint(b, p.vgrad_layer([(0, P.GREEN_LIGHT), (1, P.GREEN_DEEP)], 1.5, 22.5))
    p.paint(p.ring(2, 1.5, 29.5, 22.5, 6, 1.3), P.WHITE)
    icon_check(p, 15.75, 12.2, 15)
    out.append(("info/route_done_icon.png", p.finish()))

    # ending mark (36 x 28): "END" on top, a dark plate below for the ending's short name drawn over it
    p = Pic(36, 28)
    plate = p.rrect(1.5, 1.5, 34.5, 26.5, 5)
    p.shadow(plate, 0, 0.8, 0.8, (0, 0, 0, 130))
    p.paint(plate, p.vgrad_layer([(0, P.PINK_LIGHT), (1, P.PINK_DEEP)], 1.5, 26.5))
    p.paint(p.ring(1.5, 1.5, 34.5, 26.5, 5, 1.2), P.WHITE)
    p.paint(p.rrect(4.5, 11.5, 31.5, 24, 3), (70, 10, 26, 170))
    p.text("END", 18, 7.0, 7.5, outline_w=0.6)
    out.append(("info/route_end_icon.png", p.finish()))

    # branch figures (30 x 80, centred 100 below the time axis): a fork from the route's column to its
    # choices, whose labels are centred 60 and 150 below the axis for two, 50, 100 and 160 for three, 45
    # units right of the figure's left edge. Each end's last leg points at its label, so the ends of
    # labels beyond the figure's top or foot slant on towards them.
    label_rows = {2: (0, 90), 3: (-10, 40, 100)}  # picture y, from the figure's top (axis - 60)
    for n in (2, 3):
        p = Pic(30, 80)
        root = (2.5, 40)
        split = (9, 40)
        ends = [(27.5, 3), (27.5, 77)] if n == 2 else [(27.5, 3), (27.5, 40), (27.5, 77)]
        o = p.lines([root, split], 4.6)
        m = p.lines([root, split], 2.2)
        for e, label_y in zip(ends, label_rows[n]):
            # the bend at x 14, on the line from the label through the end
            t = (e[0] - 14) / (45 - e[0])
            path = [split, (14, e[1] - (label_y - e[1]) * t), e]
            o = p.add(o, p.lines(path, 4.6))
            m = p.add(m, p.lines(path, 2.2))
        glow = p.blur(o, 1.5)
        p.paint(glow, P.GREEN + (140,))
        p.paint(o, P.OUTLINE + (160,))
        p.paint(m, (236, 255, 240))
        for e in ends:
            p.paint(p.circle(e[0], e[1], 2.4), P.PINK)
            p.paint(p.circle(e[0], e[1], 1.2), P.WHITE)
        p.paint(p.circle(*root, 2.6), P.WHITE)
        out.append(("info/route_line_%d.png" % n, p.finish()))
    return out


# ---------------------------------------------------------------------------------------------------------
# Common pictures: loading overlay, app icon, material bubble, noise, plain shapes.

def common_misc():
    out = []
    # waiting overlay (320 x 320): a dark rounded panel with a ring of dots and "通信中…"
    p = Pic(320, 320)
    panel = p.rrect(70, 80, 250, 240, 18)
    p.shadow(panel, 0, 2, 4, (0, 0, 0, 140))
    p.paint(panel, p.vgrad_layer([(0, P.DARK_GREEN_LIGHT + (225,)), (1, P.DARK_GREEN_DEEP + (235,))], 80, 240))
    p.paint(p.ring(70, 80, 250, 240, 18, 1.4), P.GREEN_LIGHT)
    n = 12
    for i in range(n):
        a = math.radians(-90 + 360.0 * i / n)
        t = i / (n - 1.0)
        r = lerp(2.4, 6.0, t)
        col = mix(P.GREEN, P.PINK_LIGHT, t)
        p.paint(p.circle(160 + 36 * math.cos(a), 142 + 36 * math.sin(a), r), col + (int(lerp(90, 255, t)),))
    p.text("通信中…", 160, 210, 20)
    out.append(("common/common_loading_image.png", p.finish()))

    # app icon, used as the share picture: 512 x 512 pixels
    p = Pic(512, 512, unit_px=1, ss=2)
    p.paint(p.rrect(0, 0, 512, 512, 96), p.vgrad_layer([(0, P.DARK_GREEN_LIGHT), (1, P.DARK_GREEN_DEEP)],
                                                       0, 512))
    for i in range(9):
        a = math.radians(-90 + 20 * (i - 4))
        beam = [(256, 300), (256 + 520 * math.cos(a - 0.05), 300 + 520 * math.sin(a - 0.05)),
                (256 + 520 * math.cos(a + 0.05), 300 + 520 * math.sin(a + 0.05))]
        p.paint(p.mul(p.poly(beam), p.rrect(0, 0, 512, 512, 96)), (255, 255, 255, 16))
    star = star_points(256, 236, 170, 72)
    p.shadow(p.poly(star), 0, 10, 12, (0, 0, 0, 120))
    p.paint(p.lines(star + [star[0]], 22), P.WHITE)
    p.paint(p.poly(star), p.vgrad_layer([(0, P.PINK_LIGHT), (1, P.PINK_DEEP)], 70, 380))
    icon_note(p, 256, 236, 130)
    p.text("ORVANTA", 256, 440, 64, outline_w=5)
    out.append(("common/game_icon.png", p.finish()))

    # material bubble (100 x 50; the bubble body fills the top 40, the tail points down): fill and frame
    def bubble_shape(p, inset):
        body = p.rrect(2 + inset, 2 + inset, 98 - inset, 40 - inset, 14 - inset)
        tail = p.poly([(44 + inset * 0.6, 36), (56 - inset * 0.6, 36), (50, 48.5 - inset * 1.6)])
        return p.add(body, tail)

    p = Pic(100, 50)
    p.paint(bubble_shape(p, 1.4), p.vgrad_layer([(0, (255, 255, 255)), (0.7, (248, 252, 248)),
                                                 (1, (226, 240, 230))], 2, 48))
    p.paint(p.rrect(10, 5.5, 90, 16, 6), (255, 255, 255, 150))
    out.append(("common/material_bg_fukidashi_bg.png", p.finish()))

    p = Pic(100, 50)
    outer = bubble_shape(p, 0)
    inner = bubble_shape(p, 2.0)
    p.shadow(outer, 0, 0.8, 1.0, (0, 0, 0, 80))
    p.paint(p.sub(outer, inner), p.vgrad_layer([(0, P.PINK), (1, P.PINK_DEEP)], 2, 48))
    p.paint(p.sub(inner, bubble_shape(p, 2.5)), (255, 255, 255, 160))
    out.append(("common/material_bg_fukidashi_frame.png", p.finish()))

    # TV static for the warp (shown at 320 x 568, mirrored to flicker): a 360 x 639 grey field with
    # horizontal streaks and rolling bands, stored as 16 grey levels to stay small
    rng = random.Random(20160511)
    W, H = 360, 639
    data = bytearray(W * H)
    for y in range(H):
        band = 0.8 + 0.2 * math.sin(y / 37.0) + 0.12 * math.sin(y / 7.3 + 1.0)
        streak = rng.random() < 0.06
        row_gain = rng.uniform(1.15, 1.45) if streak else 1.0
        for x in range(W):
            v = rng.random()
            if streak and rng.random() < 0.5:
                v = (v + 1.0) / 2
            v = min(1.0, v * band * row_gain)
            data[y * W + x] = int(v * 15.999)
    noise = Image.frombytes("P", (W, H), bytes(data))
    pal = []
    for i in range(16):
        g = int(round(i * 255 / 15))
        pal += [g, g, g]
    noise.putpalette(pal)
    out.append(("common/noise.png", noise))

    white = Image.new("RGBA", (32, 32), (255, 255, 255, 255))
    out.append(("util/simple_white_poly.png", white))
    out.append(("util/simple_white_alpha_poly.png", Image.new("RGBA", (32, 32), (255, 255, 255, 128))))

    # highlight bar (200 x 20) behind ending titles: white, soft-cornered, tinted by the game
    p = Pic(200, 20)
    p.paint(p.rrect(0.5, 0.5, 199.5, 19.5, 6), P.WHITE)
    out.append(("util/effect_white_rect.png", p.finish()))

    # frame line of windows (320 x 14, the window edge at y 8) and the time-line rules
    p = Pic(320, 14)
    fade = p.hgrad_layer([(0, (255, 255, 255, 0)), (0.04, (255, 255, 255, 255)), (0.96, (255, 255, 255, 255)),
                          (1, (255, 255, 255, 0))])
    glow = p.blur(p.rrect(0, 6.2, 320, 9.8, 0), 1.6)
    line = ImageChops.multiply(p.rrect(0, 6.6, 320, 9.2, 0), fade.getchannel("A"))
    thin = ImageChops.multiply(p.rrect(0, 3.0, 320, 3.7, 0), fade.getchannel("A"))
    p.paint(ImageChops.multiply(glow, fade.getchannel("A")), P.GREEN + (200,))
    p.paint(thin, P.GREEN_LIGHT + (170,))
    p.paint(line, (236, 255, 240))
    p.paint(ImageChops.multiply(p.rrect(0, 7.3, 320, 8.4, 0), fade.getchannel("A")), P.WHITE)
    out.append(("util/common_window_line.png", p.finish()))

    p = Pic(5, 260)
    fade = p.vgrad_layer([(0, (255, 255, 255, 0)), (0.05, (255, 255, 255, 255)), (0.95, (255, 255, 255, 255)),
                          (1, (255, 255, 255, 0))]).getchannel("A")
    glow = p.blur(p.rrect(1.2, 0, 3.8, 260, 0), 0.7)
    p.paint(ImageChops.multiply(glow, fade), P.GREEN + (190,))
    p.paint(ImageChops.multiply(p.rrect(1.7, 0, 3.3, 260, 0), fade), (236, 255, 240))
    out.append(("util/common_window_line_h.png", p.finish()))
    return out


# ---------------------------------------------------------------------------------------------------------
# Story and tutorial pictures.

SKIN = (255, 226, 206)
SKIN_SHADE = (240, 196, 178)
HAIR = (52, 40, 58)
HAIR_LIGHT = (96, 78, 104)


def draw_bust(p, cx, top, s):
    """The navigator of the time machine: a flat chibi bust with a headset. s = head radius in units."""
    fy = top + s * 1.05                      # face centre
    # shoulders: a wide rounded block whose top arc makes the shoulders
    sh_top = fy + s * 0.95
    body = p.mul(p.ellipse(cx - s * 1.55, sh_top, cx + s * 1.55, sh_top + s * 3.2),
                 p.rrect(cx - s * 2, sh_top, cx + s * 2, sh_top + s * 1.6, 0))
    p.paint(body, p.vgrad_layer([(0, P.DARK_GREEN_LIGHT), (1, P.DARK_GREEN_DEEP)], sh_top, sh_top + s * 1.5))
    lapel_l = [(cx - s * 0.5, sh_top + s * 0.05), (cx, sh_top + s * 0.75), (cx - s * 0.12, sh_top + s * 1.6),
               (cx - s * 0.75, sh_top + s * 0.2)]
    lapel_r = [(cx + s * 0.5, sh_top + s * 0.05), (cx, sh_top + s * 0.75), (cx + s * 0.12, sh_top + s * 1.6),
               (cx + s * 0.75, sh_top + s * 0.2)]
    p.paint(p.poly([(cx - s * 0.5, sh_top), (cx + s * 0.5, sh_top), (cx, sh_top + s * 0.8)]), P.WHITE)
    p.paint(p.add(p.poly(lapel_l), p.poly(lapel_r)), (36, 120, 86))
    p.paint(p.poly([(cx - s * 0.2, sh_top + s * 0.42), (cx + s * 0.2, sh_top + s * 0.42),
                    (cx, sh_top + s * 0.82)]), P.PINK)
    p.paint(p.circle(cx + s * 0.9, sh_top + s * 0.75, s * 0.13), P.GOLD)
    # neck
    p.paint(p.rrect(cx - s * 0.24, fy + s * 0.6, cx + s * 0.24, sh_top + s * 0.25, s * 0.1), SKIN_SHADE)
    # back hair with two side locks down to the shoulders
    back = p.ellipse(cx - s * 1.12, top - s * 0.02, cx + s * 1.12, fy + s * 0.95)
    for sgn in (-1, 1):
        lock = [(cx + sgn * s * 1.12, fy - s * 0.2), (cx + sgn * s * 1.2, fy + s * 0.9),
                (cx + sgn * s * 1.0, sh_top + s * 0.45), (cx + sgn * s * 0.62, sh_top + s * 0.1),
                (cx + sgn * s * 0.7, fy + s * 0.2)]
        back = p.add(back, p.poly(lock))
    p.paint(back, HAIR)
    # face
    p.paint(p.ellipse(cx - s * 0.92, fy - s * 0.85, cx + s * 0.92, fy + s * 0.85), SKIN)
    # eyes, cheeks, mouth
    for ex in (cx - s * 0.38, cx + s * 0.38):
        p.paint(p.ellipse(ex - s * 0.17, fy - s * 0.05, ex + s * 0.17, fy + s * 0.42), (40, 36, 60))
        p.paint(p.ellipse(ex - s * 0.13, fy + s * 0.14, ex + s * 0.13, fy + s * 0.4), P.PINK_DEEP)
        p.paint(p.circle(ex - s * 0.05, fy + s * 0.06, s * 0.065), P.WHITE)
        p.paint(p.lines([(ex - s * 0.18, fy - s * 0.2), (ex, fy - s * 0.25), (ex + s * 0.18, fy - s * 0.2)],
                        s * 0.05), (70, 56, 80))
    for bx in (cx - s * 0.6, cx + s * 0.6):
        p.paint(p.ellipse(bx - s * 0.17, fy + s * 0.45, bx + s * 0.17, fy + s * 0.58), P.PINK + (150,))
    p.paint(p.lines([(cx - s * 0.11, fy + s * 0.6), (cx, fy + s * 0.66), (cx + s * 0.11, fy + s * 0.6)],
                    s * 0.06), (150, 70, 80))
    # bangs
    bangs = p.poly([(cx - s * 1.02, fy + s * 0.1), (cx - s * 0.98, fy - s * 0.55), (cx - s * 0.45, fy - s * 1.0),
                    (cx + s * 0.45, fy - s * 1.0), (cx + s * 0.98, fy - s * 0.55), (cx + s * 1.02, fy + s * 0.1),
                    (cx + s * 0.78, fy - s * 0.25), (cx + s * 0.6, fy - s * 0.05), (cx + s * 0.42, fy - s * 0.38),
                    (cx + s * 0.12, fy - s * 0.12), (cx - s * 0.1, fy - s * 0.42), (cx - s * 0.42, fy - s * 0.1),
                    (cx - s * 0.62, fy - s * 0.38), (cx - s * 0.8, fy - s * 0.05)])
    p.paint(bangs, HAIR)
    p.paint(p.lines([(cx - s * 0.5, fy - s * 0.78), (cx + s * 0.15, fy - s * 0.86)], s * 0.1), HAIR_LIGHT)
    # headset: band over the head, ear pads, microphone arm
    band = []
    for k in range(21):
        a = math.radians(180 + 180 * k / 20)
        band.append((cx + s * 1.06 * math.cos(a), fy + s * 1.06 * math.sin(a)))
    p.paint(p.lines(band, s * 0.14), (60, 70, 66))
    for ex in (cx - s * 1.02, cx + s * 1.02):
        p.paint(p.ellipse(ex - s * 0.2, fy - s * 0.22, ex + s * 0.2, fy + s * 0.28), P.PINK)
        p.paint(p.ellipse(ex - s * 0.1, fy - s * 0.12, ex + s * 0.1, fy + s * 0.18), P.PINK_LIGHT)
    p.paint(p.lines([(cx - s * 0.98, fy + s * 0.22), (cx - s * 0.8, fy + s * 0.7), (cx - s * 0.35, fy + s * 0.76)],
                    s * 0.07), (60, 70, 66))
    p.paint(p.circle(cx - s * 0.33, fy + s * 0.76, s * 0.1), P.PINK_DEEP)


def story():
    out = []
    # message window (320 x 240): name plate centred at (76, 20), text from (15, 65); the bottom 40 units
    # fall below the screen. Narration has no speaker: its window is the same without the plate.
    for rel, with_plate in (("event/event_msg_window_w_name.png", True), ("event/event_msg_window.png", False)):
        p = Pic(320, 240)
        window_body(p, 3, 33, 317, 238, radius=8, alpha=228)
        if with_plate:
            plate = p.rrect(14, 7, 138, 33.5, 6)
            p.shadow(plate, 0, 1, 1.2)
            p.paint(plate, p.vgrad_layer([(0, P.PINK_LIGHT), (0.5, P.PINK), (1, P.PINK_DEEP)], 7, 33.5))
            p.paint(p.ring(14, 7, 138, 33.5, 6, 1.0), (255, 240, 240))
            p.paint(p.rrect(20, 10, 132, 18, 4), (255, 255, 255, 45))
        icon_triangle(p, 300, 190, 8, "down", P.PINK_LIGHT)
        out.append((rel, p.finish()))

    # found-product notice (320 x 100): the caption on a pink head, the product name (drawn by the
    # game in green) in the dark lower half around y 68
    p = Pic(320, 100)
    window_body(p, 8, 10, 312, 90, radius=9, alpha=238, rim=P.PINK_LIGHT)
    head = p.mul(p.rrect(8, 10, 312, 90, 9), p.rrect(8, 10, 312, 44, 0))
    p.paint(head, p.vgrad_layer([(0, P.PINK_LIGHT), (1, P.PINK_DEEP)], 10, 44))
    p.paint(p.rrect(8, 43.4, 312, 44.6, 0), (255, 240, 240))
    p.text("新たな言霊を発見！", 160, 27.5, 17)
    p.paint(p.rrect(24, 81, 296, 81.6, 0.3), P.GREEN + (150,))
    for sx in (26, 294):
        p.paint(p.poly(star_points(sx, 27, 6, 2, n=4)), (255, 255, 255, 230))
    out.append(("event/get_new_product_window.png", p.finish()))

    # future monitor (320 x 320); the silhouette (150 x 250) is shown in its middle
    p = Pic(320, 320)
    outer = p.rrect(8, 10, 312, 310, 16)
    p.shadow(outer, 0, 2, 4, (0, 0, 0, 140))
    p.paint(outer, p.vgrad_layer([(0, (86, 100, 96)), (0.5, (48, 60, 58)), (1, (28, 36, 34))], 10, 310))
    p.paint(p.ring(8, 10, 312, 310, 16, 1.5), (170, 200, 190))
    screen_m = p.rrect(22, 24, 298, 296, 8)
    p.paint(screen_m, p.vgrad_layer([(0, (20, 80, 96)), (0.5, (12, 56, 72)), (1, (8, 36, 52))], 24, 296))
    scan = p.blank()
    d = ImageDraw.Draw(scan)
    yy = 24.0
    while yy < 296:
        d.rectangle(p.box(22, yy, 298, yy + 1.2), fill=255)
        yy += 4.0
    p.paint(p.mul(scan, screen_m), (120, 230, 255, 30))
    p.paint(p.mul(p.blur(p.ellipse(60, 40, 260, 280), 30), screen_m), (120, 230, 255, 70))
    p.paint(p.ring(22, 24, 298, 296, 8, 1.2), (120, 230, 255, 200))
    for i, c in enumerate(((255, 90, 90), P.GOLD, P.GREEN)):
        p.paint(p.circle(36 + 10 * i, 303, 2.4), c)
    p.paint(p.rrect(240, 301.5, 296, 304.5, 1.5), (120, 230, 255, 160))
    out.append(("event/p_future_monitor.png", p.finish()))

    # the person from the future (150 x 250): a dark upper-body silhouette with a cyan rim light; her
    # hair drawn up in a bun, as the old つむぎ wears it
    p = Pic(150, 250)
    head = p.ellipse(50, 34, 100, 96)
    hair = p.add(p.ellipse(47, 28, 103, 74), p.ellipse(58, 4, 92, 36))
    hair = p.add(hair, p.lines([(62, 30), (75, 24), (88, 30)], 3))
    neck = p.rrect(65, 86, 85, 126, 6)
    body = p.add(p.ellipse(-8, 116, 158, 262), p.rrect(-8, 190, 158, 250, 0))
    collar = p.poly([(52, 118), (75, 140), (98, 118), (104, 128), (75, 158), (46, 128)])
    body = p.add(body, collar)
    sil = p.add(p.add(head, hair), p.add(neck, body))
    p.paint(p.blur(sil, 6), (120, 230, 255, 120))
    p.paint(sil, (120, 230, 255, 230))
    inner = p.blur(ImageChops.offset(sil, int(p.x(1.5)), int(p.y(1.5))), 1.0)
    inner = ImageChops.multiply(inner, sil.filter(ImageFilter.MinFilter(int(p.x(2.2)) | 1)))
    p.paint(inner, (10, 22, 34))
    # the lower body dissolves into the monitor instead of ending in a cut
    fade = p.vgrad_layer([(0, (255, 255, 255, 255)), (1, (255, 255, 255, 0))], 190, 248).getchannel("A")
    p.img.putalpha(ImageChops.multiply(p.img.getchannel("A"), fade))
    out.append(("event/p_future_silet.png", p.finish()))

    # tutorial guide bust-up (100 x 100, bottom-right anchored; its right fifth is off screen, so the
    # figure stands left of centre)
    p = Pic(100, 100)
    draw_bust(p, 42, 8, 27)
    out.append(("event/tm_bustup.png", p.finish()))

    # the example picture of the event scripts (shown 200 x 300): a framed mark
    p = Pic(200, 300)
    card = p.rrect(6, 6, 194, 294, 16)
    p.shadow(card, 0, 2, 3)
    p.paint(card, p.vgrad_layer([(0, (255, 250, 250)), (1, (236, 244, 238))], 6, 294))
    p.paint(p.ring(6, 6, 194, 294, 16, 3), P.PINK)
    icon_cross(p, 100, 150, 150, P.PINK, P.PINK_DEEP)
    out.append(("event/x.png", p.finish()))

    # small tutorial window (240 x 70), text from (15, 12)
    p = Pic(240, 70)
    window_body(p, 2, 2, 238, 68, radius=7, alpha=232)
    p.paint(p.rrect(5, 8, 8, 62, 1.5), P.PINK)
    out.append(("war/war_battle_tutorial_window.png", p.finish()))
    return out


# ---------------------------------------------------------------------------------------------------------
# Boost shop and banner strip.

def purchase():
    out = []

    def card(rel, style, icon, lines):
        p = Pic(140, 80)
        fx0, fy0, fx1, fy1 = button_body(p, 2, 2, 138, 78, style, radius=12)
        icon(p, 30, (fy0 + fy1) / 2, 32)
        p.text(lines[0], 88, fy0 + 23, p.fit_size(lines[0], 15, 90))
        p.text(lines[1], 88, fy0 + 46, p.fit_size(lines[1], 15, 90))
        return rel, p.finish()

    out.append(card("purchase/boost_item_by_ad.png", "pink", icon_play, ("動画を見て", "1回分GET")))
    out.append(card("purchase/boost_item_by_tweet.png", "sky", icon_share, ("シェアして", "1回分GET")))

    # cool-down face: caption on top, a dark well for the "mm : ss" label centred at (70, 52)
    p = Pic(140, 80)
    fx0, fy0, fx1, fy1 = button_body(p, 2, 2, 138, 78, "grey", radius=12)
    icon_hourglass(p, 26, 21, 20)
    p.text("次回まで", 78, 21, 14)
    well = p.rrect(22, 38, 118, 66, 7)
    p.paint(well, (20, 26, 24, 170))
    p.paint(p.sub(well, p.rrect(22, 39, 118, 66, 7)), (0, 0, 0, 110))
    out.append(("purchase/boost_item_wait.png", p.finish()))

    # the strip under the banner advertisement (320 x 50)
    p = Pic(320, 50)
    p.paint(p.rrect(0, 0, 320, 50, 0), p.vgrad_layer([(0, P.DARK_GREEN), (1, P.DARK_GREEN_DEEP)], 0, 50))
    p.paint(p.rrect(0, 0, 320, 1.2, 0), P.PINK)
    p.paint(p.rrect(0, 1.2, 320, 1.8, 0), P.GREEN_LIGHT + (160,))
    p.text("ORVANTA", 160, 26, 13, fill=P.GREEN + (255,), outline=None, shadow=False)
    out.append(("norle/norle_adarea.png", p.finish()))
    return out


GROUPS = [common_buttons, bottom_tab, upper_tab, powerup, tableview, game_windows, info, common_misc, story,
          purchase]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="output folder (default: resources/Images)")
    ap.add_argument("--only", nargs="*", default=None, help="make only pictures whose path contains one of these")
    args = ap.parse_args(argv)
    count = 0
    for group in GROUPS:
        for rel, img in group():
            if args.only and not any(s in rel for s in args.only):
                continue
            path = save(img, args.out, rel)
            print("%-52s %5d x %-5d %7d bytes" % (rel, img.width, img.height, os.path.getsize(path)))
            count += 1
    print("%d pictures" % count)


if __name__ == "__main__":
    main(sys.argv[1:])
