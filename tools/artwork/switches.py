"""Hardware on the pedal: the stomp footswitch, the status LED and the
piezo/mic mini toggle, each in two states with identical framing."""
import numpy as np

import palette as P
import shading as S


def _hex_distance(r, theta, rotation=0.0):
    """Distance from the centre measured perpendicular to the nearest flat of a hexagon."""
    sector = np.pi / 3.0
    return r * np.cos(((theta - rotation) % sector) - sector / 2.0)


def _composite(layers):
    """Stack (rgb, alpha) layers bottom to top."""
    rgb, alpha = layers[0]
    for top_rgb, top_alpha in layers[1:]:
        rgb, alpha = S.over(rgb, alpha, top_rgb, top_alpha)
    return rgb, alpha


def _cast(alpha_ss, ss, distance, blur, opacity):
    """Shadow of a raised part onto the parts below it (supersampled)."""
    return S.drop_shadow(alpha_ss, distance * ss, blur * ss, opacity)


def _finish(rgb, alpha, ss, path, shadow):
    """A hardware part casts its soft shadow plus a tight contact shadow."""
    return S.finish(rgb, alpha, ss, path, [shadow, (1.0, 1.0, 0.5)])


# ---------------------------------------------------------------- footswitch
FOOTSWITCH_SIZE = 200
FOOTSWITCH_SS = 4
WASHER_RADIUS = 86.0
NUT_FLATS = 60.0          # half the distance across the nut's flats
NUT_CHAMFER = 58.0        # radius of the chamfer circle on the nut's top face
BUSHING_RADIUS = 47.0
CAP_RADIUS = 41.0
CAP_KNURL = 7.0           # width of the knurled band around the cap's dome
KNURL_RIDGES = 44


def footswitch(path, pressed):
    size, ss = FOOTSWITCH_SIZE, FOOTSWITCH_SS
    c = size / 2.0
    x, y = S.grid(size, size, ss)
    r, theta = S.polar(x, y, c, c)

    # Washer: a slightly dished stamped ring with rounded edges.
    washer_h = (2.5 + (WASHER_RADIUS - r) * 0.2) * S.smoothstep(0.0, 2.5, WASHER_RADIUS - r)
    washer_n = S.normals(washer_h, ss)
    rng = np.random.default_rng(3)
    grain = 1.0 + 0.05 * np.interp(theta * 300.0, np.arange(-1000, 1000), rng.normal(0, 1, 2000))
    washer = S.metal(washer_n, P.STEEL) * grain[..., None] + (P.STEEL * 0.12) * S.diffuse(washer_n)[..., None]
    washer_a = S.edge(WASHER_RADIUS - r, ss)

    # Hex nut with a chamfered top.
    hexd = _hex_distance(r, theta, np.pi / 6.0)
    nut_h = 12.0 - np.clip(r - NUT_CHAMFER, 0.0, None) * 0.75
    nut_n = S.normals(nut_h, ss)
    turned = S.anisotropic(nut_n, np.cos(theta), np.sin(theta), 30)[..., None]
    nut = S.metal(nut_n, P.CHROME * 0.92) + S.specular(nut_n, 80)[..., None] * 0.3 + turned * 0.35
    nut_a = S.edge(NUT_FLATS - hexd, ss)

    # Threaded bushing between nut and cap.
    bush_h = 16.0 + 0.35 * np.sin(r * 2.0 * np.pi / 1.6)
    bush_n = S.normals(bush_h, ss)
    bush = S.metal(bush_n, P.NICKEL * 0.75)
    bush_a = S.edge(BUSHING_RADIUS - r, ss)

    # The cap: knurled band and polished dome; pressed, it sits lower and looks smaller.
    scale = 0.93 if pressed else 1.0
    cap_r = CAP_RADIUS * scale
    band = np.clip((cap_r - r) / CAP_KNURL, 0.0, 1.0)
    knurl = np.abs(np.sin(KNURL_RIDGES / 2.0 * theta))
    dome_r = cap_r - CAP_KNURL
    dome = 9.0 * np.sqrt(np.clip(1.0 - (r / dome_r) ** 2, 0.0, 1.0))
    cap_h = 24.0 + 5.0 * np.sqrt(band) + dome + np.where(r > dome_r, 1.2 * knurl, 0.0)
    cap_n = S.normals(cap_h, ss)
    cap = S.metal(cap_n, P.CHROME) + S.specular(cap_n, 120)[..., None] * 0.6
    if pressed:
        cap *= 0.74
    cap_a = S.edge(cap_r - r, ss)

    lift = 5.5 if not pressed else 2.0      # how far the cap's shadow falls on the nut
    cap_shadow = _cast(cap_a, ss, lift, 2.2, 0.75)
    nut_shadow = _cast(nut_a, ss, 2.5, 1.5, 0.6)
    washer = washer * (1.0 - nut_shadow)[..., None]
    nut = nut * (1.0 - cap_shadow)[..., None]
    bush = bush * (1.0 - cap_shadow)[..., None]
    rgb, alpha = _composite([(washer, washer_a), (nut, nut_a), (bush, bush_a), (cap, cap_a)])
    return _finish(rgb, alpha, ss, path, shadow=(4.0, 3.2, 0.65))


