#!/usr/bin/python3
"""Draw Tarnwick's pictures and write them as PNG files into images/.

Every picture is drawn here with plain drawing code, so this script is the
source of the art: change a size or a colour below and run it again

    /usr/bin/python3 tools/make_images.py            # writes ../images/
    /usr/bin/python3 tools/make_images.py OUTDIR     # writes elsewhere

It needs Pillow (Debian: python3-pil) and the DejaVu fonts (fonts-dejavu-core).

Everything is drawn at SS times the final size and then reduced with a
Lanczos filter, which gives smooth, anti-aliased edges. Coordinates in the
drawing code are always given in final pixels; the Canvas class scales them.
"""

import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

# --------------------------------------------------------------------- sizes
# One table of every picture's size (width, height) in pixels.
SIZES = {
    # start-up, About window, program icon
    "splash3_0.png": (480, 300),
    "about3_0.png": (440, 190),
    "icon.png": (64, 64),
    "icon256.png": (256, 256),
    # the desktop's icon theme wants the icon at fixed sizes as well
    "icon48.png": (48, 48),
    "icon128.png": (128, 128),
    # backgrounds: main window (tiled from the top-left), settings dialog
    "background.png": (760, 480),
    "bg.png": (560, 300),
    # preview panel when nothing plays
    "mBack.png": (213, 118),
    # tool buttons and their disabled variants
    "addFile.png": (32, 32),
    "delete.png": (32, 32),
    "save.png": (32, 32),
    "config.png": (32, 32),
    "convert.png": (32, 32),
    "play.png": (32, 32),
    "stop.png": (32, 32),
    "disPlay.png": (32, 32),
    "disStop.png": (32, 32),
    "disConvert.png": (32, 32),
    "disConfig.png": (32, 32),
    # activity pictures: idle, busy
    "rec.png": (32, 32),
    "rec2.png": (32, 32),
    # file list row pictures
    "error.png": (16, 16),
    "ok.png": (16, 16),
    # format buttons
    "avi.png": (48, 30),
    "flash.png": (48, 30),
    "mp4.png": (48, 30),
    "amv.png": (48, 30),
    "wmv.png": (48, 30),
    "xvid.png": (48, 30),
    "psp.png": (48, 30),
    "ipod.png": (48, 30),
    "3gp.png": (48, 30),
    "aac.png": (48, 30),
    "wma.png": (48, 30),
    "mp3.png": (48, 30),
    "vorbis.png": (48, 30),
}

SS = 4  # supersampling factor

VERSION = "3.0"

# ------------------------------------------------------------------- palette
INK = (22, 44, 52)            # darkest slate-teal: glyphs, dark panels
SLATE = (44, 70, 80)          # slate for secondary glyphs
TEAL_DEEP = (16, 58, 66)      # backgrounds of dark pictures
TEAL = (30, 110, 118)         # main teal
TEAL_LIGHT = (96, 184, 178)   # light teal for highlights and taglines
MIST = (214, 232, 230)        # very light teal
PAPER = (251, 252, 252)       # document paper
WHITE = (255, 255, 255)
ACCENT = (240, 136, 58)       # the one warm accent (orange)
ACCENT_DEEP = (214, 96, 40)
RED = (208, 64, 58)
GREEN = (40, 150, 88)
GREY = (150, 160, 164)

VIDEO_TILE = ((42, 128, 134), (24, 92, 100))    # top, bottom of video tiles
AUDIO_TILE = ((84, 98, 156), (58, 70, 122))     # top, bottom of audio tiles

# Background pictures stay light: dark GTK text is drawn straight on them.
BG_TOP = (246, 249, 249)
BG_BOTTOM = (232, 240, 240)

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT_REGULAR = os.path.join(FONT_DIR, "DejaVuSans.ttf")
FONT_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
FONT_COND_BOLD = os.path.join(FONT_DIR, "DejaVuSansCondensed-Bold.ttf")


# ------------------------------------------------------------------ helpers
def mix(a, b, t):
    """Colour between a (t=0) and b (t=1)."""
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def with_alpha(color, alpha):
    return tuple(color[:3]) + (alpha,)


