#pragma once
// Runs the element dialogs (events, nodes, pools, mass edit) offscreen: every
// modal wait is answered by the next step of a script that works the real
// controls with QTest; alerts are recorded, help pages are only noted.

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/DialogContext.h"
#include "dialogs/Help.h"
#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor::dialogtest {

struct ScriptedDialogs {
    ScriptedDialogs()
    {
        help.ProgramDir = "/program/";
        help.FileExists = [](const std::string&) { return true; };
        help.OpenPage = [this](const std::string& page) { pages.push_back(page); };
        ctx.Alerts = &alerts;
        ctx.Help = &help;
        ctx.Exec = [this](QDialog& d) {
            d.show();
            if (runs >= steps.size()) {
                ADD_FAILURE() << "the dialog waited more often than scripted";
                d.reject();
            } else {
                steps[runs++](d);
            }
            d.hide();
            return d.result();
        };
    }

    RecordingAlerts alerts;
    HelpService help;
    std::vector<std::string> pages;
    std::vector<std::function<void(QDialog&)>> steps;
    std::size_t runs = 0;
    DialogContext ctx;
};

template <class T>
T* Control(QWidget& d, const char* name)
{
    T* w = d.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void Click(QWidget& d, const char* name)
{
    // Near the left edge: a check box or radio button stretched by its layout
    // only reacts on its indicator and text.
    if (auto* b = Control<QAbstractButton>(d, name)) {
        EXPECT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(8, b->width() / 2), b->height() / 2));
    }
}

// Replaces a box's text as the user does: select all, type over it.
inline void TypeOver(QWidget* box, const QString& text)
{
    if (box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
}

inline void Type(QDialog& d, const char* name, const QString& text)
{
    TypeOver(Control<QLineEdit>(d, name), text);
}

// An editable combo box's text.
inline void TypeCombo(QDialog& d, const char* name, const QString& text)
{
    TypeOver(Control<QComboBox>(d, name), text);
}

inline QString Text(QDialog& d, const char* name)
{
    auto* box = Control<QLineEdit>(d, name);
    return box ? box->text() : QString();
}

// A new event block "Valve" that succeeds with probability 0.5, on system stream A.
inline RBDBlockObj& NewEventBlock(Document& doc)
{
    RBDBlockObj& event = doc.NewBlock();
    BlockDataRecord r;
    r.Flags[BlockDataRecord::FlagIsEvent] = 1;
    r.Integers[BlockDataRecord::IntFailureDist] = 17;
    r.Integers[BlockDataRecord::IntFailureParamCount] = 1;
    r.Integers[BlockDataRecord::IntFailureStream] = 7;
    r.Texts = {"Valve", "unnamed", "unnamed"};
    r.FailureParams = {0.5};
    event.SetBlockData(r);
    return event;
}

inline void ShowPage(QDialog& d, const char* page)
{
    auto* tabs = d.findChild<QTabWidget*>();
    auto* w = Control<QWidget>(d, page);
    if (tabs && w)
        tabs->setCurrentWidget(w);
}

} // namespace kelvor::dialogtest
