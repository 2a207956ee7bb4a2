// Entry of a window test binary: one QApplication for all its tests, on the offscreen platform unless
// another is chosen, under the regional settings this binary is built for, with one watchdog that
// closes any dialog no test expects and fails the test that opened it.
#include "ModalBoxes.h"

#include <QApplication>

#include <gtest/gtest.h>

#ifndef ZANDRIL_TEST_LOCALE
#error "Each window test binary names the regional settings it runs under."
#endif

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QLocale::system() takes the regional settings from the environment; the C library keeps its
    // own (a locale that is not installed leaves it on "."), which the window must not depend on.
    qputenv("LC_ALL", ZANDRIL_TEST_LOCALE);
    QApplication application(argc, argv);
    startModalWatchdog();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