# ------------------------------------------------------------------------ LED
LED_SIZE = 50
LED_SS = 6
LED_BEZEL = 20.5          # outer radius of the chrome bezel
LED_LENS = 13.5           # radius of the glass dome


def led(path, lit):
    size, ss = LED_SIZE, LED_SS
    c = size / 2.0
    x, y = S.grid(size, size, ss)
    r, theta = S.polar(x, y, c, c)

    # Bezel: a rounded chrome ring.
    t = np.clip((r - LED_LENS) / (LED_BEZEL - LED_LENS), 0.0, 1.0)
    bezel_h = 4.0 * np.clip(np.sin(np.pi * t), 0.0, 1.0) ** 0.7
    bezel_n = S.normals(bezel_h, ss)
    bezel = S.metal(bezel_n, P.CHROME) + S.specular(bezel_n, 60)[..., None] * 0.5
    bezel_a = S.edge(LED_BEZEL - r, ss)

    # Glass dome.
    dome_h = 6.0 * np.sqrt(np.clip(1.0 - (r / LED_LENS) ** 2, 0.0, 1.0))
    dome_n = S.normals(dome_h, ss)
    # Light gathers on the far side of the dome from the key light.
    dx, dy = (x - c) / LED_LENS, (y - c) / LED_LENS
    inner = np.clip(1.0 - np.hypot(dx - 0.35, dy - 0.4) / 0.9, 0.0, 1.0)
    glint = S.specular(dome_n, 220)[..., None] * 1.6 + S.specular(dome_n, 25)[..., None] * 0.12
    if lit:
        core = np.clip(1.0 - r / LED_LENS, 0.0, 1.0)
        glass = P.LED_GLOW * (0.75 + 0.6 * inner)[..., None] + P.LED_CORE * (core ** 1.5 * 1.2)[..., None]
        glass = glass + glint * 0.6
    else:
        glass = P.LED_GLASS_OFF * (0.45 + 0.9 * inner ** 1.5)[..., None] * S.diffuse(dome_n)[..., None] + glint
    glass_a = S.edge(LED_LENS - r, ss)
    lens_shadow = S.smoothstep(LED_LENS + 1.5, LED_LENS - 0.5, r) * S.smoothstep(LED_LENS - 2.5, LED_LENS, r)
    bezel = bezel * (1.0 - 0.5 * lens_shadow)[..., None]

    rgb, alpha = _composite([(bezel, bezel_a), (glass, glass_a)])
    rgb, alpha = S.downsample(rgb, alpha, ss)
    cast = np.maximum(S.drop_shadow(alpha, 1.6, 1.4, 0.6), S.drop_shadow(alpha, 0.5, 0.6, 0.5))
    rgb, alpha = S.over(np.zeros_like(rgb), cast, rgb, alpha)
    if lit:
        # Bloom: a warm halo over the bezel that fades out well inside the canvas.
        xs, ys = S.grid(size, size, 1)
        rr = np.hypot(xs - c, ys - c)
        halo = np.clip(np.exp(-((rr / 11.0) ** 2)) * 0.55 + np.exp(-((rr / 19.0) ** 2)) * 0.35, 0.0, 1.0)
        halo *= S.smoothstep(c - 0.5, c - 5.0, rr)
        add = P.LED_GLOW[None, None, :] * halo[..., None]
        pre = rgb * alpha[..., None] + add
        alpha = np.clip(alpha + halo * (1.0 - alpha), 0.0, 1.0)
        rgb = pre / np.maximum(alpha, 1e-6)[..., None]
    return S.write(rgb, alpha, path)


