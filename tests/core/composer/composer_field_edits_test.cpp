#include "core/composer/composer_field_edits.h"

#include "../ui/quick_test_window.h"

namespace quorvinel {
namespace {

TEST(MessageFormattingTest, FieldEditIsOneUndoStepWithACollapsedCaret) {
    test::UiTestWindow ui({480, 200}, R"(
import QtQuick
import QtQuick.Controls
Item {
    anchors.fill: parent
    TextArea { objectName: "area"; width: 400; text: "see www.example.org now"; persistentSelection: true }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* area = ui.root->findChild<QQuickItem*>("area");
    ASSERT_TRUE(area);
    MessageFormatActions actions;
    QMetaObject::invokeMethod(area, "select", Q_ARG(int, 4), Q_ARG(int, 19));
    EXPECT_EQ(actions.linkPrefill(area), QStringLiteral("www.example.org"));
    ASSERT_TRUE(actions.apply(area, static_cast<int>(MessageFormatAction::Bold)));
    EXPECT_EQ(area->property("text").toString(), QStringLiteral("see [b]www.example.org[/b] now"));
    EXPECT_EQ(area->property("cursorPosition").toInt(), 26);
    EXPECT_EQ(area->property("selectionStart").toInt(), area->property("selectionEnd").toInt());
    QMetaObject::invokeMethod(area, "undo");
    EXPECT_EQ(area->property("text").toString(), QStringLiteral("see www.example.org now"));

    QMetaObject::invokeMethod(area, "select", Q_ARG(int, 0), Q_ARG(int, 3));
    EXPECT_EQ(actions.linkPrefill(area), QString()) << "one word without a dot";
    EXPECT_FALSE(actions.insertLink(area, QStringLiteral("  ")));
    ASSERT_TRUE(actions.insertLink(area, QStringLiteral("example.org")));
    EXPECT_EQ(area->property("text").toString(), QStringLiteral("[url=https://example.org]see[/url] www.example.org now"));
    EXPECT_FALSE(actions.apply(area, static_cast<int>(MessageFormatAction::Link)));
    EXPECT_FALSE(actions.apply(area, 99));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
