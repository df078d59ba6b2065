#pragma once
// Reads a text file as whitespace-separated tokens (blanks, tabs, LF, CR LF).
// Numbers are parsed without the locale. A read past the end or a token that
// does not parse sets a sticky failed flag so a reader of a malformed file can
// stop with a clear error instead of taking garbage.

#include "platform/text/OpenResult.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvor::text {

class TokenReader {
public:
    TokenReader() = default;
    // Reads from the given text (for tests and in-memory data).
    explicit TokenReader(std::string text);

    // Loads the whole file through ReadInputFile (a regular file of bounded
    // size); on failure the reader is empty and not open.
    OpenResult Open(const std::filesystem::path& path);
    bool IsOpen() const { return open_; }

    // The next token; "" (and failed) when there is none.
    std::string ReadString();
    // The next token as a number. A token that is not wholly a number ("12",
    // "-3", "+4"; reals also "3.5", "1e3", ".5") is left unread, the read gives
    // 0 and sets failed. At the end: 0 and failed.
    long long ReadInt();
    double ReadReal();

    // Moves to just after the next line end (LF, CR LF or a lone CR), or to
    // the end of the text when there is none.
    void SkipLine();
    // Back to the start; clears the failed flag.
    void Rewind();
    // True when only whitespace is left.
    bool AtEnd() const;

    bool Failed() const { return failed_; }
    // 1-based line of the read position, for error messages.
    int LineNumber() const;

private:
    std::string_view PeekToken(std::size_t& tokenEnd) const;
    std::size_t SkipWhitespace(std::size_t pos) const;

    std::string text_;
    std::size_t pos_ = 0;
    // The lines counted up to countedTo_, for LineNumber.
    mutable std::size_t countedTo_ = 0;
    mutable int countedLine_ = 1;
    bool open_ = false;
    bool failed_ = false;
};

} // namespace kelvor::text
