"""Draws every embedded PNG image; the file names become the resource names."""

from pathlib import Path

from .canvas import save_png
from . import controls, helpsheet, icons, logo, palette as P, slopes


def images(out_dir: Path, font_dir: Path):
    """(file name, size, drawing) in the order of the resource table."""
    return [
        ("logo.png", (914, 128), lambda: logo.logo(font_dir)),
        ("softbypass_off.png", (62, 66), lambda: icons.soft_bypass(False)),
        ("softbypass_on.png", (62, 66), lambda: icons.soft_bypass(True)),
        ("undo.png", (59, 27), lambda: icons.undo_redo(False)),
        ("redo.png", (59, 27), lambda: icons.undo_redo(True)),
        ("update.png", (20, 20), icons.update_badge),
        ("link.png", (32, 32), icons.link_icon),
    ] + slope_buttons(font_dir) + [
        ("tickbox_off.png", (89, 89), lambda: controls.tick_box(False)),
        ("tickbox_on.png", (89, 89), lambda: controls.tick_box(True)),
        ("bubble.png", (195, 113), controls.speech_bubble),
        ("valuetag.png", (164, 61), controls.value_tag),
        ("bar_vertical_a.png", (18, 1522), lambda: controls.dark_bar(18, 1522, True)),
        ("bar_vertical_b.png", (54, 1522), lambda: controls.dark_bar(54, 1522, True)),
        ("bar_vertical_c.png", (20, 348), lambda: controls.dark_bar(20, 348, True)),
        ("bar_vertical_d.png", (20, 348), lambda: controls.dark_bar(20, 348, True, rim=P.POPUP_BORDER)),
        ("bar_horizontal_a.png", (1169, 13), lambda: controls.dark_bar(1169, 13, False)),
        ("bar_horizontal_b.png", (1167, 14), lambda: controls.dark_bar(1167, 14, False)),
        ("dot.png", (54, 53), controls.magenta_dot),
        ("help.png", (910, 1230), lambda: helpsheet.help_picture(font_dir, out_dir)),
    ]


def slope_buttons(font_dir: Path):
    """Low row (rising) 18, 12, 6 then high row (falling) 12, 18, 6; the 18 buttons are a pixel wider."""
    entries = []
    for row, rising, orders in (("low", True, (18, 12, 6)), ("high", False, (12, 18, 6))):
        for order in orders:
            width = 68 if order == 18 else 67
            for down in (False, True):
                name = f"slope_{row}{order}{'_down' if down else ''}.png"
                entries.append((name, (width, 81),
                                lambda w=width, o=order, r=rising, d=down: slopes.slope_button(w, 81, o, r, d, font_dir)))
    return entries


def build_all(out_dir: Path, font_dir: Path):
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, size, draw in images(out_dir, font_dir):
        image = draw()
        if image.size != size:
            raise SystemExit(f"{name} is {image.size}, expected {size}")
        save_png(image, out_dir / name)
