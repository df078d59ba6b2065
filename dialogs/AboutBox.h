#pragma once
// The about box: the program's name over a band in which the credit lines scroll
// upwards until the box is closed.

#include <QDialog>

#include <string>
#include <vector>

#include "dialogs/Credits.h"
#include "dialogs/DialogContext.h"

class QFrame;
class QLabel;
class QTimer;

namespace kelvor {

class AboutBoxObj : public QDialog {
    Q_OBJECT
public:
    // credits: the 38 lines (see CreditLines).
    AboutBoxObj(const std::vector<std::string>& credits, QWidget* parent = nullptr);
    ~AboutBoxObj() override;

    // Runs the box modally through the context, scrolling the credits, until OK,
    // Esc or the close box.
    void ShowCredits(const DialogContext& context);

    // Starts and stops the scrolling timer (ShowCredits does both).
    void Start();
    void Stop();
    bool Scrolling() const;
    // One scrolling pass, and the labels moved to match.
    void Step();

    const CreditScroller& Scroller() const { return scroller_; }
    // The label of credit line i (1-based).
    QLabel* CreditLabel(int i) const { return labels_[static_cast<std::size_t>(i - 1)]; }
    // The band's size of one line unit in pixels (x and y).
    static constexpr int UnitWidth = 12;
    static constexpr int LineHeight = 21;

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    // Moves the labels to the scroller's positions: x in line units, except
    // the closing group, whose lines are centred in the band whatever their
    // widths, so that they line up in any font.
    void PlaceLabels();

    QFrame* band_ = nullptr;
    CreditScroller scroller_;
    std::vector<QLabel*> labels_;
    QTimer* timer_ = nullptr;
};

// Reads the credits text of the program folder ("credits.txt"; programDir ends
// with '/'); the built-in lines when it is missing.
std::vector<std::string> LoadCredits(const QString& programDir);

// The Help menu's about box with the program folder's credits, run modally over
// the context's window.
void RunAboutBoxModal(const DialogContext& context, const QString& programDir);

} // namespace kelvor
