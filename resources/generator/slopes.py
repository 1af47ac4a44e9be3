"""The six filter-slope buttons of the band-pass panel, each normal (transparent) and down
(on a filled ground). The low row shows rising (high-pass) responses, the high row falling
(low-pass) ones; the steepness follows the order: 6, 12 or 18 dB per octave."""

import math

from PIL import ImageChops

from .canvas import Canvas, rgba
from . import palette as P

RANGE_DB = 30.0
OCTAVES = (-3.5, 2.5)  # plotted around the corner frequency


def response_db(octave_from_corner, order):
    """Magnitude of an order-n Butterworth high-pass, in dB."""
    ratio = 2.0 ** (-octave_from_corner)
    return -10.0 * math.log10(1.0 + ratio ** (2 * order))


def curve_points(x0, y0, w, h, order, rising):
    points = []
    steps = 160
    for k in range(steps + 1):
        u = k / steps
        octave = OCTAVES[0] + (OCTAVES[1] - OCTAVES[0]) * u
        db = response_db(octave, order)
        y = y0 + min(1.0, -db / RANGE_DB) * h
        x = x0 + (u if rising else 1.0 - u) * w
        points.append((x, y))
    if not rising:
        points.reverse()
    # Start where the curve leaves the floor so the line does not run along it.
    floor = y0 + h
    first = max((i for i, p in enumerate(points) if p[1] >= floor), default=0) if rising else 0
    last = min((i for i, p in enumerate(points) if p[1] >= floor), default=len(points) - 1) if not rising else len(points) - 1
    return points[first:last + 1]


def slope_button(width, height, db_per_octave, rising, down, font_dir):
    c = Canvas(width, height)
    ink = rgba(P.WHITE) if down else rgba(P.LIGHT_GREY)
    if down:
        ground = c.rounded_mask(1, 1, width - 2, height - 2, 9)
        c.fill(ground, c.linear((0, height), (width, 0), [(0, rgba(P.PLUM)), (1, rgba(P.MAGENTA))]))
        c.fill(c.ring_mask(1, 1, width - 2, height - 2, 9, 1.2), rgba(P.PINK, 0.55))

    x0, y0, w, h = 9.0, 12.0, width - 18.0, 32.0
    # The pass-band reference line.
    c.fill(c.stroke_mask([(x0, y0), (x0 + w, y0)], 1.0), rgba(P.WHITE, 0.22 if down else 0.14))

    points = curve_points(x0, y0, w, h, db_per_octave // 6, rising)
    area = points + [(points[-1][0], y0 + h), (points[0][0], y0 + h)]
    c.fill(c.polygon_mask(area), rgba(P.WHITE, 0.20) if down else c.linear(
        (0, y0), (0, y0 + h), [(0, rgba(P.MAGENTA, 0.45)), (1, rgba(P.MAGENTA, 0.0))]))
    c.fill(c.stroke_mask(points, 3.6), ink)

    label = c.text_mask(str(db_per_octave), font_dir / "RozezBold.ttf", 26, width / 2, 73, anchor="ms")
    c.fill(label, ink if down else rgba(P.MUTED_TEXT))
    return c.finish()
