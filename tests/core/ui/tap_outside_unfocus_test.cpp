#include "core/ui/tap_outside_unfocus.h"

#include "quick_test_window.h"
#include "support/mouse_clicks.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace quorvinel {
namespace {

using quorvinel::test::clickAt;

TEST(TapOutsideUnfocusTest, OnlyATextFieldLosesTheFocus) {
    test::UiTestWindow ui({400, 400}, R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
TapOutsideUnfocus {
    anchors.fill: parent
    TextField { objectName: "field"; x: 10; y: 10; width: 200 }
    Button { objectName: "button"; x: 10; y: 80; text: "Button" }
    FocusScope {
        objectName: "scope"; x: 10; y: 150; width: 200; height: 40
        TextField { objectName: "inner"; width: 200; focus: true }
    }
    TextArea { objectName: "readOnly"; x: 10; y: 220; width: 200; readOnly: true; text: "read only" }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ui.window.requestActivate();
    auto item = [&](const char* name) { return ui.root->findChild<QQuickItem*>(QString::fromLatin1(name)); };
    QQuickItem* field = item("field");
    QQuickItem* button = item("button");
    ASSERT_TRUE(field && button);
    const QPointF empty(350, 350);

    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());
    ASSERT_TRUE(quorvinel::test::click(ui.window, field, QPointF(20, 10)));
    EXPECT_TRUE(field->hasActiveFocus()) << "the field takes its own tap";
    clickAt(ui.window, empty);
    EXPECT_FALSE(field->hasActiveFocus());

    button->forceActiveFocus();
    clickAt(ui.window, empty);
    EXPECT_TRUE(button->hasActiveFocus()) << "a button keeps its focus";

    item("readOnly")->forceActiveFocus();
    clickAt(ui.window, empty);
    EXPECT_TRUE(item("readOnly")->hasActiveFocus()) << "a read-only text is no field";

    // A field's scope, or the field inside it, counts as the field.
    item("inner")->forceActiveFocus();
    EXPECT_TRUE(isTextFieldFocus(item("scope")));
    clickAt(ui.window, empty);
    EXPECT_FALSE(item("inner")->hasActiveFocus());
    EXPECT_FALSE(isTextFieldFocus(button));
    EXPECT_FALSE(isTextFieldFocus(nullptr));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// Scroll views take the press only for a drag: a tap on their empty part is
// a tap outside. What a control inside them takes is the control's.
TEST(TapOutsideUnfocusTest, ATapInAScrollViewCountsUnlessAControlTakesIt) {
    test::UiTestWindow ui({400, 400}, R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
TapOutsideUnfocus {
    anchors.fill: parent
    TextField { objectName: "field"; x: 10; y: 10; width: 200 }
    Flickable {
        objectName: "list"; x: 10; y: 60; width: 300; height: 300; contentHeight: 600
        Button { objectName: "button"; x: 10; y: 10; text: "Button"; focusPolicy: Qt.NoFocus }
        Rectangle {
            objectName: "card"; x: 10; y: 80; width: 120; height: 40
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds }
        }
        Rectangle {
            objectName: "passiveCard"; x: 10; y: 140; width: 120; height: 40
            TapHandler {}
        }
        Text { objectName: "label"; x: 10; y: 200; text: "plain text" }
    }
    Pane { objectName: "pane"; x: 320; y: 60; width: 70; height: 100 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ui.window.requestActivate();
    auto item = [&](const char* name) { return ui.root->findChild<QQuickItem*>(QString::fromLatin1(name)); };
    QQuickItem* field = item("field");
    ASSERT_TRUE(field);
    const struct {
        const char* target;
        QPointF at;  // in the target
        bool keepsFocus;
    } taps[] = {
        {"list", {250, 250}, false},        // empty part of the scroll view
        {"label", {5, 5}, false},           // a text in it takes no tap
        {"pane", {35, 50}, false},          // a container pane
        {"button", {10, 10}, true},         // a control inside the scroll view
        {"card", {60, 20}, true},           // a tap handler that holds the press
        {"passiveCard", {60, 20}, true},    // a tap handler that only listens
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.target);
        QQuickItem* target = item(tap.target);
        ASSERT_TRUE(target);
        field->forceActiveFocus();
        ASSERT_TRUE(field->hasActiveFocus());
        ASSERT_TRUE(quorvinel::test::click(ui.window, target, tap.at));
        EXPECT_EQ(field->hasActiveFocus(), tap.keepsFocus);
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A watcher that only tells: each tap no control takes inside its area is
// told once, and the field keeps its focus for the area to decide.
TEST(TapOutsideUnfocusTest, AWatcherThatOnlyTellsLeavesTheFocus) {
    test::UiTestWindow ui({400, 400}, R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Item {
    id: root
    anchors.fill: parent
    property int taps: 0
    TextField { objectName: "field"; x: 10; y: 10; width: 200 }
    Item {
        id: area
        objectName: "area"; x: 0; y: 60; width: 400; height: 340
        Button { objectName: "button"; x: 10; y: 10; text: "Button"; focusPolicy: Qt.NoFocus }
        TapOutsideUnfocusWatcher {
            area: area
            unfocuses: false
            onTapped: root.taps += 1
        }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ui.window.requestActivate();
    auto item = [&](const char* name) { return ui.root->findChild<QQuickItem*>(QString::fromLatin1(name)); };
    QQuickItem* field = item("field");
    ASSERT_TRUE(field);
    const struct {
        const char* target;
        QPointF at;  // in the target
        int told;
    } taps[] = {
        {"area", {300, 200}, 1},   // its ground
        {"button", {10, 10}, 0},   // a control inside it
        {"field", {20, 10}, 0},    // outside the area
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.target);
        field->forceActiveFocus();
        ASSERT_TRUE(field->hasActiveFocus());
        const int before = ui.root->property("taps").toInt();
        ASSERT_TRUE(quorvinel::test::click(ui.window, item(tap.target), tap.at));
        EXPECT_EQ(ui.root->property("taps").toInt() - before, tap.told);
        EXPECT_TRUE(field->hasActiveFocus());
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
