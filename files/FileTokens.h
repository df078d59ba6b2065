#pragma once
// Token reading for the model files with checks: every read names what it
// expects, and a token that is missing, not a number, not finite or out of
// range stops the read with a FileFormatError that says where and what.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/text/TokenReader.h"

namespace kelvor::files {

// The longest name (or any other word) a model file may hold, in characters.
// Names the program writes stay far below it; a longer one is refused.
inline constexpr std::size_t MaxNameChars = 1000;

class FileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileTokens {
public:
    explicit FileTokens(text::TokenReader& reader) : reader_(reader) {}

    // A name (of a block, node or pool, the face set): the next token, of at
    // most MaxNameChars characters.
    std::string Name(std::string_view what);
    // The next token where a tag, a fixed word or a number belongs. None of
    // them comes near MaxNameChars characters: a longer token is refused as
    // too long to be what belongs there.
    std::string Word(std::string_view what);
    // The next token, which must be exactly `token`.
    void Expect(std::string_view token);
    // An integer within [lo, hi].
    int Int(std::string_view what, long long lo, long long hi);
    // Any integer that fits 32 bits.
    int Int(std::string_view what);
    // A finite real.
    double Real(std::string_view what);

    bool AtEnd() const { return reader_.AtEnd(); }
    void SkipLine() { reader_.SkipLine(); }
    text::TokenReader& Reader() { return reader_; }

    // Stops the read: "line N: " + message, N the line of the last token read.
    [[noreturn]] void Fail(const std::string& message) const;
    // The same for a message about an earlier place of the file.
    [[noreturn]] static void FailAt(int line, const std::string& message);

private:
    // The token that a failed number read left unread, for the message.
    std::string TakeBadToken();

    text::TokenReader& reader_;
};

// The bytes of U+FEFF, which some editors write before the first token of a
// text file.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// "'text'" for a token (escaped and cut for a message), "a UTF-8 byte-order
// mark before 'text'" for one that starts with one, or "the end of the file"
// for none.
std::string Quoted(std::string_view token);

// The number of UTF-8 characters of `text` (a stray byte counts as one).
std::size_t CharacterCount(std::string_view text);

} // namespace kelvor::files
