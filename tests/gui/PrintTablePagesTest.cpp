// Tables as text pages: titles, fixed-width lines, page cuts with header and
// footer, the results layout, phasing tables in parts, and the text export.

#include <gtest/gtest.h>

#include <QPrinter>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/TablesView.h"
#include "engine/Reports.h"
#include "files/FileIO.h"
#include "files/RBDFile.h"
#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "print/PrintTable.h"
#include "print/TablePages.h"
#include "platform/qt/FileChoice.h"
#include "tests/support/PrintDoubles.h"
#include "tests/support/ServiceDoubles.h"

namespace kelvor {
namespace {

// Page settings shared by these tests. "Plant" shows on each page's second line after the margin,
// and "DATE" starts the third. The three phase end times are the ones TitledCopy turns into
// "0.000000-10.000000", "10.000000-25.500000" and "25.500000-40.000000".
PageSettings Settings()
{
    PageSettings s;
    s.ModelName = "Plant";
    s.DateText = "DATE";
    s.PhaseEndTimes = {10.0, 25.5, 40.0};
    return s;
}

// A two-column table: titles "Name" / key, then `rows` lines "b<i>" / i.
CellTable NamesTable(int rows, const std::string& key = "X", int nameWidth = 0)
{
    CellTable t(3, rows + 1);
    t.SetCell("Name", 1, 0);
    t.SetCell(key, 2, 0);
    for (int i = 1; i <= rows; ++i) {
        std::string name = "b" + std::to_string(i);
        // Pads the name on the left with 'x' to exactly nameWidth characters, e.g. width 23 and i
        // = 5 give 21 x's then "b5". nameWidth must be at least the length of "b<rows>" for the
        // size subtraction to stay non-negative.
        if (nameWidth > 0)
            name = std::string(static_cast<std::size_t>(nameWidth) - name.size(), 'x') + name;
        t.SetCell(name, 1, i);
        t.SetCell(std::to_string(i), 2, i);
    }
    return t;
}

// Wraps each name in a nameObj and builds the jobs. printing is true for the printer and false for
// the text export; the export, for one, keeps phasing tables whole instead of splitting them into
// parts.
std::vector<PrintJob> Jobs(const std::vector<const CellTable*>& tables,
                           const std::vector<std::string>& names, bool printing,
                           const PageSettings& s = Settings())
{
    std::vector<nameObj> list;
    for (const std::string& n : names) {
        nameObj o;
        o.SetName(n);
        list.push_back(o);
    }
    return BuildPrintJobs(tables, list, printing, s);
}

TEST(PrintTablePages, LinesAreRightAlignedColumnsFromColumnOneWhenTopLeftIsEmpty)
{
    // Column 0 holds text but its line-0 cell is empty, so it is left out of every line until "#"
    // fills the top-left cell.
    CellTable t(3, 2);
    t.SetCell("ignored", 0, 1);
    t.SetCell("Name", 1, 0);
    t.SetCell("V", 2, 0);
    t.SetCell("ab", 1, 1);
    t.SetCell("123", 2, 1);
    // Each column prints as a blank, its text right-aligned in its widest text plus one, then a
    // blank. "Name"/"ab" is 4 wide, giving " " + " Name" + " "; "V"/"123" is 3 wide, giving " " +
    // "   V" + " ": 13 characters.
    std::vector<lineObj> lines = JobLines({t});
    ASSERT_EQ(lines.size(), 2u);
    // The second member is the table line the text came from: 0 for the titles, 1 for the first
    // body line.
    EXPECT_EQ(lines[0], (lineObj{"  Name     V ", 0}));
    EXPECT_EQ(lines[1], (lineObj{"    ab   123 ", 1}));
    t.SetCell("#", 0, 0); // now column 0 is used
    lines = JobLines({t});
    // "ignored" is 7 wide, so column 0 prints as "  ignored " and the other two columns follow it
    // unchanged.
    EXPECT_EQ(lines[1].Line, "  ignored     ab   123 ");
}

TEST(PrintTablePages, PortraitPageExactly)
{
    // "Name" and "b44" are 4 wide, "X" and "44" 2 wide, so the lines are 12 characters, well
    // within portrait, and each page has a 42-line body.
    const CellTable t = NamesTable(44); // lines of 13 characters: portrait, 42 body lines
    const std::vector<PrintJob> jobs = Jobs({&t}, {"Some Table"}, true);
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_EQ(jobs[0].Pages.size(), 2u); // 44 body lines need two pages
    const PrintPage& p = jobs[0].Pages[0];
    const std::string m(10, ' ');
    // A page is 4 header lines (blank, model, date and title, blank), the column heading and its
    // underline, the 42-line body and 8 footer lines: 56 in all.
    ASSERT_EQ(p.size(), 4u + 2u + 42u + 8u);
    EXPECT_EQ(p[0].Line, " ");
    EXPECT_EQ(p[1].Line, m + "Plant");
    // ceil(12 / 2) - ceil(10 / 2) - 4 < 0: one blank keeps date and title apart.
    EXPECT_EQ(p[2].Line, m + "DATE" + " " + "Some Table");
    EXPECT_EQ(p[3].Line, " ");
    // Table lines follow the 10-blank portrait margin and end with 5 blanks.
    EXPECT_EQ(p[4].Line, m + "  Name    X " + "     ");
    EXPECT_EQ(p[5].Line, m + std::string(12, '_') + "     ");
    EXPECT_EQ(p[6].Line, m + "    b1    1 " + "     ");
    EXPECT_EQ(p[6].Index, 1);
    EXPECT_EQ(p[47].Line, m + "   b42   42 " + "     ");
    // The footer opens with a margin-only line, then the page number within the job.
    EXPECT_EQ(p[48].Line, m);
    EXPECT_EQ(p[49].Line, m + "Page 1 of 2.");
    EXPECT_EQ(p[55].Line, m);
    const PrintPage& q = jobs[0].Pages[1];
    EXPECT_EQ(q[4].Line, m + "  Name    X " + "     "); // the heading on every page
    // The second page goes on with b43 straight after the repeated heading and underline.
    EXPECT_EQ(q[6].Line, m + "   b43   43 " + "     ");
    EXPECT_EQ(q[7].Line, m + "   b44   44 " + "     ");
    // Body lines past the table's end hold a single blank, so every page keeps the same length.
    EXPECT_EQ(q[8].Line, " "); // filled with single blanks
    EXPECT_EQ(q[47].Line, " ");
    EXPECT_EQ(q[49].Line, m + "Page 2 of 2.");
}

TEST(PrintTablePages, PageFiguresByLineLengthAndCount)
{
    struct Case {
        int rows;
        int nameWidth;      // 0: short names
        std::size_t pages;
        std::size_t pageLines;
        std::size_t margin;
    };
    // Line length: " " + (w1 + 1) + " " + " " + (w2 + 1) + " ".
    const Case cases[] = {
        {42, 0, 1, 4 + 2 + 42 + 8, 10},   // 43 lines, portrait: one page
        {43, 0, 2, 4 + 2 + 42 + 8, 10},   // 44 lines: two
        {10, 23, 1, 4 + 2 + 28 + 8, 10},   // 23 + 3 + 2 + 3 = 31 characters: landscape
        {10, 172, 1, 8 + 2 + 58 + 16, 20}, // 180 characters: landscape at scale 2
    };
    // Row count changes the second column: 10 rows make "10" two wide. Width 23 then gives 23 + 3
    // + 5 = 31 characters and landscape, where 5 rows give 30 and portrait. Width 172 gives 180
    // characters, which doubles header, footer and margin and takes a 58-line body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows * 1000 + c.nameWidth);
        const CellTable t = NamesTable(c.rows, "X", c.nameWidth);
        const std::vector<PrintJob> jobs = Jobs({&t}, {"T"}, true);
        ASSERT_EQ(jobs[0].Pages.size(), c.pages);
        EXPECT_EQ(jobs[0].Pages[0].size(), c.pageLines);
        EXPECT_EQ(jobs[0].Pages[0][1].Line, std::string(c.margin, ' ') + "Plant");
    }
}

TEST(PrintTablePages, ThirtyCharactersArePortraitThirtyOneLandscape)
{
    // name width w gives lines of w + 7 characters (numbers 1..9 are one wide).
    for (int w : {23, 24}) {
        const CellTable t = NamesTable(5, "X", w);
        const std::vector<lineObj> lines = JobLines({t});
        // Lines of 30 characters still print portrait with a 42-line body; 31 turn the page to
        // landscape with 28.
        ASSERT_EQ(lines[1].Line.size(), static_cast<std::size_t>(w + 7));
        const std::vector<PrintJob> jobs = Jobs({&t}, {"T"}, true);
        const std::size_t body = w + 7 > 30 ? 28 : 42;
        EXPECT_EQ(jobs[0].Pages[0].size(), 4 + 2 + body + 8) << w;
    }
}

TEST(PrintTablePages, ResultsJobHasHeadlineTableAndSparesAndAllLinesInTheBody)
{
    // Cell (1, 1) of the final results is a line that prints under the results table. Cell (1, 2)
    // is the run count the headline quotes as "3 run(s)".
    TextTable results(6, 12);
    results.Cell(1, 1) = "R(t=100.000000) =0.500000";
    results.Cell(1, 2) = "3";
    PageSettings s = Settings();
    s.FinalResults = &results;
    CellTable r(6, 2);
    r.SetCell("PARAMETER", 1, 0);
    r.SetCell("MEAN", 2, 0);
    r.SetCell("Ao", 1, 1);
    r.SetCell("0.5", 2, 1);
    CellTable sp(7, 2);
    sp.SetCell("COMPONENT", 1, 0);
    sp.SetCell("START", 2, 0);
    sp.SetCell("NOT USED", 1, 1);
    const CellTable other = NamesTable(1);
    // RESULTS covers two tables, the results and the spares, so the third table takes the next
    // name, "Next".
    const std::vector<PrintJob> jobs =
        Jobs({&r, &sp, &other}, {"RESULTS", "Next"}, true, s);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].Title, "Next"); // the name after RESULTS names the third table
    const PrintPage& p = jobs[0].Pages.at(0);
    const std::string m(10, ' ');
    EXPECT_EQ(p[4].Line, m + "Results for Plant Simulation.  Results from 3 run(s): ");
    EXPECT_EQ(p[5].Line, m);
    // Titled results: "Parameter", "Mean", ... ; the line is 48 characters long.
    EXPECT_EQ(p[6].Line, m + "  Parameter   Mean   Minimum   Maximum   Standard Deviation " + "     ");
    // The empty Minimum, Maximum and Standard Deviation columns still pad the line. Their titles
    // are 7, 7 and 18 wide, which with their blanks make 10 + 10 + 21 = 41 blanks.
    EXPECT_EQ(p[7].Line, m + "         Ao    0.5 " + std::string(41, ' ') + "     ");
    EXPECT_EQ(p[8].Line, m + "  R(t=100.000000) =0.500000 " + "     ");
    // A blank line as long as the results line above (2 + 25 + 1 = 28 characters) separates the
    // spares part.
    EXPECT_EQ(p[9].Line, m + "                            " + "     ");
    EXPECT_EQ(p[10].Line, m + "  Component   Starting #   Ending #   Minimum   Maximum   # of Delays " + "     ");
    // The spares' empty columns pad by their titles: "Starting #" gives 13, "Ending #" 11,
    // "Minimum" and "Maximum" 10 each, "# of Delays" 14.
    EXPECT_EQ(p[11].Line, m + "   NOT USED " + std::string(13 + 11 + 10 + 10 + 14, ' ') + "     ");

    // Without the spares table the results still print, with an empty spares part.
    const std::vector<PrintJob> alone = Jobs({&r}, {"RESULTS"}, true, s);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].Pages.at(0)[9].Line, m + "                            " + "     ");
    EXPECT_EQ(alone[0].Pages.at(0)[10].Line, " ");
}

