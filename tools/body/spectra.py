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


def a_weighting_power(freqs):
    """|A(f)|^2 of IEC 61672's A-weighting (0 dB at 1 kHz) on the given frequencies."""
    f2 = np.asarray(freqs, dtype=float) ** 2
    gain = (12194.0 ** 2 * f2 ** 2) / ((f2 + 20.6 ** 2) * np.sqrt((f2 + 107.7 ** 2) * (f2 + 737.9 ** 2))
                                       * (f2 + 12194.0 ** 2))
    return (gain / 0.79434639) ** 2      # A(1 kHz) = -2.0 dB before this normalisation


def weighted_power_db(samples, weighting):
    """10 log10 of the power of samples (mean over channels) weighted by
    weighting(freqs), a function like a_weighting_power."""
    freqs, psd = ltas(samples)
    return float(10 * np.log10(np.sum(psd * weighting(freqs)) * (freqs[1] - freqs[0]) + 1e-30))


def k_weighted_loudness_db(samples):
    """BS.1770's K-weighted mean square in dB (LUFS without gating; channels
    summed as BS.1770 sums them)."""
    samples = np.atleast_2d(np.asarray(samples).T)
    weighted = samples
    for b, a in (K_SHELF, K_HIGHPASS):
        weighted = signal.lfilter(b, a, weighted, axis=-1)
    return float(-0.691 + 10 * np.log10(np.sum(np.mean(weighted ** 2, axis=-1)) + 1e-30))
