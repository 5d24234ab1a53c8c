#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The built-in model, impulse response and body images. They are compiled
// into the program and played from its memory; at every start they are also
// put into the program's folder, for the player to find and use as files.
namespace BuiltInFiles
{
enum class Item { model, impulseResponse, steelImage, nylonImage };
inline constexpr std::array everyItem { Item::model, Item::impulseResponse, Item::steelImage, Item::nylonImage };

struct Bytes
{
    const char* data = nullptr;
    size_t size = 0;
};

// The item's bytes as the program holds them.
Bytes bytesOf (Item item);


// Where the item goes in a folder: "model3.nam", "ir.wav", "body_image.wav"
// (a steel-string guitar), "body_image_nylon.wav" (a nylon-string one).
juce::File fileIn (const juce::File& folder, Item item);

// Puts the item into the folder, which must exist (a file that holds its
// bytes already is left alone); fails with the reason.
juce::Result write (const juce::File& folder, Item item);

// Creates the folder with its parents and puts every item into it. Fails
// with the first reason ("the folder /x/Corvane could not be written: Not a
// directory") when any item could not be put there; the others are all the
// same.
juce::Result writeAll (const juce::File& folder);
} // namespace BuiltInFiles
