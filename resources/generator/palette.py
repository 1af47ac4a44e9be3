"""The editor's colours (the same values as ui/Palette.h), as 0xAARRGGBB."""

BACKGROUND = 0xFF02243B
BACKGROUND_DARK = 0xFF021929
PANEL = 0xFF1E2F3B
ACCENT = 0xFF147EC1
VALUE_BOX = 0xFF233743
POPUP_FILL = 0xFF223039
POPUP_BORDER = 0xFF4E5961

# The product's four colours: deep plum, magenta, violet, hot pink.
PLUM, MAGENTA, VIOLET, PINK = 0xFF7B2168, 0xFFC01D6C, 0xFFA92096, 0xFFFF196B

# Colours the look and feel uses for text, tabs and switches.
LIGHT_GREY = 0xFFD3D3D3
MUTED_TEXT = 0xFF9EA3A7
TAB_OUTLINE = 0xFF2B4759
TAB_FACE = 0xFF1B303F
WHITE = 0xFFFFFFFF