TEST(PrintTablePages, ResultsOfTwentyNineLinesInLandscapeNeedTwoPages)
{
    // The 40-character title makes the line wider than 30 characters, so the page is landscape
    // with a 28-line body. The 29 lines leave one for a second page.
    CellTable r(3, 27); // 27 lines + 2 headline lines = 29
    r.SetCell(std::string(40, 'R'), 1, 0);
    const std::vector<PrintJob> jobs = Jobs({&r}, {"RESULTS"}, true);
    ASSERT_EQ(jobs[0].Pages.size(), 2u);
    const PrintPage& second = jobs[0].Pages[1];
    EXPECT_EQ(second[4].Line, std::string(10, ' ') + std::string(4, ' ') + "     ");
    EXPECT_EQ(second[5].Line, " "); // no heading on later pages; the rest is filled
}

TEST(PrintTablePages, DateAndTitleKeepABlankBetweenThemOnANarrowPage)
{
    PageSettings s = Settings();
    s.DateText = "2024-05-21 07:54:50"; // 19 characters, as the title
    const std::string title = "Block_Phasing_Table";
    const struct {
        int nameWidth; // lines of nameWidth + 7 characters
        std::string between;
    } cases[] = {
        {55, "  "}, // ceil(62 / 2) - ceil(19 / 2) - 19 = 2
        {53, " "},  // 1
        {51, " "},  // 0: still one blank
        {5, " "},   // below 0: still one blank
    };
    // The gap is ceil(W / 2) - ceil(title / 2) - date length, where W = nameWidth + 7, but never
    // less than one blank. For width 53 that is 30 - 10 - 19 = 1; for 51 it is 29 - 10 - 19 = 0,
    // which becomes one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameWidth);
        const CellTable t = NamesTable(1, "X", c.nameWidth);
        // The name keeps the table whole when it is printed.
        const std::vector<PrintJob> jobs = Jobs({&t}, {title}, true, s);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].Pages.at(0).at(2).Line,
                  std::string(10, ' ') + s.DateText + c.between + title);
    }
}

