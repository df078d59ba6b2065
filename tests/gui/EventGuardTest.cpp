// No exception leaves a Qt event handler: what a dialog's button, a queued
// call or any other handler throws is reported like a failed menu command (the
// internal-error alert, the diagram kept) or, for a fatal error, ends the
// program through its fatal-error path.

#include "MenuTestFixture.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "dialogs/EmpDataBox.h"
#include "editor/EditorDialogs.h"
#include "editor/EventGuard.h"
#include "model/Block.h"
#include "platform/sim/Fatal.h"

using namespace kelvor;
using namespace kelvor::testing;

namespace {

// Qt's own frames between the event delivery and a throwing slot (the button's
// click, a guarded pointer) are not unwound cleanly, so the few bytes they
// hold are lost: the guard is the last net, not a way to throw through Qt.
// The leak checker is told not to count what is allocated meanwhile.
class QtFramesMayLeak {
public:
#if defined(__SANITIZE_ADDRESS__)
    QtFramesMayLeak() { __lsan_disable(); }
    ~QtFramesMayLeak() { __lsan_enable(); }
#else
    QtFramesMayLeak() {}
    ~QtFramesMayLeak() {}
#endif
    QtFramesMayLeak(const QtFramesMayLeak&) = delete;
    QtFramesMayLeak& operator=(const QtFramesMayLeak&) = delete;
};

class EventGuardTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Doc().NewBlock().SetName("PUMP", {0});
        Doc().DiagramModified = 1;
    }

    // The diagram is still there, changed and unsaved, and the program runs on.
    void ExpectDiagramKept()
    {
        EXPECT_TRUE(editor->ModelOpen);
        ASSERT_EQ(Doc().Blocks.size(), 1u);
        EXPECT_EQ(Doc().FindBlock(1)->BlockName, "PUMP");
        EXPECT_EQ(Doc().DiagramModified, 1);
        EXPECT_FALSE(editor->Closed);
        EXPECT_EQ(quits, 0);
    }
};

TEST_F(EventGuardTest, TheApplicationIsTheGuardedOne)
{
    EXPECT_NE(dynamic_cast<KelvorApplication*>(QCoreApplication::instance()), nullptr);
}

TEST_F(EventGuardTest, ADialogButtonThatThrowsShowsTheInternalErrorAndKeepsTheDiagram)
{
    // Covers the button's own guarded pointers, made when it is shown.
    const QtFramesMayLeak unwound;
    EditorDialogs dialogs(*editor);
    DataBoxObj box(dialogs.Context, Doc(), {}, false,
                   []() -> std::string { throw std::runtime_error("the disk is on fire"); },
                   editor->Window());
    box.show();
    auto* get = box.findChild<QPushButton*>(QStringLiteral("GetButton"));
    ASSERT_NE(get, nullptr);

    QTest::mouseClick(get, Qt::LeftButton);

    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines,
              (std::vector<std::string>{
                  "ERROR: Internal error in \"Empirical Data\": the disk is on fire     ",
                  "The command was stopped; the diagram is still open.     "}));
    EXPECT_TRUE(Alerts()[0].isError);
    EXPECT_TRUE(box.isVisible());
    ExpectDiagramKept();
}

TEST_F(EventGuardTest, AQueuedCallThatThrowsIsReportedByItsName)
{
    QObject task;
    task.setObjectName(QStringLiteral("Autosave"));
    QMetaObject::invokeMethod(
        &task, [] { throw std::logic_error("no room"); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();

    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines[0], "ERROR: Internal error in \"Autosave\": no room     ");
    ExpectDiagramKept();
}

TEST_F(EventGuardTest, AFatalErrorInAHandlerEndsTheProgramThroughItsFatalPath)
{
    // The changed diagram is offered for saving first; not saved, it goes.
    formAnswers = {"NoButton"};
    std::size_t alertsAtQuestion = 0;
    auto ask = menu->Files().AskForm;
    menu->Files().AskForm = [&](const std::string& form, const std::string& headline) {
        alertsAtQuestion = Alerts().size();
        return ask(form, headline);
    };
    QObject task;
    QMetaObject::invokeMethod(
        &task, [] { sim::Fatal("WAIT statement has been interrupted - no interrupt clause."); },
        Qt::QueuedConnection);
    QCoreApplication::processEvents();

    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines,
              (std::vector<std::string>{
                  "WAIT statement has been interrupted - no interrupt clause.     ",
                  "KELVOR 4 ends now.     "}));
    EXPECT_EQ(askedForms, std::vector<std::string>{"CloseFileBox"});
    EXPECT_EQ(alertsAtQuestion, 1u);
    EXPECT_TRUE(editor->Closed);
    EXPECT_EQ(quits, 1);
}

} // namespace
