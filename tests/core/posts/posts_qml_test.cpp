#include "core/posts/external_link_opener.h"
#include "core/posts/report_reason_layout.h"
#include "support/qt_printers.h"
#include "support/mouse_clicks.h"
#include "support/view_shot.h"

#include "../ui/quick_test_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlProperty>

namespace quorvinel {
namespace {

TEST(ReportReasonPickerTest, ColumnSplitByWidthAndCount) {
    struct Row {
        int count;
        int at559;
        int at560;
    };
    const Row rows[] = {{0, 0, 0}, {4, 4, 4}, {5, 5, 3}, {6, 6, 3}, {7, 7, 4}, {8, 8, 4}, {9, 9, 4}, {10, 10, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(reportReasonFirstColumnCount(559, row.count), row.at559);
        EXPECT_EQ(reportReasonFirstColumnCount(560, row.count), row.at560);
    }
    EXPECT_EQ(reportReasonFirstColumnCount(std::nan(""), 9), 9);
}

const QByteArray kPicker = R"(
import QtQuick
import Quorvinel.Core.Posts
Rectangle {
    anchors.fill: parent
    color: "#f4f8fd"
    property alias picker: picker
    property string chosen: "abuse"
    ReportReasonPicker {
        id: picker
        objectName: "picker"
        x: 20; y: 20
        width: parent.width - 40
        selectedValue: parent.chosen
        onSelected: function(value) { parent.chosen = value }
        options: [
            { value: "spam", label: "Спам или реклама" },
            { value: "abuse", label: "Оскорбления" },
            { value: "nsfw", label: "Неприемлемые материалы, которые не подходят для публикации в ленте и нарушают правила сообщества сайта" },
            { value: "spoiler", label: "Спойлеры" },
            { value: "other", label: "Другое" }
        ]
    }
})";

int rowsIn(QQuickItem* column) {
    int rows = 0;
    for (QQuickItem* child : column->childItems()) rows += child->inherits("QQuickRectangle") ? 1 : 0;
    return rows;
}

TEST(ReportReasonPickerTest, TwoColumnsFrom560AndATapSelects) {
    test::UiTestWindow view(QSize(600, 420), kPicker);
    ASSERT_TRUE(view.show());
    QQuickItem* picker = test::findItem(view.root.get(), "picker");
    ASSERT_TRUE(picker);
    QQuickItem* first = test::findItem(picker, "reportReasonFirstColumn");
    QQuickItem* second = test::findItem(picker, "reportReasonSecondColumn");
    EXPECT_TRUE(test::spinUntil([&] { return rowsIn(first) == 3 && rowsIn(second) == 2; }));
    EXPECT_TRUE(second->isVisible());
    test::saveViewShot(view.window, "report_reason_picker_two_columns");

    picker->setWidth(559);
    EXPECT_TRUE(test::spinUntil([&] { return rowsIn(first) == 5 && !second->isVisible() && first->width() > 500; }));
    test::saveViewShot(view.window, "report_reason_picker_one_column");

    // A tap on a row reports its value; the caller's value then shows it chosen.
    QQuickItem* row = nullptr;
    for (QQuickItem* child : first->childItems())
        if (!row && child->inherits("QQuickRectangle")) row = child;
    ASSERT_TRUE(row);
    ASSERT_TRUE(test::click(view.window, row, QPointF(row->width() - 20, row->height() / 2)));
    EXPECT_TRUE(test::spinUntil([&] { return view.root->property("chosen").toString() == "spam"; }));
    EXPECT_TRUE(test::spinUntil([&] { return row->property("isSelected").toBool(); })) << "the caller's value shows";
    // The chosen row stands on a soft accent shadow.
    QQuickItem* shadow = test::findItem(row, "reportReasonRowShadow");
    ASSERT_TRUE(shadow);
    EXPECT_TRUE(test::spinUntil([&] { return shadow->opacity() == 1; }));
    EXPECT_GT(shadow->property("blurRadius").toDouble(), 0);
    EXPECT_TRUE(view.loader.warnings().isEmpty()) << view.loader.warnings().join('\n').toStdString();
}

TEST(ExternalLinkWarningDialogTest, ShowsTheLinkAndAnswersNothingWhenDismissed) {
    test::UiTestWindow view(QSize(640, 480), R"(
import QtQuick
import QtQuick.Controls
Rectangle { anchors.fill: parent; color: "#f4f8fd" })");
    ASSERT_TRUE(view.show());
    Task<ExternalLinkWarningChoice> asking =
        showExternalLinkWarning(view.root.get(), QStringLiteral("https://example.org/very/long/path?with=query"));
    QQuickItem* dontShow = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        dontShow = test::findItem(view.window.contentItem(), "externalLinkWarningDontShow");
        return dontShow && dontShow->isVisible() && dontShow->height() > 0;
    }));
    QQuickItem* link = test::findItem(view.window.contentItem(), "externalLinkWarningLink");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->property("text").toString(), "https://example.org/very/long/path?with=query");
    EXPECT_FALSE(dontShow->property("checked").toBool());
    test::spinUntil([] { return false; }, std::chrono::milliseconds(300));  // let the open transition end
    test::saveViewShot(view.window, "external_link_warning_dialog");

    // Escape closes it like a tap outside: nothing opens.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QGuiApplication::sendEvent(&view.window, &escape);
    const ExternalLinkWarningChoice choice = test::runTask(asking);
    EXPECT_FALSE(choice.open);

    // Ticked, then "Открыть".
    Task<ExternalLinkWarningChoice> again = showExternalLinkWarning(view.root.get(), QStringLiteral("https://a.example"));
    QQuickItem* open = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        dontShow = test::findItem(view.window.contentItem(), "externalLinkWarningDontShow");
        open = test::findItem(view.window.contentItem(), "externalLinkWarningOpen");
        return dontShow && open && dontShow->height() > 0 && open->height() > 0;
    }));
    test::spinUntil([] { return false; }, std::chrono::milliseconds(300));
    test::click(view.window, dontShow);
    test::click(view.window, open);
    const ExternalLinkWarningChoice confirmed = test::runTask(again);
    EXPECT_TRUE(confirmed.open);
    EXPECT_TRUE(confirmed.dontShowAgain);
    EXPECT_TRUE(view.loader.warnings().isEmpty()) << view.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