class Canvas:
    """An RGBA picture drawn at SS times its final size.

    Shapes are drawn as masks ("L" images) and painted with a colour or
    another picture through them, so cut-outs (holes) and gradients are easy.
    """

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.size = (width * SS, height * SS)
        self.image = Image.new("RGBA", self.size, background)

    # -- coordinates
    @staticmethod
    def s(value):
        return value * SS

    def box(self, x0, y0, x1, y1):
        return [x0 * SS, y0 * SS, x1 * SS, y1 * SS]

    def pts(self, points):
        return [(x * SS, y * SS) for x, y in points]

    # -- masks
    def mask(self):
        m = Image.new("L", self.size, 0)
        return m, ImageDraw.Draw(m)

    def paint(self, mask, fill, opacity=1.0):
        """Paint fill (colour tuple or RGBA picture) through mask."""
        if isinstance(fill, Image.Image):
            layer = fill.copy()
        else:
            layer = Image.new("RGBA", self.size, with_alpha(fill, 255) if len(fill) == 3 else fill)
        alpha = layer.getchannel("A")
        alpha = ImageChops.multiply(alpha, mask)
        if opacity < 1.0:
            alpha = alpha.point(lambda v: round(v * opacity))
        layer.putalpha(alpha)
        self.image.alpha_composite(layer)

    def shadow(self, mask, offset=(0, 1), blur=1.5, color=(0, 0, 0), opacity=0.3):
        """Soft drop shadow of a mask."""
        m = mask.filter(ImageFilter.GaussianBlur(blur * SS))
        shifted = Image.new("L", self.size, 0)
        shifted.paste(m, (round(offset[0] * SS), round(offset[1] * SS)))
        self.paint(shifted, color, opacity)

    # -- paints
    def vgradient(self, top, bottom, y0=0, y1=None):
        """Vertical gradient picture filling the canvas (colours may be RGB/RGBA)."""
        y1 = self.height if y1 is None else y1
        top = with_alpha(top, 255) if len(top) == 3 else top
        bottom = with_alpha(bottom, 255) if len(bottom) == 3 else bottom
        column = Image.new("RGBA", (1, self.size[1]))
        a, b = y0 * SS, y1 * SS
        for y in range(self.size[1]):
            t = min(1.0, max(0.0, (y - a) / max(1, b - a)))
            column.putpixel((0, y), mix(top, bottom, t))
        return column.resize(self.size, Image.NEAREST)

    def radial(self, inner, outer, cx, cy, radius):
        """Radial gradient picture (inner colour at the centre)."""
        inner = with_alpha(inner, 255) if len(inner) == 3 else inner
        outer = with_alpha(outer, 255) if len(outer) == 3 else outer
        small = (max(1, self.width), max(1, self.height))
        pic = Image.new("RGBA", small)
        px = pic.load()
        for y in range(small[1]):
            for x in range(small[0]):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
                t = min(1.0, d)
                t = t * t * (3 - 2 * t)  # smoothstep
                px[x, y] = mix(inner, outer, t)
        return pic.resize(self.size, Image.BICUBIC)

    # -- shapes (all in final pixels)
    def rrect(self, x0, y0, x1, y1, r, fill, opacity=1.0):
        m, d = self.mask()
        d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=r * SS, fill=255)
        self.paint(m, fill, opacity)
        return m

    def circle(self, cx, cy, r, fill, opacity=1.0):
        m, d = self.mask()
        d.ellipse(self.box(cx - r, cy - r, cx + r, cy + r), fill=255)
        self.paint(m, fill, opacity)
        return m

    def ring(self, cx, cy, r, width, fill, opacity=1.0):
        m, d = self.mask()
        d.ellipse(self.box(cx - r, cy - r, cx + r, cy + r), outline=255, width=round(width * SS))
        self.paint(m, fill, opacity)
        return m

    def polygon(self, points, fill, opacity=1.0):
        m, d = self.mask()
        d.polygon(self.pts(points), fill=255)
        self.paint(m, fill, opacity)
        return m

    def stroke(self, points, width, fill, opacity=1.0):
        """Polyline with round caps and joins."""
        m, d = self.mask()
        draw_stroke(d, self.pts(points), width * SS)
        self.paint(m, fill, opacity)
        return m

    def text(self, x, y, string, font_file, size, fill, anchor="la", opacity=1.0):
        m, d = self.mask()
        font = ImageFont.truetype(font_file, round(size * SS))
        d.text((x * SS, y * SS), string, font=font, fill=255, anchor=anchor)
        self.paint(m, fill, opacity)
        return m

    def text_width(self, string, font_file, size):
        font = ImageFont.truetype(font_file, round(size * SS))
        left, _, right, _ = font.getbbox(string)
        return (right - left) / SS

    # -- result
    def result(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)


