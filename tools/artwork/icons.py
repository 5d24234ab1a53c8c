"""Small pictures for the app's header, footer and panels, plus the two SVG
icons of the side panels' title bands."""
import numpy as np
from PIL import Image, ImageDraw

import palette as P
import shading as S


def _canvas(width, height, ss):
    image = Image.new("L", (width * ss, height * ss), 0)
    return image, ImageDraw.Draw(image)


def _mask(image):
    return np.asarray(image, dtype=np.float32) / 255.0


# ------------------------------------------------------------------ gear
GEAR_SIZE = 204
GEAR_TEETH = 8
GEAR_OUTER = 88.0
GEAR_ROOT = 70.0
GEAR_HOLE = 28.0


def settings_icon(path):
    size, ss = GEAR_SIZE, 4
    c = size / 2.0
    x, y = S.grid(size, size, ss)
    r, theta = S.polar(x, y, c, c)
    # Trapezoidal teeth: the outline radius switches between root and tip with soft flanks.
    phase = np.abs(((theta * GEAR_TEETH / (2 * np.pi)) % 1.0) - 0.5) * 2.0     # 0 mid-tooth .. 1 mid-gap
    outline = GEAR_ROOT + (GEAR_OUTER - GEAR_ROOT) * S.smoothstep(0.62, 0.42, phase)
    body = S.edge(outline - r, ss) * S.edge(r - GEAR_HOLE, ss)
    n = S.emboss(body, ss, 9.0, 7.0)
    # A turned groove ring on the face.
    groove = S.smoothstep(2.2, 0.0, np.abs(r - 48.0))
    dif = S.diffuse(n)[..., None]
    albedo = P.CREAM + (P.GOLD - P.CREAM) * S.smoothstep(20.0, 90.0, r)[..., None]
    rgb = albedo * dif * (1.0 - 0.35 * groove)[..., None] + S.specular(n, 40)[..., None] * 0.35
    return S.finish(rgb, body, ss, path, [(3.0, 2.5, 0.55)])


# ------------------------------------------------------------------ logo
LOGO_SIZE = 256


def logo_icon(path):
    size, ss = LOGO_SIZE, 4
    c = size / 2.0
    x, y = S.grid(size, size, ss)
    r, theta = S.polar(x, y, c, c)
    rim_outer, rim_inner = 118.0, 100.0

    # Raised gold parts: the rim, the rosette rings and beads, the monogram.
    rosette = (S.smoothstep(1.6, 0.4, np.abs(r - 91.0)) + S.smoothstep(1.2, 0.2, np.abs(r - 72.0)))
    bead_pitch = 2 * np.pi / 36
    bead = np.hypot(r - 81.5, 81.5 * (((theta + bead_pitch / 2) % bead_pitch) - bead_pitch / 2))
    rosette = np.clip(rosette + S.edge(3.6 - bead, ss), 0.0, 1.0)
    letter = S.text_mask(size, size, ss, [("H", P.font(*P.BRAND_FONT), 128, (c, c - 2), 0)])
    gold = np.clip(np.maximum(S.edge(r - rim_inner, ss), np.maximum(rosette, letter)), 0.0, 1.0)
    disc = S.edge(rim_outer - r, ss)

    rim_t = np.clip((r - rim_inner) / (rim_outer - rim_inner), 0.0, 1.0)
    height = np.where(r > rim_inner, 7.0 * np.clip(np.sin(np.pi * rim_t), 0.0, 1.0) ** 0.6, 0.0) \
        + S.emboss_height(np.maximum(rosette, letter), ss, 2.5, 4.0)
    n = S.normals(height, ss)
    metal = S.metal(n, P.BRASS) * 0.9 + P.GOLD * (S.diffuse(n) * 0.45)[..., None] \
        + S.specular(n, 60)[..., None] * 0.35
    enamel = P.RED * 0.9 * S.diffuse(n)[..., None] + S.specular(n, 80)[..., None] * 0.25
    rgb = enamel * (1.0 - gold[..., None]) + metal * gold[..., None]
    return S.finish(rgb, disc, ss, path, [(3.0, 3.0, 0.55)])


# ----------------------------------------------------------- desktop icon
# The logo medallion as the application's icon on the desktop, at the sizes of
# the freedesktop "hicolor" theme: 48 px (the least a desktop expects) and
# 128 px here; the 256 px one is logo_icon.png itself.
APP_ICON_SIZES = (48, 128)


def app_icons(logo_path, out_dir):
    logo = Image.open(logo_path).convert("RGBA")
    out_dir.mkdir(parents=True, exist_ok=True)
    for size in APP_ICON_SIZES:
        logo.resize((size, size), Image.LANCZOS).save(out_dir / f"tambrel-{size}.png", optimize=True)


# ------------------------------------------------------------ tuning fork
FORK_SIZE = 512


