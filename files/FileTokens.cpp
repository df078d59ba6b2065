#include "files/FileTokens.h"

#include <climits>
#include <cmath>

namespace kelvor::files {

std::string Quoted(std::string_view token)
{
    if (token.empty())
        return "the end of the file";
    // A binary file could hold very long tokens; the message needs only the start.
    constexpr std::size_t shown = 40;
    if (token.size() > shown)
        return "'" + std::string(token.substr(0, shown)) + "...'";
    return "'" + std::string(token) + "'";
}

void FileTokens::Fail(const std::string& message) const
{
    throw FileFormatError("line " + std::to_string(reader_.LineNumber()) + ": " + message);
}

std::string FileTokens::TakeBadToken()
{
    if (reader_.AtEnd())
        return {};
    return reader_.ReadString();
}

std::string FileTokens::Word(std::string_view what)
{
    if (reader_.AtEnd())
        Fail("expected " + std::string(what) + ", found the end of the file");
    return reader_.ReadString();
}

void FileTokens::Expect(std::string_view token)
{
    const bool atEnd = reader_.AtEnd();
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
