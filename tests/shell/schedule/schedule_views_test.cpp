// The schedule's views as a person and a screen reader meet them: the
// my-lists filter tells when it waits, and the header's title takes the
// room its buttons leave.

#include "core/ui/quick_test_window.h"
#include "support/mouse_clicks.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QScopeGuard>

namespace quorvinel {
namespace {

QByteArray view(const QByteArray& body) {
    return "import QtQuick\nimport Quorvinel.Shell.Schedule\n" + body;
}

QQuickItem* find(test::UiTestWindow& ui, const QString& name) { return test::findItem(ui.window.contentItem(), name); }

// While the page or the list ids load the filter takes no press and is
// disabled; otherwise it is a toggle button that says whether it is on.
TEST(ScheduleViews, MyListsFilterTellsWhenItWaits) {
    test::useSoftwareRendering();
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    struct Case {
        bool ready;
        bool loading;
        bool active;
        bool pressable;
    };
    const Case cases[] = {
        {true, false, false, true},
        {true, false, true, true},
        {false, false, false, false},
        {true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ready " << c.ready << " loading " << c.loading << " active " << c.active);
        const auto flag = [](bool b) { return QByteArray(b ? "true" : "false"); };
        test::UiTestWindow ui(QSize(420, 80), view(R"(Item {
    anchors.fill: parent
    property var pressed: []
    ScheduleMyListsFilter {
        objectName: "filter"
        width: 400
        ready: )" + flag(c.ready) + R"(
        loading: )" + flag(c.loading) + R"(
        active: )" + flag(c.active) + R"(
        setAction: function(on) { parent.pressed = parent.pressed.concat([on]); }
    }
})"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* filter = find(ui, QStringLiteral("filter"));
        ASSERT_TRUE(filter);

        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(filter);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role(), QAccessible::Button);
        EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Из моих списков"));
        EXPECT_TRUE(node->state().checkable);
        EXPECT_EQ(bool(node->state().checked), c.active);
        // Qt 6.4's accessible items have no disabled flag of their own; a
        // disabled item also leaves the keyboard's focus chain.
        EXPECT_EQ(filter->isEnabled(), c.pressable);

        test::click(ui.window, filter);
        const QVariantList pressed = ui.root->property("pressed").toList();
        if (c.pressable) {
            ASSERT_EQ(pressed.size(), 1);
            EXPECT_EQ(pressed.at(0).toBool(), !c.active);
        } else {
            EXPECT_TRUE(pressed.isEmpty());
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// The title ends 8 px before the first button, however many buttons stand.
TEST(ScheduleViews, HeaderTitleTakesTheRoomTheButtonsLeave) {
    test::useSoftwareRendering();
    for (const int width : {260, 360, 900}) {
        for (const bool signedIn : {false, true}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " signed in " << signedIn);
            test::UiTestWindow ui(QSize(width, 60), view(R"(ScheduleHeaderBar {
    width: )" + QByteArray::number(width) + R"(
    signedIn: )" + QByteArray(signedIn ? "true" : "false") + R"(
})"));
            ASSERT_TRUE(ui.root);
            ASSERT_TRUE(ui.show());
            QQuickItem* title = find(ui, QStringLiteral("schedule-header-title"));
            QQuickItem* first = find(ui, QStringLiteral("schedule-theme-switch"));
            ASSERT_TRUE(title);
            ASSERT_TRUE(first);
            const double buttonsLeft = first->mapToItem(ui.root.get(), QPointF(0, 0)).x();
            EXPECT_DOUBLE_EQ(title->x(), 16);
            EXPECT_DOUBLE_EQ(title->x() + title->width() + 8, buttonsLeft);
            if (width == 260 && !signedIn) test::saveViewShot(ui.window, QStringLiteral("schedule-header-narrow"));
            EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
        }
    }
}

// A chip given less room than its text keeps the text inside its fill and
// ends it with an ellipsis; with room enough it shows the whole text.
TEST(ScheduleViews, ChipKeepsItsTextInside) {
    test::useSoftwareRendering();
    for (const int width : {60, 0}) {
        SCOPED_TRACE(width);
        test::UiTestWindow ui(QSize(300, 60), view(R"(Item {
    anchors.fill: parent
    ScheduleAccentChip {
        objectName: "chip"
        x: 20
        icon: "schedule"
        text: "Сегодня: 18:30"
        width: )" + (width > 0 ? QByteArray::number(width) : QByteArray("implicitWidth")) + R"(
    }
})"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* chip = find(ui, QStringLiteral("chip"));
        QQuickItem* text = find(ui, QStringLiteral("schedule-chip-text"));
        ASSERT_TRUE(chip);
        ASSERT_TRUE(text);
        const QRectF box = text->mapRectToItem(chip, QRectF(0, 0, text->width(), text->height()));
        EXPECT_GE(box.left(), 0);
        EXPECT_LE(box.right(), chip->width());
        EXPECT_EQ(text->property("truncated").toBool(), width > 0);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

}  // namespace
}  // namespace quorvinel
