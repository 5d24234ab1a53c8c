"""The wooden stage behind the pedal: dark warm planks running across, a soft
vignette and a gentle spotlight glow in the middle.

The app stretches this 3:2 picture to any window shape, so it has no round or
perspective features, and its grain stays smooth along the planks so the PNG
stays small.
"""
import numpy as np
from scipy import ndimage

import palette as P
import shading as S

WIDTH, HEIGHT = 2400, 1600
PLANK_HEIGHT = 118.0
SEAM = 3.0
SEED = 1215


def _smooth_noise(rng, length, scale):
    """1-D noise with features about `scale` samples long, roughly unit variance."""
    n = ndimage.gaussian_filter1d(rng.normal(0.0, 1.0, length), scale, mode="wrap")
    return n / (n.std() + 1e-9)


def render(path):
    rng = np.random.default_rng(SEED)
    x, y = S.grid(WIDTH, HEIGHT, 1)
    planks = int(np.ceil(HEIGHT / PLANK_HEIGHT)) + 1
    offset = PLANK_HEIGHT * 0.37                     # the seams do not line up with the edges
    row = np.floor((y + offset) / PLANK_HEIGHT).astype(int)
    local = (y + offset) - row * PLANK_HEIGHT         # 0..PLANK_HEIGHT inside a plank

    tone = np.zeros_like(x)
    grain = np.zeros_like(x)
    joints = np.ones_like(x)
    for i in range(planks):
        rows = row == i
        if not rows.any():
            continue
        warp = _smooth_noise(rng, WIDTH, 320.0) * 5.0 + _smooth_noise(rng, WIDTH, 60.0) * 0.8
        fine = _smooth_noise(rng, 4096, 1.2) * 0.45 + _smooth_noise(rng, 4096, 6.0) * 0.8 \
            - np.clip(_smooth_noise(rng, 4096, 2.0) - 1.6, 0.0, None) * 1.4      # occasional dark late-wood lines
        contrast = 0.7 + 0.3 * np.abs(_smooth_noise(rng, WIDTH, 400.0))
        u = local[rows] * 3.0 + warp[x[rows].astype(int)] * 3.0 + 2000.0
        grain[rows] = np.interp(u, np.arange(4096), fine) * contrast[x[rows].astype(int)]
        drift = _smooth_noise(rng, WIDTH, 260.0) * 0.08
        tone[rows] = rng.normal(0.0, 0.10) + drift[x[rows].astype(int)]
        # Butt joints where one board ends and the next begins.
        for jx in rng.uniform(0, WIDTH, 1 + (i % 2)):
            joints[rows] = np.minimum(joints[rows], S.smoothstep(0.6, 2.5, np.abs(x[rows] - jx)))

    t = np.clip(0.42 + 0.15 * grain + tone, 0.0, 1.0)
    wood = P.WOOD_DARK + (P.WOOD_LIGHT - P.WOOD_DARK) * t[..., None]

    # Seams: a dark gap with a faint lit lip on the board below it.
    gap = S.smoothstep(SEAM, 0.0, np.minimum(local, PLANK_HEIGHT - local))
    lip = S.smoothstep(SEAM + 5.0, SEAM, local) * S.smoothstep(0.0, SEAM, local)
    shade = (1.0 - 0.75 * gap) * (1.0 + 0.12 * lip) * (0.35 + 0.65 * joints)

    # Spotlight glow and vignette.
    nx, ny = (x / WIDTH - 0.5) * 2.0, (y / HEIGHT - 0.47) * 2.0
    glow = np.exp(-(nx ** 2 / 0.55 + ny ** 2 / 0.7))
    vignette = np.clip(1.0 - 0.55 * (nx ** 2 + ny ** 2) ** 1.3, 0.25, 1.0)
    light = (0.55 + 0.75 * glow) * vignette * shade
    rgb = wood * light[..., None] + np.array([0.05, 0.022, 0.008]) * glow[..., None]
    image = S.to_image(rgb)
    S.save(image, path)
    return image
