#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#if defined(QUORVINEL_TEST_WEB_ENGINE)
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#endif

// One application object for the whole test executable; tests drive its
// event loop through runTask() and local loops.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine refuses to start as root with its sandbox on; only the
    // test programs turn it off, never the client.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    ::testing::InitGoogleTest(&argc, argv);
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
    std::_Exit(result);
}