TEST(PrintTablePages, TitleLineOnlyMakesNoPages)
{
    // With only the title line there is no body, so the job gets no pages at all rather than a
    // page of headings.
    const CellTable t = NamesTable(0);
    EXPECT_TRUE(Jobs({&t}, {"T"}, true)[0].Pages.empty());
}

TEST(PrintTablePages, TitlesByKeyText)
{
    struct Case {
        std::string key;
        int columns;
        std::vector<std::string> titles; // line 0, columns 1..
    };
    const std::string p1 = "0.000000-10.000000", p2 = "10.000000-25.500000",
                      p3 = "25.500000-40.000000";
    const Case cases[] = {
        {"Prob Success", 8,
         {"Event Name", "Success Probability", "Phasing", "Initial Cost", "Success Cost",
          "Failure Cost", "Failure Stream"}},
        {"Initial Cost", 7,
         {"Block Name", "Initial Cost", "Spare Cost", "Operate $/Time", "Repair $/Time",
          "Resource Cost"}},
        // Columns past the third (last) phase keep their own titles.
        {"P2", 6, {p1, p2, p3, "", ""}},
        // The in-link count and the node's own k keep theirs.
        {"Base k", 7, {"a", "Base k", p1, p2, p3, ""}},
        {"Other", 3, {"a", "Other"}},
    };
    for (const Case& c : cases) {
        CellTable t(c.columns, 2);
        t.SetCell("a", 1, 0);
        t.SetCell(c.key, 2, 0);
        t.SetCell("keep", 0, 0);
        // The end times 10, 25.5 and 40 become three ranges with six decimals, the first from 0
        // and each later one from the end before it.
        const CellTable copy = TitledCopy(t, {10.0, 25.5, 40.0});
        // TitledCopy leaves cell (0, 0) as it was whatever the key.
        EXPECT_EQ(copy.Cell(0, 0), "keep");
        for (std::size_t i = 0; i < c.titles.size(); ++i)
            EXPECT_EQ(copy.Cell(static_cast<int>(i) + 1, 0), c.titles[i]) << c.key << i;
    }
}


