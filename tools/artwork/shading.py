"""One lighting model for every piece: a key light from the upper left, soft
ambient, Blinn-Phong gloss and a small studio environment for metals.

Screen axes: x to the right, y down, z towards the viewer. Heights are in
output pixels, so normals do not depend on the supersampling factor.
"""
import numpy as np
from PIL import Image, ImageDraw, ImageFont
from scipy import ndimage


def unit(*v):
    v = np.array(v, dtype=np.float32)
    return v / np.linalg.norm(v)


LIGHT = unit(-0.5, -0.6, 0.62)          # key light, upper left
FILL = unit(0.75, -0.35, 0.55)          # weak rim light, upper right (metals only)
VIEW = unit(0.0, 0.0, 1.0)
HALF = unit(*(LIGHT + VIEW))
AMBIENT = 0.30
SHADOW_DIRECTION = np.array([0.64, 0.77])   # drop shadows fall to the lower right


# ---------------------------------------------------------------- geometry
def grid(width, height, ss):
    """Pixel-centre coordinates (in output pixels) of a width x height canvas at ss x supersampling."""
    xs = (np.arange(width * ss, dtype=np.float32) + 0.5) / ss
    ys = (np.arange(height * ss, dtype=np.float32) + 0.5) / ss
    return np.meshgrid(xs, ys)


def polar(x, y, cx, cy):
    """Radius and angle clockwise from 12 o'clock (radians) around (cx, cy)."""
    dx, dy = x - cx, y - cy
    return np.hypot(dx, dy), np.arctan2(dx, -dy)


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def edge(distance_inside, ss):
    """Anti-aliased coverage from a signed distance (output px, positive inside)."""
    return np.clip(distance_inside * ss + 0.5, 0.0, 1.0)


# ----------------------------------------------------------------- normals
def normals(height, ss):
    gy, gx = np.gradient(height, 1.0 / ss)
    n = np.stack([-gx, -gy, np.ones_like(height)], axis=-1)
    return n / np.linalg.norm(n, axis=-1, keepdims=True)


def dot(n, v):
    return n[..., 0] * v[0] + n[..., 1] * v[1] + n[..., 2] * v[2]


def diffuse(n):
    """Lambert term scaled so a surface facing the viewer shades to exactly 1."""
    return AMBIENT + (1.0 - AMBIENT) * np.clip(dot(n, LIGHT), 0.0, None) / LIGHT[2]


def specular(n, power, half=HALF):
    return np.clip(dot(n, half), 0.0, None) ** power


def reflect_view(n):
    """Mirror direction of the view ray off a surface with normal n."""
    k = 2.0 * n[..., 2:3]
    return k * n - VIEW


def environment(r):
    """Brightness of the studio seen along reflection directions r.

    A big softbox where the key light is, the bright side of the room around
    it, a narrow strip light at the upper right, a soft overhead panel behind
    the viewer and a dim floor.
    """
    toward_key = dot(r, LIGHT)
    key = 1.8 * np.exp(-(1.0 - toward_key) / 0.05)
    wide = 0.55 * np.clip(0.5 + 0.5 * toward_key, 0.0, 1.0) ** 4
    fill = 0.6 * np.exp(-(1.0 - dot(r, FILL)) / 0.015)
    ceiling = 0.32 * np.exp(-((r[..., 0] + 0.15) ** 2 + (r[..., 1] + 0.2) ** 2) / 0.09)
    room = 0.06 + 0.10 * np.clip(0.5 - 0.5 * r[..., 1], 0.0, 1.0)
    return key + wide + fill + ceiling + room


def metal(n, tint, gloss=1.0):
    """A polished metal: the environment tinted by the metal's colour."""
    env = environment(reflect_view(n)) * gloss
    return tint * env[..., None]


def anisotropic(n, tangent_x, tangent_y, power):
    """Highlight of a brushed surface whose grooves run along the given tangent."""
    h = np.array(HALF[:2]) / np.linalg.norm(HALF[:2])
    along = tangent_x * h[0] + tangent_y * h[1]
    return (1.0 - along * along) ** power


