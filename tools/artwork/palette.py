"""Named colours, fonts and output locations shared by every piece of artwork.

Colours are linear-ish RGB floats in 0..1 built from the app's ARGB constants,
so a palette change is one edit here.
"""
from pathlib import Path

import numpy as np

REPO = Path(__file__).resolve().parents[2]
RESOURCES = REPO / "resources"
FONT_DIR = RESOURCES / "fonts" / "node_modules" / "@expo-google-fonts"


def argb(value):
    """0xAARRGGBB -> numpy RGB floats (alpha ignored)."""
    return np.array([(value >> 16) & 255, (value >> 8) & 255, value & 255], dtype=np.float32) / 255.0


# The app's own palette.
CREAM = argb(0xFFF2F0D5)
DARK_BROWN = argb(0xFF340A0D)
BURGUNDY = argb(0xFF61191E)
RED = argb(0xFF541017)
DARK_RED = argb(0xFF2D070B)
COPPER = argb(0xFFA66B37)
GOLD = argb(0xFFD9B88F)
CARD_OUTLINE = argb(0xFFD4CFBA)

# Material colours derived from it.
POWDER_COAT = np.array([0.25, 0.050, 0.062], dtype=np.float32)     # burgundy metal-flake enclosure
FLAKE = np.array([1.00, 0.62, 0.50], dtype=np.float32)             # sparkle tint of the flakes
FOIL_DARK = np.array([0.42, 0.26, 0.12], dtype=np.float32)         # gold foil in shade
FOIL_LIGHT = np.array([1.00, 0.88, 0.64], dtype=np.float32)        # gold foil catching the light
BRASS = np.array([0.80, 0.62, 0.36], dtype=np.float32)             # knob cap, medallion
BAKELITE = np.array([0.085, 0.030, 0.032], dtype=np.float32)       # knob skirt
CHROME = np.array([0.93, 0.93, 0.95], dtype=np.float32)
NICKEL = np.array([0.95, 0.91, 0.84], dtype=np.float32)
STEEL = np.array([0.62, 0.60, 0.58], dtype=np.float32)           # the footswitch's washer
LED_GLASS_OFF = np.array([0.30, 0.05, 0.03], dtype=np.float32)
LED_GLOW = np.array([1.00, 0.62, 0.22], dtype=np.float32)
LED_CORE = np.array([1.00, 0.93, 0.72], dtype=np.float32)
WOOD_DARK = np.array([0.085, 0.040, 0.022], dtype=np.float32)
WOOD_LIGHT = np.array([0.30, 0.155, 0.075], dtype=np.float32)
FORK_WHITE = np.array([1.0, 1.0, 1.0], dtype=np.float32)
SHEET_BACKGROUND = np.array([0.16, 0.16, 0.17], dtype=np.float32)


def font(family, weight):
    """Path of a bundled TrueType file, e.g. font("montserrat", "700Bold")."""
    if family == "montserrat":
        return str(FONT_DIR / "montserrat" / weight / f"Montserrat_{weight}.ttf")
    return str(FONT_DIR / "bricolage-grotesque" / weight / f"BricolageGrotesque_{weight}.ttf")


CAPTION_FONT = ("montserrat", "700Bold")
LEGEND_FONT = ("montserrat", "600SemiBold")
BRAND_FONT = ("bricolage-grotesque", "800ExtraBold")
