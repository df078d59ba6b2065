#include "dialogs/ResultsBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTableWidget>

#include "dialogs/FormSupport.h"
#include "dialogs/WaitCursor.h"
#include "ui_ResultsBox.h"

namespace kelvor {

ResultsBoxObj::ResultsBoxObj(QWidget* parent) : QDialog(parent)
{
    Ui::ResultsBox ui;
    ui.setupUi(this);
    results_ = ui.ResultsTable;
    spares_ = ui.SparesTable;
    resultsLabel_ = ui.ResultsLabel;
    sparesLabel_ = ui.SparesLabel;
    mrLabel_ = ui.MRLabel;
}

void ResultsBoxObj::Fill(const ResultsTables& tables)
{
    const WaitCursor wait(parentWidget());
    tables_ = tables;
    ShowCellTable(*results_, tables.Results);
    ShowCellTable(*spares_, tables.Spares);
    resultsLabel_->setText(QString::fromStdString(tables.ResultsLabel));
    sparesLabel_->setText(QString::fromStdString(tables.SparesLabel));
    mrLabel_->setText(QString::fromStdString(tables.MRLabel));
    // The results table shows all its rows and columns without scrolling.
    FitTableToContents(*results_);
    adjustSize();
}

void ResultsBoxObj::closeEvent(QCloseEvent* event)
{
    // The box is kept: the view command shows it again with the same contents.
    event->ignore();
    hide();
    if (CloseBoxClicked)
        CloseBoxClicked();
}

void ResultsBoxObj::reject()
{
    // Esc acts as the close box.
    close();
}

} // namespace kelvor
