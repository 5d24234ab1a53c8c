"""Draws a built-in body image's design: the spectra it starts from and
aims at, the fit, the moderate curve made of it, the filter's response and
its first milliseconds."""
import numpy as np

import image_design


def plot(path, description, grid, chain_db, wanted_db, fit_db, gain_db, image):
    """All curves on grid, in dB: the chain's averaged output (image off),
    the acoustic's reference, the averaged fit and the image's curve."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    path.parent.mkdir(parents=True, exist_ok=True)
    fig, (a, b, c) = plt.subplots(3, 1, figsize=(10, 12))

    a.semilogx(grid, chain_db, label="electric -> chain, image off (both fonts)")
    a.semilogx(grid, wanted_db, "--", label=f"{description} reference")
    a.semilogx(grid, chain_db + image_design.realised_db(image), label="chain with the image, linear estimate")
    a.set_title("levelled LTAS, 1/2-octave Hann smoothed (dB)")

    b.semilogx(grid, fit_db, color="0.6", label="reference / chain, what both fonts agree on")
    b.semilogx(grid, gain_db, "--", label="the image's curve (scaled, limited)")
    realised = image_design.realised_db(image)
    band = (grid >= 80) & (grid <= 12500)
    offset = np.mean(realised[band] - gain_db[band])
    b.semilogx(grid, realised - offset, label=f"image response (shifted {-offset:+.1f} dB)")
    b.axvspan(image_design.LOW_EDGE_HZ, image_design.HIGH_EDGE_HZ, color="0.95")
    b.set_title(f"body image for a {description} (dB)")

    for axis in (a, b):
        axis.set_xlim(20, 24000)
        axis.grid(True, which="both", alpha=0.3)
        axis.legend(loc="lower left")

    t = np.arange(len(image)) / image_design.SAMPLE_RATE * 1000
    c.plot(t, image)
    c.set_xlim(0, 40)
    c.set_title("image waveform (ms)")
    fig.tight_layout()
    fig.savefig(path, dpi=80)
    plt.close(fig)
