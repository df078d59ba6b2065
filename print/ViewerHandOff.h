#pragma once
// Hands the diagram to the viewer "kelvorv" of the program folder: the exchange
// file is written (atomically) in the user's own folder, never the program
// folder (an installed program's folder is read-only and shared by every
// user), and the viewer is started with an argument list naming that file and
// waited for. The process launcher is a service so tests record the calls.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace kelvor {

class AlertService;
class Document;
class LinkObj;
class PrinterSetup;
class RBDBasicObj;

// The name of the viewer executable in the program folder.
inline constexpr const char* ViewerProgramName = "kelvorv";

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Runs the program and returns when it has ended; false when it could not
    // be started.
    virtual bool RunAndWait(const QString& program, const QStringList& arguments) = 0;
};

// QProcess: the caller's window keeps repainting while the viewer runs, but
// takes no user input until it has ended.
class QProcessLauncher : public ProcessLauncher {
public:
    bool RunAndWait(const QString& program, const QStringList& arguments) override;
};

struct ViewerContext {
    QString ProgramDir;                  // the viewer's folder, with its trailing '/'
    ProcessLauncher* Launcher = nullptr; // null: nothing is started
    AlertService* Alerts = nullptr;      // a viewer that cannot start is reported here
    // Where the exchange file goes: the user's settings folder (made when
    // missing); empty or not writable: the fallback folder.
    QString ExchangeDir;
    // The exchange file's folder when ExchangeDir cannot take it (empty: the
    // user's runtime folder, else the user's cache folder).
    QString FallbackDir;
    // The printer set-up a printing viewer starts from, handed over in the file
    // PrinterSetupFileFor(exchange file), which goes when the viewer has ended;
    // null or nothing chosen: no such file. A set-up that cannot be written is
    // reported and the viewer prints without one.
    const PrinterSetup* Setup = nullptr;
};

// Writes the exchange text as "fromRBD.rbp" in the exchange folder (or the
// fallback folder); the path written, or empty (with an error alert) when
// neither could be written.
QString WriteExchangeFile(const ViewerContext& ctx, const std::string& text);

// Shows the whole diagram in the viewer: kelvorv FILE.
bool ViewDiagram(const ViewerContext& ctx, const Document& doc);
// Prints the whole diagram on pageCount pages: kelvorv /p FILE PAGES.
bool PrintDiagram(const ViewerContext& ctx, const Document& doc, int pageCount);
// Prints the selection on one page: kelvorv /p FILE 1. `selection` in the
// editor's selection order; `links` the links with both ends selected, in
// the order they joined the selection's group of such links.
bool PrintSelected(const ViewerContext& ctx, const Document& doc,
                   const std::vector<const RBDBasicObj*>& selection,
                   const std::vector<const LinkObj*>& links);

} // namespace kelvor
