#pragma once
// The file prompts as Qt's own (non-native) file dialogs, in the detail view and
// large enough to show the name, size and date columns. The save dialog does
// not ask about overwriting: the file choice (platform/qt/FileChoice.h) asks
// that with the program's own box, after its extension rule.

#include <QFileDialog>
#include <QString>

#include <memory>

#include "platform/qt/Services.h"

class QWidget;

namespace kelvor {

// The dialog's filter list for a file commands' filter such as "*.RBD": the
// files of that extension in either letter case, then all files, as separate
// entries joined by ";;": "Diagram files (*.RBD *.rbd);;All files (*)".
QString FileDialogFilter(const QString& filter);

// The size a file dialog opens with: wide enough for the name, size, type and
// date columns.
inline constexpr int FileDialogWidth = 860;
inline constexpr int FileDialogHeight = 520;

// A file dialog as the prompts run it: Qt's own dialog (never the desktop's),
// opening in `folder` (with `suggestedName` selected for a save), listing the
// files of `dialogFilter` (a list built by FileDialogFilter) in the detail view.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& caption,
                                            const QString& folder,
                                            const QString& suggestedName,
                                            const QString& dialogFilter, bool save);

class DialogFilePrompts : public FilePromptService {
public:
    explicit DialogFilePrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    // `filter` is a dialog filter list (FileDialogFilter), handed on as it is.
    QString OpenFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& folder,
                         const QString& suggestedName, const QString& filter) override;

private:
    QString Run(QFileDialog& dialog);
    QWidget* parent_ = nullptr;
};

} // namespace kelvor
