#include "shell/shell_module.h"
#include "support/qml_test_loader.h"

#include <gtest/gtest.h>

#include <QColor>

TEST(ShellViewsTest, AppRootLoadsWithoutWarnings) {
    quorvinel::test::QmlTestLoader loader;
    quorvinel::registerShellModule(loader.engine());
    QObject* root = loader.load(QUrl("qrc:/Quorvinel/Shell/AppRoot.qml"));
    ASSERT_NE(root, nullptr) << loader.warnings().join('\n').toStdString();
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    EXPECT_EQ(root->objectName(), "appRoot");
    EXPECT_EQ(root->property("color").value<QColor>(), QColor("#0e1014"));
}
