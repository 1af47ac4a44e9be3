"""Small icons: soft bypass, undo, redo, update badge and the link icon."""

from PIL import Image, ImageChops, ImageFilter

from .canvas import Canvas, arc_points, rgba
from . import palette as P


def shadow(c: Canvas, mask, dy, blur, alpha):
    """A soft drop shadow of a mask, in the dark background colour."""
    shifted = Image.new("L", mask.size, 0)
    shifted.paste(mask, (0, int(dy * c.s)))
    shifted = shifted.filter(ImageFilter.GaussianBlur(blur * c.s))
    c.fill(shifted, rgba(P.BACKGROUND_DARK, alpha))


def soft_bypass(on: bool):
    c = Canvas(62, 66)
    plate = c.ellipse_mask(2, 1, 58, 58)
    shadow(c, plate, 3.5, 2.0, 0.85)
    c.fill(plate, c.linear((31, 1), (31, 59), [(0, rgba(P.TAB_OUTLINE)), (1, rgba(P.TAB_FACE))]))
    rim = ImageChops.subtract(plate, c.ellipse_mask(3.5, 2.5, 55, 55))
    c.fill(rim, rgba(P.POPUP_BORDER))

    cx, cy, r = 31, 30, 13
    glyph = ImageChops.lighter(c.stroke_mask(arc_points(cx, cy, r, -55, 235), 4.6),
                               c.stroke_mask([(cx, cy - r - 4), (cx, cy - 1.5)], 4.6))
    if on:
        c.fill(glyph, rgba(P.MUTED_TEXT))
    else:
        glow = c.radial(cx, cy, 24, [(0, rgba(P.PINK, 0.35)), (1, rgba(P.PINK, 0.0))])
        c.fill(plate, glow)
        c.fill(glyph, c.linear((cx - r, cy + r), (cx + r, cy - r), [(0, rgba(P.MAGENTA)), (1, rgba(P.PINK))]))
    return c.finish()


def undo_redo(redo: bool):
    c = Canvas(59, 27)
    head = [(2.5, 9.5), (15.5, 1.5), (15.5, 17.5)]
    shaft = [(13, 9.5), (42, 9.5)] + arc_points(42, 16.25, 6.75, -90, 90, 24) + [(31, 23)]
    mask = ImageChops.lighter(c.polygon_mask(head), c.stroke_mask(shaft, 4.5))
    c.fill(mask, rgba(P.LIGHT_GREY))
    image = c.finish()
    return image.transpose(Image.FLIP_LEFT_RIGHT) if redo else image


def update_badge():
    c = Canvas(20, 20)
    disc = c.ellipse_mask(0.5, 0.5, 19, 19)
    c.fill(disc, c.linear((0, 20), (20, 0), [(0, rgba(P.MAGENTA)), (1, rgba(P.PINK))]))
    arrow = ImageChops.lighter(c.stroke_mask([(10, 4.5), (10, 12.5)], 2.2),
                               c.stroke_mask([(6.5, 9.5), (10, 13), (13.5, 9.5)], 2.2))
    c.fill(arrow, rgba(P.WHITE))
    c.fill(c.stroke_mask([(6, 15.5), (14, 15.5)], 1.8), rgba(P.WHITE))
    return c.finish()


def link_icon():
    c = Canvas(32, 32)
    # Two stadium-shaped links drawn level and interlocked (each passes over the other once),
    # then turned by 45 degrees.
    left = c.ring_mask(3, 11.5, 15.5, 9, 4.5, 2.6)
    right = c.ring_mask(13.5, 11.5, 15.5, 9, 4.5, 2.6)
    gap = ImageFilter.MaxFilter(2 * int(0.9 * c.s) + 1)
    top = c.polygon_mask([(0, 0), (32, 0), (32, 16), (0, 16)])
    bottom = ImageChops.invert(top)
    left = ImageChops.subtract(left, ImageChops.multiply(right.filter(gap), top))
    right = ImageChops.subtract(right, ImageChops.multiply(left.filter(gap), bottom))
    links = ImageChops.lighter(left, right).rotate(45, resample=Image.BICUBIC, center=(16 * c.s, 16 * c.s))
    c.fill(links, rgba(P.WHITE))
    return c.finish()
