#pragma once
// The results box "ResultsBox" of the simulation screen: the final results and
// sparing tables of the last simulation, filled once, shown and hidden by the
// simulation screen's view command. It is not modal. Its close box only hides
// it and tells the screen (CloseBoxClicked), which puts its view controls back.

#include <QDialog>

#include <functional>

#include "dialogs/ResultsTables.h"

class QLabel;
class QTableWidget;

namespace kelvor {

class ResultsBoxObj : public QDialog {
    Q_OBJECT
public:
    explicit ResultsBoxObj(QWidget* parent);

    // Shows the tables and labels (FillResultsTables) and keeps them for printing.
    void Fill(const ResultsTables& tables);
    const ResultsTables& Tables() const { return tables_; }

    QTableWidget* ResultsTable() const { return results_; }
    QTableWidget* SparesTable() const { return spares_; }

    // Called when the user closes the box with its close box, after it hid itself.
    std::function<void()> CloseBoxClicked;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QTableWidget* results_ = nullptr;
    QTableWidget* spares_ = nullptr;
    QLabel* resultsLabel_ = nullptr;
    QLabel* sparesLabel_ = nullptr;
    QLabel* mrLabel_ = nullptr;
    ResultsTables tables_;
};

} // namespace kelvor
