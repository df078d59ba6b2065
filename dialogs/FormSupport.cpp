/*
 * Helpers the dialogs call on their widgets: captions kept in step with their buddy boxes through
 * an event filter, error alerts, focus by the integer "id" property that the button setup assigns,
 * and CellTable contents copied into read-only table widgets.
 */
#include "dialogs/FormSupport.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

#include "dialogs/DialogContext.h"
#include "dialogs/ErrorList.h"
#include "print/CellTable.h"

namespace kelvor {

namespace {

// Keeps a caption greyed and hidden with the box it names.
class CaptionFollower : public QObject {
public:
    // The follower is a child of the caption, so it is deleted with it. It syncs once at
    // construction because the box may already be disabled or hidden.
    CaptionFollower(QLabel& caption, QWidget& box) : QObject(&caption), caption_(caption), box_(box)
    {
        box.installEventFilter(this);
        Follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            Follow();
            break;
        default:
            break;
        }
        // The event is passed on, not consumed.
        return QObject::eventFilter(watched, event);
    }

private:
    void Follow()
    {
        caption_.setEnabled(box_.isEnabled());
        caption_.setHidden(box_.isHidden());
    }

    QLabel& caption_;
    QWidget& box_;
};

} // namespace

void CaptionsFollowTheirBoxes(QWidget& dialog)
{
    for (QLabel* caption : dialog.findChildren<QLabel*>())
        if (QWidget* box = caption->buddy())
            new CaptionFollower(*caption, *box);
}

void ShowErrors(const DialogContext& ctx, const std::vector<std::string>& messages)
{
    if (ctx.Alerts)
        ShowErrorList(*ctx.Alerts, messages);
}

void FocusControl(QWidget& dialog, int id)
{
    // Widgets without an id property read as 0, so id 0 returns here rather than matching them. A
    // disabled match is passed over in favour of the next one.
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
            // Leaving out ItemIsEditable makes the cells read-only.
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
