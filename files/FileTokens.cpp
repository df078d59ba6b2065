/*
 * Checked reads over a text::TokenReader. Each method takes the next token or number and checks
 * it; on any problem it throws FileFormatError through Fail, which prefixes the reader's current
 * line. When a number does not parse, TakeBadToken takes the token that was left and Quoted
 * escapes it for the message. Quoted also reports "the end of the file" when nothing was left.
 */
#include "files/FileTokens.h"

#include <climits>
#include <cmath>

#include "platform/text/Utf8Text.h"

namespace kelvor::files {

std::string Quoted(std::string_view token)
{
    if (token.empty())
        return "the end of the file";
    // A byte-order mark shows nothing; an editor may put one before the first
    // token of a file.
    if (token.starts_with(ByteOrderMark)) {
        token.remove_prefix(ByteOrderMark.size());
        // The mark is named and the rest is quoted by recursion, so a token that is only the mark
        // yields just "a UTF-8 byte-order mark".
        return "a UTF-8 byte-order mark" + (token.empty() ? std::string() : " before " + Quoted(token));
    }
    // A damaged or binary file may hold anything: the message shows the start of
    // the token, with control characters and stray bytes escaped.
    return "'" + text::EscapedText(token, 40) + "'";
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "é" (C3 A9) counts as 1,
    // and "ab" as 2.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

void FileTokens::Fail(const std::string& message) const
{
    FailAt(reader_.LineNumber(), message);
}

void FileTokens::FailAt(int line, const std::string& message)
{
    throw FileFormatError("line " + std::to_string(line) + ": " + message);
}

std::string FileTokens::TakeBadToken()
{
    if (reader_.AtEnd())
        return {};
    return reader_.ReadString();
}

std::string FileTokens::Name(std::string_view what)
{
    // This is checked before reading, so the message says the end of the file rather than quoting
    // an empty token.
    if (reader_.AtEnd())
        Fail("expected " + std::string(what) + ", found the end of the file");
    std::string name = reader_.ReadString();
    const std::size_t length = CharacterCount(name);
    // The limit is in characters, not bytes: 1000 two-byte characters (2000 bytes) still pass.
    if (length > MaxNameChars)
        Fail(std::string(what) + " is " + std::to_string(length) +
             " characters long; a name may have " + std::to_string(MaxNameChars) + " at most");
    return name;
}

std::string FileTokens::Word(std::string_view what)
{
    if (reader_.AtEnd())
        Fail("expected " + std::string(what) + ", found the end of the file");
    std::string word = reader_.ReadString();
    const std::size_t length = CharacterCount(word);
    if (length > MaxNameChars)
        Fail("expected " + std::string(what) + ", found a word too long to be one (" +
             std::to_string(length) + " characters)");
    return word;
}

void FileTokens::Expect(std::string_view token)
{
    const bool atEnd = reader_.AtEnd();
    // At the end nothing is read, and the empty token makes Quoted report the end of the file.
    const std::string found = atEnd ? std::string() : reader_.ReadString();
    if (atEnd || found != token)
        Fail("expected '" + std::string(token) + "', found " + Quoted(found));
}

int FileTokens::Int(std::string_view what, long long lo, long long hi)
{
    const long long value = reader_.ReadInt();
    if (reader_.Failed()) {
        const std::string bad = TakeBadToken();
        Fail("expected " + std::string(what) + " (a whole number), found " + Quoted(bad));
    }
    // The range is checked on the 64-bit value before narrowing, so with the one-argument form
    // 2147483648 fails here instead of wrapping in the cast.
    if (value < lo || value > hi)
        Fail(std::string(what) + " must be from " + std::to_string(lo) + " to " +
             std::to_string(hi) + ", found " + std::to_string(value));
    return static_cast<int>(value);
}

int FileTokens::Int(std::string_view what)
{
    return Int(what, INT_MIN, INT_MAX);
}

double FileTokens::Real(std::string_view what)
{
    const double value = reader_.ReadReal();
    if (reader_.Failed()) {
        const std::string bad = TakeBadToken();
        Fail("expected " + std::string(what) + " (a number), found " + Quoted(bad));
    }
    if (!std::isfinite(value))
        Fail(std::string(what) + " must be a finite number");
    return value;
}

} // namespace kelvor::files
