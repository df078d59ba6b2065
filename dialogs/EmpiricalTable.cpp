/*
 * Holds the empirical table as 999 cell texts and a count of filled rows, and each point is stored
 * as FormatPoint wrote it, so Points returns the rounded value (12.3456789 comes back as
 * 12.345679). PickRow, Enter and Delete move the table between add mode, where the empty row after
 * the last point is selected, and edit mode on a filled row. LoadEmpiricalFile runs the Get button
 * through its services and fills the table with Load.
 */
#include "dialogs/EmpiricalTable.h"

#include <charconv>

#include "dialogs/ValueBox.h"
#include "model/DialogBounds.h"
#include "model/Document.h"

namespace kelvor {

namespace {

constexpr int Rows = MaxEmpiricalPoints;

// A cell holds a point as the table wrote it.
double ReadPoint(const std::string& cell)
{
    return ParseNumber(cell);
}

} // namespace

std::string FormatPoint(double value)
{
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    std::string text(buffer, result.ptr);
    // Values that round to zero from below, such as -0.0000001, would print as "-0.000000", so
    // they are shown as plain zero.
    if (text == "-0.000000")
        text = "0.000000";
    return text;
}

std::vector<std::string> AppendQuestionLines()
{
    return {"Data is currently shown in the table.     ",
            "Click yes to append to current data, no to overwrite current data?"};
}

EmpiricalTable::EmpiricalTable(const std::vector<double>& points, bool isEmpirical)
    : cells_(static_cast<std::size_t>(Rows))
{
    if (isEmpirical) {
        for (double p : points) {
            if (count_ == Rows)
                break;
            cells_[static_cast<std::size_t>(count_++)] = FormatPoint(p);
        }
    }
    SelectAfterLast();
    deleteEnabled_ = false;
}

void EmpiricalTable::SelectAfterLast()
{
    // With room left, the empty row after the last point is selected in add mode (3 points select
    // row 4). A full table selects row 999 in edit mode, so Enter overwrites that row rather than
    // writing past the end.
    if (count_ < Rows) {
        selected_ = count_ + 1;
        editMode_ = false;
    } else {
        selected_ = Rows;
        editMode_ = true;
    }
}

void EmpiricalTable::PickRow(int row)
{
    if (row >= 1 && row <= count_) {
        selected_ = row;
        deleteEnabled_ = true;
        Entry = ReadPoint(cells_[static_cast<std::size_t>(row - 1)]);
        editMode_ = true;
    } else if (count_ < Rows) {
        selected_ = count_ + 1;
        deleteEnabled_ = false;
        Entry = 0.0;
        editMode_ = false;
    } else {
        selected_ = Rows;
        deleteEnabled_ = true;
        Entry = ReadPoint(cells_[static_cast<std::size_t>(Rows - 1)]);
        editMode_ = true;
    }
}

void EmpiricalTable::Delete()
{
    if (!editMode_ || selected_ < 1 || selected_ > count_)
        return;
    const int r = selected_;
    // Erasing and then appending an empty cell shifts the later rows up and keeps all 999 cells,
    // so indexing by row stays valid.
    cells_.erase(cells_.begin() + (r - 1));
    cells_.emplace_back();
    --count_;
    // A later point that moved up stays selected with its value. Deleting the last point leaves
    // the add row selected: row 3 of 3 leaves 2 points, with row 3 in add mode.
    if (r <= count_) {
        Entry = ReadPoint(cells_[static_cast<std::size_t>(r - 1)]);
    } else {
        Entry = 0.0;
        editMode_ = false;
        deleteEnabled_ = false;
    }
}

std::string EmpiricalTable::Enter(double value)
{
    // NaN fails every comparison, so it is caught before the range check.
    if (IsNoNumber(value))
        return NotANumberMessage("Data point");
    if (!(value >= 0.0 && value < MaxEmpiricalValue))
        return bounds::DataPointMessage;
    Entry = value;
    if (editMode_) {
        cells_[static_cast<std::size_t>(selected_ - 1)] = FormatPoint(value);
        return "";
    }
    deleteEnabled_ = false;
    cells_[static_cast<std::size_t>(count_++)] = FormatPoint(value);
    SelectAfterLast();
    return "";
}

int EmpiricalTable::Load(const std::vector<double>& points, bool append)
{
    if (!append) {
        for (std::string& cell : cells_)
            cell.clear();
        count_ = 0;
    }
    int dropped = 0;
    for (double p : points) {
        // Points past the 999th are counted, not stored: 990 shown plus 20 appended keeps 9 and
        // returns 11.
        if (count_ == Rows) {
            ++dropped;
            continue;
        }
        cells_[static_cast<std::size_t>(count_++)] = FormatPoint(p);
    }
    SelectAfterLast();
    deleteEnabled_ = false;
    return dropped;
}

std::vector<double> EmpiricalTable::Points() const
{
    std::vector<double> points;
    points.reserve(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i)
        points.push_back(ReadPoint(cells_[static_cast<std::size_t>(i)]));
    return points;
}

void LoadEmpiricalFile(EmpiricalTable& table, Document& doc, const EmpiricalFileServices& services)
{
    table.SetGetEnabled(false);
    // Get stays disabled while a file is chosen and read, and every return goes through finish so
    // that it is enabled again.
    auto finish = [&table] { table.SetGetEnabled(true); };

    bool append = false;
    if (table.Count() > 0) {
        // Without an AskAppend service, a table that holds points counts as cancelled; an empty
        // table skips the question and overwrites.
        const int answer = services.AskAppend ? services.AskAppend(AppendQuestionLines()) : -1;
        if (answer < 0)
            return finish();
        append = answer == 1;
    }
    const std::string path = services.ChooseFile ? services.ChooseFile() : std::string();
    if (path.empty())
        return finish();

    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find('.');
    // Only the text after the first dot counts, and it must start with upper-case DAT: "pump.DAT"
    // passes, while "pump.dat" and "pump.v2.DAT" are refused.
    if (dot == std::string::npos || name.compare(dot + 1, 3, "DAT") != 0 ||
        name.size() < dot + 4) {
        if (services.Alert)
            services.Alert("Not a valid data file!     ", true);
        return finish();
    }
    // One open and read: a named pipe or device is refused, never waited on.
    const EmpiricalFileResult file = ReadEmpiricalFile(doc, path);
    if (!file.opened) {
        if (services.Alert)
            services.Alert(file.message, true);
        return finish();
    }
    const int shownBefore = table.Count();
    const int dropped = table.Load(file.points, append);
    if (dropped > 0 && services.Alert)
        services.Alert("The table holds 999 points at most; the last " +
                           std::to_string(dropped) + " points of the file were left out after " +
                           std::to_string(shownBefore) + " shown points.     ",
                       false);
    finish();
}

} // namespace kelvor
