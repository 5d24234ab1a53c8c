"""The contact sheet: every picture with its name and size, a mock-up of the
pedal as the app lays it out, and the icons at their on-screen sizes over the
colours they sit on."""
import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFont

import icons
import knob
import layout as L
import palette as P
import shading as S

SHEET_WIDTH, SHEET_HEIGHT = 3000, 1560
PAD = 28
LABEL_SIZE = 17
LABEL_COLOUR = (200, 196, 184, 255)
MOCK_PEDAL_HEIGHT = 1024          # the mock-up shows the pedal this tall on screen
FILMSTRIP_SHOWN = 8


def _rgb8(colour):
    return tuple(int(round(c * 255)) for c in colour)


class Sheet:
    def __init__(self):
        self.image = Image.new("RGBA", (SHEET_WIDTH, SHEET_HEIGHT), _rgb8(P.SHEET_BACKGROUND) + (255,))
        self.draw = ImageDraw.Draw(self.image)
        self.label_font = ImageFont.truetype(P.font("montserrat", "500Medium"), LABEL_SIZE)

    def place(self, picture, x, y, label=None, size=None):
        """Paste a picture (optionally resized) with a label under it; returns its bottom."""
        shown = picture if size is None else picture.resize(size, Image.LANCZOS)
        self.image.alpha_composite(shown.convert("RGBA"), (int(x), int(y)))
        bottom = y + shown.height
        if label:
            self.draw.multiline_text((x, bottom + 6), label, font=self.label_font, fill=LABEL_COLOUR, spacing=4)
            bottom += 6 + (LABEL_SIZE + 4) * (label.count("\n") + 1)
        return bottom

    def swatch(self, x, y, w, h, colour):
        self.draw.rectangle([x, y, x + w - 1, y + h - 1], fill=_rgb8(colour))


def _label(name, picture):
    return f"{name}\n{picture.width} x {picture.height}"


def _mockup(pictures):
    """The pedal with its controls and captions, as the app shows it MOCK_PEDAL_HEIGHT tall."""
    scale = MOCK_PEDAL_HEIGHT / L.PEDAL_HEIGHT
    width = int(round(L.PEDAL_WIDTH * scale))
    height = MOCK_PEDAL_HEIGHT
    stage_w = int(height * 1.5)
    stage = pictures["global_background.png"].resize((stage_w, height), Image.LANCZOS).convert("RGBA")
    pedal = pictures["final_new_background.png"].resize((width, height), Image.LANCZOS)
    ox = (stage_w - width) // 2
    stage.alpha_composite(pedal, (ox, 0))

    def put(picture, cx, cy, side):
        side = int(round(side))
        shown = picture.resize((side, side), Image.LANCZOS)
        stage.alpha_composite(shown, (int(round(ox + cx - side / 2)), int(round(cy - side / 2))))

    strip = pictures["knob_green_filmstrip.png"]
    frames = [strip.crop((0, i * knob.FRAME, knob.FRAME, (i + 1) * knob.FRAME)) for i in (20, 64, 90, 40, 75, 100)]
    positions = [(L.BIG_KNOBS, L.BIG_KNOB_SIDE), (L.SMALL_KNOBS, L.SMALL_KNOB_SIDE)]
    f = iter(frames)
    for knobs, side in positions:
        for fx, fy in knobs:
            put(next(f), fx * width, fy * height, side * width)
    put(pictures["toggle/001.png"], L.TOGGLE[0] * width, L.TOGGLE[1] * height, L.TOGGLE_SIDE * width)
    picture_height_px = height
    drop, switch_side = L.footswitch_placement(picture_height_px)
    led_dy, led_side = L.led_placement(picture_height_px)
    for (fx, fy), state in zip(L.FOOTSWITCHES, ("002", "001")):
        cx, cy = fx * width, fy * height
        put(pictures[f"footswitch/{state}.png"], cx, cy + drop * scale, switch_side * scale)
        put(pictures["led/002.png" if state == "002" else "led/001.png"], cx, cy + led_dy * scale, led_side * scale)

    draw = ImageDraw.Draw(stage)
    for text, fx, top, bottom in L.CAPTIONS:
        size = (bottom - top) * height * 0.95
        face = ImageFont.truetype(P.font(*P.CAPTION_FONT), int(size * 0.62))
        draw.text((ox + fx * width, (top + bottom) / 2 * height), text, font=face,
                  fill=_rgb8(P.CREAM) + (255,), anchor="mm")
    return stage


def _svg_preview(shapes, px, background):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, px, px)
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(*background)
    ctx.paint()
    ctx.scale(px / 24.0, px / 24.0)
    icons.draw_svg_icon(ctx, shapes)
    data = np.ndarray((px, px, 4), np.uint8, surface.get_data(), strides=(surface.get_stride(), 4, 1))
    return Image.fromarray(data[..., [2, 1, 0, 3]].copy(), "RGBA")


