"""Long-term average spectra (LTAS) and the loudness they are compared at.

Loudness is the K-weighted mean square of ITU-R BS.1770 (a high-frequency
shelf and a low cut, the weighting LUFS meters use), without gating. A
loudness-normalised LTAS is a power spectrum scaled so that its K-weighted
power is 1: two sounds then differ only in colour, not in level.
"""
import numpy as np
from scipy import signal

SAMPLE_RATE = 48000
SEGMENT = 16384            # Welch segment: 2.9 Hz resolution at 48 kHz, fine below 100 Hz

# BS.1770's two K-weighting biquads at 48 kHz: the head shelf, then the RLB high-pass.
K_SHELF = ([1.53512485958697, -2.69169618940638, 1.19839281085285], [1.0, -1.69065929318241, 0.73248077421585])
K_HIGHPASS = ([1.0, -2.0, 1.0], [1.0, -1.99004745483398, 0.99007225036621])


def k_weighting_power(freqs):
    """|K(f)|^2 on the given frequencies."""
    out = np.ones_like(freqs, dtype=float)
    for b, a in (K_SHELF, K_HIGHPASS):
        _, response = signal.freqz(b, a, worN=freqs, fs=SAMPLE_RATE)
        out *= np.abs(response) ** 2
    return out


def ltas(samples):
    """(freqs, power spectral density) averaged over the whole recording and
    over its channels."""
    samples = np.atleast_2d(samples.T)          # channels first
    freqs, psd = signal.welch(samples, SAMPLE_RATE, window="hann", nperseg=SEGMENT,
                              noverlap=SEGMENT // 2, detrend=False, axis=-1)
    return freqs, psd.mean(axis=0)


def loudness_normalised(freqs, psd):
    """psd scaled to unit K-weighted power."""
    df = freqs[1] - freqs[0]
    return psd / np.sum(psd * k_weighting_power(freqs) * df)


def fractional_octave_smoothed(freqs, psd, centres, fraction):
    """Mean power over 1/fraction-octave windows around each centre frequency
    (at least one bin wide)."""
    cumulative = np.concatenate([[0.0], np.cumsum(psd)])
    half = 2 ** (1 / (2 * fraction))
    lo = np.searchsorted(freqs, centres / half)
    hi = np.maximum(np.searchsorted(freqs, centres * half), lo + 1)
    hi = np.minimum(hi, len(psd))
    lo = np.minimum(lo, hi - 1)
    return (cumulative[hi] - cumulative[lo]) / (hi - lo)


def third_octave_centres(low=80.0, high=12500.0):
    """The standard third-octave centres (base 10, as on analysers) from low to high."""
    bands = 1000.0 * 10 ** (np.arange(-30, 31) / 10)
    return bands[(bands > low / 1.05) & (bands < high * 1.05)]


def third_octave_db(samples):
    """Loudness-normalised third-octave LTAS in dB, band power per band."""
    freqs, psd = ltas(samples)
    psd = loudness_normalised(freqs, psd)
    centres = third_octave_centres()
    return centres, 10 * np.log10(fractional_octave_smoothed(freqs, psd, centres, 3) + 1e-30)


def ltas_distance_db(samples, reference):
    """Mean absolute difference of loudness-normalised third-octave LTAS,
    80 Hz .. 12.5 kHz, in dB."""
    _, a = third_octave_db(samples)
    _, b = third_octave_db(reference)
    return float(np.mean(np.abs(a - b)))
