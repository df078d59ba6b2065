// Damaged files: each case must be refused with an error that names the file
// and says what is wrong, and must leave the open diagram as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "files/DefFile.h"
#include "files/RBDFile.h"
#include "tests/files/FilesTestSupport.h"

namespace kelvor {
namespace {

using testing::DataPath;
using testing::ReadBytes;

// Replaces the first `from` in text by `to`; the case fails when it is missing.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "missing in fixture: " << from;
        return text;
    }
    return text.replace(at, from.size(), to);
}

std::string Cut(const std::string& text, const std::string& before)
{
    const std::size_t at = text.find(before);
    EXPECT_NE(at, std::string::npos) << before;
    return text.substr(0, at);
}

struct Damage {
    const char* name;
    bool inCompanion;
    std::function<std::string(const std::string&)> change;
    const char* error; // the damaged file and the message after "is damaged at "
};

const std::string GoldenRbd = ReadBytes(DataPath("golden/GOLDEN.RBD"));
const std::string GoldenDef = ReadBytes(DataPath("golden/GOLDEN.DEF"));

const Damage Cases[] = {
    {"empty file", false, [](const std::string&) { return std::string("  \r\n"); },
     "'T.RBD' is damaged at line 1: expected the tag 'Version4' or the number of blocks, found "
     "the end of the file"},
    {"cut in the header", false, [](const std::string& t) { return Cut(t, "      2\r\nNodes="); },
     "'T.RBD' is damaged at line 3: expected the number of blocks (a whole number), found the "
     "end of the file"},
    {"text for a count", false,
     [](const std::string& t) { return Replace(t, "Nodes=        2", "Nodes=      two"); },
     "'T.RBD' is damaged at line 4: expected the number of nodes (a whole number), found 'two'"},
    {"too many blocks", false,
     [](const std::string& t) { return Replace(t, "Blocks=       2", "Blocks=  100000"); },
     "'T.RBD' is damaged at line 3: the number of blocks must be from 0 to 99998, found 100000"},
    {"blocks out of order", false,
     [](const std::string& t) { return Replace(t, "     2      25.000000", "     3      25.000000"); },
     "'T.RBD' is damaged at line 13: the number of block 2 must be from 2 to 2, found 3"},
    {"unknown distribution", false,
     [](const std::string& t) { return Replace(t, "PUMP         4         2", "PUMP        25         2"); },
     "'T.RBD' is damaged at line 20: the failure distribution of block 1 must be from 1 to 18, "
     "found 25"},
    {"stream 11", false,
     [](const std::string& t) { return Replace(t, "         7         2         9", "         7         2        11"); },
     "'T.RBD' is damaged at line 20: the repair stream of block 1 must be from 1 to 10, found 11"},
    {"too few parameters", false,
     [](const std::string& t) { return Replace(t, "PUMP         4         2", "PUMP         4         1"); },
     "'T.RBD' is damaged at line 20: the failure parameter count of block 1 must be at least 2 "
     "for distribution 4, found 1"},
    {"not finite", false,
     [](const std::string& t) { return Replace(t, "          100.000000", "                 inf"); },
     "'T.RBD' is damaged at line 36: failure parameter 1 of block 1 must be a finite number"},
    {"name for a number", false,
     [](const std::string& t) { return Replace(t, "     1      12.500000", "     1           PUMP"); },
     "'T.RBD' is damaged at line 12: expected the x position of block 1 (a number), found 'PUMP'"},
    {"title changed", false,
     [](const std::string& t) { return Replace(t, "Name______________In", "Name______________IN"); },
     "'T.RBD' is damaged at line 15: expected 'Name______________In______Out___SysDep?', found "
     "'Name______________IN______Out___SysDep?'"},
    {"link to a missing block", false,
     [](const std::string& t) { return Replace(t, "Block       1          Block       2", "Block       1          Block       7"); },
     "'T.RBD' is damaged at line 69: link 2 ends at block 7, which does not exist"},
    {"link to block 0", false,
     [](const std::string& t) { return Replace(t, "Node        1          Block       1", "Node        1          Block       0"); },
     "'T.RBD' is damaged at line 68: link 1 ends at block 0, which does not exist"},
    {"link from a missing node", false,
     [](const std::string& t) { return Replace(t, "     1    Node        1", "     1    Node        3"); },
     "'T.RBD' is damaged at line 68: link 1 starts at node 3, which does not exist"},
    // Where a row and the link table disagree, either may be wrong: the
    // refusal names every row that disagrees, with its line, and the links at
    // its element, with theirs, at the line of the first such row.
    {"a row counting more links than end at its element", false,
     [](const std::string& t) { return Replace(t, "PUMP               1       1", "PUMP               3       1"); },
     "'T.RBD' is damaged at line 16: the row of block 1 gives 3 in-links, the link table 1 (link "
     "1 at line 68)"},
    {"a row counting no out-links where a link starts", false,
     [](const std::string& t) { return Replace(t, "GENERATOR0         1       1", "GENERATOR0         1       0"); },
     "'T.RBD' is damaged at line 17: the row of block 2 gives no out-links, the link table 1 "
     "(link 3 at line 70)"},
    {"a link moved to start at another element", false,
     [](const std::string& t) { return Replace(t, "     2    Block       1", "     2    Blok        1"); },
     "'T.RBD' is damaged at line 16: the row of block 1 gives 1 out-link, the link table none; "
     "the row of node 1 (line 58) gives 1 out-link, the link table 2 (link 1 at line 68, link 2 "
     "at line 69)"},
    {"a link moved to end at another element", false,
     [](const std::string& t) { return Replace(t, "Block       2          Node", "Block       2          Block"); },
     "'T.RBD' is damaged at line 17: the row of block 2 gives 1 in-link, the link table 2 (link "
     "2 at line 69, link 3 at line 70); the row of node 2 (line 59) gives 1 in-link, the link "
     "table none"},
    {"older layout: a link moved to start at another element", false,
     [](const std::string&) {
         return std::string("1 2 2 0\r\n"
                            "1 1 1 1 4 2 7 2 1 0 1.0 1.0 0 0 0 0 0 0 1 0 B P R Infinite 100 0 10 2\r\n"
                            "1 0 0 1 0 1 0\r\n2 2 0 3 1 0 1\r\n"
                            "1 3 4 1 1\r\n2 3 3 1 2\r\n");
     },
     "'T.RBD' is damaged at line 2: the row of block 1 gives 1 out-link, the link table none; the "
     "row of node 1 (line 3) gives 1 out-link, the link table 2 (link 1 at line 5, link 2 at "
     "line 6)"},
    // Four rows at most are named, and six links of a row.
    {"rows and links that disagree everywhere", false,
     [](const std::string& t) {
         std::string links = Replace(t, "Node        1          Block       1", "Node        1          Node        1");
         links = Replace(links, "Block       1          Block       2", "Node        1          Node        1");
         return Replace(links, "Block       2          Node        2", "Node        1          Node        1");
     },
     "'T.RBD' is damaged at line 16: the row of block 1 gives 1 in-link, the link table none; the "
     "row of block 1 (line 16) gives 1 out-link, the link table none; the row of block 2 (line "
     "17) gives 1 in-link, the link table none; the row of block 2 (line 17) gives 1 out-link, "
     "the link table none; 3 more counts of the rows differ from the link table"},
    // The older layout has nothing after its link table to show where it
    // ends: where the rows' totals differ from the header's, it is named too.
    {"older layout: eight links the rows do not count", false,
     [](const std::string&) {
         std::string text = "1 1 8 0\r\n"
                            "1 0 1 1 4 2 7 2 0 0 1.0 1.0 0 0 0 0 0 0 1 0 B P R Infinite 100 0 10 2\r\n"
                            "1 0 0 2 0 0 0\r\n";
         for (int i = 1; i <= 8; ++i)
             text += std::to_string(i) + " 3 3 1 1\r\n";
         return text;
     },
     "'T.RBD' is damaged at line 3: the row of node 1 gives no in-links, the link table 8 (link 1 "
     "at line 4, link 2 at line 5, link 3 at line 6, link 4 at line 7, link 5 at line 8, link 6 "
     "at line 9, and 2 more); the row of node 1 (line 3) gives no out-links, the link table 8 "
     "(link 1 at line 4, link 2 at line 5, link 3 at line 6, link 4 at line 7, link 5 at line 8, "
     "link 6 at line 9, and 2 more); the rows give no in-links and no out-links in all, line 1 "
     "gives 8 links"},
    {"older layout: a header with one link too few", false,
     [](const std::string&) {
         return std::string("1 2 1 0\r\n"
                            "1 1 1 1 4 2 7 2 1 0 1.0 1.0 0 0 0 0 0 0 1 0 B P R Infinite 100 0 10 2\r\n"
                            "1 0 0 1 0 1 0\r\n2 2 0 3 1 0 1\r\n"
                            "1 3 4 1 1\r\n2 4 3 1 2\r\n");
     },
     "'T.RBD' is damaged at line 2: the row of block 1 gives 1 out-link, the link table none; the "
     "row of node 2 (line 4) gives 1 in-link, the link table none; the rows give 2 in-links and "
     "2 out-links in all, line 1 gives 1 link"},
    // The header's number of links sets where the link table ends.
    {"a header with one link too few", false,
     [](const std::string& t) { return Replace(t, "Links=        3", "Links=        2"); },
     "'T.RBD' is damaged at line 70: expected '/', found '3'; line 5 gives 2 links"},
    {"a header with one link too many", false,
     [](const std::string& t) { return Replace(t, "Links=        3", "Links=        4"); },
     "'T.RBD' is damaged at line 71: expected the number of link 4 (a whole number), found '/'; "
     "line 5 gives 4 links"},
    {"a row counting more links than the file has", false,
     [](const std::string& t) { return Replace(t, "PUMP               1       1", "PUMP               1       4"); },
     "'T.RBD' is damaged at line 16: the out-links of block 1 must be from 0 to 3, found 4; line "
     "5 gives 3 links"},
    {"a row counting fewer than no links", false,
     [](const std::string& t) { return Replace(t, "87.500000     3     1     1     0", "87.500000     3     1    -1     0"); },
     "'T.RBD' is damaged at line 59: the in-links of node 2 must be from 0 to 3, found -1; line 5 "
     "gives 3 links"},
    // The editor draws no link out of the end node.
    {"a link from the end node", false,
     [](const std::string& t) { return Replace(t, "     3    Block       2", "     3    Node        2"); },
     "'T.RBD' is damaged at line 70: link 3 starts at node 2, which line 59 makes the end node; "
     "no link may start at the end node"},
    {"older layout: a link from the end node", false,
     [](const std::string&) {
         return std::string("1 2 3 0\r\n"
                            "1 1 1 1 4 2 7 2 1 0 1.0 1.0 0 0 0 0 0 0 1 0 B P R Infinite 100 0 10 2\r\n"
                            "1 0 0 1 1 1 0\r\n2 2 0 3 1 1 1\r\n"
                            "1 3 4 1 1\r\n2 4 3 1 2\r\n3 3 3 2 1\r\n");
     },
     "'T.RBD' is damaged at line 7: link 3 starts at node 2, which line 4 makes the end node; no "
     "link may start at the end node"},
    {"phase value of a block beyond a whole number", false,
     [](const std::string& t) { return Replace(t, "PUMP             1        150", "PUMP             1 99999999999"); },
     "'T.RBD' is damaged at line 44: phase value 1 of block 1 must be from -2147483648 to "
     "2147483647, found 99999999999"},
    {"phase value of a node not a number", false,
     [](const std::string& t) { return Replace(t, "end              1          1", "end              1        one"); },
     "'T.RBD' is damaged at line 63: expected phase value 1 of node 2 (a whole number), found "
     "'one'"},
    {"second start node", false,
     [](const std::string& t) { return Replace(t, "87.500000     3", "87.500000     1"); },
     "'T.RBD' is damaged at line 59: node 2 is a second start node; line 58 makes node 1 the start "
     "node"},
    {"second end node", false,
     [](const std::string& t) { return Replace(t, "6.250000   87.500000     1", "6.250000   87.500000     3"); },
     "'T.RBD' is damaged at line 59: node 2 is a second end node; line 58 makes node 1 the end "
     "node"},
    {"one pool too many", false,
     [](const std::string& t) { return Replace(t, "Pools=        2", "Pools=        3"); },
     "'T.RBD' is damaged at line 76: expected the type of pool 3, found the end of the file"},
    {"text after the pools", false, [](const std::string& t) { return t + "extra\r\n"; },
     "'T.RBD' is damaged at line 77: unexpected text after the last pool: 'extra'"},
    {"cut in the pools", false, [](const std::string& t) { return Cut(t, "50.00    CREW"); },
     "'T.RBD' is damaged at line 76: expected the cost of pool 2 (a number), found the end of "
     "the file"},
    {"position far away", false,
     [](const std::string& t) { return Replace(t, "      12.500000", "    1.25000e+07"); },
     "'T.RBD' is damaged at line 12: the x position of block 1 must lie within -1000000 and "
     "1000000"},
    {"control characters and stray bytes in a token", false,
     [](const std::string& t) { return Replace(t, "Phases=", "Ph\x1b[2J\xff\\ases="); },
     "'T.RBD' is damaged at line 2: expected 'Phases=', found 'Ph\\x1B[2J\\xFF\\\\ases='"},
    {"binary garbage in place of a count", false,
     [](const std::string& t) { return Replace(t, "      2\r\nNodes=", std::string(60, '\x01') + "\r\nNodes="); },
     "'T.RBD' is damaged at line 3: expected the number of blocks (a whole number), found "
     "'\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01...'"},
    // A byte-order mark shows nothing: the message says it is there.
    {"byte-order mark before the tag", false,
     [](const std::string& t) { return "\xEF\xBB\xBF" + t; },
     "'T.RBD' is damaged at line 1: expected the tag 'Version4' or the number of blocks, found a "
     "UTF-8 byte-order mark before 'Version4'"},
    {"byte-order mark alone", false,
     [](const std::string& t) { return "\r\n\xEF\xBB\xBF\r\n" + t; },
     "'T.RBD' is damaged at line 2: expected the tag 'Version4' or the number of blocks, found a "
     "UTF-8 byte-order mark"},
    {"older layout: byte-order mark before the count", false,
     [](const std::string&) { return std::string("\xEF\xBB\xBF" "0 0 0 0\r\n"); },
     "'T.RBD' is damaged at line 1: expected the tag 'Version4' or the number of blocks, found a "
     "UTF-8 byte-order mark before '0'"},
    // Other characters that show nothing, or look like a blank, are shown by
    // their bytes.
    {"zero-width space after the tag", false,
     [](const std::string& t) { return Replace(t, "Version4", "Version4\xE2\x80\x8B"); },
     "'T.RBD' is damaged at line 1: expected the number of blocks (a whole number), found "
     "'Version4\\xE2\\x80\\x8B'"},
    {"no-break space in the tag", false,
     [](const std::string& t) { return Replace(t, "Version4", "Version\xC2\xA0" "4"); },
     "'T.RBD' is damaged at line 1: expected the number of blocks (a whole number), found "
     "'Version\\xC2\\xA04'"},
    {"older layout with a word for a count", false,
     [](const std::string&) { return std::string("Version3 0 0 0\r\n"); },
     "'T.RBD' is damaged at line 1: expected the number of blocks (a whole number), found "
     "'Version3'"},
    {"older layout cut in a block row", false,
     [](const std::string&) { return std::string("1 0 0 0\r\n1 0 9 9 4 2 7 2 0 1\r\n"); },
     "'T.RBD' is damaged at line 2: expected the x position of block 1 (a number), found the "
     "end of the file"},
    {"companion: stream 11", true,
     [](const std::string& t) { return Replace(t, "  7  8  9 10", "  7  8  9 11"); },
     "'T.DEF' is damaged at line 2: system stream 4 must be from 1 to 10, found 11"},
    {"companion: no zoom", true,
     [](const std::string& t) { return Replace(t, "24.000000       0.000000      80", " 0.000000       0.000000      80"); },
     "'T.DEF' is damaged at line 2: the zoom must be above 0 and at most 120"},
    {"companion: cut after the template", true, [](const std::string& t) { return Cut(t, "Face "); },
     "'T.DEF' is damaged at line 1: expected the face set, found the end of the file"},
    {"companion: byte-order mark before the tag", true,
     [](const std::string& t) { return "\xEF\xBB\xBF" + t; },
     "'T.DEF' is damaged at line 1: expected the tag 'Version4', found a UTF-8 byte-order mark "
     "before 'Version4'"},
    {"companion: fixed word", true,
     [](const std::string& t) { return Replace(t, "oldFrozenBoolean", "newFrozenBoolean"); },
     "'T.DEF' is damaged at line 2: expected 'oldFrozenBoolean', found 'newFrozenBoolean'"},
    {"companion: template distribution", true,
     [](const std::string& t) { return Replace(t, "  4    2   9", "  0    2   9"); },
     "'T.DEF' is damaged at line 1: the template's failure distribution must be from 1 to 18, "
     "found 0"},
    {"companion: older template without repair parameters", true,
     [](const std::string&) {
         return std::string("V3 x 1 2 3 4 5 4 2 9 2 0 9 0 1 TPL 1 2\r\n1 0 Infinite P R 0 0 a TimeSim 1 0 1 1 management\r\n");
     },
     "'T.DEF' is damaged at line 2: the template's repair parameter count must be at least 1 "
     "for distribution 2, found 0"},
    {"companion: older layout cut short", true,
     [](const std::string&) { return std::string("V3 x 1 2 3 4 5 4 2 9 7 2 9 0 1 TPL 1"); },
     "'T.DEF' is damaged at line 1: expected the template's failure parameter 2 (a number), "
     "found the end of the file"},
};

