"""The product logo: two overlapping channel circles whose shared lens, the centre, is lit in
the product's colours, followed by the product name."""

from PIL import ImageChops, ImageFont

from .canvas import Canvas, rgba, text_width
from . import palette as P

WIDTH, HEIGHT = 914, 128
NAME = "QUORVENDA"


def logo(font_dir):
    c = Canvas(WIDTH, HEIGHT, scale=4)
    r, cy, left_x, right_x = 40.0, 64.0, 46.0, 86.0

    left = c.ellipse_mask(left_x - r, cy - r, 2 * r, 2 * r)
    right = c.ellipse_mask(right_x - r, cy - r, 2 * r, 2 * r)
    lens = ImageChops.multiply(left, right)
    c.fill(lens, c.linear((66, cy + r), (66, cy - r), [(0, rgba(P.PLUM)), (0.55, rgba(P.MAGENTA)), (1, rgba(P.PINK))]))

    line = 5.5
    for x in (left_x, right_x):
        ring = ImageChops.subtract(c.ellipse_mask(x - r, cy - r, 2 * r, 2 * r),
                                   c.ellipse_mask(x - r + line, cy - r + line, 2 * (r - line), 2 * (r - line)))
        c.fill(ring, rgba(P.LIGHT_GREY))

    font_path = font_dir / "RozezBold.ttf"
    size, tracking = 84.0, 10.0
    font = ImageFont.truetype(str(font_path), int(size * c.s), layout_engine=ImageFont.Layout.BASIC)
    left_edge = 160.0
    width = text_width(font, NAME, tracking * c.s) / c.s
    if left_edge + width > WIDTH - 4:
        raise SystemExit(f"logo text too wide: {width}")
    cap_height = font.getbbox("H", anchor="ls")[1] / -c.s
    baseline = cy + cap_height / 2
    c.fill(c.text_mask(NAME, font_path, size, left_edge, baseline, anchor="ls", tracking=tracking), rgba(P.WHITE))
    return c.finish()
