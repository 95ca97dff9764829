#include <gtest/gtest.h>

#include <QApplication>

// One application object for the whole test executable; tests drive its
// event loop through runTask() and local loops.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("QuorvinelTests"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvinel"));
    return RUN_ALL_TESTS();
}
