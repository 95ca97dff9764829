#include "core/service_reset.h"
#include "core/ui/popup_keys.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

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
    // A page that closes itself on Escape while it has the keys, as the
    // title page does, with a sheet and, over the sheet, a popup or a
    // question.
    Component {
        id: stacked
        FocusScope {
            id: titlePage
            focus: true
            property bool busy: false
            property bool question: false
            property alias sheet: sheet
            readonly property QtObject over: titlePage.question ? overQuestion : overPopup
            Keys.onEscapePressed: titlePage.StackView.view.pop()
            Item { objectName: "pageControl"; focus: true }
            Popup {
                id: sheet
                parent: Overlay.overlay
                modal: true
                closePolicy: titlePage.busy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
                width: 300; height: 250
                Button { objectName: "sheetControl"; text: "+" }
            }
            Popup {
                id: overPopup
                parent: Overlay.overlay
                modal: true
                width: 200; height: 150
            }
            Dialog {
                id: overQuestion
                parent: Overlay.overlay
                modal: true
                width: 200; height: 150
                standardButtons: Dialog.Yes | Dialog.No
            }
        }
    }
    function pushStacked(question) { return nav.push(stacked, {"question": question}); }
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

// Escape closes the topmost popup and never the page under an open one,
// wherever the keys are: with the popup on top, left with the sheet under
// it, or taken by the page behind them both (a view that asks for the keys
// on its own, a popup closing that hands them to the window).
TEST_F(DesktopRootShellTest, EscapeClosesTheTopPopupNeverThePageUnderIt) {
    PopupEscapeGuard::install();
    enum class Keys { OnTop, OnSheet, OnPage };
    struct Case {
        const char* name;
        bool dialog;
        Keys keys;
    };
    for (const Case& c : {Case{"a popup over a sheet, keys on top", false, Keys::OnTop},
                          Case{"a popup over a sheet, keys left on the sheet", false, Keys::OnSheet},
                          Case{"a popup over a sheet, keys taken by the page", false, Keys::OnPage},
                          Case{"a question over a sheet, keys on top", true, Keys::OnTop},
                          Case{"a question over a sheet, keys taken by the page", true, Keys::OnPage}}) {
        SCOPED_TRACE(c.name);
        QVariant pushed;
        QMetaObject::invokeMethod(root.get(), "pushStacked", Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, c.dialog));
        auto* page = pushed.value<QQuickItem*>();
        ASSERT_TRUE(page);
        ASSERT_EQ(depth(), 2);
        QObject* sheet = page->property("sheet").value<QObject*>();
        QObject* over = page->property("over").value<QObject*>();
        QMetaObject::invokeMethod(sheet, "open");
        QMetaObject::invokeMethod(over, "open");
        ASSERT_TRUE(spinUntil([&] { return over->property("opened").toBool() && sheet->property("opened").toBool(); }));
        if (c.keys == Keys::OnSheet) page->findChild<QQuickItem*>(QStringLiteral("sheetControl"))->forceActiveFocus();
        if (c.keys == Keys::OnPage) page->findChild<QQuickItem*>(QStringLiteral("pageControl"))->forceActiveFocus();

        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(over->property("visible").toBool()) << "the top popup stayed";
        EXPECT_TRUE(sheet->property("visible").toBool()) << "the sheet under it closed";
        ASSERT_EQ(depth(), 2) << "the page under the popups closed";
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(sheet->property("visible").toBool());
        ASSERT_EQ(depth(), 2);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(depth(), 1) << "with the popups gone, Escape leaves the page";
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A sheet busy with its work keeps Escape from closing it: nor does the key
// close the page under it, whether the sheet or the page holds the keys.
TEST_F(DesktopRootShellTest, EscapeOverABusySheetClosesNothing) {
    PopupEscapeGuard::install();
    for (const bool keysOnPage : {false, true}) {
        SCOPED_TRACE(keysOnPage ? "keys on the page" : "keys on the sheet");
        QVariant pushed;
        QMetaObject::invokeMethod(root.get(), "pushStacked", Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, false));
        auto* page = pushed.value<QQuickItem*>();
        ASSERT_TRUE(page);
        page->setProperty("busy", true);
        QObject* sheet = page->property("sheet").value<QObject*>();
        QMetaObject::invokeMethod(sheet, "open");
        ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
        if (keysOnPage) page->findChild<QQuickItem*>(QStringLiteral("pageControl"))->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::keyClick(&window, Qt::Key_Escape, Qt::NoModifier);
        EXPECT_TRUE(sheet->property("visible").toBool());
        ASSERT_EQ(depth(), 2) << "the page under the busy sheet closed";
        page->setProperty("busy", false);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(sheet->property("visible").toBool()) << "done with its work, it closes";
        ASSERT_EQ(depth(), 2);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(depth(), 1);
    }
}

}  // namespace
}  // namespace quorvinel
