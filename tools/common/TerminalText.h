#pragma once

#include <string>
#include <string_view>

// Text for the terminal from untrusted sources (file contents quoted in an
// error, paths): valid UTF-8 passes, while control characters (C0, DEL and
// C1, which a terminal may take as commands) and bytes that are not UTF-8
// are written as \xNN.
namespace TerminalText
{
std::string escape (std::string_view text);
} // namespace TerminalText