def draw_stroke(d, pts, width, value=255):
    """Round-capped, round-joined polyline into an ImageDraw (device pixels)."""
    d.line(pts, fill=value, width=round(width), joint="curve")
    r = width / 2
    for x, y in pts:
        d.ellipse([x - r, y - r, x + r, y + r], fill=value)


def arc_points(cx, cy, r, start_deg, end_deg, steps=40):
    """Points on a circle from start to end angle (degrees, clockwise on screen)."""
    return [
        (cx + r * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / steps)),
         cy + r * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / steps)))
        for i in range(steps + 1)
    ]


# --------------------------------------------------------------- logo mark
def logo_mark(cv, x, y, size, frame=WHITE, accent=ACCENT, holes=4):
    """Tarnwick's mark in the square (x, y, size): a film frame whose right
    side turns into the bars of a sound wave, the bars warming to the accent.
    The film's window and sprocket holes are cut out (transparent)."""
    u = lambda v: v * size  # unit square -> pixels

    # Film frame with window and sprocket holes cut out.
    m, d = cv.mask()
    fx0, fy0, fx1, fy1 = x + u(0.02), y + u(0.20), x + u(0.54), y + u(0.80)
    d.rounded_rectangle(cv.box(fx0, fy0, fx1, fy1), radius=cv.s(u(0.075)), fill=255)
    d.rounded_rectangle(cv.box(x + u(0.10), y + u(0.335), x + u(0.46), y + u(0.665)),
                        radius=cv.s(u(0.035)), fill=0)
    hole_w, hole_h = u(0.055), u(0.05)
    span0, span1 = x + u(0.10), x + u(0.46) - hole_w
    for i in range(holes):
        hx = span0 + (span1 - span0) * i / (holes - 1)
        for hy in (y + u(0.2425), y + u(0.7075)):
            d.rounded_rectangle(cv.box(hx, hy, hx + hole_w, hy + hole_h),
                                radius=cv.s(u(0.012)), fill=0)
    cv.paint(m, frame)

    # Play triangle in the window.
    cv.polygon([(x + u(0.225), y + u(0.40)), (x + u(0.225), y + u(0.60)),
                (x + u(0.365), y + u(0.50))], accent)

    # Sound-wave bars leaving the frame.
    bars = [(0.625, 0.25), (0.725, 0.33), (0.825, 0.21), (0.925, 0.11)]
    bar_w = u(0.062)
    for i, (cx, half) in enumerate(bars):
        color = mix(frame, accent, (i + 1) / len(bars))
        cv.rrect(x + u(cx) - bar_w / 2, y + u(0.5 - half), x + u(cx) + bar_w / 2,
                 y + u(0.5 + half), bar_w / 2, color)


def wave_lines(cv, x0, x1, cy, amp, count, color, opacity, width=1.0, period=160.0, phase=0.0):
    """A bundle of soft sine lines across the picture (decoration)."""
    for k in range(count):
        pts = []
        shift = phase + k * 0.45
        a = amp * (1 - k * 0.12)
        steps = int((x1 - x0) / 3) + 1
        for i in range(steps + 1):
            px = x0 + (x1 - x0) * i / steps
            pts.append((px, cy + k * 5 + a * math.sin(px / period * 2 * math.pi + shift)))
        m, d = cv.mask()
        d.line(cv.pts(pts), fill=255, width=round(width * SS), joint="curve")
        cv.paint(m, color, opacity * (1 - k * 0.12))


