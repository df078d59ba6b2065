#include "dialogs/FormSupport.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

#include "dialogs/DialogContext.h"
#include "dialogs/ErrorList.h"
#include "print/CellTable.h"

namespace kelvor {

void SetUpButtonRow(QDialog& dialog, QDialogButtonBox& row, const DialogContext& ctx, int helpId,
                    const char* cancelName)
{
    if (QPushButton* ok = row.button(QDialogButtonBox::Ok))
        ok->setObjectName(QStringLiteral("OKButton"));
    if (QPushButton* cancel = row.button(QDialogButtonBox::Cancel))
        cancel->setObjectName(QString::fromLatin1(cancelName));
    if (QPushButton* help = row.button(QDialogButtonBox::Help)) {
        help->setObjectName(QStringLiteral("HelpButton"));
        help->setProperty("id", helpId);
        const DialogContext* context = &ctx;
        QObject::connect(help, &QPushButton::clicked, &dialog,
                         [context, helpId] { context->ShowHelp(std::to_string(helpId)); });
    }
    QObject::connect(&row, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(&row, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
}

void ShowErrors(const DialogContext& ctx, const std::vector<std::string>& messages)
{
    if (ctx.Alerts)
        ShowErrorList(*ctx.Alerts, messages);
}

void FocusControl(QWidget& dialog, int id)
{
    if (id == 0)
        return;
    for (QWidget* w : dialog.findChildren<QWidget*>())
        if (w->property("id").toInt() == id && w->isEnabled()) {
            w->setFocus();
            return;
        }
}

void FocusValueBox(QLineEdit& box)
{
    // A tab page sits in the tab widget's stack of pages.
    for (QWidget* page = &box; page; page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
    }
    box.setFocus();
    box.selectAll();
}

void ShowCellTable(QTableWidget& w, const CellTable& t)
{
    const int columns = std::max(0, t.Columns() - 1);
    const int rows = std::max(0, t.Lines() - 1);
    w.clear();
    w.setColumnCount(columns);
    w.setRowCount(rows);
    QStringList heads;
    for (int c = 1; c <= columns; ++c)
        heads << QString::fromStdString(t.Cell(c, 0));
    w.setHorizontalHeaderLabels(heads);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(t.Cell(c, r)));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (c > 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            w.setItem(r - 1, c - 1, item);
        }
    w.resizeColumnsToContents();
}

void FitTableToContents(QTableWidget& w)
{
    int height = 2 * w.frameWidth() + w.horizontalHeader()->sizeHint().height();
    for (int r = 0; r < w.rowCount(); ++r)
        height += w.rowHeight(r);
    int width = 2 * w.frameWidth() + w.verticalHeader()->sizeHint().width();
    for (int c = 0; c < w.columnCount(); ++c)
        width += w.columnWidth(c);
    w.setMinimumSize(width, height);
}

} // namespace kelvor
