#pragma once
// Opens help pages in the desktop's viewer: through the desktop's "open" program
// (xdg-open) where there is one, so that a viewer that cannot show the page is
// noticed, and otherwise through QDesktopServices.

#include <QString>

#include "platform/qt/Services.h"

namespace kelvor {

class DesktopHelpOpener : public HelpOpener {
public:
    // `openProgram`: the program that opens a file with the desktop's viewer;
    // empty: xdg-open from the search path, when there is one.
    explicit DesktopHelpOpener(QString openProgram = QString());

    // Starts the open program in the background; it gives up when it ends with
    // a failure (no viewer for web pages, or the viewer failed).
    bool OpenPage(const QString& path, std::function<void()> gaveUp) override;

private:
    QString openProgram_;
};

} // namespace kelvor