# ------------------------------------------------------ splash and about
def dark_backdrop(cv):
    """Deep teal backdrop with a soft light spot and faint waves."""
    w, h = cv.width, cv.height
    cv.paint(Image.new("L", cv.size, 255), cv.vgradient(TEAL_DEEP, (10, 36, 42)))
    glow = cv.radial((44, 120, 124, 150), (44, 120, 124, 0), w * 0.28, h * 0.42, w * 0.55)
    cv.paint(Image.new("L", cv.size, 255), glow)
    wave_lines(cv, 0, w, h * 0.80, h * 0.06, 5, TEAL_LIGHT, 0.10, width=1.2, period=w * 0.6)


def make_splash(w, h):
    cv = Canvas(w, h)
    dark_backdrop(cv)

    mark, gap = h * 0.40, w * 0.045
    block = mark + gap + max(cv.text_width("Tarnwick", FONT_BOLD, h * 0.155),
                             cv.text_width("Audio & video converter", FONT_REGULAR, h * 0.058))
    mx, my = (w - block) / 2, h * 0.28
    logo_mark(cv, mx, my, mark)

    tx = mx + mark + gap
    cv.text(tx, h * 0.47, "Tarnwick", FONT_BOLD, h * 0.155, WHITE, anchor="ls")
    cv.text(tx + 2, h * 0.58, "Audio & video converter", FONT_REGULAR, h * 0.058, TEAL_LIGHT,
            anchor="ls")

    # Version pill in the accent colour.
    label = "Version " + VERSION
    size = h * 0.048
    tw = cv.text_width(label, FONT_BOLD, size)
    px, py, ph = tx + 2, h * 0.64, h * 0.085
    cv.rrect(px, py, px + tw + ph * 0.9, py + ph, ph / 2, ACCENT)
    cv.text(px + ph * 0.45, py + ph / 2, label, FONT_BOLD, size, WHITE, anchor="lm")

    # Footer.
    cv.rrect(0, h - 4, w, h, 0, ACCENT)
    cv.text(w / 2, h - 16, "Free software \u00b7 GNU GPL 3 or later", FONT_REGULAR, h * 0.036,
            MIST, anchor="ms", opacity=0.55)
    return cv.result()


def make_about(w, h):
    cv = Canvas(w, h)
    dark_backdrop(cv)

    mark, gap = h * 0.54, w * 0.05
    block = mark + gap + max(cv.text_width("Tarnwick", FONT_BOLD, h * 0.21),
                             cv.text_width("Free audio and video converter", FONT_REGULAR, h * 0.075))
    mx, my = (w - block) / 2, (h - mark) / 2 - h * 0.02
    logo_mark(cv, mx, my, mark)

    tx = mx + mark + gap
    cv.text(tx, h * 0.45, "Tarnwick", FONT_BOLD, h * 0.21, WHITE, anchor="ls")
    cv.text(tx + 2, h * 0.585, "Release " + VERSION, FONT_BOLD, h * 0.085, ACCENT, anchor="ls")
    cv.text(tx + 2, h * 0.71, "Free audio and video converter", FONT_REGULAR, h * 0.075,
            TEAL_LIGHT, anchor="ls")
    cv.rrect(0, h - 3, w, h, 0, ACCENT)
    return cv.result()


def make_icon(w, h):
    cv = Canvas(w, h)
    pad = w * 0.06
    r = w * 0.20
    m, d = cv.mask()
    d.rounded_rectangle(cv.box(pad, pad, w - pad, h - pad), radius=cv.s(r), fill=255)
    if w >= 48:
        cv.shadow(m, offset=(0, w * 0.015), blur=w * 0.02, opacity=0.35)
    cv.paint(m, cv.vgradient((40, 124, 130), TEAL_DEEP, pad, h - pad))
    # thin light rim at the top edge
    rim, rd = cv.mask()
    rd.rounded_rectangle(cv.box(pad, pad, w - pad, h - pad), radius=cv.s(r),
                         outline=255, width=max(1, round(cv.s(w * 0.012))))
    cv.paint(rim, cv.vgradient((255, 255, 255, 90), (255, 255, 255, 0), pad, h * 0.6))
    mark = w * 0.72
    logo_mark(cv, (w - mark) / 2, (h - mark) / 2, mark, holes=4 if w >= 96 else 3)
    return cv.result()