def tuning_fork(path):
    size, ss = FORK_SIZE, 4
    image, draw = _canvas(size, size, ss)
    k = ss
    cx = size / 2.0
    tine_w, gap = 46.0, 58.0                  # tine width, space between the tines
    top, bend = 30.0, 282.0                   # tine tops, centre of the U
    outer = gap / 2.0 + tine_w
    draw.ellipse([((cx - outer) * k, (bend - outer) * k), ((cx + outer) * k, (bend + outer) * k)], fill=255)
    draw.ellipse([((cx - gap / 2) * k, (bend - gap / 2) * k), ((cx + gap / 2) * k, (bend + gap / 2) * k)], fill=0)
    for side in (-1, 1):
        x0 = cx + side * (gap / 2.0 + tine_w / 2.0)
        draw.rounded_rectangle([((x0 - tine_w / 2) * k, top * k), ((x0 + tine_w / 2) * k, bend * k)],
                               radius=tine_w / 2 * k, fill=255)
        draw.rectangle([((x0 - tine_w / 2) * k, (top + tine_w) * k), ((x0 + tine_w / 2) * k, bend * k)], fill=255)
    draw.rectangle([((cx - gap / 2) * k, 0), ((cx + gap / 2) * k, bend * k)], fill=0)
    stem_w, stem_end = 40.0, 426.0
    draw.rectangle([((cx - stem_w / 2) * k, (bend + outer - 8) * k), ((cx + stem_w / 2) * k, stem_end * k)], fill=255)
    ball = 34.0
    draw.ellipse([((cx - ball) * k, (stem_end - 4) * k), ((cx + ball) * k, (stem_end - 4 + 2 * ball) * k)], fill=255)
    mask = _mask(image)
    n = S.emboss(mask, ss, 10.0, 5.0)
    shade = 0.9 + 0.1 * np.clip(S.diffuse(n), 0.0, 1.1)
    rgb = P.FORK_WHITE * shade[..., None]
    return S.finish(rgb, mask, ss, path)


# -------------------------------------------------------------------- bin
BIN_WIDTH, BIN_HEIGHT = 128, 192


def bin_icon(path):
    ss = 4
    image, draw = _canvas(BIN_WIDTH, BIN_HEIGHT, ss)
    k = ss

    def rect(x0, y0, x1, y1, radius, fill=255):
        draw.rounded_rectangle([(x0 * k, y0 * k), (x1 * k, y1 * k)], radius=radius * k, fill=fill)

    rect(50, 30, 78, 48, 7)                     # handle
    rect(58, 38, 70, 48, 2, fill=0)
    rect(16, 44, 112, 60, 6)                    # lid
    draw.polygon([(24 * k, 68 * k), (104 * k, 68 * k), (98 * k, 160 * k), (30 * k, 160 * k)], fill=255)
    rect(30, 148, 98, 166, 9)                   # rounded foot of the can
    for sx in (43, 64, 85):                     # slots
        rect(sx - 4.5, 84, sx + 4.5, 146, 4.5, fill=0)
    mask = _mask(image)
    rgb = np.broadcast_to(P.CREAM, mask.shape + (3,)).astype(np.float32)
    return S.finish(rgb, mask, ss, path)


# ------------------------------------------------------------------- SVGs
# Each icon is a few primitives on a 24 x 24 grid, written out as SVG for the
# app and drawn with cairo for the contact sheet, so both always agree.
SVG_CREAM = "#F2F0D5"
SVG_STROKE = 2.0
MIC_SHAPES = [
    ("rect", 8.5, 2.0, 7.0, 12.0, 3.5),          # capsule (filled)
    ("arc", 12.0, 11.0, 6.5),                    # U-shaped yoke (lower half circle)
    ("line", 12.0, 17.5, 12.0, 21.5),            # stand
    ("line", 8.0, 21.5, 16.0, 21.5),             # base
]
EQ_SHAPES = [
    ("line", 5.0, 3.0, 5.0, 21.0), ("line", 12.0, 3.0, 12.0, 21.0), ("line", 19.0, 3.0, 19.0, 21.0),
    ("circle", 5.0, 14.0, 2.9), ("circle", 12.0, 8.0, 2.9), ("circle", 19.0, 16.0, 2.9),
]
SVG_ICONS = {"mic.svg": MIC_SHAPES, "eq.svg": EQ_SHAPES}


def _num(v):
    return f"{v:g}"


def svg_text(shapes):
    parts = []
    for kind, *v in shapes:
        if kind == "rect":
            x, y, w, h, rx = map(_num, v)
            parts.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{SVG_CREAM}" stroke="none"/>')
        elif kind == "circle":
            cx, cy, r = map(_num, v)
            parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{SVG_CREAM}" stroke="none"/>')
        elif kind == "line":
            x1, y1, x2, y2 = map(_num, v)
            parts.append(f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"/>')
        elif kind == "arc":
            cx, cy, r = v
            parts.append(f'<path d="M{_num(cx - r)} {_num(cy)}A{_num(r)} {_num(r)} 0 0 0 {_num(cx + r)} {_num(cy)}"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" '
            f'stroke="{SVG_CREAM}" stroke-width="{_num(SVG_STROKE)}" stroke-linecap="round">'
            + "".join(parts) + "</svg>\n")


def draw_svg_icon(ctx, shapes):
    """Draw an icon's primitives with cairo in its 24 x 24 user space (cream)."""
    ctx.set_source_rgb(*P.CREAM)
    ctx.set_line_width(SVG_STROKE)
    ctx.set_line_cap(1)          # round
    for kind, *v in shapes:
        if kind == "rect":
            x, y, w, h, rx = v
            ctx.new_sub_path()
            ctx.arc(x + w - rx, y + rx, rx, -np.pi / 2, 0)
            ctx.arc(x + w - rx, y + h - rx, rx, 0, np.pi / 2)
            ctx.arc(x + rx, y + h - rx, rx, np.pi / 2, np.pi)
            ctx.arc(x + rx, y + rx, rx, np.pi, 3 * np.pi / 2)
            ctx.close_path()
            ctx.fill()
        elif kind == "circle":
            ctx.arc(v[0], v[1], v[2], 0, 2 * np.pi)
            ctx.fill()
        elif kind == "line":
            ctx.move_to(v[0], v[1])
            ctx.line_to(v[2], v[3])
            ctx.stroke()
        elif kind == "arc":
            ctx.new_sub_path()
            ctx.arc(v[0], v[1], v[2], 0, np.pi)
            ctx.stroke()


def svg_icons(directory):
    for name, shapes in SVG_ICONS.items():
        (directory / name).write_text(svg_text(shapes), encoding="ascii")
