"""The pedal enclosure seen from above: a die-cast box in burgundy metal-flake
powder coat with a rounded edge, corner screws, recessed footswitch seats and
gold foil print (scale rings, legends, the product name and the brand).
"""
import numpy as np
from PIL import Image, ImageDraw
from scipy import ndimage

import layout as L
import palette as P
import shading as S

W, H = L.PEDAL_WIDTH, L.PEDAL_HEIGHT
PRINT_SS = 3                   # print is drawn at 3x and averaged down
MARGIN = 22                    # transparent border around the box (room for its shadow)
CORNER_RADIUS = 78
EDGE_WIDTH = 44                # rounded top edge of the casting
EDGE_HEIGHT = 30
SCREW_INSET = 66               # screw centres from the box's outer edge
SCREW_RADIUS = 19.0

FOIL_HEIGHT = 1.2              # foil stands slightly proud of the coat
ORANGE_PEEL = 0.22             # amplitude of the coat's fine texture
SEAT_RADIUS = 178.0            # recessed footswitch seat
SEAT_DEPTH = 3.0
SEAT_RING_RADIUS = 192.0       # printed arc around the seat
SEAT_RING_GAP_DEGREES = 26.0   # the arc opens at the top where the LED sits
FOOTSWITCH_CENTRE_DROP = 26.0  # seat centre below the footswitch square's centre (between window sizes)

TICKS = 11
TICK_SWEEP = 270.0
# Ring radii (picture px) for big and small knobs: (inner, minor outer, major outer, minor width, major width)
BIG_RING = (160.0, 172.0, 181.0, 4.2, 5.6)
SMALL_RING = (135.0, 143.0, 148.0, 3.8, 5.0)
CAMERA_DISTANCE = 1.3 * H      # gives the print a gentle sheen gradient across the plate


class PrintCanvas:
    """Foil artwork drawn at PRINT_SS x and read back as coverage at picture size."""

    def __init__(self):
        self.image = Image.new("L", (W * PRINT_SS, H * PRINT_SS), 0)
        self.draw = ImageDraw.Draw(self.image)

    def _p(self, x, y):
        return x * PRINT_SS, y * PRINT_SS

    def line(self, x0, y0, x1, y1, width):
        self.draw.line([self._p(x0, y0), self._p(x1, y1)], fill=255, width=int(round(width * PRINT_SS)))
        for x, y in ((x0, y0), (x1, y1)):    # round caps
            self.disc(x, y, width / 2.0)

    def disc(self, x, y, r):
        self.draw.ellipse([self._p(x - r, y - r), self._p(x + r, y + r)], fill=255)

    def ring(self, x, y, r, width, start=0.0, end=360.0):
        """A circle or arc of the given stroke; angles clockwise from 12 o'clock."""
        box = [self._p(x - r - width / 2, y - r - width / 2), self._p(x + r + width / 2, y + r + width / 2)]
        self.draw.arc(box, start - 90.0, end - 90.0, fill=255, width=int(round(width * PRINT_SS)))

    def rounded_rect(self, x0, y0, x1, y1, radius, width):
        self.draw.rounded_rectangle([self._p(x0, y0), self._p(x1, y1)], radius=radius * PRINT_SS,
                                    outline=255, width=int(round(width * PRINT_SS)))

    def text(self, items):
        mask = S.text_mask(W, H, PRINT_SS, items)
        self.image = Image.fromarray(np.maximum(np.asarray(self.image), (mask * 255).astype(np.uint8)))
        self.draw = ImageDraw.Draw(self.image)

    def coverage(self):
        a = np.asarray(self.image, dtype=np.float32) / 255.0
        return a.reshape(H, PRINT_SS, W, PRINT_SS).mean(axis=(1, 3))