# ------------------------------------------------------------- backgrounds
def light_backdrop(w, h):
    """Very light teal-grey gradient with a faint dot grid and faint waves
    near the bottom. Everything stays light so dark text reads on it."""
    cv = Canvas(w, h)
    cv.paint(Image.new("L", cv.size, 255), cv.vgradient(BG_TOP, BG_BOTTOM))
    # faint dot grid (period divides both sizes nicely for clean tiling)
    step = 20
    m, d = cv.mask()
    for gy in range(step // 2, h, step):
        for gx in range(step // 2, w, step):
            r = 0.85
            d.ellipse(cv.box(gx - r, gy - r, gx + r, gy + r), fill=255)
    cv.paint(m, TEAL, 0.10)
    # soft waves along the lower part
    wave_lines(cv, 0, w, h * 0.86, h * 0.035, 4, TEAL, 0.07, width=1.4, period=w / 2)
    return cv.result()


def make_preview_panel(w, h):
    cv = Canvas(w, h)
    cv.paint(Image.new("L", cv.size, 255), cv.vgradient((30, 52, 60), (16, 30, 36)))
    # film strips along top and bottom
    band = 11
    for y0 in (0, h - band):
        cv.rrect(0, y0, w, y0 + band, 0, (0, 0, 0), 0.25)
        m, d = cv.mask()
        for hx in range(6, w, 14):
            d.rounded_rectangle(cv.box(hx, y0 + 3, hx + 7, y0 + band - 3), radius=cv.s(1.2), fill=255)
        cv.paint(m, MIST, 0.14)
    # soft play glyph
    cx, cy, r = w / 2, h / 2 - 5, 21
    cv.circle(cx, cy, r, WHITE, 0.08)
    cv.ring(cx, cy, r, 1.6, MIST, 0.45)
    tri = [(cx - 6, cy - 10), (cx - 6, cy + 10), (cx + 11, cy)]
    m, d = cv.mask()
    d.polygon(cv.pts(tri), fill=255)
    m = m.filter(ImageFilter.GaussianBlur(0.25 * SS))
    cv.paint(m, MIST, 0.65)
    cv.text(cx, cy + r + 15, "Preview", FONT_REGULAR, 10, MIST, anchor="ms", opacity=0.6)
    return cv.result()


# ------------------------------------------------------------ tool buttons
def document(cv, x0, y0, x1, y1):
    """Sheet of paper with a folded corner and text lines."""
    fold = (x1 - x0) * 0.34
    outline = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    m, d = cv.mask()
    d.polygon(cv.pts(outline), fill=255)
    m = m.filter(ImageFilter.MaxFilter(3))  # slightly rounded look after reduction
    cv.shadow(m, offset=(0, 0.8), blur=0.8, opacity=0.25)
    # border: draw full shape in ink, then paper inset
    cv.paint(m, SLATE)
    inset = 1.3
    inner = [(x0 + inset, y0 + inset), (x1 - fold - inset * 0.4, y0 + inset),
             (x1 - inset, y0 + fold + inset * 0.4), (x1 - inset, y1 - inset), (x0 + inset, y1 - inset)]
    cv.polygon(inner, PAPER)
    # folded corner
    cv.polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], SLATE)
    cv.polygon([(x1 - fold + 1.1, y0 + 2.4), (x1 - fold + 1.1, y0 + fold - 1.1),
                (x1 - 2.4, y0 + fold - 1.1)], MIST)
    # text lines
    for i, ly in enumerate((y0 + fold + 3, y0 + fold + 6.5, y0 + fold + 10)):
        if ly > y1 - 3:
            break
        cv.stroke([(x0 + 3.5, ly), (x1 - 3.5 - (i == 2) * 4, ly)], 1.3, (178, 204, 204) if i else TEAL_LIGHT)


