#include <gtest/gtest.h>

#include <QApplication>

#if defined(QUORVINEL_TEST_WEB_ENGINE)
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#endif

// One application object for the whole test executable; tests drive its
// event loop through runTask() and local loops.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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
