"""Where the app places its controls and captions on the pedal picture.

Everything is in fractions of the picture's width (x) and height (y), as the
editor lays them out; the pixel helpers convert to the 1365 x 2048 picture.
"""
PEDAL_WIDTH = 1365
PEDAL_HEIGHT = 2048

BIG_KNOB_SIDE = 0.28            # of the width
BIG_KNOBS = [(0.23, 0.20), (0.77, 0.20)]
SMALL_KNOB_SIDE = 0.24
SMALL_KNOBS = [(0.23, 0.35), (0.41, 0.35), (0.59, 0.35), (0.77, 0.35)]
TOGGLE = (0.50, 0.20)
TOGGLE_SIDE = 0.08
FOOTSWITCH_SIDE = 0.30
FOOTSWITCHES = [(0.25, 0.72), (0.75, 0.72)]
FOOTSWITCH_INSET_PX = 25        # screen pixels: the switch image starts this far below the square's top
LED_PX = 20                     # screen pixels, top-centre of the footswitch square
DEFAULT_PEDAL_HEIGHT_PX = 687   # the picture's height on screen at the default window size

# Caption text the app draws in cream on the picture: (text, centre x, top y, bottom y).
CAPTION_BOX_WIDTH = 0.18
CAPTIONS = [
    ("INPUT", 0.23, 0.083, 0.104), ("OUTPUT", 0.77, 0.083, 0.104),
    ("PIEZO / MIC", 0.50, 0.14, 0.16),
    ("ATTACK", 0.23, 0.43, 0.45), ("BODY", 0.41, 0.43, 0.45),
    ("AIR", 0.59, 0.43, 0.45), ("BRILLIANCE", 0.77, 0.43, 0.45),
    ("ACOUSTIC", 0.25, 0.60, 0.62), ("REVERB", 0.75, 0.60, 0.62),
]


def px(fx, fy):
    return fx * PEDAL_WIDTH, fy * PEDAL_HEIGHT


def footswitch_placement(picture_height_px):
    """Switch centre (picture px) and diameter for the picture shown picture_height_px tall.

    The app's pixel offsets do not scale with the window, so the switch sits
    a little differently at each size.
    """
    scale = PEDAL_HEIGHT / picture_height_px        # picture px per screen px
    side = FOOTSWITCH_SIDE * PEDAL_WIDTH
    image_side = side - FOOTSWITCH_INSET_PX * scale
    return -side / 2.0 + FOOTSWITCH_INSET_PX * scale + image_side / 2.0, image_side


def led_placement(picture_height_px):
    """Offset of the LED centre from the footswitch square's centre (picture px) and its side."""
    scale = PEDAL_HEIGHT / picture_height_px
    side = FOOTSWITCH_SIDE * PEDAL_WIDTH
    led = LED_PX * scale
    return -side / 2.0 + led / 2.0, led