def badge(cv, cx, cy, r, color):
    cv.circle(cx, cy, r + 1.2, WHITE)
    cv.circle(cx, cy, r, color)


def make_add_file(w, h):
    cv = Canvas(w, h)
    document(cv, 5, 2.5, 23, 27.5)
    cx, cy, r = 23, 22.5, 7.2
    badge(cv, cx, cy, r, TEAL)
    cv.stroke([(cx - 3.6, cy), (cx + 3.6, cy)], 2.1, WHITE)
    cv.stroke([(cx, cy - 3.6), (cx, cy + 3.6)], 2.1, WHITE)
    return cv.result()


def make_delete(w, h):
    cv = Canvas(w, h)
    document(cv, 5, 2.5, 23, 27.5)
    cx, cy, r = 23, 22.5, 7.2
    badge(cv, cx, cy, r, RED)
    cv.stroke([(cx - 3.6, cy), (cx + 3.6, cy)], 2.1, WHITE)
    return cv.result()


def make_save(w, h):
    cv = Canvas(w, h)
    # folder back with tab
    back = [(2.5, 6.5), (11.5, 6.5), (14, 9), (29.5, 9), (29.5, 27), (2.5, 27)]
    m, d = cv.mask()
    d.polygon(cv.pts(back), fill=255)
    d.rounded_rectangle(cv.box(2.5, 6.5, 12.5, 12), radius=cv.s(1.5), fill=255)
    cv.shadow(m, offset=(0, 0.8), blur=0.8, opacity=0.25)
    cv.paint(m, TEAL_DEEP)
    # folder front
    cv.rrect(2.5, 11.5, 29.5, 27.5, 2, cv.vgradient((58, 150, 152), TEAL, 11.5, 27.5))
    # arrow pointing into the folder (output goes here)
    cv.stroke([(16, 13.8), (16, 23.4)], 2.3, WHITE)
    cv.stroke([(12, 19.6), (16, 23.6), (20, 19.6)], 2.3, WHITE)
    return cv.result()


def gear(cv, cx, cy, r_out, r_in, r_hole, teeth, color):
    m, d = cv.mask()
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        # pattern: tooth top, tooth top, root, root
        r = r_out if i % 4 in (0, 1) else r_in
        a += (math.pi / (teeth * 4)) * (1 if i % 4 in (1, 3) else -1) * 0.35
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.polygon(cv.pts(pts), fill=255)
    d.ellipse(cv.box(cx - r_in - 0.3, cy - r_in - 0.3, cx + r_in + 0.3, cy + r_in + 0.3), fill=255)
    d.ellipse(cv.box(cx - r_hole, cy - r_hole, cx + r_hole, cy + r_hole), fill=0)
    cv.shadow(m, offset=(0, 0.8), blur=0.8, opacity=0.25)
    cv.paint(m, color)


def make_config(w, h):
    cv = Canvas(w, h)
    gear(cv, 16, 16, 13.2, 9.8, 4.4, 8, SLATE)
    cv.ring(16, 16, 6.6, 1.0, TEAL_LIGHT, 0.9)
    return cv.result()


def make_convert(w, h):
    cv = Canvas(w, h)
    cx, cy, r, lw = 16, 16, 9.6, 3.4
    m, d = cv.mask()
    for start in (200, 20):
        # arc (clockwise on screen), then an arrow head continuing it
        end = start + 112
        draw_stroke(d, cv.pts(arc_points(cx, cy, r, start, end)), lw * SS)
        a = math.radians(end)
        base = (cx + r * math.cos(a), cy + r * math.sin(a))
        tx, ty = -math.sin(a), math.cos(a)            # tangent (clockwise)
        nx, ny = math.cos(a), math.sin(a)             # normal (outward)
        hw, hl = 4.9, 5.6
        head = [(base[0] + tx * hl, base[1] + ty * hl),
                (base[0] + nx * hw - tx * 0.6, base[1] + ny * hw - ty * 0.6),
                (base[0] - nx * hw - tx * 0.6, base[1] - ny * hw - ty * 0.6)]
        d.polygon(cv.pts(head), fill=255)
    cv.shadow(m, offset=(0, 0.8), blur=0.8, opacity=0.25)
    cv.paint(m, cv.vgradient(ACCENT, ACCENT_DEEP, 4, 28))
    return cv.result()


