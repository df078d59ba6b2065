#include "platform/text/Utf8Text.h"

#include <gtest/gtest.h>

namespace kelvor::text {
namespace {

TEST(Utf8Text, CutNeverSplitsACharacter)
{
    const std::string name = "K\xC3\xBChlwasser"; // "Kühlwasser"
    EXPECT_EQ(Utf8Cut(name, 100), name.size());
    EXPECT_EQ(Utf8Cut(name, 3), 3u); // after the ü
    EXPECT_EQ(Utf8Cut(name, 2), 1u); // would end inside the ü
    EXPECT_EQ(Utf8Cut("\xE2\x82\xAC", 2), 0u);
}

TEST(Utf8Text, CutByCharactersKeepsWholeCharacters)
{
    const std::string name = "K\xC3\xBChl\xE2\x82\xAC\xF0\x9F\x94\xA7"; // "Kühl€🔧"
    const struct {
        std::size_t chars, bytes;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {4, 5}, {5, 8}, {6, 12}, {7, 12}, {100, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(Utf8CutChars(name, c.chars), c.bytes) << c.chars;
    EXPECT_EQ(Utf8CutChars("", 3), 0u);
}

TEST(Utf8Text, PrintableTextReplacesControlsAndBadBytes)
{
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string in, out;
    } cases[] = {
        {"Pump_1", "Pump_1"},
        {"K\xC3\xBChler \xE2\x82\xAC \xF0\x9F\x94\xA7", "K\xC3\xBChler \xE2\x82\xAC \xF0\x9F\x94\xA7"},
        {"a\x1B[31mb", "a" + fffd + "[31mb"},
        {std::string("a\0b", 3), "a" + fffd + "b"},
        {"tab\there\r\n", "tab" + fffd + "here" + fffd + fffd},
        {"del\x7F", "del" + fffd},
        {"c1\xC2\x9B", "c1" + fffd},    // U+009B, the one-byte CSI
        {"bad\xFF\xC3", "bad" + fffd + fffd},
        {"\xC0\xAF", fffd + fffd},        // overlong '/'
        {"\xED\xA0\x80", fffd + fffd + fffd}, // surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintableText(c.in), c.out) << c.in;
}

TEST(Utf8Text, EscapedTextShowsBytesAndCuts)
{
    EXPECT_EQ(EscapedText("Version4"), "Version4");
    EXPECT_EQ(EscapedText("a\x1B\\b\xFF"), "a\\x1B\\\\b\\xFF");
    EXPECT_EQ(EscapedText("abcdef", 4), "abcd...");
    // An escape is never cut in half.
    EXPECT_EQ(EscapedText("abc\x01", 5), "abc...");
    EXPECT_EQ(EscapedText(std::string(10000, '\0'), 8), "\\x00\\x00...");
    EXPECT_EQ(EscapedText("\xC3\xBC\xC3\xBC", 1), "\xC3\xBC...");
}

// Characters that show nothing or look like a blank are shown by their bytes;
// every other character as it is.
TEST(Utf8Text, EscapedTextShowsInvisibleCharacters)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"\xEF\xBB\xBFVersion4", "\\xEF\\xBB\\xBFVersion4"},          // byte-order mark
        {"a\xE2\x80\x8B" "b", "a\\xE2\\x80\\x8Bb"},                   // zero-width space
        {"a\xC2\xA0" "b", "a\\xC2\\xA0b"},                               // no-break space
        {"a\xC2\xAD" "b", "a\\xC2\\xADb"},                               // soft hyphen
        {"\xE2\x80\xAE" "abc", "\\xE2\\x80\\xAEabc"},                 // right-to-left override
        {"\xE3\x80\x80", "\\xE3\\x80\\x80"},                           // ideographic space
        {"\xF3\xA0\x81\x81", "\\xF3\\xA0\\x81\\x81"},               // tag letter A
        {"\xC2\xA1\xE2\x80\x90\xEF\xBC\xA1", "\xC2\xA1\xE2\x80\x90\xEF\xBC\xA1"}, // visible
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapedText(c.in), c.out) << c.in;
}

} // namespace
} // namespace kelvor::text
