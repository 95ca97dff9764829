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
    clickAt(ui.window, field->mapToScene(QPointF(20, 10)));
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

}  // namespace
}  // namespace quorvinel
