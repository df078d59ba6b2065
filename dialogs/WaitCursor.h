#pragma once
// The wait cursor over a window while a long fill runs: set when made, the
// window's own cursor back when it goes.

#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace kelvor {

class WaitCursor {
public:
    // `window` null: nothing happens.
    explicit WaitCursor(QWidget* window) : window_(window)
    {
        if (!window_)
            return;
        hadCursor_ = window_->testAttribute(Qt::WA_SetCursor);
        cursor_ = window_->cursor();
        window_->setCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (!window_)
            return;
        if (hadCursor_)
            window_->setCursor(cursor_);
        else
            window_->unsetCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QPointer<QWidget> window_;
    bool hadCursor_ = false;
    QCursor cursor_;
};

} // namespace kelvor
