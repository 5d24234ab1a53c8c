"""The rotary knob filmstrip: a fluted bakelite skirt under a spun-brass cap.

Only the knob's features (flutes, pointer) turn from frame to frame; the light
stays put, so the highlights hold still while the knob rotates.
"""
import numpy as np

import palette as P
import shading as S

FRAME = 250
FRAMES = 128
SS = 3
SWEEP_DEGREES = 270.0

CENTRE = FRAME / 2.0
R_KNOB = 98.0          # outer edge of the skirt (0.78 of the frame)
R_SHOULDER = 76.0      # where the fluted skirt meets the rounded top rim
R_CAP = 62.0           # spun brass cap
R_CAP_FLAT = 57.5      # inner edge of the cap's chamfer
FLUTES = 30
FLUTE_DEPTH = 2.6
POINTER_HALF_WIDTH = 3.2     # cream line on the skirt
GROOVE_HALF_WIDTH = 2.7      # engraved line on the cap
GROOVE_START = 14.0
POINTER_CREAM = P.CREAM * 0.97
GROOVE_INK = np.array([0.10, 0.025, 0.03], dtype=np.float32)


def frame_angle(index):
    """Pointer angle of a frame in radians, clockwise from 12 o'clock."""
    return np.radians(-SWEEP_DEGREES / 2.0 + SWEEP_DEGREES * index / (FRAMES - 1))


def _profile(r):
    """Height of the un-fluted knob against radius (output px)."""
    skirt = 15.0 - (r - R_SHOULDER) * 0.34                       # conical skirt
    rim = 15.0 + 3.0 * np.sqrt(np.clip(1.0 - ((r - R_SHOULDER) / 7.0) ** 2, 0.0, 1.0))
    h = np.where(r < R_SHOULDER, rim, skirt)
    h = np.where(r > R_KNOB - 3.0, h - (1.0 - np.sqrt(np.clip(1.0 - ((r - R_KNOB + 3.0) / 3.0) ** 2, 0.0, 1.0))) * 6.0, h)
    cap = 19.0 + 0.0006 * r * r                                    # slightly dished cap
    chamfer = 19.0 + 0.0006 * R_CAP_FLAT ** 2 - (r - R_CAP_FLAT) * 0.55
    h = np.where(r < R_CAP, np.where(r < R_CAP_FLAT, cap, chamfer), h)
    return h


class KnobRenderer:
    def __init__(self):
        x, y = S.grid(FRAME, FRAME, SS)
        self.r, self.theta = S.polar(x, y, CENTRE, CENTRE)
        r = self.r
        self.base_height = _profile(r)
        self.alpha_ss = S.edge(R_KNOB - r, SS)
        self.cap = S.edge(R_CAP - r, SS)
        self.flute_weight = S.smoothstep(R_SHOULDER + 1.0, R_SHOULDER + 7.0, r)
        # Spun finish: fine concentric rings of slightly varying brightness.
        rng = np.random.default_rng(7)
        rings = np.convolve(rng.normal(0.0, 1.0, 400), np.ones(3) / 3.0, mode="same")
        self.spun = 1.0 + 0.07 * np.interp(r * 1.6, np.arange(400), rings)
        self.tx, self.ty = np.cos(self.theta), np.sin(self.theta)   # along the concentric grooves

    def frame(self, angle):
        r = self.r
        t = self.theta - angle
        along = r * np.cos(t)                      # distance along the pointer
        across = np.abs(r * np.sin(t))             # distance from the pointer line
        ahead = along > 0.0

        height = self.base_height + self.flute_weight * FLUTE_DEPTH * (0.5 - 0.5 * np.cos(FLUTES * t))
        groove = S.edge(GROOVE_HALF_WIDTH - across, SS) * ahead * S.edge(along - GROOVE_START, SS) \
            * S.edge(R_CAP - 0.8 - r, SS)
        height -= groove * 1.4
        pointer = S.edge(POINTER_HALF_WIDTH - across, SS) * ahead * S.edge(r - R_CAP - 1.0, SS) \
            * S.edge(R_KNOB - 1.2 - r, SS)
        n = S.normals(height, SS)

        # Bakelite skirt: dark glossy plastic.
        dif = S.diffuse(n)[..., None]
        gloss = S.specular(n, 45)[..., None] * 0.55 + S.specular(n, 8)[..., None] * 0.06
        fresnel = 0.05 + 0.25 * (1.0 - n[..., 2:3]) ** 2
        env = S.environment(S.reflect_view(n))[..., None]
        skirt = P.BAKELITE * dif + gloss + fresnel * env * 0.35

        # Pointer inlay: cream lacquer, slightly glossy.
        cream = POINTER_CREAM * (0.55 + 0.45 * dif) + gloss * 0.6
        skirt = skirt * (1.0 - pointer[..., None]) + cream * pointer[..., None]

        # Spun brass cap.
        aniso = S.anisotropic(n, self.tx, self.ty, 24)[..., None]
        brass = P.BRASS * (0.30 + 0.55 * env) * self.spun[..., None] + P.FOIL_LIGHT * aniso * 0.55
        brass = brass * (1.0 - groove[..., None]) + GROOVE_INK * dif * groove[..., None]

        rgb = skirt * (1.0 - self.cap[..., None]) + brass * self.cap[..., None]
        rgb, alpha = S.downsample(rgb, self.alpha_ss, SS)

        shadow = np.maximum(S.drop_shadow(alpha, 5.0, 4.5, 0.62), S.drop_shadow(alpha, 1.5, 1.2, 0.55))
        black = np.zeros_like(rgb)
        return S.over(black, shadow, rgb, alpha)


def render(path):
    renderer = KnobRenderer()
    rgb = np.zeros((FRAME * FRAMES, FRAME, 3), dtype=np.float32)
    alpha = np.zeros((FRAME * FRAMES, FRAME), dtype=np.float32)
    for i in range(FRAMES):
        c, a = renderer.frame(frame_angle(i))
        rgb[i * FRAME:(i + 1) * FRAME] = c
        alpha[i * FRAME:(i + 1) * FRAME] = a
    return S.write(rgb, alpha, path)
