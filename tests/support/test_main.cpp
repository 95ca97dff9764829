#include "support/case_watch.h"
#include "support/test_process.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#if defined(QUORVINEL_TEST_WEB_ENGINE)
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#endif
#if defined(QUORVINEL_TEST_XVFB)
#include "support/xvfb_display.h"
#endif

// One application object for the whole test executable; tests drive its
// event loop through runTask() and local loops.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // the build lists the cases: no application needed
    quorvinel::test::CaseWatch::install(argc, argv);
    QTemporaryDir folders;
    if (folders.isValid()) {
        quorvinel::test::useOwnFolders(folders);
        quorvinel::test::useNoSessionBus(folders);
    }
#if defined(QUORVINEL_TEST_XVFB)
    // Views drawn through OpenGL (shader effects, which the software
    // renderer leaves out) on an X display of the program's own.
    quorvinel::test::XvfbDisplay xvfb;
    if (!xvfb.startForQt()) return 1;
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    quorvinel::test::allowWebEngineAsRoot();
#if defined(QUORVINEL_TEST_WEB_ENGINE)
    // As in the runner: before the application object exists.
    QtWebEngineQuick::initialize();
#endif
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("QuorvinelTests"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvinel"));
    const int result = RUN_ALL_TESTS();
    // Ends here, results written: a request a test left in flight would go
    // on in Qt's network thread (a host lookup) and touch the application
    // object while it is destroyed, crashing a run whose tests all passed.
    std::fflush(stdout);
    std::fflush(stderr);
    folders.remove();
    std::_Exit(result);
}
