#pragma once
// An editor started offscreen with the program's menu bar, answering every
// alert, file prompt and question form from scripts, and helpers that read the
// menu's state as a set of item names.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/AlertBox.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"
#include "print/PrintTable.h"
#include "print/ViewerHandOff.h"
#include "tests/support/AlertDoubles.h"
#include "tests/support/PrintDoubles.h"
#include "tests/support/ServiceDoubles.h"

namespace kelvor::testing {

using Names = std::set<std::string>;

inline Names Union(std::initializer_list<Names> parts)
{
    Names all;
    for (const Names& p : parts)
        all.insert(p.begin(), p.end());
    return all;
}

// The items each condition group switches ("AddMenu" is the second menu's first
// entry), and the help item that no group touches.
inline const Names G1{"PrintSelectItem", "CutItem", "CopyItem"};
inline const Names G2{"SaveItem", "SaveAsItem", "PrintItem", "TableItem"};
inline const Names G3{"PasteItem"};
inline const Names G4{"SimulateItem"};
inline const Names G5{"CloseItem", "AddMenu", "DefaultsItem", "SpareItem", "prefItem"};
inline const Names G6{"NewItem", "OpenItem", "AboutItem", "File1", "File2", "File3", "File4"};
inline const Names G7{"ClearItem"};
inline const Names G8{"DetailsItem"};
inline const Names G9{"ExitItem"};
inline const Names G12{"SelectAll", "PhaseItem"};
inline const Names G14{"MassEdItem"};
inline const Names G15{"PrintSetupItem"};
inline const Names Help{"HelpItem"};
inline const Names AllSwitched =
    Union({G1, G2, G3, G4, G5, G6, G7, G8, G9, G12, G14, G15, Help});

// A diagram is open with elements, nothing selected, nothing copied.
inline const Names ModelOpenItems = Union({G2, G4, G5, G6, G9, G12, G15, Help});
// No diagram is open.
inline const Names ClosedItems = Union({G6, G9, Help});

class EditorFixture : public ::testing::Test {
protected:
    // The fixture's scripted services and folders, no intro, dialogs run by
    // script; no menus, printer or viewer.
    EditorServices ScriptedServices()
    {
        EditorServices services;
        services.Alerts = &alerts;
        services.FilePrompts = &filePrompts;
        services.Help = &help;
        services.ProgramDir = programDir.path() + "/";
        services.ConfigDir = configDir.path() + "/";
        services.IntroBoxMs = 0;
        services.IntroFaceMs = 0;
        services.Exec = [this](QDialog& d) { return RunDialog(d); };
        return services;
    }

    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ProgramDir = programDir.path().toStdString() + "/";
        EditorServices services = ScriptedServices();
        services.MakeMenuBar = [this](Editor& e) { return MakeMenuBar(e); };
        services.Tables = &tablePrinter;
        services.Viewer = &viewer;
        editor = std::make_unique<Editor>(services);
        editor->Quit = [this] { ++quits; };
        editor->StartUp();
        menu = dynamic_cast<mainMenuObj*>(editor->MenuBar());
        ASSERT_NE(menu, nullptr);
        menu->Files().AskForm = [this](const std::string& form, const std::string& headline) {
            askedForms.push_back(form);
            askedHeadlines.push_back(headline);
            if (formAnswers.empty())
                return std::string("CancelButton");
            std::string answer = formAnswers.front();
            formAnswers.pop_front();
            return answer;
        };
        menu->RunPrintSetup = [this] { ++printSetups; };
    }

    // The menus the editor gets: the program's own.
    virtual std::unique_ptr<MainMenu> MakeMenuBar(Editor& e) { return MakeMainMenu(e); }

    Document& Doc() { return editor->Doc(); }

    // Enabled items among those the groups switch.
    Names Enabled() const
    {
        Names names;
        for (const MenuItemState& s : menu->ItemStates()) {
            const std::string name = s.item == menu->SecondMenuFirstEntry()
                                         ? std::string("AddMenu")
                                         : s.item->objectName().toStdString();
            if (AllSwitched.count(name) && s.item->isEnabled())
                names.insert(name);
        }
        return names;
    }
    bool AoItemShown() const
    {
        return menu->FindDescendant(QStringLiteral("AoItem"), AoItemId)->isVisible();
    }

    // Alerts shown so far.
    const std::vector<AlertRequest>& Alerts() const { return alertPrompt.requests; }

    // Writes a text file into the program folder (or a subfolder of it).
    std::string WriteFile(const std::string& relative, const std::string& text)
    {
        const std::string path = ProgramDir + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }

    // Runs one of the editor's modal dialogs: shown, worked by the next step of
    // dialogSteps (which ends it through its buttons), then hidden. Without a
    // step left the dialog is cancelled (a failure of the test when
    // unexpectedDialogFails).
    int RunDialog(QDialog& d)
    {
        dialogsRun.push_back(d.objectName().toStdString());
        d.show();
        if (dialogSteps.empty()) {
            if (unexpectedDialogFails)
                ADD_FAILURE() << "a dialog opened that the test did not expect";
            d.reject();
        } else {
            const auto step = dialogSteps.front();
            dialogSteps.pop_front();
            step(d);
        }
        d.hide();
        return d.result();
    }

    // Picks a menu item as the user would.
    void Pick(int id) { menu->ItemById(id)->trigger(); }

    QTemporaryDir programDir;
    QTemporaryDir configDir; // the user's settings folder
    std::string ProgramDir;
    ScriptedAlertPrompt alertPrompt;
    AlertBox alerts{alertPrompt};
    ScriptedFilePrompts filePrompts;
    RecordingHelpOpener help;
    std::unique_ptr<Editor> editor;
    mainMenuObj* menu = nullptr;
    std::deque<std::string> formAnswers;
    std::vector<std::string> askedForms;
    std::vector<std::string> askedHeadlines; // each question's first line; "" for the form's
    int quits = 0;
    int printSetups = 0;
    std::deque<std::function<void(QDialog&)>> dialogSteps;
    bool unexpectedDialogFails = false;
    std::vector<std::string> dialogsRun; // object names, in the order run
    RecordingTablePrinter tablePrinter;
    RecordingProcessLauncher viewer;
};

} // namespace kelvor::testing
