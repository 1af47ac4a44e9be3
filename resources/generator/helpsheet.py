"""The help picture: a plan of the editor with numbered controls and a legend, on the dark
ground. It reuses the other images, so it is drawn last."""

from pathlib import Path

from PIL import Image, ImageChops, ImageFont

from .canvas import Canvas, rgba
from . import palette as P

WIDTH, HEIGHT = 910, 1230
ORIGIN, K = (57.5, 104.0), 1.1  # where the 725 x 625 editor plan sits, and its scale

LEGEND = [
    ("Soft bypass", "Switches the processing off but keeps the latency, so the mix stays in time. The editor dims while it is on."),
    ("Undo and redo", "Step back and forward through your edits."),
    ("A / B and Copy", "Two settings to compare. A / B swaps them; Copy puts the current one into the other slot."),
    ("Presets", "Click the name for the preset menu, the arrows step to the previous or next preset."),
    ("Info and update", "Version, update check, website and manual. The badge appears when a newer version is out."),
    ("Center Prominence", "How strongly the center stands out against the sides, from -9 to +9 dB."),
    ("Level Trim", "The input level before the separation, from -9 to +9 dB."),
    ("Left, Center, Right", "Gain of each part with its peak and loudness meter; M mutes the part."),
    ("Link Mute", "Moves the left and right gains and mutes together."),
    ("Center Width", "How wide a region around the middle of the stereo image counts as center."),
    ("Center bandpass EQ", "Limits the extraction to a frequency range; the buttons set each edge's slope: 6, 12 or 18 dB per octave."),
]


