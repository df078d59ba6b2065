/*
 * Turns cell tables into pages of fixed-width text. BuildPrintJobs walks the table names and the
 * tables side by side. TitledCopy gives each table printable titles, and PhasingPart may cut a
 * phasing table that is being printed into column parts. JobLines renders a job's tables as padded
 * text lines, and MakePages cuts those lines into pages with a header, a heading pair and a
 * numbered footer. PagesAsText joins the pages into one text. The page layout scales with the
 * longest line, so wider tables get wider margins and more lines per page.
 */
#include "print/TablePages.h"

#include <algorithm>
#include <cmath>

#include "engine/Reports.h"
#include "files/FileTokens.h"
#include "platform/text/NumberText.h"
#include "platform/text/OutStream.h"

namespace kelvor {

namespace {

std::string Fixed6(double v)
{
    return text::FormatReal(v, 0, 6);
}

// The time range of phase k (1-based, at most ends.size()): the end of phase
// k - 1 (0 for phase 1) and its own end.
std::string PhaseRange(const std::vector<double>& ends, int k)
{
    // For k = 1 the range starts at 0, and otherwise at the previous phase's end, so ends {10, 25}
    // give the ranges 10 to 25 for phase 2 and 0 to 10 for phase 1.
    const double from = k == 1 ? 0.0 : ends[static_cast<std::size_t>(k - 2)];
    return Fixed6(from) + "-" + Fixed6(ends[static_cast<std::size_t>(k - 1)]);
}

// Titles the phase columns first.. of the copy with the time ranges of phases
// 1, 2, ...; columns past the last phase keep their own titles.
void TitlePhaseColumns(CellTable& copy, int first, const std::vector<double>& ends)
{
    const int phases = static_cast<int>(ends.size());
    // Stops at the table's last column or after the last phase, whichever comes first: with first
    // 3, two phases and last column 6, columns 3 and 4 get ranges and columns 5 and 6 keep their
    // titles.
    for (int c = first; c <= copy.LastColumn() && c - first + 1 <= phases; ++c)
        copy.SetCell(PhaseRange(ends, c - first + 1), c, 0);
}

struct KeyTitles {
    const char* key;
    std::vector<const char*> titles;
};

const std::vector<KeyTitles>& TitleTable()
{
    // Built once, on first use; keys are compared by exact text, and the first match wins.
    static const std::vector<KeyTitles> table = {
        {"MEAN", {"Parameter", "Mean", "Minimum", "Maximum", "Standard Deviation"}},
        {"START", {"Component", "Starting #", "Ending #", "Minimum", "Maximum", "# of Delays"}},
        {"Phasing",
         {"Block Name", "Phasing", "Degrade", "ALDT", "Fail", "Repair", "Resource Name",
          "Total #", "Required", "Dependency"}},
        {"Fails",
         {"Name", "Failure", "Value 1", "Value 2", "Value 3", "Value 4", "Repair", "Value 1",
          "Value 2", "Value 3", "Value 4"}},
        {"Type",
         {"Block Name", "Type", "Stock", "New", "Arrive", "Emergency", "Pool Name", "Switch",
          "Auto", "Manual"}},
        {"Prob Success",
         {"Event Name", "Success Probability", "Phasing", "Initial Cost", "Success Cost",
          "Failure Cost", "Failure Stream"}},
        {"Initial Cost",
         {"Block Name", "Initial Cost", "Spare Cost", "Operate $/Time", "Repair $/Time",
          "Resource Cost"}},
    };
    return table;
}

} // namespace

std::size_t Chars(const std::string& text)
{
    return files::CharacterCount(text);
}

namespace {

int CeilInt(double v)
{
    return static_cast<int>(std::ceil(v));
}

std::string Blanks(int n)
{
    // A negative count gives an empty string, so callers may pass a padding that works out below
    // zero.
    return std::string(static_cast<std::size_t>(std::max(0, n)), ' ');
}

std::string ResultsCell(const PageSettings& s, int column, int row)
{
    // Empty when there are no final results, or when the column or row is past the results table's
    // column or row count.
    if (!s.FinalResults || column > s.FinalResults->Columns() || row > s.FinalResults->Rows())
        return std::string();
    return s.FinalResults->Cell(column, row);
}

} // namespace

bool IsPartedPhasingName(const std::string& name)
{
    return name == "Node_Phasing_Table" || name == "Block_Phasing_Table" ||
           name == "Event_Phasing_Table";
}

CellTable TitledCopy(const CellTable& table, const std::vector<double>& phaseEndTimes)
{
    CellTable copy = table;
    const std::string& key = table.Cell(2, 0);
    // A key from the title table replaces the titles and returns at once, so only a table whose
    // key matches none of them can get phase titles below; any other key leaves the copy as it
    // was.
    for (const KeyTitles& kt : TitleTable()) {
        if (key == kt.key) {
            for (std::size_t i = 0; i < kt.titles.size(); ++i)
                copy.SetCell(kt.titles[i], static_cast<int>(i) + 1, 0);
            return copy;
        }
    }
    // A block or event phasing table has its phases from column 1 on; a node
    // phasing table shows the in-link count (1) and the node's own k (2) first,
    // which keep their titles.
    if (key == "P2")
        TitlePhaseColumns(copy, 1, phaseEndTimes);
    else if (key == "Base k")
        TitlePhaseColumns(copy, 3, phaseEndTimes);
    return copy;
}

CellTable PhasingPart(const CellTable& table, int a)
{
    const int m = table.LastColumn();
    // Each part starts where the previous one ended: with last column m = 14, part 1 takes columns
    // 0 to 6, part 2 columns 6 to 12 and part 3 columns 12 to 14, so columns 6 and 12 are printed
    // twice.
    const int first = 6 * (a - 1);
    const int last = std::min(6 * a, m);
    // Parts after the first repeat the name column, so that their lines can
    // be matched to their elements.
    const int names = a > 1 ? 1 : 0;
    // The width is the optional name column plus the range: part 2 in the example is 1 + 7 = 8
    // columns wide, while part 1 has 7 because its range already starts at column 0.
    CellTable part(names + last - first + 1, table.Lines());
    for (int line = 0; line < table.Lines(); ++line) {
        if (names)
            part.SetCell(table.Cell(0, line), 0, line);
        for (int c = first; c <= last; ++c)
            part.SetCell(table.Cell(c, line), names + c - first, line);
    }
    return part;
}

std::vector<lineObj> JobLines(const std::vector<CellTable>& tables)
{
    std::vector<lineObj> lines;
    for (const CellTable& t : tables) {
        // An empty top-left cell drops all of column 0 from the lines, not just its title.
        const int firstColumn = t.Cell(0, 0).empty() ? 1 : 0;
        // Widths in characters, so that a name with letters of several bytes
        // lines up with the others.
        std::vector<std::size_t> width(static_cast<std::size_t>(std::max(0, t.Columns())), 0);
        // Widths are measured per table over every line, the title included, so the tables of one
        // job may differ in column widths.
        for (int c = firstColumn; c < t.Columns(); ++c)
            for (int l = 0; l < t.Lines(); ++l)
                width[static_cast<std::size_t>(c)] =
                    std::max(width[static_cast<std::size_t>(c)], Chars(t.Cell(c, l)));
        for (int l = 0; l < t.Lines(); ++l) {
            std::string text;
            for (int c = firstColumn; c < t.Columns(); ++c) {
                const std::string& cell = t.Cell(c, l);
                text += ' ';
                // Width + 1 - length is at least 1, because the width is the longest cell in the
                // column, so each column takes width + 3 characters: in a column of width 5, "ab"
                // becomes a blank, four blanks, "ab" and a blank.
                text += Blanks(
                    static_cast<int>(width[static_cast<std::size_t>(c)] + 1 - Chars(cell)));
                text += cell;
                text += ' ';
            }
            lineObj line;
            // The index is the line's place within its own table, so in a job of several tables it
            // starts again at 0 for each table.
            line.SetLine(text, l);
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::vector<PrintPage> MakePages(const std::vector<lineObj>& lines, const std::string& title,
                                 bool results, const PageSettings& settings)
{
    std::size_t longest = 0; // in characters
    for (const lineObj& l : lines)
        longest = std::max(longest, Chars(l.Line));
    const int r = static_cast<int>(longest);
    const int n = static_cast<int>(lines.size());
    // Lines longer than 30 characters use the landscape numbers. The scale s grows past 1 only
    // beyond 90 (landscape) or 60 (portrait) characters: for r = 180, s = 2 gives S = 60, a margin
    // of 20, 8 header lines and 16 footer lines; for r = 20, s = 1 gives S = 44, a margin of 10, 4
    // and 8.
    const bool landscape = r > 30;
    const double s = std::max(1.0, static_cast<double>(r) / (landscape ? 90.0 : 60.0));
    const int S = CeilInt((landscape ? 30.0 : 44.0) * s);
    const int M = CeilInt(10.0 * s);
    const int H = std::max(4, CeilInt(4.0 * s));
    const int F = std::max(8, CeilInt(8.0 * s));
    // Two of the S lines go to the heading pair and the rest to table lines.
    const int perPage = S - 2;
    const int bodyLines = results ? n : n - 1;
    const int pageCount = bodyLines <= 0 ? 0 : (bodyLines + perPage - 1) / perPage;
    const std::string margin = Blanks(M);

    auto add = [](PrintPage& page, const std::string& text, int index = -1) {
        lineObj l;
        l.SetLine(text, index);
        page.push_back(std::move(l));
    };

    std::vector<PrintPage> pages;
    // next carries on across pages; outside the results layout it starts past the title line.
    int next = results ? 0 : 1;
    for (int p = 1; p <= pageCount; ++p) {
        PrintPage page;
        for (int h = 1; h <= H; ++h) {
            if (h == 2) {
                add(page, margin + settings.ModelName);
            } else if (h == 3) {
                // The title is centred over the table, but never runs into the date.
                const int pad = CeilInt(r / 2.0) -
                                CeilInt(static_cast<double>(Chars(title)) / 2.0) -
                                static_cast<int>(Chars(settings.DateText));
                add(page, margin + settings.DateText + Blanks(std::max(1, pad)) + title);
            } else {
                add(page, " ");
            }
        }
        // Each page of a plain table repeats the title line, with its index, over an underline as
        // long as the longest line. In the results layout only page 1 gets a heading pair, with
        // the run count from cell (1, 2) of the final results, so its later pages are two lines
        // shorter.
        if (!results) {
            add(page, margin + lines[0].Line + Blanks(5), lines[0].Index);
            add(page, margin + std::string(longest, '_') + Blanks(5));
        } else if (p == 1) {
            add(page, margin + "Results for " + settings.ModelName + " Simulation.  Results from " +
                          ResultsCell(settings, 1, 2) + " run(s): ");
            add(page, margin);
        }
        // After the last table line, blank lines fill the body, so every page keeps perPage body
        // lines.
        for (int b = 0; b < perPage; ++b) {
            if (next < n) {
                add(page, margin + lines[static_cast<std::size_t>(next)].Line + Blanks(5),
                    lines[static_cast<std::size_t>(next)].Index);
                ++next;
            } else {
                add(page, " ");
            }
        }
        for (int f = 1; f <= F; ++f) {
            if (f == 2)
                add(page, margin + "Page " + std::to_string(p) + " of " + std::to_string(pageCount) +
                              ".");
            else
                add(page, margin);
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

std::vector<PrintJob> BuildPrintJobs(const std::vector<const CellTable*>& tables,
                                     const std::vector<nameObj>& names, bool printing,
                                     const PageSettings& settings)
{
    std::vector<PrintJob> jobs;
    // t moves through the tables beside the names. A results entry may take two tables, so the
    // pairing is by position, and the walk stops at the first missing or null table.
    std::size_t t = 0;
    for (const nameObj& name : names) {
        if (t >= tables.size() || !tables[t])
            break;
        const CellTable& table = *tables[t++];
        if (name.Name == "RESULTS") {
            std::vector<CellTable> job;
            job.push_back(TitledCopy(table, settings.PhaseEndTimes));
            CellTable headline(2, 2);
            headline.SetCell(ResultsCell(settings, 1, 1), 1, 0);
            headline.SetCell(" ", 1, 1);
            job.push_back(headline);
            // The spares table follows the results table; without it the
            // results print with an empty spares part.
            if (t < tables.size() && tables[t])
                job.push_back(TitledCopy(*tables[t++], settings.PhaseEndTimes));
            jobs.push_back({name.Name, MakePages(JobLines(job), name.Name, true, settings)});
        } else if (IsPartedPhasingName(name.Name) && printing) {
            const CellTable copy = TitledCopy(table, settings.PhaseEndTimes);
            const int m = copy.LastColumn();
            // One part for every six columns after column 0, rounded up: last column 12 gives 2
            // parts, 14 gives 3, and a table with no column past 0 gives 1.
            const int parts = m <= 0 ? 1 : (m + 5) / 6;
            for (int a = 1; a <= parts; ++a) {
                const CellTable part = PhasingPart(copy, a);
                // Each part is a job of its own, titled with the table's name, so its page numbers
                // start again at 1.
                jobs.push_back({name.Name, MakePages(JobLines({part}), name.Name, false, settings)});
            }
        } else {
            const CellTable copy = TitledCopy(table, settings.PhaseEndTimes);
            jobs.push_back({name.Name, MakePages(JobLines({copy}), name.Name, false, settings)});
        }
    }
    return jobs;
}

std::string PagesAsText(const std::vector<PrintPage>& pages)
{
    std::string out;
    for (const PrintPage& page : pages) {
        for (const lineObj& l : page) {
            out += l.Line;
            out += text::kLineEnd;
        }
        // Two more line ends after each page's last line leave two empty lines between pages.
        out += text::kLineEnd;
        out += text::kLineEnd;
    }
    return out;
}

} // namespace kelvor
