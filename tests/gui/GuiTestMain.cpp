// The GUI tests run against real widgets on the offscreen platform; every
// modal box and file prompt goes through the editor's injectable services.

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "editor/EventGuard.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()
                                   ? QByteArray("offscreen")
                                   : qgetenv("QT_QPA_PLATFORM"));
    // Settings an editor writes without a folder of its own go to a folder of
    // this run, never into the user's configuration.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // The program's own application type, so the tests go through its event guard.
    kelvor::KelvorApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
