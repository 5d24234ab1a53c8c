#pragma once

// What the editor asks of the standalone app's wrapper, when it runs inside
// one (in a plug-in host there is none and these do nothing).
namespace StandaloneHost
{
// The wrapper mutes the guitar input by default when a processor has inputs
// and outputs (a possible feedback loop). Tambrel is an input effect, so a
// new editor lifts that mute once; the user can set it again in the audio
// settings.
void unmuteInputIfFeedbackFlagged();
} // namespace StandaloneHost
