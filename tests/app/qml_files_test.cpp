// Every QML file of the app compiles under the app's controls style. A file
// that does not is only found when someone opens it: a dialog made on
// demand then silently fails to show (a property redeclaring one of its
// control's final properties is enough).

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickStyle>

namespace {

TEST(AppQmlFilesTest, EveryFileOfTheAppsModulesCompiles) {
    // As the app sets it before its first view (the app's style module).
    QQuickStyle::setStyle(QStringLiteral("Quorvinel.Style"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QStringList failures;
    int files = 0;
    QDirIterator it(QStringLiteral(":/Quorvinel"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + path), QQmlComponent::PreferSynchronous);
        if (component.isError()) {
            for (const QQmlError& error : component.errors()) failures << error.toString();
        }
    }
    // The app's modules are linked in: hundreds of views, not a few.
    EXPECT_GT(files, 500);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " errors:\n" << failures.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
