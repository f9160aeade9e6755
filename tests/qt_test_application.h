#pragma once

#include <QApplication>

namespace ardevo::testing {

// One QApplication for a test binary, offscreen unless the environment chose a platform:
// gtest_discover_tests runs the binaries at build time, without a display.
inline void EnsureApplication() {
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ardevo_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

}  // namespace ardevo::testing