class Sheet:
    def __init__(self, font_dir: Path, image_dir: Path):
        self.c = Canvas(WIDTH, HEIGHT, scale=2)
        self.bold = font_dir / "RozezBold.ttf"
        self.medium = font_dir / "RozezMedium.ttf"
        self.image_dir = image_dir

    # Plan coordinates (the editor's design pixels) to sheet pixels.
    def x(self, v):
        return ORIGIN[0] + K * v

    def y(self, v):
        return ORIGIN[1] + K * v

    def box(self, x, y, w, h):
        return self.x(x), self.y(y), K * w, K * h

    def rect(self, x, y, w, h, r, paint, outline=None, line=1.0):
        bx, by, bw, bh = self.box(x, y, w, h)
        self.c.fill(self.c.rounded_mask(bx, by, bw, bh, r * K), paint)
        if outline is not None:
            self.c.fill(self.c.ring_mask(bx, by, bw, bh, r * K, line), outline)

    def text(self, s, x, y, size, colour, bold=True, anchor="ls", tracking=0.0, plan=True):
        px, py = (self.x(x), self.y(y)) if plan else (x, y)
        font = self.bold if bold else self.medium
        self.c.fill(self.c.text_mask(s, font, size * (K if plan else 1), px, py, anchor, tracking), rgba(colour))

    def paste(self, name, x, y, w, h):
        """One of the other images, scaled into a plan rectangle."""
        image = Image.open(self.image_dir / name).convert("RGBA")
        s = self.c.s
        bx, by, bw, bh = self.box(x, y, w, h)
        scaled = image.resize((int(round(bw * s)), int(round(bh * s))), Image.LANCZOS)
        self.c.image.alpha_composite(scaled, (int(round(bx * s)), int(round(by * s))))

    def badge(self, number, x, y, plan=True):
        px, py = (self.x(x), self.y(y)) if plan else (x, y)
        r = 11.0
        disc = self.c.ellipse_mask(px - r, py - r, 2 * r, 2 * r)
        self.c.fill(disc, self.c.linear((px - r, py + r), (px + r, py - r), [(0, rgba(P.MAGENTA)), (1, rgba(P.PINK))]))
        self.c.fill(self.c.text_mask(str(number), self.bold, 13, px, py + 0.5, anchor="mm"), rgba(P.WHITE))

    # --- the editor plan ---------------------------------------------------------------------
    def plan(self):
        self.rect(0, 0, 725, 625, 6, rgba(P.BACKGROUND), rgba(P.POPUP_BORDER), 1.5)
        self.paste("logo.png", 16, 16, 228.5, 32)
        self.paste("softbypass_off.png", 275.5, 22, 20.7, 22)
        self.menu_bar()
        for i, name in enumerate(("CENTER PROMINENCE", "LEVEL TRIM")):
            self.vertical_slider(16 + i * 117.5, 72, 101.5, 533, name, "0.00 dB", i == 1)
        for i, name in enumerate(("L", "C", "R")):
            self.fader(259 + i * 123, 72, 107, 323, name, (0.62, 0.8, 0.55)[i])
        self.vertical_slider(629, 72, 80, 323, "WIDTH", "0", False)
        self.link()
        self.bandpass(259, 471, 450, 134)

        for number, (x, y) in enumerate([(286, 8), (345, 62), (405, 62), (570, 62), (709, 62), (16, 72),
                                         (133.5, 72), (259, 72), (435.5, 436), (629, 72), (259, 471)], start=1):
            self.badge(number, x, y)

    def menu_bar(self):
        cy = 34
        self.paste("undo.png", 337, cy - 3.6, 16, 7.3)
        self.paste("redo.png", 361, cy - 3.6, 16, 7.3)
        self.text("A", 392, cy + 4.5, 13, P.WHITE, anchor="ms")
        self.text("|", 403, cy + 4.5, 13, P.WHITE & 0x80FFFFFF | 0x80000000, anchor="ms")
        self.text("B", 414, cy + 4.5, 13, P.MUTED_TEXT, anchor="ms")
        self.text("Copy", 447, cy + 4.5, 13, P.MUTED_TEXT, anchor="ms")
        for x, pointing_left in ((486, True), (656, False)):
            tip, back = (x - 4, x + 4) if pointing_left else (x + 4, x - 4)
            mask = self.c.polygon_mask([(self.x(tip), self.y(cy)), (self.x(back), self.y(cy - 5)), (self.x(back), self.y(cy + 5))])
            self.c.fill(mask, rgba(P.LIGHT_GREY))
        self.text("Default Setting", 571, cy + 4.5, 13, P.WHITE, anchor="ms")
        self.paste("update.png", 677, cy - 8, 16, 16)
        bx, by, bw, bh = self.box(701, cy - 8, 16, 16)
        self.c.fill(self.c.ring_mask(bx, by, bw, bh, bw / 2, 1.4), rgba(P.LIGHT_GREY))
        self.text("i", 709, cy + 4.5, 12, P.LIGHT_GREY, anchor="ms")

    def thumb(self, cx, cy, w, h):
        bx, by, bw, bh = self.box(cx - w / 2, cy - h / 2, w, h)
        self.c.fill(self.c.rounded_mask(bx, by, bw, bh, 3 * K),
                    self.c.linear((bx, by + bh), (bx + bw, by), [(0, rgba(P.PLUM)), (1, rgba(P.MAGENTA))]))

    def value_box(self, cx, cy, text):
        self.rect(cx - 34, cy - 11, 68, 22, 4, rgba(P.VALUE_BOX), rgba(P.POPUP_BORDER), 1.0)
        self.text(text, cx, cy + 4.5, 12, P.WHITE, anchor="ms")

    def vertical_slider(self, x, y, w, h, name, value, lower_thumb):
        self.rect(x, y, w, h, 3, rgba(P.PANEL, 0x4C / 255))
        cx = x + w / 2
        self.text(name, cx, y + 22, 10, P.LIGHT_GREY, anchor="ms", tracking=0.6)
        top, bottom = y + 44, y + h - 52
        self.rect(cx - 2, top, 4, bottom - top, 2, rgba(P.POPUP_FILL))
        thumb_y = top + (bottom - top) * (0.58 if lower_thumb else 0.5)
        self.rect(cx - 2, thumb_y, 4, bottom - thumb_y, 2, rgba(P.MAGENTA, 0.55))
        self.thumb(cx, thumb_y, 34, 14)
        self.value_box(cx, y + h - 24, value)

    def fader(self, x, y, w, h, name, level):
        self.rect(x, y, w, h, 3, rgba(P.PANEL, 0x4C / 255))
        cx = x + w / 2
        self.text(name, cx, y + 22, 12, P.LIGHT_GREY, anchor="ms")
        top, bottom = y + 40, y + h - 60
        for i, db in enumerate(("+12", "0", "-12", "-48", "-INF")):
            ty = top + (bottom - top) * i / 4
            self.text(db, x + 24, ty + 3.5, 8.5, P.MUTED_TEXT, bold=False, anchor="rs")
            self.rect(x + 28, ty - 0.4, 8, 0.8, 0, rgba(P.POPUP_BORDER))
        # The meter: loudness and peak bars in the product's violet-to-pink.
        for i, share in enumerate((level, min(1.0, level + 0.08))):
            bar_x = cx + 4 + i * 9
            self.rect(bar_x, top, 6, bottom - top, 1.5, rgba(P.BACKGROUND_DARK))
            lit_top = bottom - (bottom - top) * share
            bx, by, bw, bh = self.box(bar_x, lit_top, 6, bottom - lit_top)
            self.c.fill(self.c.rounded_mask(bx, by, bw, bh, 1.5 * K),
                        self.c.linear((0, self.y(bottom)), (0, self.y(top)), [(0, rgba(P.VIOLET)), (1, rgba(P.PINK))]))
        self.rect(cx - 12, top, 4, bottom - top, 2, rgba(P.POPUP_FILL))
        self.thumb(cx - 10, top + (bottom - top) * 0.25, 30, 12)
        self.value_box(cx, bottom + 24, "+0.0 dB")
        mute = self.box(cx - 11, y + h - 22, 22, 16)
        self.c.fill(self.c.ring_mask(*mute, 3 * K, 1.3), rgba(P.WHITE))
        self.text("M", cx, y + h - 10, 10, P.WHITE, anchor="ms")

    def link(self):
        cx, cy = 435.5, 412
        line = rgba(P.LIGHT_GREY, 0.7)
        for x0, x1 in ((312.5, cx - 20), (cx + 20, 558.5)):
            self.c.fill(self.c.stroke_mask([(self.x(x0), self.y(cy)), (self.x(x1), self.y(cy))], 1.4), line)
        for x in (312.5, 558.5):
            self.c.fill(self.c.stroke_mask([(self.x(x), self.y(cy)), (self.x(x), self.y(396))], 1.4), line)
            dot = self.box(x - 3, cy - 3, 6, 6)
            self.c.fill(self.c.ellipse_mask(*dot), rgba(P.LIGHT_GREY))
        self.rect(cx - 20, cy - 10, 40, 20, 8, rgba(P.WHITE))
        self.rect(cx - 18.5, cy - 8.5, 37, 17, 7, rgba(P.ACCENT))
        self.paste("link.png", cx - 8, cy - 8, 16, 16)

    def bandpass(self, x, y, w, h):
        self.rect(x, y, w, h, 3, rgba(P.PANEL, 0x4C / 255))
        track_y = y + 40
        left, right = x + 30, x + w - 30
        self.rect(left, track_y - 2, right - left, 4, 2, rgba(P.POPUP_FILL))
        low, high = left + (right - left) * 0.12, left + (right - left) * 0.86
        bx, by, bw, bh = self.box(low, track_y - 2, high - low, 4)
        self.c.fill(self.c.rounded_mask(bx, by, bw, bh, 2 * K),
                    self.c.linear((bx, 0), (bx + bw, 0), [(0, rgba(P.PLUM)), (1, rgba(P.MAGENTA))]))
        for tx, label in ((low, "120 Hz"), (high, "12.0 kHz")):
            self.thumb(tx, track_y, 12, 20)
            self.paste("bubble.png", tx - 26, track_y - 46, 52, 30)
            self.text(label, tx, track_y - 27, 10, P.WHITE, anchor="ms")
        row_y = y + h - 44
        names = ["slope_low18.png", "slope_low12_down.png", "slope_low6.png"]
        for i, name in enumerate(names):
            self.paste(name, x + 8 + i * 40, row_y, 32 * 67 / 81 * 28 / 32 * 81 / 67, 28)
        for i, name in enumerate(["slope_high6.png", "slope_high12.png", "slope_high18_down.png"]):
            self.paste(name, x + w - 8 - 24 - (2 - i) * 40, row_y, 32 * 67 / 81 * 28 / 32 * 81 / 67, 28)
        self.text("CENTER BANDPASS EQ", x + w / 2, row_y + 18, 10, P.LIGHT_GREY, anchor="ms", tracking=0.6)

    # --- the legend ----------------------------------------------------------------------------
    def legend(self):
        top, column_width, row_height = self.y(625) + 36, 380, 60
        rows = (len(LEGEND) + 1) // 2
        for i, (title, text) in enumerate(LEGEND):
            column, row = divmod(i, rows)
            x = 60 + column * (column_width + 40)
            y = top + row * row_height
            self.badge(i + 1, x + 11, y + 11, plan=False)
            self.text(title, x + 32, y + 16, 15, P.WHITE, plan=False)
            font = ImageFont.truetype(str(self.medium), 13 * self.c.s, layout_engine=ImageFont.Layout.BASIC)
            for j, line in enumerate(wrap(text, font, (column_width - 32) * self.c.s)):
                self.text(line, x + 32, y + 35 + j * 17, 13, P.LIGHT_GREY, bold=False, plan=False)

    def header(self):
        self.text("QUORVENDA", 57.5, 64, 30, P.WHITE, plan=False, tracking=4)
        self.text("CONTROLS", WIDTH - 57.5, 64, 14, P.MUTED_TEXT, plan=False, anchor="rs", tracking=3)
        self.c.fill(self.c.stroke_mask([(57.5, 84), (WIDTH - 57.5, 84)], 1.2), rgba(P.POPUP_BORDER))


def wrap(text, font, width):
    lines, current = [], ""
    for word in text.split():
        candidate = f"{current} {word}".strip()
        if current and font.getlength(candidate) > width:
            lines.append(current)
            current = word
        else:
            current = candidate
    return lines + [current]


def help_picture(font_dir: Path, image_dir: Path):
    sheet = Sheet(font_dir, image_dir)
    sheet.c.fill(sheet.c.rounded_mask(0, 0, WIDTH, HEIGHT, 0), rgba(P.BACKGROUND_DARK))
    sheet.header()
    sheet.plan()
    sheet.legend()
    return sheet.c.finish()