# --------------------------------------------------------------------- toggle
TOGGLE_SIZE = 100
TOGGLE_SS = 5
TOGGLE_NUT_FLATS = 31.0
TOGGLE_BUSHING = 17.0
LEVER_LENGTH = 37.0       # from the pivot to the tip of the bat, as seen from above
LEVER_BASE = 6.4          # half-widths along the lever
LEVER_NECK = 4.4
BAT_RADIUS = 8.6
LEVER_LEAN = 0.15         # height gained per pixel along the lever


def toggle(path, down):
    size, ss = TOGGLE_SIZE, TOGGLE_SS
    c = size / 2.0
    x, y = S.grid(size, size, ss)
    r, theta = S.polar(x, y, c, c)

    # Hex nut and threaded bushing.
    hexd = _hex_distance(r, theta, 0.0)
    nut_h = 8.0 - np.clip(r - TOGGLE_NUT_FLATS + 3.0, 0.0, None) * 0.9
    nut_n = S.normals(nut_h, ss)
    turned = S.anisotropic(nut_n, np.cos(theta), np.sin(theta), 30)[..., None]
    nut = S.metal(nut_n, P.CHROME * 0.62) + S.specular(nut_n, 60)[..., None] * 0.25 + turned * 0.22
    nut_a = S.edge(TOGGLE_NUT_FLATS - hexd, ss)
    bush_h = 11.0 + 0.35 * np.sin(r * 2.0 * np.pi / 1.5) - np.clip(r - TOGGLE_BUSHING + 1.5, 0, None) * 1.5
    bush_n = S.normals(bush_h, ss)
    bush = S.metal(bush_n, P.NICKEL * 0.55)
    bush_a = S.edge(TOGGLE_BUSHING - r, ss)
    # The dark opening the lever comes out of.
    hole = S.edge(8.5 - r, ss)
    bush = bush * (1.0 - 0.8 * hole)[..., None]

    # Bat-handle lever: a tapered round shaft ending in a ball, leaning up or down.
    direction = 1.0 if down else -1.0
    along = (y - c) * direction           # distance from the pivot along the lever
    across = x - c
    u = np.clip(along / (LEVER_LENGTH - BAT_RADIUS), 0.0, 1.0)
    half = LEVER_BASE + (LEVER_NECK - LEVER_BASE) * u
    half = np.where(along < 0, LEVER_BASE, half)
    shaft_in = half - np.abs(across)
    shaft = np.sqrt(np.clip(half ** 2 - across ** 2, 0.0, None))
    bat_c = LEVER_LENGTH - BAT_RADIUS
    bat_d = np.hypot(across, along - bat_c)
    bat = np.sqrt(np.clip(BAT_RADIUS ** 2 - bat_d ** 2, 0.0, None)) * 1.1
    rise = 14.0 + np.clip(along, 0.0, None) * LEVER_LEAN      # the lever leans towards the viewer at the tip
    lever_h = rise + np.maximum(np.where((along > -LEVER_BASE) & (along < bat_c), shaft, 0.0), bat)
    lever_h = np.maximum(lever_h, rise + np.sqrt(np.clip(LEVER_BASE ** 2 - r ** 2, 0.0, None)))
    lever_n = S.normals(lever_h, ss)
    lever = S.metal(lever_n, P.CHROME) * 1.25 + S.specular(lever_n, 90)[..., None] * 0.9 + 0.12
    within = (along > -LEVER_BASE) & (along < bat_c)
    lever_a = np.maximum.reduce([S.edge(shaft_in, ss) * within, S.edge(BAT_RADIUS - bat_d, ss),
                                 S.edge(LEVER_BASE - r, ss)])

    shadow = _cast(lever_a, ss, 7.0, 1.6, 0.7)
    nut = nut * (1.0 - shadow)[..., None]
    bush = bush * (1.0 - shadow)[..., None]
    rgb, alpha = _composite([(nut, nut_a), (bush, bush_a), (lever, lever_a)])
    return _finish(rgb, alpha, ss, path, shadow=(3.0, 2.4, 0.6))
