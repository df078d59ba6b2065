#pragma once
// The empirical data dialog ("EmpDataBox") without its widgets: the table of up to
// 999 points, the entry box, add and edit mode, deleting, and loading points from
// a "*.DAT" file, appended to the shown points or replacing them.

#include <functional>
#include <string>
#include <vector>

#include "files/EmpiricalData.h"

namespace kelvor {

class Document;

// A point as the table shows it: six decimals ("12.500000").
std::string FormatPoint(double value);

class EmpiricalTable {
public:
    // The table of `points`; `isEmpirical` false starts it empty. Of more points than
    // the table holds the first 999 are shown.
    EmpiricalTable(const std::vector<double>& points, bool isEmpirical);

    // ---- what the dialog shows ----------------------------------------------------
    // Cell texts of rows 1..999 ("" for an empty row); Cells[r - 1] is row r.
    const std::vector<std::string>& Cells() const { return cells_; }
    int Count() const { return count_; }           // "NumPtsText"
    int SelectedRow() const { return selected_; }  // 1..999
    bool EditMode() const { return editMode_; }
    bool DeleteEnabled() const { return deleteEnabled_; }
    bool GetEnabled() const { return getEnabled_; }
    double Entry = 0.0;                            // "DataEntryBox"

    // ---- picks ------------------------------------------------------------------------
    // A row of the table picked (0: the title row).
    void PickRow(int row);
    // The delete button: removes the selected point (edit mode only).
    void Delete();
    // The enter button with the entry box's value (NaN: the box holds no number);
    // returns the error message of a value refused ("" when taken).
    std::string Enter(double value);
    // Points read from a file, appended or in place of the shown ones. Returns how
    // many did not fit into the table.
    int Load(const std::vector<double>& points, bool append);
    // The table's points, as read back from their cells.
    std::vector<double> Points() const;

    void SetGetEnabled(bool enabled) { getEnabled_ = enabled; }

private:
    void SelectAfterLast();

    std::vector<std::string> cells_;
    int count_ = 0;
    int selected_ = 1;
    bool editMode_ = false;
    bool deleteEnabled_ = false;
    bool getEnabled_ = true;
};

// What loading points from a file needs from the outside.
struct EmpiricalFileServices {
    // Asks append (1), overwrite (0) or cancel (-1) while points are shown.
    std::function<int(const std::vector<std::string>& lines)> AskAppend;
    // The chosen file's full path, or "" when none was chosen.
    std::function<std::string()> ChooseFile;
    // A one-line alert (an error, or information when isError is false).
    std::function<void(const std::string& message, bool isError)> Alert;
};

// The Get button: asks append or overwrite when points are shown, lets the user
// choose a file, checks its name and that it opens, reads it through
// ReadEmpiricalData (whose alerts go to the document) and loads the points.
void LoadEmpiricalFile(EmpiricalTable& table, Document& doc, const EmpiricalFileServices& services);

// The question asked before points are loaded over shown ones.
std::vector<std::string> AppendQuestionLines();

} // namespace kelvor
