"""Shared colours and scale for the picture generators.

Both image generators import this module so that the UI, the idols and the stage share one palette.
Colours are (R, G, B) or (R, G, B, A) tuples of 0..255.
"""

# Pixels per design unit: the pictures are drawn for a 1080-pixel-wide phone and the game lays out
# a 320-unit-wide screen.
SCALE = 3.375

# The two anchors of the UI: the pink of dialog titles and the green of dialog message lines.
PINK = (255, 128, 128)
GREEN = (100, 200, 110)

# The UI's dark green: the tint of window backdrops, tab bars and button bodies.
DARK_GREEN = (0, 60, 40)
DARK_GREEN_LIGHT = (20, 96, 66)    # top of a dark-green vertical gradient
DARK_GREEN_DEEP = (0, 36, 24)      # bottom of a dark-green vertical gradient

# Pink shades for highlighted buttons and accents.
PINK_LIGHT = (255, 170, 170)
PINK_DEEP = (214, 88, 104)

# Light green shades for fills and bars.
GREEN_LIGHT = (150, 224, 156)
GREEN_DEEP = (60, 150, 74)

WHITE = (255, 255, 255)
OFF_WHITE = (244, 248, 244)

# Thin outline around white text and around shapes that sit on busy backgrounds.
OUTLINE = (18, 36, 28)

# Soft drop shadow: colour and opacity (0..255) and the offset in design units.
SHADOW = (0, 0, 0, 90)
SHADOW_OFFSET = (0.0, 1.2)
SHADOW_BLUR = 1.5

# Accents used sparingly (warnings, world-line gauge, gold of coins).
GOLD = (255, 206, 84)
ALERT_RED = (226, 70, 70)
SKY_BLUE = (110, 190, 240)
GREY = (150, 160, 155)

# The six idol colours, by the names the game formats into their picture names.
IDOL_COLOURS = {
    "red": (236, 84, 96),
    "blue": (84, 140, 236),
    "green": (88, 196, 112),
    "yellow": (246, 208, 72),
    "purple": (160, 104, 220),
    "white": (240, 240, 244),
}

FONT_PATH = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"


def px(units):
    """Design units to whole pixels at the phone scale."""
    return int(round(units * SCALE))
