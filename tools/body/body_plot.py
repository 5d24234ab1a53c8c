"""Draws a body image's design: the spectra it starts from and ends at, the
curve it aims for, the filter's response and its first milliseconds."""
import numpy as np

import image_design

GRID = image_design.DESIGN_GRID


def plot(path, description, plot_data, image):
    """plot_data: (freqs, electric, chain with the image off, acoustic, chain
    with the image at 100 % PSDs, first-pass ratio dB, final design curve dB)."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    freqs, electric_psd, chain_psd, acoustic_psd, rendered_psd, ratio_db, gain_db = plot_data
    path.parent.mkdir(parents=True, exist_ok=True)
    fig, (a, b, c) = plt.subplots(3, 1, figsize=(10, 12))

    for psd, label, style in ((electric_psd, "electric (DI)", ":"), (chain_psd, "electric -> chain, image off", "-"),
                              (rendered_psd, "electric -> chain, image at 100 %", "-"),
                              (acoustic_psd, description, "--")):
        a.semilogx(GRID, image_design.smoothed_db(freqs, psd), style, label=label)
    a.set_title("loudness-normalised LTAS, 1/6-octave smoothed (dB)")
    a.set_ylim(-90, -20)

    b.semilogx(GRID, ratio_db, color="0.6", label="acoustic / chain, image off (unlimited)")
    b.semilogx(GRID, gain_db, "--", label="design curve after the second pass")
    realised = image_design.realised_db(image)
    band = (GRID >= 80) & (GRID <= 12500)
    offset = np.mean(realised[band] - gain_db[band])
    b.semilogx(GRID, realised - offset, label=f"image response (shifted {-offset:+.1f} dB)")
    b.axvspan(image_design.LOW_EDGE_HZ, image_design.HIGH_EDGE_HZ, color="0.95")
    b.set_title(f"body image for a {description} (dB)")
    b.set_ylim(-30, 40)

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
