/*
 * Builds and runs the about box. One hidden label per credit line is created in a band sized to
 * the scroller's visible rows. A 50 ms timer advances the CreditScroller, and after each step the
 * labels are moved, shown or hidden to match the scroller's line positions. ShowCredits starts the
 * timer, runs the box through the DialogContext and stops the timer afterwards; done also stops
 * it, so every way of closing ends the scrolling. LoadCredits reads credits.txt from the program
 * folder and gives its text, empty when unreadable, to CreditLines.
 */
#include "dialogs/AboutBox.h"

#include <QFile>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "dialogs/ButtonRow.h"
#include "ui_AboutBox.h"

namespace kelvor {

AboutBoxObj::AboutBoxObj(const std::vector<std::string>& credits, QWidget* parent)
    : QDialog(parent)
{
    Ui::AboutBox ui;
    ui.setupUi(this);
    QFrame* band = ui.CreditsBand;
    band_ = band;
    band->setBackgroundRole(QPalette::Base);
    band->setAutoFillBackground(true);
    // The band holds every row from BandTop to BandBottom inclusive, plus 4 pixels: 2 for the top
    // offset PlaceLabels adds and 2 below. If the two were 9 rows apart, the height would be (9 +
    // 1) * 21 + 4 = 214.
    band->setFixedHeight((static_cast<int>(CreditScroller::BandBottom - CreditScroller::BandTop) + 1) *
                             LineHeight + 4);
    DialogContext context;
    context.Parent = parent;
    SetUpButtonRow(*this, context, FormButtons(*this));

    for (int i = 1; i <= CreditScroller::LineCount; ++i) {
        auto* label = new QLabel(band);
        // Lines beyond the end of credits get an empty label, so a label exists for each of the
        // LineCount lines and CreditLabel(i) can be indexed for any i from 1 to LineCount.
        const std::string text = i <= static_cast<int>(credits.size())
                                     ? credits[static_cast<std::size_t>(i - 1)]
                                     : std::string();
        label->setText(QString::fromStdString(text));
        if (CreditScroller::IsHeading(i)) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        // The width is fixed here from the text and the font, bold or not; PlaceLabels relies on
        // it to centre the closing group.
        label->adjustSize();
        label->hide();
        labels_.push_back(label);
    }
    // This first placement may use a band width that is not final yet, which is why showEvent
    // places the labels again.
    PlaceLabels();

    timer_ = new QTimer(this);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, &AboutBoxObj::Step);
}

AboutBoxObj::~AboutBoxObj() = default;

void AboutBoxObj::PlaceLabels()
{
    for (int i = 1; i <= CreditScroller::LineCount; ++i) {
        const CreditScroller::Line& line = scroller_.At(i);
        QLabel* label = CreditLabel(i);
        const int x = CreditScroller::IsClosingGroup(i)
                          ? (band_->width() - label->width()) / 2
                          : static_cast<int>(line.x * UnitWidth);
        // y counts line units down from BandTop, LineHeight pixels each, plus a 2-pixel margin. A
        // line at BandTop + 1.5 lands at int(31.5) + 2 = 33.
        label->move(x, static_cast<int>((line.y - CreditScroller::BandTop) * LineHeight) + 2);
        label->setVisible(line.shown);
    }
}

void AboutBoxObj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceLabels(); // the band has its final width now
}

void AboutBoxObj::Start()
{
    timer_->start();
}

void AboutBoxObj::Stop()
{
    timer_->stop();
}

bool AboutBoxObj::Scrolling() const
{
    return timer_->isActive();
}

void AboutBoxObj::Step()
{
    scroller_.Step();
    PlaceLabels();
}

void AboutBoxObj::ShowCredits(const DialogContext& context)
{
    Start();
    // The timer keeps running for the whole of Run; stopping it afterwards covers a Run that
    // returns without passing through done.
    context.Run(*this);
    Stop();
}

void AboutBoxObj::done(int result)
{
    // OK, Esc and the close box all end here: the scrolling stops with the box.
    Stop();
    QDialog::done(result);
}

std::vector<std::string> LoadCredits(const QString& programDir)
{
    // The file name is appended directly, so programDir must already end with '/'.
    QFile file(programDir + QStringLiteral("credits.txt"));
    std::string text;
    // An unreadable or missing file leaves text empty, and CreditLines works out the lines from
    // that empty text.
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll().toStdString();
    return CreditLines(text);
}

void RunAboutBoxModal(const DialogContext& context, const QString& programDir)
{
    // The box lives on the stack; its timer was created with the box as parent and is destroyed
    // with it.
    AboutBoxObj box(LoadCredits(programDir), context.Parent);
    box.ShowCredits(context);
}

} // namespace kelvor
