#pragma once
// The empirical data dialog ("EmpDataBox"): a thin widget over EmpiricalTable, and
// its opener, which the block properties dialog calls when "Empirical" is chosen.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/BlockDetails.h"
#include "dialogs/DialogContext.h"
#include "dialogs/EmpiricalTable.h"

namespace Ui {
class EmpDataBox;
}

namespace kelvor {

class Document;

class DataBoxObj : public QDialog {
    Q_OBJECT
public:
    // chooseFile: the file prompt of the Get button (full path, "" for none);
    // unset: no file can be chosen.
    DataBoxObj(const DialogContext& ctx, Document& doc, const std::vector<double>& points,
               bool isEmpirical, std::function<std::string()> chooseFile,
               QWidget* parent = nullptr);
    ~DataBoxObj() override;

    EmpiricalTable& Table() { return table_; }
    Ui::EmpDataBox& Form() { return *ui_; }
    // Shows the table's state in the widgets.
    void ShowTable();

private:
    void PickRow(int row);
    void EnterValue();
    void DeletePoint();
    void GetFile();
    int AskAppend(const std::vector<std::string>& lines);
    void AfterPick();

    const DialogContext& ctx_;
    Document& doc_;
    EmpiricalTable table_;
    std::function<std::string()> chooseFile_;
    Ui::EmpDataBox* ui_;
};

// Edits `points`, the list of a distribution whose current code is `currentDist`.
// OK with points replaces the list and makes the code 16; OK with an empty table
// and Cancel leave the list alone and count as cancelled. The point count is the
// table's at the end, except after Cancel on a distribution that is not yet
// empirical, which gives 0.
EmpiricalEditResult EditEmpiricalData(const DialogContext& ctx, Document& doc,
                                      std::vector<double>& points, int& currentDist,
                                      const std::function<std::string()>& chooseFile,
                                      QWidget* parent = nullptr);

} // namespace kelvor