TEST(PrintTablePages, PhasingTablesPrintInPartsOfSevenColumns)
{
    // Parts by their columns of the table: neighbouring parts share one, and
    // parts after the first repeat the name column 0.
    using Columns = std::vector<int>;
    struct Case {
        int lastColumn;
        std::string name;
        bool printing;
        std::vector<Columns> parts;
    };
    // Only the underscored names split, and only when printing. "Block Phasing Table" with blanks,
    // and any export, keep all 14 columns in one part.
    const Case cases[] = {
        {13, "Block_Phasing_Table", true,
         {{0, 1, 2, 3, 4, 5, 6}, {0, 6, 7, 8, 9, 10, 11, 12}, {0, 12, 13}}},
        {12, "Node_Phasing_Table", true, {{0, 1, 2, 3, 4, 5, 6}, {0, 6, 7, 8, 9, 10, 11, 12}}},
        {4, "Event_Phasing_Table", true, {{0, 1, 2, 3, 4}}},
        {13, "Block Phasing Table", true, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}},
        {13, "Block_Phasing_Table", false, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::to_string(c.lastColumn));
        CellTable t(c.lastColumn + 1, 2);
        for (int col = 0; col <= c.lastColumn; ++col) {
            t.SetCell("h" + std::to_string(col), col, 0);
            t.SetCell("c" + std::to_string(col), col, 1);
        }
        // Each part becomes a job of its own under the table's title.
        const std::vector<PrintJob> jobs = Jobs({&t}, {c.name}, c.printing);
        ASSERT_EQ(jobs.size(), c.parts.size());
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(jobs[i].Title, c.name);
            std::vector<std::string> heading, line;
            for (int col : c.parts[i]) {
                heading.push_back("h" + std::to_string(col));
                line.push_back("c" + std::to_string(col));
            }
            const PrintPage& page = jobs[i].Pages.at(0);
            EXPECT_EQ(Words(page.at(4).Line), heading);
            EXPECT_EQ(Words(page.at(6).Line), line);
        }
    }
}

