#pragma once
// The simulation screen's tool palettes and its status face. Two palettes,
// "BigToolBar" and "SmallToolBar", hold the same buttons; one of them (or
// none) is shown at the top of the main window. The face (green, yellow or
// red) sits in the top-left corner of the diagram view while animated.

#include <QObject>
#include <QPixmap>
#include <QString>

#include <array>
#include <string>

#include "editor/SimControls.h"

class QAction;
class QLabel;
class QToolBar;

namespace kelvor {

class MainWindow;

class SimPalette : public QObject {
    Q_OBJECT
public:
    // Both palettes, built hidden; a button picked tells `pick` the command
    // of the role it shows.
    SimPalette(MainWindow& window, SimPick pick);
    ~SimPalette() override;

    // The large or the small palette shown at the top of the window; with
    // `shown` false neither.
    void Attach(bool small, bool shown);
    // Both palettes as the controls say.
    void Show(const SimControls& controls);

    QToolBar* Bar(bool small) const { return small ? small_ : big_; }
    // The button with this reference name on a palette.
    static QAction* Button(const QString& name, const QToolBar& palette);

private:
    QToolBar* Build(bool small);
    void ShowOn(QToolBar& palette, bool small, const SimControls& controls);

    MainWindow& window_;
    SimPick pick_;
    QToolBar* big_ = nullptr;
    QToolBar* small_ = nullptr;
    // The early and abort buttons end the runs (else: return and exit).
    bool endRuns_ = true;
};

class SimFace : public QObject {
    Q_OBJECT
public:
    // The pictures of the face set `faceName` (its first four characters;
    // the program's own set when it has none of that name), over the view of
    // `window`, green and shown.
    SimFace(MainWindow& window, const std::string& faceName);
    ~SimFace() override;

    // Face 1 green, 2 yellow, 3 red; shown while the faces are on.
    void Show(int face);
    // The faces on (showing `face`) or off.
    void SetOn(bool on, int face);
    int Current() const { return current_; }
    // The face shown: 1, 2 or 3; 0 when none is.
    int Shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    MainWindow& window_;
    QLabel* label_ = nullptr;
    std::array<QPixmap, 3> pictures_; // green, yellow, red
    int current_ = 1;
    bool on_ = true;
};

} // namespace kelvor
