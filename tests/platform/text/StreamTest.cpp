/*
 * Tests OutStream, which writes text into a file it replaces and ends lines with CR LF, and
 * TokenReader, which reads blank-separated tokens from a string or a file as strings, reals or
 * integers. A final test writes numbers with one and reads them back with the other. The TextFiles
 * fixture gives each file test its own temporary folder and deletes it afterwards. A failed
 * TokenReader read returns zero or an empty string, leaves a bad token unread, and keeps Failed
 * set until Rewind.
 */
#include "platform/text/NumberText.h"
#include "platform/text/OutStream.h"
#include "platform/text/TokenReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelvor::text {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TextFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the buffer must
        // be writable; pattern then holds the real path.
        std::string pattern = (fs::temp_directory_path() / "kelvor-text-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps each CR LF as two bytes, so comparisons see the exact file; an unreadable
    // file gives an empty string.
    static std::string Bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST_F(TextFiles, OutStreamWritesExactBytesWithCrLf)
{
    const fs::path path = dir_ / "out.txt";
    {
        OutStream out;
        ASSERT_EQ(out.Open(path), OpenResult::Ok);
        out.Write("Blocks=  ");
        out.WriteInt(12, 6);
        out.WriteLn();
        out.WriteReal(0.125, 8, 2);
        out.WriteReal(-3.5, 10, 3);
        out.WriteLn();
        out.Write("end");
        // No Close: the destructor flushes.
    }
    // 12 at width 6 is "    12" and 0.125 at 2 decimals is "    0.12"; the last line has no line
    // end because WriteLn never follows it.
    EXPECT_EQ(Bytes(path), "Blocks=      12\r\n    0.12    -3.500\r\nend");
}

TEST_F(TextFiles, OutStreamReplacesAFileAndSurvivesManyFlushes)
{
    const fs::path path = dir_ / "big.txt";
    // The expected bytes are compared whole, so any leftover of this old text would fail the test.
    std::ofstream(path) << "old content that must disappear";

    OutStream out;
    ASSERT_EQ(out.Open(path), OpenResult::Ok);
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        out.WriteInt(i, 8);
        out.WriteLn();
        expected += FormatInt(i, 8) + "\r\n";
    }
    EXPECT_TRUE(out.Close());
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(Bytes(path), expected);
}

TEST_F(TextFiles, OutStreamReportsAFileThatCannotBeOpened)
{
    OutStream out;
    EXPECT_EQ(out.Open(dir_ / "no-such-folder" / "x.txt"), OpenResult::CannotOpen);
    EXPECT_EQ(out.Open(dir_), OpenResult::CannotOpen); // a folder
    EXPECT_FALSE(out.IsOpen());
    // Writes to a stream that never opened have no effect, and Close still returns true.
    out.Write("ignored");
    out.WriteLn();
    EXPECT_TRUE(out.Close());
}

TEST_F(TextFiles, MovedOutStreamKeepsItsFileAndBuffer)
{
    const fs::path path = dir_ / "moved.txt";
    OutStream first;
    ASSERT_EQ(first.Open(path), OpenResult::Ok);
    first.Write("a");
    OutStream second(std::move(first));
    second.Write("b");
    first.Write("lost"); // moved-from: not open
    OutStream third;
    third = std::move(second);
    third.Write("c");
    EXPECT_EQ(third.Path(), path);
    EXPECT_TRUE(third.Close());
    // Only "abc" arrives: the buffered "a" and "b" moved along with the file, and "lost" went to a
    // stream that is not open.
    EXPECT_EQ(Bytes(path), "abc");
}

TEST(TokenReader, ReadsTheSameTokensFromLfAndCrLfText)
{
    // Tabs, runs of spaces and either line end separate tokens; "1e3" reads as a real and "+4" as
    // an integer.
    for (const char* text : {"Version4\nPhases=      2\n\tname  -3.5\n1e3 +4\n",
                             "Version4\r\nPhases=      2\r\n\tname  -3.5\r\n1e3 +4\r\n"}) {
        TokenReader in{std::string(text)};
        EXPECT_EQ(in.ReadString(), "Version4");
        EXPECT_EQ(in.ReadString(), "Phases=");
        EXPECT_EQ(in.ReadInt(), 2);
        EXPECT_EQ(in.ReadString(), "name");
        EXPECT_EQ(in.ReadReal(), -3.5);
        EXPECT_EQ(in.ReadReal(), 1000.0);
        EXPECT_EQ(in.ReadInt(), 4);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_FALSE(in.Failed());
    }
}

