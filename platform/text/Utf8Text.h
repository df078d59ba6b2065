#pragma once
// UTF-8 text that comes from files and goes to a terminal or an output file:
// cutting without splitting a character, and making text safe to show.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvor::text {

// The length in bytes of the longest start of `text` that is at most
// `maxBytes` long and does not end inside a UTF-8 character.
std::size_t Utf8Cut(std::string_view text, std::size_t maxBytes);

// The length in bytes of the first `maxChars` characters of `text` (all of it
// when it has fewer). A character starts at every byte that is not a UTF-8
// continuation byte, so a cut never splits one.
std::size_t Utf8CutChars(std::string_view text, std::size_t maxChars);

// `text` with every control character (C0, DEL, C1; tab and line ends too) and
// every byte that is not part of valid UTF-8 replaced by U+FFFD, so that a
// name from a file can never move a terminal's cursor, colour it, or break a
// line of an output file. Valid printable text comes back unchanged.
std::string PrintableText(std::string_view text);

// `text` for an error message that quotes a damaged line: control characters,
// characters that show nothing or look like a blank without being one (a
// byte-order mark, a zero-width space, a no-break space), and invalid bytes as
// "\xNN" for each of their bytes, a backslash as "\\", and, when the result
// would be longer than `maxChars` characters, cut there (never inside an
// escape or a character) with "..." appended.
std::string EscapedText(std::string_view text, std::size_t maxChars = 80);

} // namespace kelvor::text
