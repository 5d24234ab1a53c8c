"""Turns two long-term average spectra into a body image: the filter that
gives the first the colour of the second.

The target is the ratio of the loudness-normalised LTAS, smoothed to
1/fraction octave so that it follows the body and the microphone and not
single partials. Inside LOW_EDGE_HZ .. HIGH_EDGE_HZ it is kept as it is up
to +-knee and bends smoothly towards +-limit beyond. Outside, it glides to
its edge value capped at 0 dB and falls ROLL_OFF_DB_PER_OCTAVE per octave
from there, so the image never lifts rumble or hiss. A measured image
(tambrel-capture) is shaped with MEASURED: 1/6 octave, +-18 dB; the command
designs it in C++ (source/dsp/ImageDesign.cpp) by this same method, so a
change to one belongs in the other. The built-in images take their curve
from make_body_image.py and only its edges, minimum phase and scaling from
here.

The filter is made minimum-phase (folded real cepstrum), so nothing comes
before the attack, cut to TAPS samples with a FADE-sample half-cosine fade,
and scaled to unit loudness for the sound it is made for: the source spectrum
(the chain's output of the guitar) keeps its K-weighted loudness through it.
Noise need not: an image that lifts the top octaves and cuts the middle
plays white or pink noise louder (see loudness_gain_db).
"""
from dataclasses import dataclass

import numpy as np
from scipy import signal

import spectra


@dataclass(frozen=True)
class Shaping:
    """How a ratio of spectra becomes a design curve."""
    smoothing_fraction: int     # smoothed to 1/smoothing_fraction octave
    limit_db: float             # never beyond +-limit_db
    knee_db: float              # unchanged within +-knee_db


MEASURED = Shaping(smoothing_fraction=6, limit_db=18.0, knee_db=12.0)

SAMPLE_RATE = spectra.SAMPLE_RATE
SMOOTHING_FRACTION = MEASURED.smoothing_fraction
LIMIT_DB = MEASURED.limit_db
KNEE_DB = MEASURED.knee_db
LOW_EDGE_HZ = 60.0
HIGH_EDGE_HZ = 16000.0
ROLL_OFF_DB_PER_OCTAVE = 6.0
EDGE_GLIDE_OCTAVES = 0.5
TAPS = 4096
FADE = 256
CEPSTRUM_SIZE = 1 << 16      # long enough that the cepstrum barely aliases

DESIGN_GRID = 20.0 * 2 ** (np.arange(0, 10.25 * 48) / 48)   # 20 Hz .. 24 kHz, 1/48 octave


def smoothed_db(freqs, psd, grid=DESIGN_GRID, fraction=SMOOTHING_FRACTION):
    return 10 * np.log10(spectra.fractional_octave_smoothed(freqs, psd, grid, fraction) + 1e-30)


def target_gain_db(freqs, source_psd, wanted_psd, shaping=MEASURED):
    """(unlimited ratio, limited design curve) in dB on DESIGN_GRID."""
    fraction = shaping.smoothing_fraction
    ratio = smoothed_db(freqs, wanted_psd, fraction=fraction) - smoothed_db(freqs, source_psd, fraction=fraction)
    return ratio, shaped_outside_band(DESIGN_GRID, soft_limited(ratio, shaping.limit_db, shaping.knee_db))


def soft_limited(gain_db, limit_db=LIMIT_DB, knee_db=KNEE_DB):
    """Unchanged within +-knee_db, then a tanh knee that never passes +-limit_db."""
    size = np.abs(gain_db)
    room = limit_db - knee_db
    bent = knee_db + room * np.tanh((size - knee_db) / room)
    return np.sign(gain_db) * np.where(size <= knee_db, size, bent)


def shaped_outside_band(grid, gain_db):
    """Below LOW_EDGE_HZ and above HIGH_EDGE_HZ the curve glides, over
    EDGE_GLIDE_OCTAVES, from its edge value to that value capped at 0 dB,
    falling ROLL_OFF_DB_PER_OCTAVE per octave beyond the edge."""
    out = gain_db.copy()
    for edge, outside in ((LOW_EDGE_HZ, grid < LOW_EDGE_HZ), (HIGH_EDGE_HZ, grid > HIGH_EDGE_HZ)):
        at_edge = np.interp(np.log(edge), np.log(grid), gain_db)
        octaves = np.abs(np.log2(grid[outside] / edge))
        settled = min(at_edge, 0.0) - ROLL_OFF_DB_PER_OCTAVE * octaves
        glide = 0.5 * (1 + np.cos(np.pi * np.minimum(octaves / EDGE_GLIDE_OCTAVES, 1.0)))
        out[outside] = glide * at_edge + (1 - glide) * settled
    return out


def minimum_phase(gain_db):
    """The minimum-phase impulse response with magnitude gain_db (on DESIGN_GRID)."""
    n = CEPSTRUM_SIZE
    freqs = np.fft.rfftfreq(n, 1 / SAMPLE_RATE)
    curve = np.interp(np.log(np.maximum(freqs, 1.0)), np.log(DESIGN_GRID), gain_db)
    below = freqs < DESIGN_GRID[0]   # keep rolling off towards DC
    curve[below] = gain_db[0] - ROLL_OFF_DB_PER_OCTAVE * np.log2(DESIGN_GRID[0] / np.maximum(freqs[below], 1.0))
    log_magnitude = curve * np.log(10) / 20
    cepstrum = np.fft.irfft(log_magnitude, n)
    folded = np.zeros(n)
    folded[0] = cepstrum[0]
    folded[1:n // 2] = 2 * cepstrum[1:n // 2]
    folded[n // 2] = cepstrum[n // 2]
    return np.fft.irfft(np.exp(np.fft.rfft(folded)), n)


def loudness_gain_db(response, freqs, psd, weighted=True):
    """How much louder a sound of power spectrum psd (on freqs) comes out of
    the response: K-weighted (or plain, for energy) power gain in dB."""
    weight = psd * (spectra.k_weighting_power(freqs) if weighted else 1.0)
    _, h = signal.freqz(response, worN=freqs, fs=SAMPLE_RATE)
    return 10 * np.log10(np.sum(np.abs(h) ** 2 * weight) / np.sum(weight))


def body_image(gain_db, freqs, source_psd):
    """The finished image: minimum-phase, TAPS long, faded, and of unit
    loudness for source_psd."""
    response = minimum_phase(gain_db)[:TAPS].copy()
    response[-FADE:] *= 0.5 * (1 + np.cos(np.linspace(0, np.pi, FADE)))
    return response * 10 ** (-loudness_gain_db(response, freqs, source_psd) / 20)


def shape_error_db(response, gain_db, low=80.0, high=12500.0):
    """Largest deviation of the image's response from the design
    curve between low and high, its level aside: (dB, at Hz)."""
    band = (DESIGN_GRID >= low) & (DESIGN_GRID <= high)
    difference = realised_db(response)[band] - gain_db[band]
    difference -= np.mean(difference)
    worst = np.argmax(np.abs(difference))
    return float(abs(difference[worst])), float(DESIGN_GRID[band][worst])


def realised_db(response, grid=DESIGN_GRID):
    """The image's magnitude on the grid, in dB."""
    _, h = signal.freqz(response, worN=grid, fs=SAMPLE_RATE)
    return 20 * np.log10(np.abs(h) + 1e-30)
