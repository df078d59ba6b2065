#pragma once
// The program folder: the folder of the running executable, with a trailing
// '/'. Sounds, help pages, examples and the settings files are found there;
// neither the PATH nor the current folder is searched.

#include <QString>

namespace kelvor {

QString ProgramFolder();

} // namespace kelvor
