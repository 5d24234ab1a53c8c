"""Regenerates every picture of Tambrel's pedalboard and the contact sheet.

Run from anywhere with Debian's python (numpy, scipy, PIL, cairo):
    /usr/bin/python3 tools/artwork/generate.py
or through scripts/artwork.sh, which also installs what it needs. The output
is deterministic: fixed seeds and PNGs without timestamps.
"""
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True      # keep the source tree clean
sys.path.insert(0, str(Path(__file__).resolve().parent))

import backdrop          # noqa: E402
import contact_sheet     # noqa: E402
import enclosure         # noqa: E402
import icons             # noqa: E402
import knob              # noqa: E402
import palette as P      # noqa: E402
import switches          # noqa: E402

SHEET = Path(__file__).resolve().parent / "contact-sheet.png"


def main():
    started = time.time()
    out = P.RESOURCES
    jobs = [
        ("final_new_background.png", enclosure.render),
        ("global_background.png", backdrop.render),
        ("knob_green_filmstrip.png", knob.render),
        ("footswitch/001.png", lambda p: switches.footswitch(p, pressed=False)),
        ("footswitch/002.png", lambda p: switches.footswitch(p, pressed=True)),
        ("led/001.png", lambda p: switches.led(p, lit=False)),
        ("led/002.png", lambda p: switches.led(p, lit=True)),
        ("toggle/001.png", lambda p: switches.toggle(p, down=False)),
        ("toggle/002.png", lambda p: switches.toggle(p, down=True)),
        ("settings_icon.png", icons.settings_icon),
        ("logo_icon.png", icons.logo_icon),
        ("diapason_white.png", icons.tuning_fork),
        ("bin.png", icons.bin_icon),
    ]
    pictures = {}
    for name, make in jobs:
        t = time.time()
        pictures[name] = make(out / name)
        print(f"{name:28s} {time.time() - t:5.1f} s")
    icons.svg_icons(out)
    print("mic.svg, eq.svg")
    icons.app_icons(out / "logo_icon.png", out / "desktop")
    print("desktop/tambrel-48.png, tambrel-128.png")
    contact_sheet.render(pictures, SHEET)
    print(f"contact sheet; all done in {time.time() - started:.0f} s")


if __name__ == "__main__":
    main()