TEST(PrintTablePages, TextExportBytes)
{
    PrintPage a{{"one", 0}, {"two", 1}};
    PrintPage b{{"three", 2}};
    // Each line ends in CR LF, and each page, the last one included, is followed by two empty CR
    // LF lines.
    EXPECT_EQ(PagesAsText({a, b}), "one\r\ntwo\r\n\r\n\r\nthree\r\n\r\n\r\n");
}

// Names with letters of several bytes line up with the others: columns, the
// underline and the page figures count characters, in print and in the text
// file alike.
TEST(PrintTablePages, ColumnsArePaddedByCharacters)
{
    const char* cells[][2] = {{"Name", "X"}, {"Pump", "1"}, {"Kühler", "22"}, {"Ölkühler", "3"}};
    // "Kühler" and "Ölkühler" take more bytes than characters in UTF-8. The column is sized by
    // "Ölkühler", 8 characters, so its field is 9 and "Name" gets 5 blanks before it.
    CellTable t(3, 4);
    for (int l = 0; l < 4; ++l) {
        t.SetCell(cells[l][0], 1, l);
        t.SetCell(cells[l][1], 2, l);
    }
    const std::vector<PrintJob> jobs = Jobs({&t}, {"Some Table"}, false);
    ASSERT_EQ(jobs.size(), 1u);
    const PrintPage& p = jobs[0].Pages.at(0);
    const std::string m(10, ' ');
    const std::string end(5, ' ');
    EXPECT_EQ(p.at(4).Line, m + "      Name    X " + end);
    // The underline spans the 16-character line: 1 + 9 + 1 for the names and 1 + 3 + 1 for "22".
    EXPECT_EQ(p.at(5).Line, m + std::string(16, '_') + end);
    EXPECT_EQ(p.at(6).Line, m + "      Pump    1 " + end);
    EXPECT_EQ(p.at(7).Line, m + "    Kühler   22 " + end);
    EXPECT_EQ(p.at(8).Line, m + "  Ölkühler    3 " + end);
    EXPECT_NE(PagesAsText(jobs[0].Pages).find("\r\n" + m + "  Ölkühler    3 " + end + "\r\n"),
              std::string::npos);

    // Lines of 30 characters (32 bytes) print in portrait: a 42-line body.
    t.SetCell("Kühlwasserpumpe_Nord_Ö", 1, 3);
    // The 22-character name makes a 23-wide field and a 30-character line. Counted in bytes it
    // would be 32, above the 30 that portrait allows.
    const std::vector<PrintJob> wide = Jobs({&t}, {"Some Table"}, true);
    const PrintPage& q = wide.at(0).Pages.at(0);
    EXPECT_EQ(Chars(q.at(8).Line), 10u + 30u + 5u);
    EXPECT_EQ(q.size(), 4u + 2u + 42u + 8u);
}

struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        // The folder name joins the run's random seed and the test's name, so tests do not share a
        // folder. Anything left from an earlier run is removed first; the destructor removes the
        // folder with all it holds.
        path = std::filesystem::temp_directory_path() /
               ("kelvor_print_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// The filter every text-export save prompt is expected to offer.
const std::string TextFilter = "Text files (*.TXT *.txt);;All files (*)";

TEST(PrintTable, SavesEachJobAsTextThroughThePromptAndCancelWritesNothing)
{
    TempDir dir;
    const CellTable t = NamesTable(3);
    const std::string folder = dir.path.string() + "/";
    ScriptedFilePrompts prompts;
    // Only one answer is scripted, so the second prompt gets none and counts as cancelled.
    prompts.answers = {QString::fromStdString(folder + "A.TXT")}; // then cancelled
    FileChoice choice;
    choice.Prompts = &prompts;
    choice.LastDialogDir = "/prog/";
    PrintTableContext ctx;
    ctx.Settings = Settings();
    ctx.Files = &choice;
    RecordingTablePrinter printer;
    ctx.Printer = &printer;
    std::vector<nameObj> names(2);
    names[0].SetName("General Table");
    names[1].SetName("Cost Table");
    // "EDITOR" sends the tables to text files through the prompts, not to the printer, so no print
    // job is recorded.
    PrintTable(ctx, {&t, &t}, names, "EDITOR");
    std::vector<std::string> asked;
    for (const ScriptedFilePrompts::Prompt& p : prompts.prompts)
        asked.push_back(p.caption.toStdString() + "|" + p.folder.toStdString() + "|" +
                        p.filter.toStdString());
    // The second dialog opens where the first ended.
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "Save General Table table as TXT File|/prog/|" + TextFilter,
                         "Save Cost Table table as TXT File|" + folder + "|" + TextFilter}));
    EXPECT_TRUE(printer.jobs.empty());
    std::string bytes;
    ASSERT_TRUE(files::ReadWholeFile(dir.path / "A.TXT", bytes));
    // The file holds the export pages of the first table, built with printing false.
    EXPECT_EQ(bytes, PagesAsText(Jobs({&t}, {"General Table"}, false)[0].Pages));
    // A.TXT is the only file: the cancelled second save wrote nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              1);
}

