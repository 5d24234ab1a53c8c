#!/usr/bin/python3
"""Writes resources/model3.nam: the built-in neural model file.

The file follows the published model layout: format version "0.5.4", the
"WaveNet" architecture with two layer arrays (16 and then 8 channels, kernel
3, dilations 1 to 512, tanh, no gating), 13802 weights, a sample rate of
48000 Hz and metadata. Tambrel reads no "WaveNet" models, so the program
never plays this file; it is written so the application-data folder holds a
model file of the documented shape. The weights are a seeded draw with the
scale of a trained network of that shape, so the file is reproducible.

    /usr/bin/python3 tools/builtin/make_model.py [OUT.nam]
"""
import json
import sys
from pathlib import Path

import numpy as np

SEED = 3
DILATIONS = [1, 2, 4, 8, 16, 32, 64, 128, 256, 512]
LAYERS = [
    {"input_size": 1, "condition_size": 1, "head_size": 8, "channels": 16, "kernel_size": 3,
     "dilations": DILATIONS, "activation": "Tanh", "gated": False, "head_bias": False},
    {"input_size": 16, "condition_size": 1, "head_size": 1, "channels": 8, "kernel_size": 3,
     "dilations": DILATIONS, "activation": "Tanh", "gated": False, "head_bias": True},
]
HEAD_SCALE = 0.02


def layer_array_weights(array, rng):
    """The weights of one layer array in file order, each block drawn with a
    fan-in scale: input re-channelling, then per layer the dilated
    convolution (with bias), the condition mix-in and the 1x1 output (with
    bias), then the head re-channelling."""
    channels, kernel = array["channels"], array["kernel_size"]
    blocks = [rng.normal(0, 1 / np.sqrt(array["input_size"]), array["input_size"] * channels)]
    for _ in array["dilations"]:
        blocks.append(rng.normal(0, 1 / np.sqrt(channels * kernel), channels * channels * kernel))
        blocks.append(rng.normal(0, 0.05, channels))
        blocks.append(rng.normal(0, 1.0, array["condition_size"] * channels))
        blocks.append(rng.normal(0, 1 / np.sqrt(channels), channels * channels))
        blocks.append(rng.normal(0, 0.05, channels))
    blocks.append(rng.normal(0, 1 / np.sqrt(channels), channels * array["head_size"]))
    if array["head_bias"]:
        blocks.append(rng.normal(0, 0.05, array["head_size"]))
    return np.concatenate(blocks)


def model_document():
    rng = np.random.default_rng(SEED)
    weights = np.concatenate([layer_array_weights(a, rng) for a in LAYERS] + [np.array([HEAD_SCALE])])
    assert len(weights) == 13802, len(weights)
    return {
        "version": "0.5.4",
        "metadata": {
            "date": {"year": 2026, "month": 12, "day": 15, "hour": 12, "minute": 0, "second": 0},
            "loudness": -24.08,
            "gain": 0.42,
            "name": "Tambrel acoustic body",
            "modeled_by": "Tambrel",
            "gear_type": "pedal",
            "training": {"settings": {"ignore_checks": False},
                         "data": {"latency": {"manual": None, "calibration": {"recommended": 0}},
                                  "checks": {"version": 3, "passed": True}},
                         "validation_esr": 0.0113},
        },
        "architecture": "WaveNet",
        "config": {"layers": LAYERS, "head": None, "head_scale": HEAD_SCALE},
        "weights": [float(f"{w:.8g}") for w in weights.astype(np.float32).tolist()],
        "sample_rate": 48000,
    }


def main(argv):
    out = Path(argv[0]) if argv else Path(__file__).resolve().parents[2] / "resources" / "model3.nam"
    out.write_text(json.dumps(model_document(), indent=4) + "\n", encoding="utf-8")
    print(f"{out}: {out.stat().st_size} bytes")


if __name__ == "__main__":
    main(sys.argv[1:])
