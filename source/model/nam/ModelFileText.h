#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// A model file's text, read and parsed with bounds that no real model
// reaches, so that a hostile file is refused with a message instead of
// hanging, exhausting memory or overflowing the stack.
namespace nam
{
// The largest file loaded. A standard WaveNet model (13 802 weights, the
// built-in one) is 290 KB of JSON, and the architectures trainers offer stay
// below a megabyte; a "Linear" model (the one this loader plays) of a whole
// second of taps at 192 kHz, far longer than any trainer makes, is 4.4 MB.
// Parsed values take many times their text, and the loader holds a file's
// metadata three times over: 16 MB of weights loaded in 0.6 s and 200 MB
// (measured), but 16 MB of tiny objects in its metadata took 2 s and
// 1.3 GB, and twice the size twice that. 16 MB leaves a real model more
// than three times the room it could need.
inline constexpr std::uintmax_t maxModelFileBytes = 16 * 1024 * 1024;

// The deepest nesting of arrays and objects taken. A model needs a handful
// of levels (the built-in one has six: its metadata's training details);
// 64 leaves room for any metadata a trainer may add. Copying and printing
// JSON values recurse once per level, and at 100 000 levels (a 200 KB file)
// that overflows a thread's stack.
inline constexpr int maxNestingDepth = 64;

// The file's bytes. Throws std::runtime_error when it is not a regular file
// (a pipe would block for ever, a device may never end), is larger than
// maxModelFileBytes, or cannot be read.
std::string readModelText (const std::filesystem::path& path);

// The first JSON value of the text (text after it is never read). Throws
// std::runtime_error when it nests deeper than maxNestingDepth, checked
// before parsing; otherwise the JSON library's parse errors.
nlohmann::json parseModelText (std::string text);

// Whether the first JSON value of the text nests deeper than `levels`
// arrays and objects; brackets inside strings do not count.
bool nestsDeeperThan (std::string_view text, int levels);
} // namespace nam