// The tables view's cells as they print and as the text export writes them:
// a big value whole, a tiny one not as 0.
TEST(PrintTable, TablesViewNumbersPrintAndExportAsTheyShow)
{
    Document doc;
    // Opens the Lesson3.rbd example from the resources; the test stops if it does not open.
    ASSERT_EQ(ReadRBDFile(doc, std::string(KELVOR_TEST_DATA) + "/../../resources/examples/",
                          "Lesson3.rbd")
                  .status,
              DiagramOpenStatus::Opened);
    RBDBlockObj* pump = nullptr;
    for (int i = 1; i <= doc.NumBlocks; ++i)
        if (doc.FindBlock(i)->BlockName == "Pump_A")
            pump = doc.FindBlock(i);
    ASSERT_NE(pump, nullptr);
    // Values that test the number format: 25000000 must print whole rather than in exponent form,
    // 1e-7 as "1e-07" rather than 0, and the logistics delay 123456789 whole.
    pump->FailureParams[1] = 25000000.0;
    pump->FailureParams[2] = 1e-7;
    pump->LogisticsDelay = 123456789.0;
    // Setup fills the view's tables, among them DistroTable and GenTable used below.
    TablesView view(doc);
    view.Setup();

    TempDir dir;
    ScriptedFilePrompts prompts;
    prompts.answers = {QString::fromStdString((dir.path / "D.TXT").string()),
                       QString::fromStdString((dir.path / "G.TXT").string())};
    FileChoice choice;
    choice.Prompts = &prompts;
    RecordingTablePrinter printer;
    PrintTableContext ctx;
    ctx.Settings = Settings();
    ctx.Files = &choice;
    ctx.Printer = &printer;
    std::vector<nameObj> names(2);
    names[0].SetName("Distribution Table");
    names[1].SetName("General Table");
    const std::vector<const CellTable*> tables{&view.DistroTable, &view.GenTable};
    // The first call prints both tables to the recording printer. The second writes them to D.TXT
    // and G.TXT, in the order of the scripted answers.
    PrintTable(ctx, tables, names, "PRINTER");
    PrintTable(ctx, tables, names, "EDITOR");
    ASSERT_EQ(printer.jobs.size(), 2u);

    // Pump_A's lines, after the margin (as wide as before the model's name).
    const struct {
        const char* file;
        std::string line;
    } cases[] = {
        {"D.TXT", std::string(10, ' ') +
                      "Pump_A       Weibull   1.50000   25000000     1e-07             "
                      "Lognormal   12.0000   4.00000 " +
                      std::string(20, ' ')},
        {"G.TXT", std::string(10, ' ') +
                      "Pump_A        No       N/A   123456789      C        C     "
                      "Technicians         2          1          Dep "},
    };
    for (std::size_t j = 0; j < 2; ++j) {
        SCOPED_TRACE(cases[j].file);
        const PrintPage& page = printer.jobs[j].Pages.at(0);
        const std::string& named = page.at(1).Line;
        // Taking the margin from the model-name line keeps the check right whatever margin the
        // page's scale gives.
        const std::string m = named.substr(0, named.size() - std::string("Plant").size());
        const auto row = std::find_if(page.begin(), page.end(),
                                      [](const lineObj& l) { return l.Index == 3; });
        ASSERT_NE(row, page.end());
        EXPECT_EQ(row->Line, m + cases[j].line + "     ");
        std::string bytes;
        ASSERT_TRUE(files::ReadWholeFile(dir.path / cases[j].file, bytes));
        // The exported file holds the same line between CR LF ends, margin and trailing blanks
        // included.
        EXPECT_NE(bytes.find("\r\n" + row->Line + "\r\n"), std::string::npos);
    }
}

TEST(PrintTable, PrinterGetsEveryJobInOneDocument)
{
    const CellTable t = NamesTable(3);
    // NamesTable(0) gives no pages, so only the second table becomes a job.
    const CellTable empty = NamesTable(0);
    RecordingTablePrinter printer;
    PrintTableContext ctx;
    ctx.Printer = &printer;
    ctx.Settings = Settings();
    std::vector<nameObj> names(2);
    names[0].SetName("Empty");
    names[1].SetName("Events Table");
    PrintTable(ctx, {&empty, &t}, names, "PRINTER");
    // The document is begun once, under the first name, though that table prints nothing. Its page
    // count covers only the one page of "Events Table".
    EXPECT_EQ(printer.documents, (std::vector<std::string>{"Empty"}));
    EXPECT_EQ(printer.pageCounts, std::vector<int>{1}); // the print dialog's last page
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].Title, "Events Table");
    EXPECT_EQ(printer.ended, 1);
}

TEST(PrintTable, PrintsToPdfWithoutADialog)
{
    TempDir dir;
    const QString pdf = QString::fromStdString((dir.path / "t.pdf").string());
    // Given a file name, the printer writes a PDF without opening a dialog.
    QtTablePrinter printer(nullptr, pdf);
    PrintTableContext ctx;
    ctx.Printer = &printer;
    ctx.Settings = Settings();
    // 50 body lines need two portrait pages, of 42 and 8 lines.
    const CellTable t = NamesTable(50);
    std::vector<nameObj> names(1);
    names[0].SetName("General Table");
    PrintTable(ctx, {&t}, names, "PRINTER");
    std::string bytes;
    ASSERT_TRUE(files::ReadWholeFile(dir.path / "t.pdf", bytes));
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    // "/Count 2" is the page count in the PDF's page tree.
    EXPECT_NE(bytes.find("/Count 2"), std::string::npos); // two pages
}