// A cost that is no finite number, or one too small to compute with (which a
// cost box reads as 0), cannot be held; one beyond what the dialogs take (0 to
// 999,999,999) can, and is refused before a run instead.
const Damage CostCases[] = {
    {"block: repair cost subnormal", false,
     [](const std::string& t) { return Replace(t, "2.00        3.00", "2.00      1e-310"); },
     "'T.RBD' is damaged at line 52: the repair cost of block 1 must be 0 or a number large "
     "enough to compute with, found 1e-310, a number too small to compute with"},
    {"event: cost per failure, negative subnormal", false,
     [](const std::string& t) { return Replace(t, "5.00        7.00", "5.00     -2e-320"); },
     "'T.RBD' is damaged at line 53: the cost per failure of block 2 must be 0 or a number "
     "large enough to compute with, found -2e-320, a number too small to compute with"},
    {"pool: cost subnormal", false,
     [](const std::string& t) { return Replace(t, "50.00    CREW", "4.9e-324    CREW"); },
     "'T.RBD' is damaged at line 76: the cost of pool 2 must be 0 or a number large enough to "
     "compute with, found 5e-324, a number too small to compute with"},
    {"block: initial cost inf", false,
     [](const std::string& t) { return Replace(t, "PUMP               1.50", "PUMP                inf"); },
     "'T.RBD' is damaged at line 52: the initial cost of block 1 must be a finite number"},
    {"pool: cost nan", false,
     [](const std::string& t) { return Replace(t, "50.00    CREW", "nan    CREW"); },
     "'T.RBD' is damaged at line 76: the cost of pool 2 must be a finite number"},
    {"companion: template spare cost -inf", true,
     [](const std::string& t) {
         return Replace(t, "             1.000000           100.000000",
                        "                 -inf           100.000000");
     },
     "'T.DEF' is damaged at line 1: the template's spare cost must be a finite number"},
};

