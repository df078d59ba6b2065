// Text that is no number, typed into a value box of each dialog: OK refuses it
// with a message that names the field, and the box still shows what was typed
// when the dialog comes back.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/BlockDetailsBox.h"
#include "dialogs/EventsBox.h"
#include "dialogs/MassEditBox.h"
#include "dialogs/NodeBox.h"
#include "dialogs/NodeEdit.h"
#include "dialogs/NodePathBox.h"
#include "dialogs/PoolsBox.h"
#include "dialogs/PreferencesBox.h"
#include "dialogs/YAxisBox.h"
#include "engine/RunPipeline.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"
#include "tests/gui/ElementDialogsTestSupport.h"

namespace kelvor {
namespace {

using dialogtest::Click;
using dialogtest::Control;
using dialogtest::ScriptedDialogs;
using dialogtest::Type;

// One dialog as the test opens it: `open` runs it on the scripted context,
// `before` sets it up to use the box, `ok` is its confirming button.
struct Entry {
    const char* what;
    std::function<void(const DialogContext&, Document&)> open;
    // This is the object name of the QLineEdit the text is typed into.
    const char* box;
    // This may be empty; the event, node, path and y-axis entries need no preparation.
    std::function<void(QDialog&)> before;
    // This is the object name of the confirming button: "OK" in preferences, "Create" in pools,
    // "OKButton" elsewhere.
    const char* ok;
    // This is the single error line expected: the field name in quotes, followed by the trailing
    // spaces NotANumberMessage adds.
    std::string message;
};

// Types `text` into the entry's box and confirms; the dialog must come back
// with the text still there; then it is cancelled.
void ExpectRefused(const Entry& e, const QString& text)
{
    SCOPED_TRACE(std::string(e.what) + " \"" + text.toStdString() + "\"");
    Document doc;
    ScriptedDialogs s;
    // The check sets this flag, so a dialog that never comes back for checking fails the test.
    bool checked = false;
    auto check = [&](QDialog& d) {
        EXPECT_EQ(Control<QLineEdit>(d, e.box)->text(), text);
        checked = true;
        // Cancelling after the check ends the dialog, so the open function can return.
        d.reject();
    };
    // The steps run in order, one for each time a dialog is shown. The first step types and
    // confirms. The second checks the dialog when it is shown again after refusing.
    s.steps = {[&](QDialog& d) {
                   if (e.before)
                       e.before(d);
                   Type(d, e.box, text);
                   Click(d, e.ok);
                   // A dialog that checks its button without closing is still open.
                   if (d.isVisible())
                       check(d);
               },
               check};
    e.open(s.ctx, doc);
    EXPECT_TRUE(checked);
    // Exactly one alert is expected: the refusal raises its message once, and cancelling adds
    // none.
    ASSERT_EQ(s.alerts.alerts.size(), 1u);
    EXPECT_EQ(s.alerts.alerts[0].lines, std::vector<std::string>{e.message});
    EXPECT_TRUE(s.alerts.alerts[0].isError);
}

RBDBlockObj& NewBlock(Document& doc, bool event)
{
    if (event)
        return dialogtest::NewEventBlock(doc);
    RBDBlockObj& b = doc.NewBlock();
    // Plain blocks take their data from the document's default block.
    b.CopyBlockData(*doc.DefaultBlock, false);
    return b;
}

const std::vector<Entry>& Entries()
{
    // The entries are built once. Their lambdas capture nothing, so the static vector serves both
    // tests.
    static const std::vector<Entry> entries = {
        {"event", [](const DialogContext& c, Document& doc) {
             ShowEventProperties(c, doc, NewBlock(doc, true));
         },
         "ProbVal", {}, "OKButton", "'Probability of success' value is not a number!     "},
        {"block", [](const DialogContext& c, Document& doc) {
             ShowBlockDetails(c, doc, NewBlock(doc, false), "901");
         },
         "FailVal_1", [](QDialog& d) { dialogtest::ShowPage(d, "DistroTab"); }, "OKButton",
         "'Failure Mean' value is not a number!     "},
        {"node", [](const DialogContext& c, Document& doc) {
             RBDNodeObj& n = doc.NewNode();
             n.SetType(NodeTypeConnect);
             // The node is numbered with its own id before its dialog opens.
             n.SetNumber(n.Id);
             ShowNodeProperties(c, doc, n, NodeTypeConnect);
         },
         "NodeNum", {}, "OKButton", "'Node number' value is not a number!     "},
        {"pools", [](const DialogContext& c, Document& doc) {
             ShowPoolsBox(c, doc);
         },
         "PoolCostBox",
         [](QDialog& d) {
             auto* name = Control<QComboBox>(d, "ComboBox");
             // A pool name is entered first, so the missing name is not what Create objects to.
             name->setEditText("Spares");
         },
         "Create", "'Cost per spare' value is not a number!     "},
        {"mass edit", [](const DialogContext& c, Document& doc) {
             RBDBlockObj& e = NewBlock(doc, true);
             ShowMassEdit(c, doc, {&e});
         },
         "SuccessValBox",
         [](QDialog& d) {
             dialogtest::ShowPage(d, "EventTab");
             // Ticking SuccessBox is the step that brings the success value box into use on the
             // event page.
             Click(d, "SuccessBox");
         },
         "OKButton", "'Set success probability' value is not a number!     "},
        {"zoom", [](const DialogContext& c, Document&) {
             double zoom = 24.0;
             // The zoom variable is local. The test looks only at the box and the alert, never at
             // what the dialog writes back.
             ShowZoomBox(c, zoom);
         },
         "CustomVal", [](QDialog& d) { Click(d, "CusRadButton"); }, "OKButton",
         "'Custom zoom' value is not a number!     "},
        {"preferences", [](const DialogContext& c, Document& doc) {
             PreferencesValues v;
             v.Zoom = 24.0;
             v.FaceName = "Face";
             ShowPreferences(c, doc, v);
         },
         "ZoomValBox", [](QDialog& d) { Click(d, "CustomRadButton"); }, "OK",
         "'Custom zoom' value is not a number!     "},
        {"good paths", [](const DialogContext& c, Document&) {
             double value = 1.0;
             RunNodePathBox(c, "n2", 3, value, false);
         },
         "PathValueBox", {}, "OKButton", "'Paths that must be good' value is not a number!     "},
        {"y-axis range", [](const DialogContext& c, Document&) {
             double minimum = 0.0;
             double maximum = 1.0;
             AskYAxisRange(c, minimum, maximum);
         },
         "YAxisMin", {}, "OKButton", "'Minimum availability' value is not a number!     "},
    };
    return entries;
}

TEST(ValueEntryTest, EveryKindOfNoNumberIsRefusedAndKept)
{
    const Entry& event = Entries().front();
    // The event dialog alone is tried with every kind of no-number text: a comma decimal, a unit,
    // an overflowing "1e400", "inf" and the empty text.
    for (const char* text : {"abc", "1,5", "2000 h", "1e400", "inf", ""})
        ExpectRefused(event, QString::fromUtf8(text));
}

TEST(ValueEntryTest, EveryDialogRefusesNoNumberAndKeepsIt)
{
    // Every dialog gets the same text, a number with a unit attached.
    for (const Entry& e : Entries())
        ExpectRefused(e, QStringLiteral("2000 h"));
}

} // namespace
} // namespace kelvor
