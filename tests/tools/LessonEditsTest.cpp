// The lessons edited one token at a time where the links are counted: the
// header's number of links, the in- and out-links of every block and node row,
// and every token of the link tables. Each such edit makes a damaged file, and
// its refusal names the edited line, whichever of the places that disagree was
// edited.

#include "ToolsTestSupport.h"

#include "files/DiagramLayout.h"
#include "files/RBDFile.h"
#include "tools/kelvor-sim/Lessons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace kelvor {
namespace {

// Splits on CRLF and always keeps the text after the last one, which is empty when the file ends
// in CRLF. So "a\r\nb\r\n" gives {"a", "b", ""}, and JoinLines gives back the same bytes.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

// The inverse of SplitLines, so an edited copy differs from the lesson only in the replaced token.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k)
        text += (k > 0 ? "\r\n" : "") + lines[k];
    return text;
}

// The blank-separated tokens of a line, as [start, end) offsets.
std::vector<std::pair<std::size_t, std::size_t>> Tokens(const std::string& line)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t at = line.find_first_not_of(' '); at != std::string::npos;) {
        // For the last token, find returns npos, and std::min turns that into the line's length.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        spans.emplace_back(at, end);
        at = line.find_first_not_of(' ', end);
    }
    return spans;
}

// A token to edit: its line (0-based), its place in the line, and what it
// becomes.
struct Site {
    std::size_t line;
    std::size_t token;
    std::vector<std::string> values;
};

// The wrong counts tried for a token are 0, one less and one more, leaving out its own value and
// any repeat. "1" gives {"0", "2"}, because the second 0 is dropped; "0" gives {"-1", "1"}.
std::vector<std::string> OtherCounts(const std::string& token)
{
    const int v = std::stoi(token);
    std::vector<std::string> values;
    for (const int w : {0, v - 1, v + 1})
        if (w != v && std::find(values.begin(), values.end(), std::to_string(w)) == values.end())
            values.push_back(std::to_string(w));
    return values;
}

// A title line opens a table and "/" closes it. These are tested before the row branches, so they
// are never taken as rows. Counts are changed in the Links= header value, tokens 1 and 2 of block
// link rows, tokens 6 and 7 of node rows, and tokens 0, 2 and 4 of link rows. Link tokens 1 and 3
// swap Block and Node instead.
std::vector<Site> LinkSites(const std::vector<std::string>& lines)
{
    enum class Table { None, BlockLinks, Nodes, Links } table = Table::None;
    std::vector<Site> sites;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const auto spans = Tokens(line);
        const auto token = [&](std::size_t k) {
            return line.substr(spans[k].first, spans[k].second - spans[k].first);
        };
        if (line == files::BlockTitles[1]) {
            table = Table::BlockLinks;
        } else if (line == files::NodeTitle) {
            table = Table::Nodes;
        } else if (line == files::LinkTitle) {
            table = Table::Links;
        } else if (line == "/") {
            table = Table::None;
        } else if (line.starts_with("Links=")) {
            sites.push_back({n, 1, OtherCounts(token(1))});
        } else if (table == Table::BlockLinks) {
            for (std::size_t k : {1, 2})
                sites.push_back({n, k, OtherCounts(token(k))});
        } else if (table == Table::Nodes) {
            for (std::size_t k : {6, 7})
                sites.push_back({n, k, OtherCounts(token(k))});
        } else if (table == Table::Links) {
            for (std::size_t k : {0, 2, 4})
                sites.push_back({n, k, OtherCounts(token(k))});
            for (std::size_t k : {1, 3})
                sites.push_back({n, k, {token(k) == "Block" ? "Node" : "Block"}});
        }
    }
    return sites;
}

TEST(LessonEdits, EveryLinkEditIsRefusedNamingTheEditedLine)
{
    const std::filesystem::path examples = KELVOR_EXAMPLES;
    int edits = 0;
    for (int n = 1; n <= lessons::kLessonCount; ++n) {
        const std::string stem = "Lesson" + std::to_string(n);
        const std::string def = tooltest::ReadBytes(examples / (stem + ".DEF"));
        const std::vector<std::string> lines =
            SplitLines(tooltest::ReadBytes(examples / lessons::LessonFileName(n)));
        for (const Site& site : LinkSites(lines)) {
            for (const std::string& value : site.values) {
                std::vector<std::string> edited = lines;
                // Only the token's span is replaced, so the spacing of the rest of the line stays
                // as stored.
                const auto [from, to] = Tokens(edited[site.line])[site.token];
                edited[site.line].replace(from, to - from, value);
                SCOPED_TRACE(stem + ": line " + std::to_string(site.line + 1) + " reads '" +
                             edited[site.line] + "'");
                Document doc;
                const DiagramOpenResult result =
                    ReadRBDTexts(doc, def, JoinLines(edited), "/m/", "L.RBD");
                ++edits;
                ASSERT_EQ(result.status, DiagramOpenStatus::Malformed);
                // The second of the two alert lines carries the place of the damage.
                ASSERT_EQ(result.alertLines.size(), 2u);
                const std::regex editedLine("\\bline " + std::to_string(site.line + 1) + "\\b");
                EXPECT_TRUE(std::regex_search(result.alertLines[1], editedLine))
                    << result.alertLines[1];
            }
        }
    }
    // A sweep that stopped recognising a table title would make far fewer edits and fail here.
    EXPECT_GE(edits, 600); // the sweep reached every table
}

} // namespace
} // namespace kelvor
