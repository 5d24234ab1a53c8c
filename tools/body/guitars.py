"""The acoustic guitars Tambrel has a built-in body image for: the General
MIDI program that plays each and the image file made for it."""
from dataclasses import dataclass
from pathlib import Path

import renders


@dataclass(frozen=True)
class AcousticGuitar:
    key: str            # as the scripts' --guitar option names it
    description: str
    program: int        # General MIDI program, 0-based
    image: Path         # its built-in body image


RESOURCES = renders.REPO / "resources"

STEEL = AcousticGuitar("steel", "steel-string acoustic", 25, RESOURCES / "body_image.wav")
NYLON = AcousticGuitar("nylon", "nylon-string acoustic", 24, RESOURCES / "body_image_nylon.wav")

ALL = (STEEL, NYLON)
BY_KEY = {guitar.key: guitar for guitar in ALL}
