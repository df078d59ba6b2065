#pragma once
// What the editor hands the dialogs it opens: its window as the parent, its alert
// box, help pages, sounds. Dialogs never see the Editor itself.

#include "dialogs/DialogContext.h"
#include "dialogs/Help.h"

namespace kelvor {

class Editor;

// ShowHelp as the editor offers it: the program folder's pages, the editor's
// help opener, sound and alert box.
HelpService MakeHelpService(Editor& editor);

// A dialog context over the editor's window. It owns the help service its
// context points at, so it is neither copied nor moved: make one where a dialog
// is opened and pass Context on.
struct EditorDialogs {
    explicit EditorDialogs(Editor& editor);
    EditorDialogs(const EditorDialogs&) = delete;
    EditorDialogs& operator=(const EditorDialogs&) = delete;

    HelpService Help;
    DialogContext Context;
};

} // namespace kelvor
