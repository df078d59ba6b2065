/*
 * Writes the diagram's exchange text to a file, starts the viewer program on it and waits until
 * the viewer ends. WriteExchangeFile tries the exchange folder first and then one fallback folder.
 * For printing calls, marked by "/p", RunViewer also writes a printer set-up file beside the
 * exchange file, starts the viewer through the context's launcher and removes the set-up file
 * afterwards. Failures are reported through the context's alert service when one is set.
 */
#include "print/ViewerHandOff.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#include "files/FileIO.h"
#include "model/Alerts.h"
#include "print/ExchangeFile.h"
#include "print/PrinterSetup.h"

namespace kelvor {

bool QProcessLauncher::RunAndWait(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // The viewer's output and error streams go to this process's own streams instead of being
    // buffered.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The process may already have ended and emitted finished before the connections were made;
    // running the loop then would wait for a signal that never comes. Only a failed start returns
    // false, so a viewer that crashes still counts as run.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

namespace {

QString Write(const QString& dir, const std::string& text)
{
    // mkpath makes the folder and any missing parent folders, and fails when they cannot be made.
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return {};
    const QString path = QDir(dir).filePath(QString::fromLatin1(ExchangeFileName));
    // WriteFilesTogether returns an error text, which is empty on success.
    if (files::WriteFilesTogether({{path.toStdString(), text}}).empty())
        return path;
    return {};
}

// Hands a printing viewer the printer set-up's choices in the file beside the
// exchange file. That name belongs to the hand-off: whatever stands there from
// an earlier run goes first, so that a viewer never prints from a stale set-up.
// Without a set-up, or when the set-up cannot be written (said in an alert),
// the viewer prints without one. The path written, or empty.
std::filesystem::path WritePrinterSetupFile(const ViewerContext& ctx, const QString& exchangePath)
{
    const std::filesystem::path path =
        QFile::encodeName(PrinterSetupFileFor(exchangePath)).toStdString();
    std::error_code ignored;
    // Passing the error code keeps a missing file from throwing.
    std::filesystem::remove(path, ignored);
    if (!ctx.Setup || !ctx.Setup->Chosen())
        return {};
    const std::string error = files::WriteFilesTogether({{path, ctx.Setup->ToText().toStdString()}});
    if (error.empty())
        return path;
    if (ctx.Alerts)
        ctx.Alerts->ShowAlert({"The printer set-up could not be handed to the viewer.", error,
                               "The viewer prints the diagram without it.     "},
                              false, false, true);
    return {};
}

bool RunViewer(const ViewerContext& ctx, const std::string& text, const QStringList& before,
               const QStringList& after)
{
    const QString path = WriteExchangeFile(ctx, text);
    if (path.isEmpty() || !ctx.Launcher)
        return false;
    const std::filesystem::path setup =
        before.contains(QStringLiteral("/p")) ? WritePrinterSetupFile(ctx, path)
                                              : std::filesystem::path();
    // The name is appended directly, so ProgramDir must end with its separator.
    const QString program = ctx.ProgramDir + QString::fromLatin1(ViewerProgramName);
    const bool started = ctx.Launcher->RunAndWait(program, before + QStringList{path} + after);
    // The viewer has read its set-up (or never will).
    if (!setup.empty()) {
        std::error_code ignored;
        std::filesystem::remove(setup, ignored);
    }
    if (!started) {
        if (ctx.Alerts)
            ctx.Alerts->ShowAlert({"The viewer program " + program.toStdString() +
                                   " could not be started.     "},
                                  false, false, true);
        return false;
    }
    return true;
}

} // namespace

QString WriteExchangeFile(const ViewerContext& ctx, const std::string& text)
{
    QString path = Write(ctx.ExchangeDir, text);
    if (path.isEmpty()) {
        QString fallback = ctx.FallbackDir;
        // Only the first non-empty fallback is tried: when a given FallbackDir cannot be written,
        // neither the runtime folder nor the cache folder is tried after it.
        if (fallback.isEmpty())
            fallback = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (fallback.isEmpty())
            fallback = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        path = Write(fallback, text);
    }
    if (path.isEmpty() && ctx.Alerts)
        ctx.Alerts->ShowAlert({std::string("The file ") + ExchangeFileName +
                               " for the viewer could not be written.     "},
                              false, false, true);
    return path;
}

bool ViewDiagram(const ViewerContext& ctx, const Document& doc)
{
    return RunViewer(ctx, ExchangeFileText(doc), {}, {});
}

bool PrintDiagram(const ViewerContext& ctx, const Document& doc, int pageCount)
{
    // The page count goes last, after the file path.
    return RunViewer(ctx, ExchangeFileText(doc), {"/p"}, {QString::number(pageCount)});
}

bool PrintSelected(const ViewerContext& ctx, const Document& doc,
                   const std::vector<const RBDBasicObj*>& selection,
                   const std::vector<const LinkObj*>& links)
{
    return RunViewer(ctx, SelectionExchangeText(doc, selection, links), {"/p"}, {"1"});
}

} // namespace kelvor