def _at_app_size(picture, px, background, opacity=1.0, box=None):
    """The picture scaled as the app shows it, on a tile of the colour behind it."""
    w, h = box or (px + 24, px + 24)
    tile = Image.new("RGBA", (w, h), _rgb8(background) + (255,))
    shown = picture.resize((px, int(round(px * picture.height / picture.width))), Image.LANCZOS)
    if opacity < 1.0:
        a = np.asarray(shown).copy()
        a[..., 3] = (a[..., 3] * opacity).astype(np.uint8)
        shown = Image.fromarray(a, "RGBA")
    tile.alpha_composite(shown, ((w - shown.width) // 2, (h - shown.height) // 2))
    return tile


def render(pictures, path):
    sheet = Sheet()
    mock = _mockup(pictures)
    bottom = sheet.place(mock, PAD, PAD, f"mock-up: pedal shown {MOCK_PEDAL_HEIGHT} px tall, controls and captions "
                                          "composited where the app puts them")
    y = bottom + 14
    for name, height in (("global_background.png", 380), ("final_new_background.png", 380)):
        pic = pictures[name]
        w = int(round(height * pic.width / pic.height))
        x = PAD if name == "global_background.png" else PAD + 600
        sheet.place(pic, x, y, _label(name, pic), size=(w, height))

    right = PAD + mock.width + 40
    y = PAD
    strip = pictures["knob_green_filmstrip.png"]
    step = (knob.FRAMES - 1) / (FILMSTRIP_SHOWN - 1)
    for k in range(FILMSTRIP_SHOWN):
        i = int(round(k * step))
        frame = strip.crop((0, i * knob.FRAME, knob.FRAME, (i + 1) * knob.FRAME))
        sheet.place(frame, right + k * 172, y, f"frame {i}", size=(165, 165))
    y += 165 + 40
    sheet.draw.text((right, y - 8), f"knob_green_filmstrip.png  {strip.width} x {strip.height} ({knob.FRAMES} frames)",
                    font=sheet.label_font, fill=LABEL_COLOUR)
    y += 30

    x = right
    for name in ("footswitch/001.png", "footswitch/002.png", "toggle/001.png", "toggle/002.png",
                 "led/001.png", "led/002.png"):
        pic = pictures[name]
        sheet.swatch(x, y, pic.width, pic.height, P.POWDER_COAT)
        sheet.place(pic, x, y, _label(name, pic))
        x += max(pic.width, 190) + 24
    y += 200 + 64

    x = right
    for name, shown in (("settings_icon.png", 204), ("logo_icon.png", 204), ("diapason_white.png", 204),
                        ("bin.png", 128)):
        pic = pictures[name]
        size = (shown, int(round(shown * pic.height / pic.width)))
        sheet.swatch(x, y, size[0], size[1], P.DARK_RED if name != "bin.png" else P.BURGUNDY)
        sheet.place(pic, x, y, _label(name, pic), size=size)
        x += shown + 40
    for name, shapes in icons.SVG_ICONS.items():
        sheet.place(_svg_preview(shapes, 96, P.DARK_BROWN), x, y, f"{name}\n24 x 24 viewBox")
        x += 96 + 70
    y += 204 + 70

    sheet.draw.text((right, y), "at the size the app shows them:", font=sheet.label_font, fill=LABEL_COLOUR)
    y += 30
    tiles = [
        (_at_app_size(pictures["settings_icon.png"], 70, P.DARK_RED), "settings\n70 px"),
        (_at_app_size(pictures["logo_icon.png"], 49, P.DARK_RED, box=(94, 94)), "logo\n49 px"),
        (_at_app_size(pictures["diapason_white.png"], 56, P.DARK_RED, 0.6, box=(94, 94)), "fork 56 px\nopacity 0.6"),
        (_at_app_size(pictures["diapason_white.png"], 56, P.DARK_RED, box=(94, 94)), "fork\n56 px"),
        (_at_app_size(pictures["bin.png"], 20, P.BURGUNDY, box=(94, 94)), "bin\n20 px"),
        (_at_app_size(_svg_preview(icons.MIC_SHAPES, 22, P.DARK_BROWN), 22, P.DARK_BROWN, box=(94, 94)), "mic.svg\n22 px"),
        (_at_app_size(_svg_preview(icons.EQ_SHAPES, 22, P.DARK_BROWN), 22, P.DARK_BROWN, box=(94, 94)), "eq.svg\n22 px"),
        (_at_app_size(pictures["led/001.png"], 20, P.POWDER_COAT, box=(94, 94)), "LED off\n20 px"),
        (_at_app_size(pictures["led/002.png"], 20, P.POWDER_COAT, box=(94, 94)), "LED on\n20 px"),
        (_at_app_size(pictures["toggle/001.png"], 36, P.POWDER_COAT, box=(94, 94)), "toggle up\n36 px"),
        (_at_app_size(pictures["toggle/002.png"], 36, P.POWDER_COAT, box=(94, 94)), "toggle down\n36 px"),
    ]
    x = right
    for tile, label in tiles:
        sheet.place(tile, x, y, label)
        x += tile.width + 30
    y += 94 + 80
    x = right
    strip_small = [strip.crop((0, i * knob.FRAME, knob.FRAME, (i + 1) * knob.FRAME)) for i in (0, 32, 64, 96, 127)]
    for frame in strip_small:
        sheet.place(_at_app_size(frame, 100, P.POWDER_COAT, box=(120, 120)), x, y)
        x += 130
    sheet.draw.text((right, y + 126), "knob at 100 px (small knob, default window)", font=sheet.label_font,
                    fill=LABEL_COLOUR)
    image = sheet.image.convert("RGB")
    S.save(image, path)
    return image