// Over-long tokens: a name says that it is a name too long; any other token
// (a tag, a kind, a type or sparing word, a number) says what belongs there.
// A name may have 1000 characters, so a few thousand stand for any size.
const std::string Long1001(1001, 'X');
const std::string Long5000(5000, 'X');

const Damage LongTokenCases[] = {
    {"first token", false, [](const std::string&) { return Long5000 + "\r\n"; },
     "'T.RBD' is damaged at line 1: expected the tag 'Version4' or the number of blocks, found "
     "a word too long to be one (5000 characters)"},
    {"first token of 1001 characters after a blank line", false,
     [](const std::string&) { return "\r\n" + Long1001 + " 1 0 0 0\r\n"; },
     "'T.RBD' is damaged at line 2: expected the tag 'Version4' or the number of blocks, found "
     "a word too long to be one (1001 characters)"},
    {"first token of 1000 characters: no tag, so the older layout's count", false,
     [](const std::string&) { return std::string(1000, 'X') + "\r\n"; },
     "'T.RBD' is damaged at line 1: expected the number of blocks (a whole number), found "
     "'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX...'"},
    {"start kind of a link", false,
     [](const std::string& t) { return Replace(t, "     2    Block       1", "     2    " + Long1001 + " 1"); },
     "'T.RBD' is damaged at line 69: expected the start kind of link 2, found a word too long "
     "to be one (1001 characters)"},
    {"end kind of a link", false,
     [](const std::string& t) { return Replace(t, "Block       2\r\n", Long5000 + " 2\r\n"); },
     "'T.RBD' is damaged at line 69: expected the end kind of link 2, found a word too long to "
     "be one (5000 characters)"},
    {"sparing word of a block", false,
     [](const std::string& t) { return Replace(t, "Spare         SP1", Long5000 + " SP1"); },
     "'T.RBD' is damaged at line 28: expected the sparing word of block 1, found a word too long "
     "to be one (5000 characters)"},
    {"type of a pool", false,
     [](const std::string& t) { return Replace(t, "SparePool       3", Long5000 + " 3"); },
     "'T.RBD' is damaged at line 75: expected the type of pool 1, found a word too long to be "
     "one (5000 characters)"},
    {"text after the pools", false, [](const std::string& t) { return t + Long5000 + "\r\n"; },
     "'T.RBD' is damaged at line 77: unexpected text after the last pool: "
     "'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX...'"},
    {"name of a node", false,
     [](const std::string& t) { return Replace(t, "     2  end ", "     2  " + Long1001 + " "); },
     "'T.RBD' is damaged at line 59: the name of node 2 is 1001 characters long; a name may have "
     "1000 at most"},
    {"name of a pool", false,
     [](const std::string& t) { return Replace(t, "50.00    CREW", "50.00    " + Long1001); },
     "'T.RBD' is damaged at line 76: the name of pool 2 is 1001 characters long; a name may have "
     "1000 at most"},
    {"spare pool of a block", false,
     [](const std::string& t) { return Replace(t, "Spare         SP1", "Spare         " + Long5000); },
     "'T.RBD' is damaged at line 28: the spare pool of block 1 is 5000 characters long; a name "
     "may have 1000 at most"},
    {"companion: first token", true,
     [](const std::string& t) { return Replace(t, "Version4 unnamed", Long5000 + " unnamed"); },
     "'T.DEF' is damaged at line 1: expected the tag 'Version4', found a word too long to be one "
     "(5000 characters)"},
    {"companion: template's sparing word", true,
     [](const std::string& t) { return Replace(t, "unnamed Infinite", "unnamed " + Long1001); },
     "'T.DEF' is damaged at line 1: expected the template's sparing word, found a word too long "
     "to be one (1001 characters)"},
    {"companion: stop rule", true,
     [](const std::string& t) { return Replace(t, "TimeSim", Long5000); },
     "'T.DEF' is damaged at line 2: expected the stop rule, found a word too long to be one "
     "(5000 characters)"},
    {"companion: animation word", true,
     [](const std::string& t) { return Replace(t, "management", Long5000); },
     "'T.DEF' is damaged at line 2: expected the animation word, found a word too long to be one "
     "(5000 characters)"},
    {"companion: template's pool name", true,
     [](const std::string& t) { return Replace(t, "Version4 unnamed unnamed", "Version4 unnamed " + Long1001); },
     "'T.DEF' is damaged at line 1: the template's pool name is 1001 characters long; a name may "
     "have 1000 at most"},
    {"companion: face set", true,
     [](const std::string& t) { return Replace(t, " Face ", " " + Long5000 + " "); },
     "'T.DEF' is damaged at line 1: the face set is 5000 characters long; a name may have 1000 "
     "at most"},
    {"companion: older layout's second token", true,
     [](const std::string&) { return "V3 " + Long5000 + " 1 2 3 4 5 4 2 9 7 2 9 0 1 TPL 1 2\r\n"; },
     "'T.DEF' is damaged at line 1: expected the second token, found a word too long to be one "
     "(5000 characters)"},
};

