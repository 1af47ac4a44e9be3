"""Supersampled RGBA drawing: shapes are drawn as masks at SCALE times the final size and
painted with flat colours or gradients, then averaged down to the final pixels."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFont

SCALE = 8


def rgba(argb: int, alpha: float = 1.0):
    """0xAARRGGBB (as the C++ palette writes colours) to an RGBA tuple."""
    a = ((argb >> 24) & 0xFF) * alpha
    return ((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, int(round(a)))


def mix(c0, c1, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))


class Canvas:
    def __init__(self, width, height, scale=SCALE):
        self.width, self.height, self.s = width, height, scale
        self.image = Image.new("RGBA", (width * scale, height * scale), (0, 0, 0, 0))

    # --- masks ---------------------------------------------------------------------------
    def mask(self):
        return Image.new("L", self.image.size, 0)

    def _box(self, x, y, w, h):
        s = self.s
        return [x * s, y * s, (x + w) * s - 1, (y + h) * s - 1]

    def rounded_mask(self, x, y, w, h, r):
        m = self.mask()
        ImageDraw.Draw(m).rounded_rectangle(self._box(x, y, w, h), radius=r * self.s, fill=255)
        return m

    def ellipse_mask(self, x, y, w, h):
        m = self.mask()
        ImageDraw.Draw(m).ellipse(self._box(x, y, w, h), fill=255)
        return m

    def polygon_mask(self, points):
        m = self.mask()
        ImageDraw.Draw(m).polygon([(px * self.s, py * self.s) for px, py in points], fill=255)
        return m

    def stroke_mask(self, points, width, closed=False):
        """A polyline with round joints and round caps."""
        m = self.mask()
        d = ImageDraw.Draw(m)
        pts = [(px * self.s, py * self.s) for px, py in points]
        if closed:
            pts.append(pts[0])
        w = max(1, int(round(width * self.s)))
        d.line(pts, fill=255, width=w, joint="curve")
        r = w / 2
        for px, py in (pts if closed else (pts[0], pts[-1])):
            d.ellipse([px - r, py - r, px + r, py + r], fill=255)
        return m

    def ring_mask(self, x, y, w, h, r, thickness):
        outer = self.rounded_mask(x, y, w, h, r)
        t = thickness
        inner = self.rounded_mask(x + t, y + t, w - 2 * t, h - 2 * t, max(0, r - t))
        return ImageChops.subtract(outer, inner)

    def text_mask(self, text, font_path, size, x, y, anchor="ls", tracking=0.0):
        """Text at (x, y) with a PIL anchor; tracking adds that many pixels between letters."""
        m = self.mask()
        font = ImageFont.truetype(str(font_path), int(round(size * self.s)), layout_engine=ImageFont.Layout.BASIC)
        d = ImageDraw.Draw(m)
        if not tracking:
            d.text((x * self.s, y * self.s), text, font=font, fill=255, anchor=anchor)
            return m
        width = text_width(font, text, tracking * self.s)
        left = x * self.s - {"l": 0, "m": width / 2, "r": width}[anchor[0]]
        for i, ch in enumerate(text):
            d.text((left, y * self.s), ch, font=font, fill=255, anchor="l" + anchor[1])
            left += advance(font, text, i) + tracking * self.s
        return m

    # --- paint ---------------------------------------------------------------------------
    def fill(self, mask, paint):
        """paint: an RGBA tuple or a full-size RGBA image."""
        box = mask.getbbox()
        if box is None:
            return
        region = mask.crop(box)
        if isinstance(paint, tuple):
            layer = Image.new("RGBA", region.size, paint)
        else:
            layer = paint.crop(box)
        layer.putalpha(ImageChops.multiply(layer.getchannel("A"), region))
        self.image.alpha_composite(layer, dest=box[:2])

    def erase(self, mask):
        alpha = ImageChops.subtract(self.image.getchannel("A"), mask)
        self.image.putalpha(alpha)

    def linear(self, p0, p1, stops):
        """A full-size gradient along p0 -> p1 (final-pixel coordinates); stops: [(t, rgba)]."""
        s = self.s
        x0, y0, x1, y1 = p0[0] * s, p0[1] * s, p1[0] * s, p1[1] * s
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy
        pad = 4 * 256
        strip = Image.new("L", (pad * 2 + 256, 3))
        strip.putdata(([0] * pad + list(range(256)) + [255] * pad) * 3)
        a, b = 255 * dx / length2, 255 * dy / length2
        c = pad + 0.5 - (a * x0 + b * y0)
        t = strip.transform(self.image.size, Image.AFFINE, (a, b, c, 0, 0, 1.5), resample=Image.BILINEAR)
        return colourise(t, stops)

    def radial(self, cx, cy, radius, stops):
        s = self.s
        size = max(2, int(round(2 * radius * s)))
        # radial_gradient reaches 255 only in its corners: stretch it so 255 falls on the circle.
        disc = Image.radial_gradient("L").point(lambda v: min(255, int(v * math.sqrt(2) + 0.5)))
        disc = disc.resize((size, size), Image.BILINEAR)
        t = Image.new("L", self.image.size, 255)
        t.paste(disc, (int(round((cx - radius) * s)), int(round((cy - radius) * s))))
        return colourise(t, stops)

    def finish(self):
        small = self.image.convert("RGBa").resize((self.width, self.height), Image.BOX).convert("RGBA")
        # Fully transparent pixels carry no colour: keep them uniform so the files stay small.
        alpha = small.getchannel("A")
        clear = alpha.point(lambda v: 255 if v == 0 else 0)
        small.paste((0, 0, 0, 0), mask=clear)
        return small


def colourise(t, stops):
    """Maps an L image of t (0..255) through colour stops [(t 0..1, rgba)]."""
    table = []
    for i in range(256):
        u = i / 255
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if u <= t1 or (t1, c1) == stops[-1]:
                k = 0 if t1 == t0 else min(1, max(0, (u - t0) / (t1 - t0)))
                table.append(mix(c0, c1, k) if u >= t0 else c0)
                break
    channels = [t.point([table[i][ch] for i in range(256)]) for ch in range(4)]
    return Image.merge("RGBA", channels)


def text_width(font, text, tracking=0.0):
    return font.getlength(text) + tracking * (len(text) - 1)


def advance(font, text, i):
    """Advance of text[i] including its kerning with the next letter."""
    if i + 1 < len(text):
        return font.getlength(text[i:i + 2]) - font.getlength(text[i + 1])
    return font.getlength(text[i])


def arc_points(cx, cy, r, start_deg, end_deg, steps=64):
    return [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            for a in (start_deg + (end_deg - start_deg) * k / steps for k in range(steps + 1))]


def save_png(image, path):
    # No metadata chunks: the file depends only on the pixels.
    image.save(str(path), format="PNG", optimize=True)