TEST(TokenReader, ParsesWholeTokensOnly)
{
    struct Case {
        const char* token;
        bool realOk;
        double real;
        bool intOk;
        long long integer;
    };
    // A real takes a sign, decimals, a leading dot and an exponent; an integer takes only a sign
    // and digits. One past the long long maximum still parses as a real. Trailing characters, a
    // comma, a hex prefix or a doubled sign fail both.
    const std::vector<Case> cases = {
        {"12", true, 12.0, true, 12},
        {"-3.5", true, -3.5, false, 0},
        {"+4", true, 4.0, true, 4},
        {"1e3", true, 1000.0, false, 0},
        {".5", true, 0.5, false, 0},
        {"-0", true, -0.0, true, 0},
        {"999999999.999999", true, 999999999.999999, false, 0},
        {"9223372036854775807", true, 9223372036854775807.0, true, 9223372036854775807LL},
        {"9223372036854775808", true, 9223372036854775808.0, false, 0},
        {"abc", false, 0, false, 0},
        {"12abc", false, 0, false, 0},
        {"1.2.3", false, 0, false, 0},
        {"0,5", false, 0, false, 0},
        {"+-3", false, 0, false, 0},
        {"++3", false, 0, false, 0},
        {"+", false, 0, false, 0},
        {"-", false, 0, false, 0},
        {"1e", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        TokenReader real{std::string(c.token)};
        const double r = real.ReadReal();
        EXPECT_EQ(!real.Failed(), c.realOk) << c.token;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the "-0" case does not check the sign of
        // zero.
        EXPECT_EQ(r, c.realOk ? c.real : 0.0) << c.token;
        TokenReader integer{std::string(c.token)};
        const long long i = integer.ReadInt();
        EXPECT_EQ(!integer.Failed(), c.intOk) << c.token;
        EXPECT_EQ(i, c.intOk ? c.integer : 0) << c.token;
    }
    // Out of range for a double.
    TokenReader huge{"1e999"};
    // A value beyond double range fails and gives 0, not infinity.
    EXPECT_EQ(huge.ReadReal(), 0.0);
    EXPECT_TRUE(huge.Failed());
}

TEST(TokenReader, BadTokenIsLeftUnreadAndFailureIsSticky)
{
    TokenReader in{"5 x 3"};
    EXPECT_EQ(in.ReadReal(), 5.0);
    EXPECT_FALSE(in.Failed());
    // The failed read leaves "x" in place, so the next ReadInt fails on it too, and ReadString can
    // then take it.
    EXPECT_EQ(in.ReadReal(), 0.0);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.ReadInt(), 0); // still on the bad token
    EXPECT_EQ(in.ReadString(), "x");
    EXPECT_EQ(in.ReadInt(), 3);
    EXPECT_TRUE(in.Failed()); // sticky
    EXPECT_TRUE(in.AtEnd());
}

TEST(TokenReader, ReadingPastTheEndFailsAndRewindStartsAgain)
{
    // Trailing blanks and line ends after 8 count as the end, so AtEnd is true with no failure;
    // every read after that fails.
    TokenReader in{"7 \r\n 8\r\n  \t"};
    EXPECT_EQ(in.ReadInt(), 7);
    EXPECT_EQ(in.ReadInt(), 8);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.ReadReal(), 0.0);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.ReadString(), "");
    EXPECT_EQ(in.ReadInt(), 0);

    in.Rewind();
    EXPECT_FALSE(in.Failed());
    EXPECT_FALSE(in.AtEnd());
    EXPECT_EQ(in.ReadInt(), 7);

    TokenReader empty{""};
    EXPECT_TRUE(empty.AtEnd());
    EXPECT_EQ(empty.ReadString(), "");
    EXPECT_TRUE(empty.Failed());
}