// Costs beyond what the dialogs take, in the diagram's blocks, events and pools
// and in the companion file's template: the file opens with them as written, so
// that the user can mend them in their dialogs.
struct KeptCost {
    const char* name;
    bool inCompanion;
    std::function<std::string(const std::string&)> change;
    std::function<double(const Document&)> read;
    double expected;
};

const KeptCost KeptCosts[] = {
    {"block: initial cost 1e308", false,
     [](const std::string& t) { return Replace(t, "PUMP               1.50", "PUMP              1e308"); },
     [](const Document& d) { return d.FindBlock(1)->InitialCost; }, 1e308},
    {"block: operating cost negative", false,
     [](const std::string& t) { return Replace(t, "1.50        2.00", "1.50       -2.00"); },
     [](const Document& d) { return d.FindBlock(1)->OperatingCost; }, -2.0},
    {"block: repair cost just above", false,
     [](const std::string& t) { return Replace(t, "2.00        3.00", "2.00 999999999.01"); },
     [](const Document& d) { return d.FindBlock(1)->RepairCost; }, 999999999.01},
    {"event: cost per success", false,
     [](const std::string& t) { return Replace(t, "100.00        5.00", "100.00       -5.00"); },
     [](const Document& d) { return d.FindBlock(2)->OperatingCost; }, -5.0},
    {"event: cost per failure", false,
     [](const std::string& t) { return Replace(t, "5.00        7.00", "5.00       7e+09"); },
     [](const Document& d) { return d.FindBlock(2)->RepairCost; }, 7e9},
    {"companion: template spare cost", true,
     [](const std::string& t) {
         return Replace(t, "             1.000000           100.000000",
                        "            -1.000000           100.000000");
     },
     [](const Document& d) { return d.DefaultBlock->SpareCost; }, -1.0},
};

