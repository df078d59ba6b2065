#pragma once
// Opens help pages in the desktop's viewer (QDesktopServices).

#include "platform/qt/Services.h"

namespace kelvor {

class DesktopHelpOpener : public HelpOpener {
public:
    bool OpenPage(const QString& path) override;
};

} // namespace kelvor