TEST(TokenReader, SkipLineMovesPastTheNextLineEnd)
{
    for (const char* text : {"a b c\nd e\nf", "a b c\r\nd e\r\nf", "a b c\rd e\rf"}) {
        TokenReader in{std::string(text)};
        EXPECT_EQ(in.LineNumber(), 1);
        EXPECT_EQ(in.ReadString(), "a");
        in.SkipLine();
        EXPECT_EQ(in.LineNumber(), 2) << text;
        EXPECT_EQ(in.ReadString(), "d") << text;
        EXPECT_EQ(in.ReadString(), "e");
        in.SkipLine(); // the rest of the line is only its end
        EXPECT_EQ(in.ReadString(), "f") << text;
        in.SkipLine(); // no line end left
        EXPECT_TRUE(in.AtEnd());
        EXPECT_FALSE(in.Failed());
    }
}

// The line of each token, asked at every token, at some, and again after a
// rewind; a CR at the end of one read and its LF at the start of the next
// count once.
TEST(TokenReader, LineNumberFollowsTheReadsAndRewinds)
{
    TokenReader in{std::string("a\r\nb\rc\n\r\nd e\r\n\nf")};
    const std::vector<int> lines = {1, 2, 3, 5, 5, 7};
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            in.ReadString();
            // Pass 1 asks only after odd reads, so the count cannot depend on being asked after
            // every token.
            if (pass != 1 || k % 2 == 1) {
                EXPECT_EQ(in.LineNumber(), lines[k]) << k;
            }
        }
        in.Rewind();
        EXPECT_EQ(in.LineNumber(), 1);
    }
    TokenReader cr{std::string("a\r\nb")};
    cr.ReadString();
    EXPECT_EQ(cr.LineNumber(), 1);
    cr.SkipLine();
    EXPECT_EQ(cr.LineNumber(), 2);
    EXPECT_EQ(cr.ReadString(), "b");
    EXPECT_EQ(cr.LineNumber(), 2);
}

TEST_F(TextFiles, NumbersWrittenAreReadBack)
{
    const fs::path path = dir_ / "round.txt";
    // Reals are written with 6 decimals, so a value read back may be off by up to 0.5e-6: -2/3
    // returns as -0.666667, about 3.3e-7 off, and 1e-7 returns as 0.
    const std::vector<double> reals = {0.0, -1.5, 1234567.125, 1e-7, 999999999.999999, -2.0 / 3.0};
    const std::vector<long long> ints = {0, -17, 123456789012LL};
    OutStream out;
    ASSERT_EQ(out.Open(path), OpenResult::Ok);
    // The title has no blanks, because the reader would split it into tokens.
    out.Write("Title_without_blanks");
    out.WriteLn();
    for (double r : reals)
        out.WriteReal(r, 20, 6);
    out.WriteLn();
    for (long long i : ints)
        out.WriteInt(i, 14);
    out.WriteLn();
    ASSERT_TRUE(out.Close());

    TokenReader in;
    ASSERT_EQ(in.Open(path), OpenResult::Ok);
    EXPECT_TRUE(in.IsOpen());
    EXPECT_EQ(in.ReadString(), "Title_without_blanks");
    for (double r : reals)
        EXPECT_NEAR(in.ReadReal(), r, 0.5e-6) << r;
    for (long long i : ints)
        EXPECT_EQ(in.ReadInt(), i);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.Failed());
}

TEST_F(TextFiles, TokenReaderReportsAFileThatCannotBeOpened)
{
    TokenReader in;
    EXPECT_EQ(in.Open(dir_ / "missing.txt"), OpenResult::CannotOpen);
    EXPECT_FALSE(in.IsOpen());
    EXPECT_EQ(in.Open(dir_), OpenResult::CannotOpen); // a folder
    // A reader that never opened counts as at its end, and reading from it fails with 0.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(in.ReadReal(), 0.0);
    EXPECT_TRUE(in.Failed());
}

} // namespace
} // namespace kelvor::text
