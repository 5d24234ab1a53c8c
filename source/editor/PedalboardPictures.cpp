/*
 * Fills the picture set from image data compiled into the program, passing each embedded block
 * through the shared image cache.
 */
#include "editor/PedalboardPictures.h"

#include <BinaryData.h>

namespace
{
juce::Image embedded (const void* data, int size)
{
    // The cache recognises a picture by its data, so a second set shares the same pixels. Drawing
    // into one of these images would change it for its other holders too.
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

// Some resource names differ only in their suffix: _001_png, _001_png2 and _001_png3 are three
// separate pictures. A wrong suffix still compiles and puts the wrong picture on a control.
PedalboardPictures::PedalboardPictures()
    : stage (embedded (BinaryData::final_new_background_png, BinaryData::final_new_background_pngSize)),
      background (embedded (BinaryData::global_background_png, BinaryData::global_background_pngSize)),
      piezoOff (embedded (BinaryData::_001_png, BinaryData::_001_pngSize)),
      piezoOn (embedded (BinaryData::_002_png, BinaryData::_002_pngSize)),
      pedalUp (embedded (BinaryData::_001_png2, BinaryData::_001_png2Size)),
      pedalDown (embedded (BinaryData::_002_png2, BinaryData::_002_png2Size)),
      ledOff (embedded (BinaryData::_001_png3, BinaryData::_001_png3Size)),
      ledOn (embedded (BinaryData::_002_png3, BinaryData::_002_png3Size)),
      knobFilmstrip (embedded (BinaryData::knob_green_filmstrip_png, BinaryData::knob_green_filmstrip_pngSize)),
      logo (embedded (BinaryData::logo_icon_png, BinaryData::logo_icon_pngSize)),
      gear (embedded (BinaryData::settings_icon_png, BinaryData::settings_icon_pngSize)),
      tuningFork (embedded (BinaryData::diapason_white_png, BinaryData::diapason_white_pngSize))
{
}
