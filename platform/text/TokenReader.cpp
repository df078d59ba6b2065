/*
 * Loads the whole text into memory and reads it by moving one position forward past
 * whitespace-separated tokens. PeekToken finds the next token without moving, and each Read call
 * moves past it only when it is taken. A failure sets failed_, which stays set until Rewind or
 * Open clears it. LineNumber counts line ends on demand up to the read position and caches the
 * count, so repeated calls walk each byte once.
 */
#include "platform/text/TokenReader.h"

#include "platform/text/InputFile.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

namespace kelvor::text {

namespace {

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// from_chars takes no leading '+'; a written "+4" is still a number. "+-4" is not.
std::string_view WithoutPlus(std::string_view token)
{
    // A lone "+" keeps its plus, as do "++4" and "+-4", so from_chars refuses all three; "+4"
    // becomes "4" and parses as 4.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-' && token[1] != '+')
        token.remove_prefix(1);
    return token;
}

template <typename T, typename... Format>
bool ParseWhole(std::string_view token, T& value, Format... format)
{
    token = WithoutPlus(token);
    const char* last = token.data() + token.size();
    const auto result = std::from_chars(token.data(), last, value, format...);
    // A value out of the type's range fails through ec. Trailing characters fail through ptr: for
    // "12x", from_chars reads 12 but stops at 'x', so the token is refused.
    return result.ec == std::errc() && result.ptr == last;
}

} // namespace

// A reader made from text is open at once, with its position at the start.
TokenReader::TokenReader(std::string text) : text_(std::move(text)), open_(true) {}

OpenResult TokenReader::Open(const std::filesystem::path& path)
{
    // The position, the line cache and the failed flag are reset so that one reader can be opened
    // again on another file.
    pos_ = 0;
    countedTo_ = 0;
    countedLine_ = 1;
    failed_ = false;
    open_ = ReadInputFile(path, text_).Ok();
    return open_ ? OpenResult::Ok : OpenResult::CannotOpen;
}

std::size_t TokenReader::SkipWhitespace(std::size_t pos) const
{
    while (pos < text_.size() && IsWhitespace(text_[pos]))
        ++pos;
    return pos;
}

std::string_view TokenReader::PeekToken(std::size_t& tokenEnd) const
{
    const std::size_t start = SkipWhitespace(pos_);
    tokenEnd = start;
    while (tokenEnd < text_.size() && !IsWhitespace(text_[tokenEnd]))
        ++tokenEnd;
    return std::string_view(text_).substr(start, tokenEnd - start);
}

std::string TokenReader::ReadString()
{
    std::size_t end;
    const std::string_view token = PeekToken(end);
    if (token.empty()) {
        failed_ = true;
        // An empty token means only whitespace is left, so the position moves to the end and every
        // later read fails too.
        pos_ = text_.size();
        return {};
    }
    pos_ = end;
    return std::string(token);
}

long long TokenReader::ReadInt()
{
    std::size_t end;
    long long value = 0;
    // Unlike ReadString, a failed number leaves pos_ where it was, so the same token can still be
    // read as a string.
    if (!ParseWhole(PeekToken(end), value)) {
        failed_ = true;
        return 0;
    }
    pos_ = end;
    return value;
}

double TokenReader::ReadReal()
{
    std::size_t end;
    double value = 0.0;
    // The general format takes fixed and scientific forms; "inf" and "nan" also parse here, so a
    // caller that needs a finite value checks for it.
    if (!ParseWhole(PeekToken(end), value, std::chars_format::general)) {
        failed_ = true;
        return 0.0;
    }
    pos_ = end;
    return value;
}

void TokenReader::SkipLine()
{
    while (pos_ < text_.size()) {
        // The line end itself is consumed. A CR directly followed by an LF counts as one line end.
        const char c = text_[pos_++];
        if (c == '\n')
            return;
        if (c == '\r') {
            if (pos_ < text_.size() && text_[pos_] == '\n')
                ++pos_;
            return;
        }
    }
}

void TokenReader::Rewind()
{
    // The line cache is not reset here; LineNumber restarts by itself when pos_ is behind
    // countedTo_.
    pos_ = 0;
    failed_ = false;
}

bool TokenReader::AtEnd() const
{
    return SkipWhitespace(pos_) >= text_.size();
}

int TokenReader::LineNumber() const
{
    // Counted on from the last call, so that a reader that asks at every row
    // walks the text once. A CR LF pair counts once; a lone CR counts as a
    // line end too.
    if (pos_ < countedTo_) {
        countedTo_ = 0;
        countedLine_ = 1;
    }
    for (std::size_t i = countedTo_; i < pos_; ++i) {
        if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n')))
            ++countedLine_;
    }
    countedTo_ = pos_;
    return countedLine_;
}

} // namespace kelvor::text
