#include "core/service_reset.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel {
namespace {

using test::spinUntil;

// The shell over a navigator of plain pages, the root screen left out.
class DesktopRootShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine());
        component.setData(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Shell
Item {
    anchors.fill: parent
    property alias nav: nav
    StackView {
        id: nav
        objectName: "nav"
        anchors.fill: parent
        initialItem: Item { objectName: "rootPage" }
    }
    DesktopRootShell {
        objectName: "shell"
        anchors.fill: parent
        navigator: nav
        screen: Component {
            Item {
                objectName: "lightRoot"
                // A control of the screen with an Escape of its own while `takes`.
                Item {
                    objectName: "escapeCatcher"
                    property bool takes: false
                    property int escapes: 0
                    Keys.onPressed: function(event) {
                        if (takes && event.key === Qt.Key_Escape) {
                            escapes++;
                            event.accepted = true;
                        }
                    }
                }
            }
        }
    }
    Component { id: page; Item {} }
    Component {
        id: refusing
        Item { property int backs: 0; function systemBack() { backs++; } }
    }
    function pushPage() { nav.push(page); }
    function pushRefusing() { return nav.push(refusing); }
})", QUrl(QStringLiteral("qrc:/test/Shell.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        window.resize(400, 300);
        window.show();
        window.requestActivate();
        ASSERT_TRUE(spinUntil([&] { return window.isActive(); }));
    }
    void TearDown() override { root.reset(); }

    int depth() const { return root->property("nav").value<QObject*>()->property("depth").toInt(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QGuiApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QGuiApplication::sendEvent(&window, &release);
        QCoreApplication::processEvents();
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(DesktopRootShellTest, EscapeClosesTheTopPageOnly) {
    EXPECT_TRUE(root->findChild<QQuickItem*>(QStringLiteral("lightRoot")));
    key(Qt::Key_Escape);
    EXPECT_EQ(depth(), 1) << "only the root page: nothing";

    QMetaObject::invokeMethod(root.get(), "pushPage");
    QMetaObject::invokeMethod(root.get(), "pushPage");
    ASSERT_EQ(depth(), 3);
    key(Qt::Key_Escape, Qt::ShiftModifier);
    key(Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(depth(), 3) << "not with a modifier held";
    key(Qt::Key_Escape);
    EXPECT_EQ(depth(), 2);
    key(Qt::Key_Escape, Qt::NoModifier, true);
    EXPECT_EQ(depth(), 1) << "repeats count";

    // A page with its own back handling decides.
    QVariant pushed;
    QMetaObject::invokeMethod(root.get(), "pushRefusing", Q_RETURN_ARG(QVariant, pushed));
    ASSERT_EQ(depth(), 2);
    key(Qt::Key_Escape);
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(pushed.value<QObject*>()->property("backs").toInt(), 1);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The focused control has Escape first: one that takes it (a notice, a
// dialog) keeps the page; one that lets it go leaves the back to the shell.
TEST_F(DesktopRootShellTest, EscapeGoesToTheFocusedControlFirst) {
    QMetaObject::invokeMethod(root.get(), "pushPage");
    ASSERT_EQ(depth(), 2);
    auto* catcher = root->findChild<QQuickItem*>(QStringLiteral("escapeCatcher"));
    ASSERT_TRUE(catcher);
    catcher->forceActiveFocus();
    ASSERT_TRUE(catcher->hasActiveFocus());
    catcher->setProperty("takes", true);
    key(Qt::Key_Escape);
    EXPECT_EQ(catcher->property("escapes").toInt(), 1);
    EXPECT_EQ(depth(), 2) << "taken by the control";
    catcher->setProperty("takes", false);
    key(Qt::Key_Escape);
    EXPECT_EQ(depth(), 1) << "let go: the shell's back";
    EXPECT_EQ(catcher->property("escapes").toInt(), 1);
}

}  // namespace
}  // namespace quorvinel