// The print dialog's page range: only its pages print, counted over the whole
// document (a table of two pages, then one of one page), and each keeps its
// own "Page N of M." line.
TEST(PrintTable, PrintsOnlyThePagesOfTheRange)
{
    // Three pages over the document: pages 1 and 2 from the first table, page 3 from the second.
    const CellTable two = NamesTable(50);
    const CellTable one = NamesTable(3);
    std::vector<nameObj> names(2);
    names[0].SetName("General Table");
    names[1].SetName("Events Table");
    const struct {
        int from, to; // 0: every page
        std::vector<std::string> printed;
    } cases[] = {
        {0, 0, {"Page 1 of 2.", "Page 2 of 2.", "Page 1 of 1."}},
        {2, 2, {"Page 2 of 2."}},
        {2, 3, {"Page 2 of 2.", "Page 1 of 1."}},
        {4, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        TempDir dir;
        const QString pdf = QString::fromStdString((dir.path / "t.pdf").string());
        // The prepare callback sets PDF output and, when from is above 0, the page range, as the
        // print dialog would.
        QtTablePrinter printer(nullptr, nullptr, [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            if (c.from > 0) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(c.from, c.to);
            }
            return true;
        });
        PrintTableContext ctx;
        ctx.Printer = &printer;
        ctx.Settings = Settings();
        PrintTable(ctx, {&two, &one}, names, "PRINTER");
        std::vector<std::string> footers;
        // Only the pages that went out are returned, and each footer still reads "Page N of M."
        // within its own table.
        for (const PrintPage& page : printer.PrintedPages())
            for (const lineObj& l : page)
                if (l.Line.find("Page ") != std::string::npos)
                    footers.push_back(l.Line.substr(l.Line.find("Page ")));
        EXPECT_EQ(footers, c.printed);
        // A range past the last page prints nothing, and no PDF file is made.
        if (c.printed.empty()) {
            EXPECT_FALSE(QFile::exists(pdf));
        } else {
            EXPECT_EQ(PdfPageCount(FileBytes(pdf)), static_cast<int>(c.printed.size()));
        }
    }
}

} // namespace
} // namespace kelvor

namespace kelvor {
namespace {

// A results job whose pages differ in their widest line (wide results rows
// on the first pages, narrow spares rows on the last) prints every page in
// one character size: the one at which its widest line and longest page fit.
TEST(PrintTable, EveryPageOfAJobPrintsInOneCharacterSize)
{
    // Names of 90 characters make the results lines far wider than the spares lines, whose names
    // are short, so later pages are narrower.
    const CellTable results = NamesTable(40, "X", 90);
    const CellTable spares = NamesTable(60, "Y");
    // RESULTS names both tables, so together they form one job.
    const std::vector<PrintJob> jobs = Jobs({&results, &spares}, {"RESULTS"}, true);
    ASSERT_EQ(jobs.size(), 1u);
    const PrintJob& job = jobs[0];
    ASSERT_GE(job.Pages.size(), 3u);
    auto widest = [](const PrintPage& page) {
        std::size_t w = 0;
        for (const lineObj& l : page)
            w = std::max(w, l.Line.size());
        return w;
    };
    // Widths count bytes over whole lines, margins included.
    ASSERT_GT(widest(job.Pages.front()), widest(job.Pages.back()));

    TempDir dir;
    QtTablePrinter printer(nullptr, QString::fromStdString((dir.path / "r.pdf").string()));
    // Begin takes the title and page count and comes before PrintPages; the sizes are read before
    // End.
    ASSERT_TRUE(printer.Begin(job.Title, static_cast<int>(job.Pages.size())));
    printer.PrintPages(job);
    // One point size per printed page.
    const std::vector<double> sizes = printer.PagePointSizes();
    printer.End();
    ASSERT_EQ(sizes.size(), job.Pages.size());
    for (double size : sizes)
        EXPECT_DOUBLE_EQ(size, sizes.front());
    EXPECT_GT(sizes.front(), 3.0);
    EXPECT_LT(sizes.front(), 20.0);

    // The size is the one of the job's grid: its widest line, its longest page.
    const TextGrid grid = JobTextGrid(job);
    // Every page of a job has the same length, and here the first page holds the widest lines. So
    // the grid's columns are the first page's widest line and its rows that page's line count.
    EXPECT_EQ(grid.Columns, static_cast<int>(widest(job.Pages.front())));
    EXPECT_EQ(grid.Rows, static_cast<int>(job.Pages.front().size()));
}

} // namespace
} // namespace kelvor