def make_play(w, h):
    cv = Canvas(w, h)
    m, d = cv.mask()
    tri = [(8.5, 5), (8.5, 27), (27, 16)]
    draw_stroke(d, cv.pts(tri + [tri[0]]), 3.2 * SS)
    d.polygon(cv.pts(tri), fill=255)
    cv.shadow(m, offset=(0, 0.8), blur=0.8, opacity=0.25)
    cv.paint(m, cv.vgradient((52, 146, 150), TEAL, 5, 27))
    return cv.result()


def make_stop(w, h):
    cv = Canvas(w, h)
    m, d = cv.mask()
    d.rounded_rectangle(cv.box(6, 6, 26, 26), radius=cv.s(3.2), fill=255)
    cv.shadow(m, offset=(0, 0.8), blur=0.8, opacity=0.25)
    cv.paint(m, cv.vgradient((70, 96, 106), SLATE, 6, 26))
    return cv.result()


def disabled(img):
    """Greyed, faded version of a button picture."""
    grey = img.convert("LA").convert("RGBA")
    r, g, b, a = grey.split()
    # lift the grey toward a light, neutral tone and fade it
    lift = lambda v: round(120 + v * 0.35)
    r, g, b = r.point(lift), g.point(lift), b.point(lift)
    a = a.point(lambda v: round(v * 0.55))
    return Image.merge("RGBA", (r, g, b, a))


def make_rec_idle(w, h):
    cv = Canvas(w, h)
    cv.ring(16, 16, 10.5, 1.8, GREY, 0.8)
    cv.circle(16, 16, 5, GREY, 0.8)
    return cv.result()


def make_rec_busy(w, h):
    cv = Canvas(w, h)
    cv.circle(16, 16, 14, ACCENT, 0.18)
    cv.ring(16, 16, 11, 2.0, ACCENT)
    cv.circle(16, 16, 7.2, cv.radial((255, 120, 70), (218, 60, 40), 14.5, 14, 8))
    return cv.result()


# ---------------------------------------------------------- list markers
def make_error(w, h):
    cv = Canvas(w, h)
    cv.circle(8, 8, 7.6, RED)
    cv.stroke([(5.3, 5.3), (10.7, 10.7)], 2.1, WHITE)
    cv.stroke([(10.7, 5.3), (5.3, 10.7)], 2.1, WHITE)
    return cv.result()


def make_ok(w, h):
    cv = Canvas(w, h)
    cv.circle(8, 8, 7.6, GREEN)
    cv.stroke([(4.5, 8.3), (7.0, 10.8), (11.6, 5.4)], 2.1, WHITE)
    return cv.result()


