"""Tick boxes, the speech-bubble panel, the value tag, and the unused bars and dot."""

from PIL import ImageChops

from .canvas import Canvas, rgba
from . import palette as P


def tick_box(ticked: bool):
    size = 89
    c = Canvas(size, size)
    # Proportions of the tick box the look and feel draws at 15 pixels: corner 3, line 1.5.
    corner, line = size * 3 / 15, size * 1.5 / 15
    if not ticked:
        c.fill(c.ring_mask(2, 2, size - 4, size - 4, corner, line), rgba(P.WHITE))
        return c.finish()
    box = c.rounded_mask(2, 2, size - 4, size - 4, corner)
    c.fill(box, c.linear((2, size - 2), (size - 2, 2), [(0, rgba(P.PLUM)), (1, rgba(P.MAGENTA))]))
    inset = size / 3.3
    span = size - 2 * inset
    tick = [(inset + span * 0.0, inset + span * 0.5), (inset + span * 0.333, inset + span * 0.833),
            (inset + span * 1.0, inset + span * 0.167)]
    c.fill(c.stroke_mask(tick, size * 2 / 15), rgba(P.WHITE))
    return c.finish()


def panel(c: Canvas, outline_mask, inner_mask):
    """A value-box panel: border colour, then the face with a faint top light."""
    c.fill(outline_mask, rgba(P.POPUP_BORDER))
    w, h = c.width, c.height
    c.fill(inner_mask, c.linear((0, 0), (0, h), [(0, rgba(0xFF2A414F)), (0.35, rgba(P.VALUE_BOX)), (1, rgba(P.POPUP_FILL))]))


def speech_bubble():
    w, h = 195, 113
    c = Canvas(w, h)
    body_h, tip_w, tip_h = 98, 26, 14
    cx = w / 2

    def shape(d):
        body = c.rounded_mask(1 + d, 1 + d, w - 2 - 2 * d, body_h - 2 * d, 10 - d)
        tip = c.polygon_mask([(cx - tip_w / 2 + d * 1.2, body_h - 2), (cx + tip_w / 2 - d * 1.2, body_h - 2),
                              (cx, body_h + tip_h - d * 1.6)])
        return ImageChops.lighter(body, tip)

    panel(c, shape(0), shape(2))
    return c.finish()


def value_tag():
    w, h = 164, 61
    c = Canvas(w, h)
    nose = 24

    def shape(d):
        body = c.rounded_mask(nose + d, 1 + d, w - nose - 1 - 2 * d, h - 2 - 2 * d, 9 - d)
        square = c.polygon_mask([(nose + d, 1 + d), (nose + 14, 1 + d), (nose + 14, h - 1 - d), (nose + d, h - 1 - d)])
        # The slope of the point's edges, kept when inset so the border stays even.
        inset_x = d * (1 + (nose / (h / 2 - 1)) ** 2) ** 0.5
        point = c.polygon_mask([(1.5 + inset_x, h / 2), (nose + d + 0.5, 1 + d), (nose + d + 0.5, h - 1 - d)])
        return ImageChops.lighter(ImageChops.lighter(body, square), point)

    panel(c, shape(0), shape(2))
    return c.finish()


def dark_bar(width, height, vertical: bool, rim=P.PANEL):
    """A recessed dark groove in a thin rim, lit a little across its width."""
    c = Canvas(width, height, scale=2 if max(width, height) > 400 else 8)
    r = min(width, height) / 2
    c.fill(c.rounded_mask(0, 0, width, height, r), rgba(rim))
    inner = c.rounded_mask(1, 1, width - 2, height - 2, max(0, r - 1))
    across = ((0, 0), (width, 0)) if vertical else ((0, 0), (0, height))
    c.fill(inner, c.linear(*across, [(0, rgba(P.BACKGROUND_DARK)), (0.7, rgba(0xFF03202F)), (1, rgba(P.BACKGROUND_DARK))]))
    return c.finish()


def magenta_dot():
    w, h = 54, 53
    c = Canvas(w, h)
    disc = c.ellipse_mask(1.5, 1, 51, 51)
    c.fill(disc, c.radial(20, 18, 40, [(0, rgba(P.PINK)), (0.55, rgba(P.MAGENTA)), (1, rgba(P.PLUM))]))
    c.fill(ImageChops.subtract(disc, c.ellipse_mask(3, 2.5, 48, 48)), rgba(P.PINK, 0.5))
    return c.finish()