void ExpectRefused(const Damage& c)
{
    SCOPED_TRACE(c.name);
    Document doc;
    testing::BuildGoldenDiagram(doc);
    doc.ModelName = "OPEN.RBD";
    doc.DiagramModified = 1;
    const std::string before = testing::Snapshot(doc);

    const std::string def = c.inCompanion ? c.change(GoldenDef) : GoldenDef;
    const std::string rbd = c.inCompanion ? GoldenRbd : c.change(GoldenRbd);
    const DiagramOpenResult result = ReadRBDTexts(doc, def, rbd, "/m/", "T.RBD");

    EXPECT_EQ(result.status, DiagramOpenStatus::Malformed);
    EXPECT_TRUE(result.alertIsError);
    ASSERT_EQ(result.alertLines.size(), 2u);
    EXPECT_EQ(result.alertLines[0], "KELVOR cannot read the document '/m/T.RBD'.");
    EXPECT_EQ(result.alertLines[1], std::string("The file ") + c.error + ".     ");
    EXPECT_EQ(testing::Snapshot(doc), before);
}

TEST(MalformedFiles, AreRefusedWithTheFileAndTheFaultAndChangeNothing)
{
    for (const Damage& c : Cases)
        ExpectRefused(c);
}

TEST(MalformedFiles, CostsThatAreNoFiniteNumberOrTooSmallToComputeWithAreRefused)
{
    for (const Damage& c : CostCases)
        ExpectRefused(c);
}

