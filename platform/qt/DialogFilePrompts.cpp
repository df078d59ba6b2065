/*
 * Builds Qt's own file dialogs for the prompts. FileDialogFilter turns a command's filter such as
 * "*.RBD" into a ";;"-joined list, MakeFileDialog splits that list into the dialog's name filters
 * and sets it up as an open or save dialog, and DialogFilePrompts::Run shows it modally and
 * returns one path. An empty result always means the user cancelled.
 */
#include "platform/qt/DialogFilePrompts.h"

#include <QDir>
#include <QHeaderView>
#include <QTreeView>
#include <QStringList>

namespace kelvor {

QString FileDialogFilter(const QString& filter)
{
    const QString all = QStringLiteral("All files (*)");
    const QString pattern = filter.trimmed();
    if (pattern.isEmpty() || pattern == QLatin1String("*"))
        return all;
    QString kind;
    // The extension is the text after the last dot, upper-cased: "*.rbd" gives "RBD", hence
    // "Diagram files". A pattern without a dot is taken whole, so "abc" gives "ABC files".
    const QString ext = pattern.mid(pattern.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
    if (ext == QLatin1String("RBD"))
        kind = QStringLiteral("Diagram files");
    else if (ext == QLatin1String("OUT"))
        kind = QStringLiteral("Output files");
    else if (ext == QLatin1String("TXT"))
        kind = QStringLiteral("Text files");
    else if (ext == QLatin1String("DAT"))
        kind = QStringLiteral("Data files");
    else
        kind = ext + QStringLiteral(" files");
    // The file system tells letter case apart: both spellings are listed.
    QStringList patterns{pattern};
    // Spellings equal to the pattern are not added twice: "*.RBD" gives "*.RBD *.rbd", and "*.Rbd"
    // gives "*.Rbd *.rbd *.RBD".
    if (pattern.toLower() != pattern)
        patterns << pattern.toLower();
    if (pattern.toUpper() != pattern)
        patterns << pattern.toUpper();
    return QStringLiteral("%1 (%2);;%3").arg(kind, patterns.join(QLatin1Char(' ')), all);
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& caption,
                                            const QString& folder,
                                            const QString& suggestedName,
                                            const QString& dialogFilter, bool save)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption, folder);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setViewMode(QFileDialog::Detail);
    // SkipEmptyParts keeps an empty or trailing ";;" from adding a blank filter entry.
    dialog->setNameFilters(dialogFilter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // The suggested name is joined to the start folder, so the dialog opens in that folder
        // with the name already in the name box.
        if (!suggestedName.isEmpty())
            dialog->selectFile(QDir(folder).filePath(suggestedName));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    dialog->resize(FileDialogWidth, FileDialogHeight);
    // The size, type and date columns follow what they show; the name takes
    // the rest of the width.
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        // With last-section stretching off, only the name column (0) takes up the spare width.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    return dialog;
}

QString DialogFilePrompts::Run(QFileDialog& dialog)
{
    // Cancel and closing the window both give the empty "no choice" text.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    // Both file modes pick a single file, so the first entry is the choice. An empty list also
    // counts as no choice.
    return chosen.isEmpty() ? QString() : chosen.first();
}

QString DialogFilePrompts::OpenFileName(const QString& caption, const QString& folder,
                                        const QString& filter)
{
    // An open dialog never suggests a name.
    auto dialog = MakeFileDialog(parent_, caption, folder, QString(), filter, false);
    return Run(*dialog);
}

QString DialogFilePrompts::SaveFileName(const QString& caption, const QString& folder,
                                        const QString& suggestedName, const QString& filter)
{
    auto dialog = MakeFileDialog(parent_, caption, folder, suggestedName, filter, true);
    return Run(*dialog);
}

} // namespace kelvor