# ----------------------------------------------------------------- images
def downsample(rgb, alpha, ss):
    """Box-filter a supersampled image (premultiplied) to output resolution."""
    if ss == 1:
        return rgb, alpha
    h, w = alpha.shape
    pre = rgb * alpha[..., None]
    pre = pre.reshape(h // ss, ss, w // ss, ss, 3).mean(axis=(1, 3))
    a = alpha.reshape(h // ss, ss, w // ss, ss).mean(axis=(1, 3))
    return pre / np.maximum(a, 1e-6)[..., None], a


def over(bottom_rgb, bottom_a, top_rgb, top_a):
    """Porter-Duff 'over' on straight (non-premultiplied) colour."""
    a = top_a + bottom_a * (1.0 - top_a)
    rgb = (top_rgb * top_a[..., None] + bottom_rgb * (bottom_a * (1.0 - top_a))[..., None])
    return rgb / np.maximum(a, 1e-6)[..., None], a


def drop_shadow(alpha, distance, blur, opacity):
    """A soft shadow of an alpha mask, pushed to the lower right."""
    dx, dy = SHADOW_DIRECTION * distance
    shifted = ndimage.shift(alpha, (dy, dx), order=1, mode="constant")
    return np.clip(ndimage.gaussian_filter(shifted, blur) * opacity, 0.0, 1.0)


def to_image(rgb, alpha=None):
    rgb8 = np.round(np.clip(rgb, 0.0, 1.0) * 255.0).astype(np.uint8)
    if alpha is None:
        return Image.fromarray(rgb8, "RGB")
    a8 = np.round(np.clip(alpha, 0.0, 1.0) * 255.0).astype(np.uint8)
    rgb8[a8 == 0] = 0
    return Image.fromarray(np.dstack([rgb8, a8]), "RGBA")


def save(image, path):
    """Write a PNG without timestamps or text chunks so reruns give identical bytes."""
    path.parent.mkdir(parents=True, exist_ok=True)
    image.save(path, format="PNG", optimize=True)


def write(rgb, alpha, path):
    """Convert to an 8-bit image, save it and return it."""
    image = to_image(rgb, alpha)
    save(image, path)
    return image


def finish(rgb, alpha, ss, path, shadows=()):
    """Reduce a supersampled sprite, lay it on its own drop shadows (the
    strongest of them at each pixel), save it and return the image."""
    rgb, alpha = downsample(rgb, alpha, ss)
    if shadows:
        cast = np.maximum.reduce([drop_shadow(alpha, *shadow) for shadow in shadows])
        rgb, alpha = over(np.zeros_like(rgb), cast, rgb, alpha)
    return write(rgb, alpha, path)


def as_float(image):
    """PIL RGBA image -> (rgb floats, alpha floats)."""
    a = np.asarray(image.convert("RGBA"), dtype=np.float32) / 255.0
    return a[..., :3], a[..., 3]


# ------------------------------------------------------------------ text
def text_width(text, font_path, size, tracking=0.0):
    """Width in output pixels of a line set by text_mask."""
    face = ImageFont.truetype(font_path, int(round(size * 8)))
    if tracking == 0:
        return face.getlength(text) / 8.0
    return (sum(face.getlength(ch) for ch in text) + tracking * size * 8 * (len(text) - 1)) / 8.0


def text_mask(width, height, ss, items):
    """Coverage mask of text items drawn at ss x resolution.

    items: (text, font_path, size_px, (cx, cy), tracking_em). Text is centred on
    (cx, cy) in output pixels; tracking adds letter spacing in ems.
    """
    canvas = Image.new("L", (width * ss, height * ss), 0)
    draw = ImageDraw.Draw(canvas)
    for text, font_path, size, (cx, cy), tracking in items:
        face = ImageFont.truetype(font_path, int(round(size * ss)))
        if tracking == 0:
            draw.text((cx * ss, cy * ss), text, font=face, fill=255, anchor="mm")
            continue
        gap = tracking * size * ss
        advances = [face.getlength(ch) for ch in text]
        total = sum(advances) + gap * (len(text) - 1)
        x = cx * ss - total / 2.0
        for ch, adv in zip(text, advances):
            draw.text((x, cy * ss), ch, font=face, fill=255, anchor="lm")
            x += adv + gap
    return np.asarray(canvas, dtype=np.float32) / 255.0


# ------------------------------------------------------------- embossing
def emboss_height(mask_ss, ss, bevel, height):
    """Height of a raised shape with a rounded bevel, from a supersampled coverage mask."""
    inside = ndimage.distance_transform_edt(mask_ss > 0.5) / ss
    profile = np.sqrt(np.clip(1.0 - (1.0 - np.clip(inside / bevel, 0.0, 1.0)) ** 2, 0.0, 1.0))
    return ndimage.gaussian_filter(profile * height, ss * 0.5)


def emboss(mask_ss, ss, bevel, height):
    """Normals of a raised shape with a rounded bevel."""
    return normals(emboss_height(mask_ss, ss, bevel, height), ss)