TEST(MalformedFiles, OverLongTokensSayWhatBelongsThere)
{
    for (const Damage& c : LongTokenCases)
        ExpectRefused(c);
}

TEST(MalformedFiles, CostsBeyondWhatTheDialogsTakeOpenAsWritten)
{
    for (const KeptCost& c : KeptCosts) {
        SCOPED_TRACE(c.name);
        const std::string def = c.inCompanion ? c.change(GoldenDef) : GoldenDef;
        const std::string rbd = c.inCompanion ? GoldenRbd : c.change(GoldenRbd);
        Document doc;
        ASSERT_EQ(ReadRBDTexts(doc, def, rbd, "/m/", "T.RBD").status, DiagramOpenStatus::Opened);
        EXPECT_EQ(c.read(doc), c.expected);
    }
}

// The ends of the range read, and -0 is 0.
TEST(MalformedFiles, CostsFromZeroToTheDialogsLimitRead)
{
    std::string rbd = Replace(GoldenRbd, "PUMP               1.50        2.00",
                              "PUMP               0.00 999999999.00");
    rbd = Replace(rbd, "999999999.00        3.00", "999999999.00       -0.00");
    Document doc;
    ASSERT_EQ(ReadRBDTexts(doc, GoldenDef, rbd, "/m/", "T.RBD").status, DiagramOpenStatus::Opened);
    EXPECT_EQ(doc.FindBlock(1)->InitialCost, 0.0);
    EXPECT_EQ(doc.FindBlock(1)->OperatingCost, 999999999.0);
    EXPECT_EQ(doc.FindBlock(1)->RepairCost, 0.0);
    EXPECT_FALSE(std::signbit(doc.FindBlock(1)->RepairCost));
}

TEST(MalformedFiles, CompanionAloneLeavesItsDocumentAsItWas)
{
    Document doc;
    doc.Sim.SimRuns = 3.0;
    const std::string before = testing::Snapshot(doc);
    const DefReadResult result = ReadDefText(doc, Cut(GoldenDef, "management"));
    EXPECT_EQ(result.status, DefReadStatus::Malformed);
    EXPECT_EQ(result.error, "line 2: expected the animation word, found the end of the file");
    EXPECT_EQ(testing::Snapshot(doc), before);
}

} // namespace
} // namespace kelvor
