#include "platform/qt/FileChoice.h"

#include <QFileInfo>
#include <QString>

#include "platform/qt/DialogFilePrompts.h"
#include "platform/qt/Services.h"
#include "platform/text/FileNameText.h"

namespace kelvor {

std::string FilterExtension(const std::string& filter)
{
    // "*.RBD" -> ".RBD"
    return filter.size() > 1 ? filter.substr(1) : std::string();
}

namespace {

std::string Call(const std::function<std::string()>& f)
{
    return f ? f() : std::string();
}

} // namespace

std::string ChosenFileName(const std::string& name, const std::string& filter)
{
    std::string chosen = name;
    if (chosen.empty() || chosen == "*")
        return std::string();
    const std::string ext = FilterExtension(filter);
    if (ext.empty() || EqualNoCase(LastExtension(chosen), ext))
        return chosen;
    // "pump." is "pump" with a dot left over; the extension takes its place.
    if (chosen.back() == '.')
        chosen.pop_back();
    return chosen + ext;
}

std::string OverwriteQuestionText(const std::string& found, const std::string& companionOf)
{
    std::string text = "A file named '" + found + "' already exists";
    if (!companionOf.empty())
        text += "; it is saved together with '" + companionOf + "'";
    return text + ".";
}

void FileChoice::SelectFileName(std::string& name, std::string& folder, const std::string& filter,
                                const std::string& title, bool forSave)
{
    const std::string suggestion = forSave ? name : std::string();
    name.clear();
    folder.clear();

    const QString caption = QString::fromStdString(title);
    const QString start =
        QString::fromStdString(LastDialogDir.empty() ? Call(DefaultDir) : LastDialogDir);
    const QString dialogFilter = FileDialogFilter(QString::fromStdString(filter));
    QString path;
    if (Prompts)
        path = forSave ? Prompts->SaveFileName(caption, start, QString::fromStdString(suggestion),
                                               dialogFilter)
                       : Prompts->OpenFileName(caption, start, dialogFilter);

    if (!path.isEmpty()) {
        const QFileInfo info(path);
        folder = (info.absolutePath() + QLatin1Char('/')).toStdString();
        name = info.fileName().toStdString();
        LastDialogDir = folder;
    }
    // A name chosen to write to gets the filter's extension; a name chosen to
    // read is taken as it is, since it names a file that exists.
    if (forSave)
        name = ChosenFileName(name, filter);
    else if (name == "*")
        name.clear();
    if (name.empty()) {
        name = NoFileName;
        folder = Call(NoFileDir);
    }
}

void FileChoice::SelectSaveFileName(std::string& name, std::string& folder,
                                    const std::string& filter, const std::string& title,
                                    const OverwriteQuestion& ask, const CompanionOf& companionOf)
{
    const OverwriteQuestion& question = ask ? ask : AskOverwrite;
    std::string suggestion = name == NoFileName ? std::string() : name;
    for (;;) {
        name = suggestion;
        SelectFileName(name, folder, filter, title, true);
        if (name == NoFileName)
            return;
        // A file of the chosen name in another letter case is the one the user
        // means (pump.RBD beside pump.rbd would even share its companion file):
        // it is asked about and, when the answer allows, replaced.
        const std::string existing = ExistingNameNoCase(folder, name);
        const std::string target = existing.empty() ? name : existing;
        const std::string companion = companionOf ? companionOf(folder, target) : std::string();
        if (existing.empty() && !EntryExists(folder, companion))
            return;
        const std::string text = existing.empty() ? OverwriteQuestionText(companion, name)
                                                  : OverwriteQuestionText(existing);
        // "NoButton" asks again; any other answer keeps the name.
        if (!question || question(text) != "NoButton") {
            name = target;
            return;
        }
        suggestion = name;
    }
}

std::string FileChoice::OpenPath(const std::string& filter, const std::string& title)
{
    std::string name, folder;
    SelectFileName(name, folder, filter, title, false);
    return name == NoFileName ? std::string() : folder + name;
}

std::string FileChoice::SavePath(const std::string& filter, const std::string& title)
{
    std::string name, folder;
    SelectSaveFileName(name, folder, filter, title);
    return name == NoFileName ? std::string() : folder + name;
}

} // namespace kelvor
