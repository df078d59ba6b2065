#include "platform/text/Utf8Text.h"

namespace kelvor::text {

namespace {

// The length of the valid UTF-8 character at `pos` (1 to 4), or 0 when the
// bytes there are not one: a stray continuation byte, an overlong form, a
// surrogate, a value above U+10FFFF or a sequence cut short.
std::size_t CharLength(std::string_view s, std::size_t pos)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = at(pos);
    if (b < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (pos + n > s.size())
        return 0;
    if (at(pos + 1) < lo || at(pos + 1) > hi)
        return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if ((at(pos + i) & 0xC0) != 0x80)
            return 0;
    }
    return n;
}

bool IsControl(std::string_view s, std::size_t pos, std::size_t len)
{
    const auto b = static_cast<unsigned char>(s[pos]);
    if (len == 1)
        return b < 0x20 || b == 0x7F;
    // U+0080 to U+009F are C2 80 to C2 9F.
    return len == 2 && b == 0xC2 && static_cast<unsigned char>(s[pos + 1]) <= 0x9F;
}

// The code point of the valid UTF-8 character of `len` bytes at `pos`.
char32_t CodePoint(std::string_view s, std::size_t pos, std::size_t len)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    if (len == 1)
        return at(0);
    static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t c = at(0) & kLeadBits[len];
    for (std::size_t i = 1; i < len; ++i)
        c = (c << 6) | (at(i) & 0x3F);
    return c;
}

// Characters that show nothing (format characters: joiners, direction marks,
// the byte-order mark, tags) or look like a blank while not being one to a
// reader of tokens (the spaces beyond ASCII).
bool IsInvisible(char32_t c)
{
    static constexpr struct {
        char32_t first, last;
    } kRanges[] = {
        {0x00A0, 0x00A0}, {0x00AD, 0x00AD}, {0x061C, 0x061C}, {0x1680, 0x1680},
        {0x180E, 0x180E}, {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F},
        {0x3000, 0x3000}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xE0000, 0xE007F},
    };
    for (const auto& r : kRanges)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

std::size_t Utf8Cut(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

std::size_t Utf8CutChars(std::string_view text, std::size_t maxChars)
{
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            continue;
        if (chars == maxChars)
            return pos;
        ++chars;
    }
    return text.size();
}

std::string PrintableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = CharLength(text, pos);
        if (len == 0 || IsControl(text, pos, len)) {
            out += kReplacement;
            pos += len == 0 ? 1 : len;
        } else {
            out.append(text, pos, len);
            pos += len;
        }
    }
    return out;
}

std::string EscapedText(std::string_view text, std::size_t maxChars)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = CharLength(text, pos);
        std::string piece;
        std::size_t used = 1;
        if (len == 0 || IsControl(text, pos, len) || IsInvisible(CodePoint(text, pos, len))) {
            const std::size_t n = len == 0 ? 1 : len;
            for (std::size_t i = 0; i < n; ++i) {
                const auto b = static_cast<unsigned char>(text[pos + i]);
                piece += "\\x";
                piece += kHex[b >> 4];
                piece += kHex[b & 0x0F];
            }
            used = piece.size();
            pos += n;
        } else if (text[pos] == '\\') {
            piece = "\\\\";
            used = 2;
            pos += 1;
        } else {
            piece.assign(text, pos, len);
            pos += len;
        }
        if (chars + used > maxChars) {
            out += "...";
            return out;
        }
        out += piece;
        chars += used;
    }
    return out;
}

} // namespace kelvor::text
