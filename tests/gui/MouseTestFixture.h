#pragma once
// The editor with its menu bar on a shown offscreen window at zoom 24, driven by
// QTest mouse events on the diagram view; dialogs opened from the mouse are
// answered by script steps.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <deque>
#include <functional>
#include <utility>

#include "MenuTestFixture.h"
#include "WindowTestSupport.h"
#include "editor/DiagramView.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"
#include "editor/Mouse.h"
#include "editor/Selection.h"
#include "model/Block.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor::testing {

class MouseFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        unexpectedDialogFails = true;
        EditorFixture::SetUp();
        editor->Window()->resize(1000, 800);
        editor->Window()->show();
        QCoreApplication::processEvents();
        Doc().Companion.Zoom = 24.0;
        editor->SetView(0.0, 80.0);
        mouse = editor->MouseHandler();
        ASSERT_NE(mouse, nullptr);
        vp = editor->Window()->View()->viewport();
    }

    // The program's menus, but a double click and a right click are only
    // counted (properties) and noted by kind (popups) unless countClicks is off.
    class CountingMenu : public mainMenuObj {
    public:
        CountingMenu(Editor& e, MouseFixture& f) : mainMenuObj(e, *e.Window()->menuBar()), f_(f) {}
        void ShowProperties() override { ++f_.properties; }
        void ShowPopupMenu(int kind, const QPoint&) override { f_.popups.push_back(kind); }

    private:
        MouseFixture& f_;
    };
    std::unique_ptr<MainMenu> MakeMenuBar(Editor& e) override
    {
        if (!countClicks)
            return EditorFixture::MakeMenuBar(e);
        return std::make_unique<CountingMenu>(e, *this);
    }

    QPoint At(double x, double y) const { return mouse->ViewportAt(QPointF(x, y)); }
    void Press(double x, double y, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(vp, b, m, At(x, y));
    }
    void Release(double x, double y, Qt::KeyboardModifiers m = {},
                 Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(vp, b, m, At(x, y));
    }
    void Move(double x, double y) { QTest::mouseMove(vp, At(x, y)); }
    // Press, two moves and a release; queued work (dialogs, hooks) runs after it.
    void Drag(double x0, double y0, double x1, double y1, Qt::KeyboardModifiers m = {})
    {
        Press(x0, y0, m);
        Move((x0 + x1) / 2, (y0 + y1) / 2);
        Move(x1, y1);
        Release(x1, y1, m);
        Settle();
    }
    void ClickAt(double x, double y, Qt::KeyboardModifiers m = {},
                 Qt::MouseButton b = Qt::LeftButton)
    {
        Press(x, y, m, b);
        Release(x, y, m, b);
        Settle();
    }
    void Settle() { QCoreApplication::processEvents(); }

    // The centre of an element's picture.
    static QPointF CentreOf(const RBDBasicObj& e)
    {
        return QPointF(e.PositionX + 0.26, e.PositionY - 0.21);
    }
    void ClickOn(const RBDBasicObj& e, Qt::KeyboardModifiers m = {},
                 Qt::MouseButton b = Qt::LeftButton)
    {
        const QPointF c = CentreOf(e);
        ClickAt(c.x(), c.y(), m, b);
    }
    // Draws a link (link mode must be on).
    void LinkFromTo(const RBDBasicObj& a, const RBDBasicObj& b)
    {
        const QPointF p = CentreOf(a), q = CentreOf(b);
        Drag(p.x(), p.y(), q.x(), q.y());
    }

    // Dialog steps.
    static void ClickButton(QDialog& d, const char* name)
    {
        auto* b = d.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(8, b->width() / 2), b->height() / 2));
    }
    static void TypeInto(QDialog& d, const char* name, const QString& text)
    {
        auto* box = d.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    void ExpectBlockDialog(const QString& name)
    {
        dialogSteps.push_back([name](QDialog& d) {
            TypeInto(d, "BlockLabel", name);
            ClickButton(d, "OKButton");
        });
    }
    void ExpectNodeDialog(const char* roleButton)
    {
        dialogSteps.push_back([roleButton](QDialog& d) {
            ClickButton(d, roleButton);
            ClickButton(d, "OKButton");
        });
    }
    void ExpectCancelledDialog()
    {
        dialogSteps.push_back([](QDialog& d) { ClickButton(d, "CancelButton"); });
    }

    // Places one element with the add mode on: a press at (x + 0.3, y - 0.2)
    // lands the element on (x, y).
    void PlaceAt(double x, double y)
    {
        ClickAt(x + 0.3, y - 0.2);
    }

    // A diagram built through the model API (its pictures follow at Show()).
    RBDBlockObj& NewBlockAt(double x, double y)
    {
        RBDBlockObj& b = Doc().NewBlock();
        b.CopyBlockData(*Doc().DefaultBlock, false);
        b.DrawAt(x, y);
        return b;
    }
    RBDNodeObj& NewNodeAt(int type, double x, double y)
    {
        RBDNodeObj& n = Doc().NewNode();
        n.SetType(type);
        n.SetNumber(type == NodeTypeStart ? -1 : type == NodeTypeEnd ? -2 : n.Id);
        n.DrawAt(x, y);
        return n;
    }
    LinkObj& NewLinkBetween(RBDBasicObj& from, RBDBasicObj& to)
    {
        return windowtest::Connect(Doc(), from, to);
    }
    // Shows the diagram built so far with the menu of an open diagram.
    void Show()
    {
        editor->RefreshDrawing();
        menu->EnableAllItems();
        Doc().DiagramModified = 0;
    }
    // Two blocks at (10, 70) and (12, 70) with a link between them, shown,
    // both selected and copied.
    std::pair<RBDBlockObj*, RBDBlockObj*> CopyLinkedPair()
    {
        RBDBlockObj& p = NewBlockAt(10, 70);
        RBDBlockObj& q = NewBlockAt(12, 70);
        NewLinkBetween(p, q);
        Show();
        ClickOn(p);
        ClickOn(q, Qt::ControlModifier);
        Pick(CopyItemId);
        return {&p, &q};
    }

    Mouse* mouse = nullptr;
    QWidget* vp = nullptr;
    bool countClicks = true;
    int properties = 0;
    std::vector<int> popups;
};

} // namespace kelvor::testing