def _scale_ring(canvas, cx, cy, ring):
    inner, minor_outer, major_outer, minor_w, major_w = ring
    for i in range(TICKS):
        a = np.radians(-TICK_SWEEP / 2 + TICK_SWEEP * i / (TICKS - 1))
        major = i in (0, TICKS // 2, TICKS - 1)
        outer, width = (major_outer, major_w) if major else (minor_outer, minor_w)
        s, c = np.sin(a), -np.cos(a)
        canvas.line(cx + s * inner, cy + c * inner, cx + s * outer, cy + c * outer, width)


def _print_artwork():
    canvas = PrintCanvas()
    for fx, fy in L.BIG_KNOBS:
        _scale_ring(canvas, *L.px(fx, fy), BIG_RING)
    for fx, fy in L.SMALL_KNOBS:
        _scale_ring(canvas, *L.px(fx, fy), SMALL_RING)

    # Toggle: a slot outline with the two positions named beside it.
    tx, ty = L.px(*L.TOGGLE)
    canvas.rounded_rect(tx - 46, ty - 76, tx + 46, ty + 76, 46, 3.2)
    legend = P.font(*P.LEGEND_FONT)
    canvas.line(tx + 58, ty - 50, tx + 72, ty - 50, 3.2)
    canvas.line(tx + 58, ty + 50, tx + 72, ty + 50, 3.2)
    for word, dy in (("PIEZO", -50), ("MIC", 50)):
        width = S.text_width(word, legend, 25, 0.12)
        canvas.text([(word, legend, 25, (tx + 82 + width / 2, ty + dy + 1), 0.12)])

    # Footswitch seats: an arc opening at the top for the LED.
    for fx, fy in L.FOOTSWITCHES:
        x, y = L.px(fx, fy)
        half = SEAT_RING_GAP_DEGREES
        canvas.ring(x, y + FOOTSWITCH_CENTRE_DROP, SEAT_RING_RADIUS, 3.4, half, 360.0 - half)

    # Product name with a rosette-style rule and a tagline.
    name_y = 0.515 * H
    canvas.text([("Tambrel", P.font(*P.BRAND_FONT), 190, (W / 2, name_y), 0)])
    rule_y = 0.565 * H
    tagline = ("ACOUSTIC VOICING PREAMP", legend, 26, (W / 2, rule_y), 0.32)
    canvas.text([tagline])
    half_width = S.text_width(*tagline[:3], tagline[4]) / 2.0
    for side in (-1, 1):
        x0, x1 = W / 2 + side * (half_width + 26), W / 2 + side * 470
        canvas.line(x0, rule_y, x1, rule_y, 2.6)
        canvas.disc(x1 + side * 14, rule_y, 5.0)
        canvas.ring(x1 + side * 14, rule_y, 10.5, 2.2)

    # Brand.
    brand_y = 0.925 * H
    brand = ("HALDEN FX", P.font("montserrat", "700Bold"), 46, (W / 2, brand_y), 0.34)
    canvas.text([brand])
    half_width = S.text_width(*brand[:3], brand[4]) / 2.0
    for side in (-1, 1):
        canvas.line(W / 2 + side * (half_width + 30), brand_y, W / 2 + side * (half_width + 170), brand_y, 2.4)
    return canvas.coverage()


def _box_distance(x, y):
    """Signed distance to the box outline, positive inside (picture px)."""
    cx, cy = W / 2.0, H / 2.0
    hx, hy = W / 2.0 - MARGIN, H / 2.0 - MARGIN
    qx = np.abs(x - cx) - (hx - CORNER_RADIUS)
    qy = np.abs(y - cy) - (hy - CORNER_RADIUS)
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0)
    return CORNER_RADIUS - outside


def _screw_sprite(size=64, ss=4):
    """A chrome button-head screw with a hex socket, in its countersink."""
    x, y = S.grid(size, size, ss)
    r, theta = S.polar(x, y, size / 2.0, size / 2.0)
    head = SCREW_RADIUS
    dome = 5.0 * np.sqrt(np.clip(1.0 - (r / head) ** 2, 0.0, 1.0))
    # Hex socket: distance to a hexagon of circumradius 7.
    hexdist = r * np.cos((theta % (np.pi / 3.0)) - np.pi / 6.0)
    socket = S.smoothstep(5.6, 6.3, hexdist)
    height = dome - (1.0 - socket) * 3.5
    n = S.normals(height, ss)
    rgb = S.metal(n, P.NICKEL) * (0.35 + 0.65 * socket)[..., None]
    rgb += S.specular(n, 60)[..., None] * 0.4
    alpha = S.edge(head - r, ss)
    rgb, alpha = S.downsample(rgb, alpha, ss)
    # The countersink ring the head sits in: a dark halo, heavier to the lower right.
    halo = np.clip(S.drop_shadow(alpha, 1.8, 1.6, 0.85) + S.drop_shadow(alpha, 0.0, 1.2, 0.5), 0, 1)
    return S.over(np.zeros_like(rgb), halo, rgb, alpha)


