#include <gtest/gtest.h>

#include <QApplication>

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
    return RUN_ALL_TESTS();
}
