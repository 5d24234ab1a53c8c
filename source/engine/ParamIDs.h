#pragma once

// The parameter identifiers, shared by the processor, the editor, the
// equaliser panel, the presets and the saved state. Using these constants
// instead of string literals turns a typo into a compile error.
namespace ParamIDs
{
inline constexpr auto inputGain = "inputGain";
inline constexpr auto outputGain = "outputGain";
inline constexpr auto bypass = "bypass";
inline constexpr auto attack = "attack";
inline constexpr auto body = "body";
inline constexpr auto brilliance = "brilliance";
inline constexpr auto air = "air";
inline constexpr auto reverbOn = "reverbOn";
inline constexpr auto piezoMic = "piezoMic";
inline constexpr auto capo = "capo";
inline constexpr auto capoQuality = "capoQuality";
inline constexpr auto gateThresh = "gate_thresh";
inline constexpr auto eqVol = "eq_vol";
inline constexpr auto eq31 = "eq_31";
inline constexpr auto eq62 = "eq_62";
inline constexpr auto eq125 = "eq_125";
inline constexpr auto eq250 = "eq_250";
inline constexpr auto eq500 = "eq_500";
inline constexpr auto eq1k = "eq_1k";
inline constexpr auto eq2k = "eq_2k";
inline constexpr auto eq4k = "eq_4k";
inline constexpr auto eq8k = "eq_8k";
inline constexpr auto eq16k = "eq_16k";
inline constexpr auto eqGain = "eq_gain";
inline constexpr auto compAmount = "comp_amount";
inline constexpr auto doublerSpread = "doubler_spread";
inline constexpr auto globalIn = "global_in";
inline constexpr auto globalOut = "global_out";
// Appended after the others, so that earlier states and presets load as
// they always did: the body image's mix.
inline constexpr auto bodyMix = "bodyMix";

// The ten equaliser bands, lowest first.
inline constexpr const char* eqBands[] = { eq31, eq62, eq125, eq250, eq500,
                                           eq1k, eq2k, eq4k, eq8k, eq16k };

inline constexpr int numParameters = 29;
} // namespace ParamIDs