def render(path):
    x, y = S.grid(W, H, 1)
    inside = _box_distance(x, y)
    alpha = np.clip(inside + 0.5, 0.0, 1.0)

    # Height: rounded casting edge, recessed footswitch seats, orange-peel coat, foil.
    d = np.clip(inside, 0.0, EDGE_WIDTH)
    height = EDGE_HEIGHT * np.sqrt(1.0 - (1.0 - d / EDGE_WIDTH) ** 2)
    for fx, fy in L.FOOTSWITCHES:
        cx, cy = L.px(fx, fy)
        r = np.hypot(x - cx, y - cy - FOOTSWITCH_CENTRE_DROP)
        height -= SEAT_DEPTH * S.smoothstep(SEAT_RADIUS + 5.0, SEAT_RADIUS - 5.0, r)
    rng = np.random.default_rng(20261215)
    foil = _print_artwork()
    peel = ndimage.gaussian_filter(rng.normal(0.0, 1.0, (H, W)).astype(np.float32), 1.6) * ORANGE_PEEL
    height += peel * (1.0 - 0.8 * foil) + ndimage.gaussian_filter(foil, 0.9) * FOIL_HEIGHT
    n = S.normals(height, 1)

    # Per-pixel view direction from a camera above the centre: the print's sheen
    # and the coat's gloss drift gently across the plate.
    view = np.stack([W / 2.0 - x, H / 2.0 - y, np.full_like(x, CAMERA_DISTANCE)], axis=-1)
    view /= np.linalg.norm(view, axis=-1, keepdims=True)
    half = view + S.LIGHT
    half /= np.linalg.norm(half, axis=-1, keepdims=True)
    n_dot_h = np.clip(np.sum(n * half, axis=-1), 0.0, None)
    falloff = 1.06 - 0.12 * (0.45 * x / W + 0.55 * y / H)

    # Powder coat with metal flakes.
    coat = P.POWDER_COAT * (S.diffuse(n) * falloff)[..., None]
    coat += (n_dot_h ** 30 * 0.10 + n_dot_h ** 6 * 0.025)[..., None]
    flake_normal = n + np.dstack([rng.normal(0, 0.22, (H, W)), rng.normal(0, 0.22, (H, W)),
                                  np.zeros((H, W))]).astype(np.float32)
    flake_normal /= np.linalg.norm(flake_normal, axis=-1, keepdims=True)
    flakes = (rng.random((H, W)) < 0.05) * np.clip(np.sum(flake_normal * half, axis=-1), 0, None) ** 120
    coat += P.FLAKE * (flakes * 0.55)[..., None]

    # Gold foil: the studio reflected in a mirror-ish gold, a little blurred.
    r_dir = 2.0 * np.sum(n * view, axis=-1, keepdims=True) * n - view
    sheen = S.smoothstep(0.05, 0.95, S.environment(r_dir))
    gold = P.FOIL_DARK + (P.FOIL_LIGHT - P.FOIL_DARK) * sheen[..., None]
    gold = gold * (0.75 + 0.25 * S.diffuse(n))[..., None]
    rgb = coat * (1.0 - foil[..., None]) + gold * foil[..., None]

    image = S.to_image(rgb, alpha)
    # Corner screws.
    screw = S.to_image(*_screw_sprite())
    for sx in (MARGIN + SCREW_INSET, W - MARGIN - SCREW_INSET):
        for sy in (MARGIN + SCREW_INSET, H - MARGIN - SCREW_INSET):
            image.alpha_composite(screw, (int(sx - screw.width / 2), int(sy - screw.height / 2)))

    # The box's own shadow on whatever the app draws behind it.
    rgb, alpha = S.as_float(image)
    shadow = S.drop_shadow(np.clip(inside + 0.5, 0, 1), 9.0, 7.0, 0.7)
    rgb, alpha = S.over(np.zeros_like(rgb), shadow, rgb, alpha)
    return S.write(rgb, alpha, path)