# ---------------------------------------------------------- format tiles
def make_format(w, h, label, kind):
    top, bottom = VIDEO_TILE if kind == "video" else AUDIO_TILE
    cv = Canvas(w, h)
    x0, y0, x1, y1 = 1, 1, w - 1, h - 1.5
    m, d = cv.mask()
    d.rounded_rectangle(cv.box(x0, y0, x1, y1), radius=cv.s(5), fill=255)
    cv.shadow(m, offset=(0, 0.8), blur=0.7, opacity=0.35)
    cv.paint(m, cv.vgradient(top, bottom, y0, y1))
    # light rim along the top
    rim, rd = cv.mask()
    rd.rounded_rectangle(cv.box(x0, y0, x1, y1), radius=cv.s(5), outline=255, width=SS)
    cv.paint(rim, cv.vgradient((255, 255, 255, 80), (255, 255, 255, 0), y0, y0 + 10))

    if kind == "video":
        # tiny sprocket holes along the top and bottom edge
        m, d = cv.mask()
        for hx in range(7, w - 6, 6):
            for hy in (y0 + 2.2, y1 - 4.2):
                d.rounded_rectangle(cv.box(hx, hy, hx + 2.6, hy + 2), radius=cv.s(0.6), fill=255)
        cv.paint(m, WHITE, 0.22)
    else:
        # tiny sound bars in the lower edge
        m, d = cv.mask()
        heights = [1.0, 2.2, 1.4, 2.6, 1.2, 2.0, 1.0]
        bx = w / 2 - len(heights) * 2.2
        for i, bh in enumerate(heights):
            x = bx + i * 4.4
            d.rounded_rectangle(cv.box(x, y1 - 2.2 - bh, x + 2, y1 - 1.8), radius=cv.s(0.8), fill=255)
        cv.paint(m, WHITE, 0.22)

    # label: largest size that fits
    size = 13.5
    while cv.text_width(label, FONT_COND_BOLD, size) > (x1 - x0) - 8 and size > 8:
        size -= 0.25
    cy = (y0 + y1) / 2 + 0.3
    cv.text(w / 2, cy + 0.7, label, FONT_COND_BOLD, size, (0, 0, 0), anchor="mm", opacity=0.25)
    cv.text(w / 2, cy, label, FONT_COND_BOLD, size, WHITE, anchor="mm")
    return cv.result()


FORMATS = [
    # file, label, kind
    ("avi.png", "AVI", "video"),
    ("flash.png", "FLV", "video"),
    ("mp4.png", "MP4", "video"),
    ("amv.png", "AMV", "video"),
    ("wmv.png", "WMV", "video"),
    ("xvid.png", "XVID", "video"),
    ("psp.png", "PSP", "video"),
    ("ipod.png", "iPod", "video"),
    ("3gp.png", "3GP", "video"),
    ("aac.png", "AAC", "audio"),
    ("wma.png", "WMA", "audio"),
    ("mp3.png", "MP3", "audio"),
    ("vorbis.png", "OGG", "audio"),
]


# ------------------------------------------------------------------- main
def build():
    """Name -> function(width, height) returning the picture."""
    makers = {
        "splash3_0.png": make_splash,
        "about3_0.png": make_about,
        "icon.png": make_icon,
        "icon256.png": make_icon,
        "icon48.png": make_icon,
        "icon128.png": make_icon,
        "background.png": light_backdrop,
        "bg.png": light_backdrop,
        "mBack.png": make_preview_panel,
        "addFile.png": make_add_file,
        "delete.png": make_delete,
        "save.png": make_save,
        "config.png": make_config,
        "convert.png": make_convert,
        "play.png": make_play,
        "stop.png": make_stop,
        "disPlay.png": lambda w, h: disabled(make_play(w, h)),
        "disStop.png": lambda w, h: disabled(make_stop(w, h)),
        "disConvert.png": lambda w, h: disabled(make_convert(w, h)),
        "disConfig.png": lambda w, h: disabled(make_config(w, h)),
        "rec.png": make_rec_idle,
        "rec2.png": make_rec_busy,
        "error.png": make_error,
        "ok.png": make_ok,
    }
    for name, label, kind in FORMATS:
        makers[name] = (lambda label, kind: lambda w, h: make_format(w, h, label, kind))(label, kind)
    return makers


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, os.pardir, "images")
    os.makedirs(out, exist_ok=True)
    makers = build()
    missing = set(SIZES) - set(makers)
    if missing:
        sys.exit("no drawing for: " + ", ".join(sorted(missing)))
    for name, (w, h) in SIZES.items():
        img = makers[name](w, h)
        assert img.size == (w, h), name
        opaque = name in ("splash3_0.png", "about3_0.png", "background.png", "bg.png", "mBack.png")
        if opaque:
            img = img.convert("RGB")
        img.save(os.path.join(out, name), optimize=True)
        print("%-16s %4d x %-4d" % (name, w, h))


if __name__ == "__main__":
    main()
