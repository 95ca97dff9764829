#include "core/mylist/my_list_views.h"
#include "core/service_reset.h"
#include "core/settings/app_theme_controller.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"
#include "support/view_shot.h"
#include "../images/image_fixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <memory>

namespace quorvinel {
namespace {

AnimeDetails titleWith(qint64 id, QString name, std::optional<QString> year, std::optional<QString> badge,
                       std::optional<QString> episode = std::nullopt, std::optional<QString> genre = std::nullopt) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = std::move(name);
    f.year = year;
    f.badgeCode = badge;
    f.currentEpisodeLabel = episode;
    f.genre = genre;
    return AnimeDetails(f);
}

TEST(MyListViewTexts, MetaLinesAndTypeLabels) {
    struct Row {
        AnimeDetails title;
        const char* meta;
        const char* type;
    };
    const Row rows[] = {
        {titleWith(1, "A", " 2024 ", "ongoing", " 5 серия "), "2024  •  5 серия", "5 серия"},
        {titleWith(2, "B", std::nullopt, " Ongoing", "5 серия"), "5 серия", "5 серия"},
        {titleWith(3, "C", std::nullopt, std::nullopt, std::nullopt, "Драма, ,Комедия , Меха,Спорт,Школа"),
         "Драма · Комедия · Меха", ""},
        {titleWith(4, "D", "2010", "MOVIE", std::nullopt, "Драма"), "2010  •  Movie", "Movie"},
        {titleWith(5, "E", "2010", "predpokaz", std::nullopt, "Драма"), "2010  •  Драма", ""},
        {titleWith(6, "F", "", "ongoing", " ", ""), "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.meta);
        EXPECT_EQ(myListMetaLine(row.title), QString::fromUtf8(row.meta));
        EXPECT_EQ(myListTypeLabel(row.title), QString::fromUtf8(row.type));
    }
    EXPECT_TRUE(myListIsOngoingHighlight(rows[0].title));
    EXPECT_FALSE(myListIsOngoingHighlight(rows[5].title)) << "a blank episode label is no highlight";
}

TEST(MyListViewTexts, ScoresDatesColumnsAndLayoutModes) {
    EXPECT_EQ(formatOwnScore(8.0), "8");
    EXPECT_EQ(formatOwnScore(7.5), "7.5");
    EXPECT_EQ(formatOwnScore(7.96), "8");
    EXPECT_EQ(myListScorePillText(7.0, 1), "Моя оценка 7 (1/3)");
    EXPECT_EQ(myListScorePillText(7.0, std::nullopt), "Моя оценка 7 (0/3)");
    EXPECT_EQ(myListScorePillText(7.0, 3), "Моя оценка 7");
    EXPECT_EQ(myListScorePillText(0.0, 3), "");
    EXPECT_EQ(myListScorePillText(std::nullopt, 3), "");
    EXPECT_EQ(formatListDate(QDateTime(QDate(2024, 3, 5), QTime(9, 7))), "05.03.2024 в 09:07");

    struct Columns {
        const char* mode;
        bool desktop;
        double width;
        int columns;
    };
    const Columns columns[] = {
        {"grid3", true, 2224, 6}, {"grid3", true, 2223, 5}, {"grid3", true, 1724, 5}, {"grid3", true, 1723, 4},
        {"grid3", true, 1400, 4}, {"grid3", true, 1344, 4}, {"grid3", true, 1343, 3}, {"grid3", false, 2400, 3},
        {"grid2", true, 2400, 2}, {" GRID3 ", true, 2400, 6}, {"list", true, 2400, 1},  {"grid6", true, 2400, 1},
    };
    for (const Columns& c : columns) {
        EXPECT_EQ(myListGridColumns(c.mode, c.desktop, c.width), c.columns) << c.mode << ' ' << c.width;
    }

    const MyListCardSize compact = myListCardSize(176, true);
    EXPECT_DOUBLE_EQ(compact.posterWidth, 160);
    EXPECT_DOUBLE_EQ(compact.posterHeight, 150);
    EXPECT_DOUBLE_EQ(compact.height, 222);
    const MyListCardSize large = myListCardSize(120, false);
    EXPECT_DOUBLE_EQ(large.posterHeight, 142);
    EXPECT_DOUBLE_EQ(large.height, 268);

    const std::pair<const char*, const char*> modes[] = {
        {" GRID3 ", "grid3"}, {"Grid2", "grid2"}, {"list", "list"}, {"grid6", "list"}, {"", "list"}};
    for (const auto& [given, normal] : modes) EXPECT_EQ(normalizeMyListLayoutMode(given), normal);
    EXPECT_EQ(myListLayoutModeTitle("GRID3"), "3+ карточки");
    EXPECT_EQ(myListLayoutModeSubtitle("x"), "Подробные строки с датой и оценкой");
}

TEST(MyListViewTexts, MenuEntriesInOrder) {
    MyListViews views;
    QList<int> values;
    for (const QVariant& entry : views.menuEntries(true)) values << entry.toMap().value("value").toInt();
    EXPECT_EQ(values, QList<int>({999, -1, 6, 4, 1, 3, 2, 5, -1, 0}));
    EXPECT_EQ(views.menuEntries(true).first().toMap().value("label").toString(), "⭐ Убрать из избранного");
    EXPECT_EQ(views.menuEntries(false).first().toMap().value("label").toString(), "⭐ Показать в избранном");
    EXPECT_TRUE(views.menuEntries(false).last().toMap().value("destructive").toBool());
}

// Searches the visual tree: a Repeater's items are not QObject children of the scene.
QQuickItem* listFindItem(QQuickItem* from, const QString& name) {
    if (!from) return nullptr;
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = listFindItem(child, name)) return found;
    }
    return nullptr;
}

// A shown window with one scene; every QML warning fails the test.
class MyListViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        posters.setHandler([](const test::TestHttpRequest& request) {
            const int id = request.path.mid(request.path.lastIndexOf('-') + 1).chopped(4).toInt();
            const QColor color = QColor::fromHsv((id * 47) % 360, 150, 200);
            return test::TestHttpReply{200, test::pngBytes(160, 230, color), "image/png"};
        });
        ASSERT_TRUE(posters.listen());
    }

    // Catalogue-like titles; every third without a poster, 1003 pinned.
    QVariantList demoTitles(int count) const {
        const char* names[] = {"Стальной алхимик: Братство", "Ванпанчмен", "Атака титанов", "Моб Психо 100",
                               "Врата Штейна", "Клинок, рассекающий демонов", "Токийский гуль", "Шпион × Семья"};
        QVariantList titles;
        for (int i = 0; i < count; ++i) {
            AnimeDetails::Fields f;
            f.id = 1001 + i;
            f.title = QString::fromUtf8(names[i % 8]);
            f.year = QString::number(2009 + i);
            f.genre = QStringLiteral("Экшен, Приключения, Драма, Фэнтези");
            if (i % 3 != 2) f.poster = QStringLiteral("%1/uploads/fotos/title-%2.png").arg(posters.baseUrl()).arg(f.id);
            if (i % 4 == 0) {
                f.badgeCode = QStringLiteral("ongoing");
                f.currentEpisodeLabel = QStringLiteral("%1 серия").arg(3 + i);
            }
            if (i % 2 == 0) {
                f.userRatingAverage = 6.5 + i % 4;
                f.userRatingCount = i % 5;
            }
            f.listDate = QDateTime(QDate(2024, 3, 1 + i), QTime(18, 30));
            titles << QVariant::fromValue(AnimeDetails(f));
        }
        return titles;
    }

    QQuickItem* show(const QByteArray& qml, QSize size, const QVariantMap& properties) {
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!root) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        root->setParentItem(window.contentItem());
        window.resize(size);
        window.show();
        test::spinUntil([this] { return window.contentItem()->width() == window.width(); });
        return root.get();
    }
    QQuickItem* item(const QString& name) const { return listFindItem(root.get(), name); }
    void click(QQuickItem* target, QPointF local) {
        const QPointF at = target->mapToScene(local);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &event);
        }
    }
    void TearDown() override {
        root.reset();
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }

    test::TempAppData appData;
    test::TestHttpServer posters;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(MyListViewsTest, RowsCarryTheirKeysAndTheBadgeOnTheRight) {
    QQuickItem* scene = show(R"(
import QtQuick
import Quorvinel.Core.MyList
Rectangle {
    property var titles: []
    color: "#F7F8FA"
    Column {
        x: 12; y: 12
        width: parent.width - 24
        spacing: 10
        Repeater {
            model: titles
            MyListRow {
                required property var modelData
                width: parent.width
                title: modelData
                pinned: modelData.id === 1003
            }
        }
    }
})",
                             QSize(560, 760), {{"titles", demoTitles(5)}});
    ASSERT_TRUE(scene);
    scene->setSize(window.size());
    QQuickItem* row = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (row = item("my-list-row-1003")) != nullptr; }));
    QQuickItem* badge = listFindItem(row, "myListPinBadge");
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_GT(badge->x(), 72 / 2) << "rows carry the badge on the right";
    EXPECT_FALSE(listFindItem(item("my-list-row-1001"), "myListPinBadge")->isVisible());
    QQuickItem* pill = listFindItem(item("my-list-row-1001"), "myListScorePillText");
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->property("text").toString(), "Моя оценка 6.5 (0/3)");
    test::spinUntil([] { return false; }, std::chrono::milliseconds(300));
    test::saveViewShot(window, "my-list-row");
}

TEST_F(MyListViewsTest, TheGridTakesItsColumnsFromTheWidthAndBadgesTheLeftCorner) {
    QQuickItem* scene = show(R"(
import QtQuick
import Quorvinel.Core.MyList
Rectangle {
    id: page
    property var titles: []
    readonly property int columns: MyListViews.gridColumns("grid3", true, page.width)
    readonly property real gap: page.columns > 2 ? 9 : 10
    color: "#F7F8FA"
    Grid {
        objectName: "myListGrid"
        x: 12; y: 12
        columns: page.columns
        spacing: page.gap
        Repeater {
            model: page.titles
            MyListGridCard {
                required property var modelData
                width: (page.width - 24 - (page.columns - 1) * page.gap) / page.columns
                height: implicitHeight
                title: modelData
                compact: page.columns >= 3
                pinned: modelData.id === 1003
            }
        }
    }
})",
                             QSize(1400, 560), {{"titles", demoTitles(8)}});
    ASSERT_TRUE(scene);
    scene->setSize(window.size());
    ASSERT_TRUE(test::spinUntil([&] { return item("my-list-grid-card-1008") != nullptr; }));
    EXPECT_EQ(scene->property("columns").toInt(), 4) << "1,400 px less 24 is at least 1,320";
    QQuickItem* badge = listFindItem(item("my-list-grid-card-1003"), "myListPinBadge");
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_LT(badge->x(), 20) << "cards carry the badge on the left";
    test::spinUntil([] { return false; }, std::chrono::milliseconds(300));
    test::saveViewShot(window, "my-list-grid3");
}

TEST_F(MyListViewsTest, TheMenuButtonOpensItsMenuAndNotTheTitle) {
    QQuickItem* scene = show(R"(
import QtQuick
import Quorvinel.Core.MyList
Rectangle {
    property var titles: []
    property int opened: 0
    color: "#F7F8FA"
    Column {
        x: 12; y: 12
        width: 300
        spacing: 10
        MyListRow {
            objectName: "row"
            width: parent.width
            title: titles[0]
            onOpenRequested: opened++
        }
        MyListGridCard {
            objectName: "card"
            width: 200
            height: implicitHeight
            title: titles[1]
            onOpenRequested: opened++
        }
    }
})",
                             QSize(560, 760), {{"titles", demoTitles(2)}});
    ASSERT_TRUE(scene);
    for (const char* name : {"row", "card"}) {
        SCOPED_TRACE(name);
        QQuickItem* holder = item(QString::fromLatin1(name));
        ASSERT_TRUE(holder);
        QQuickItem* button = listFindItem(holder, "myListMenuButton");
        ASSERT_TRUE(button);
        QObject* menu = holder->findChild<QObject*>("myListCardMenu");
        ASSERT_TRUE(menu);
        scene->setProperty("opened", 0);
        click(button, QPointF(button->width() / 2, button->height() / 2));
        EXPECT_TRUE(test::spinUntil([&] { return menu->property("visible").toBool(); })) << "the menu opens";
        EXPECT_EQ(scene->property("opened").toInt(), 0) << "the press on the menu button does not open the title";
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(test::spinUntil([&] { return !menu->property("opened").toBool(); }));
        click(holder, QPointF(holder->width() / 2, holder->height() - 8));
        EXPECT_EQ(scene->property("opened").toInt(), 1) << "elsewhere the row or card opens its title";
        holder->forceActiveFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
        EXPECT_EQ(scene->property("opened").toInt(), 2) << "Enter opens it too";
    }
}

// As the status tab holds them: rows in a list view, whose own press grab
// must not make the menu button's press open the title too.
TEST_F(MyListViewsTest, TheMenuButtonInAListOpensOnlyTheMenu) {
    QQuickItem* scene = show(R"(
import QtQuick
import Quorvinel.Core.MyList
Item {
    property var titles: []
    property int opened: 0
    ListView {
        objectName: "rows"
        x: 12; y: 12
        width: 320; height: 600
        spacing: 10
        model: titles
        delegate: MyListRow {
            required property var modelData
            width: 320
            height: implicitHeight
            title: modelData
            onOpenRequested: opened++
        }
    }
})",
                             QSize(400, 700), {{"titles", demoTitles(3)}});
    ASSERT_TRUE(scene);
    ASSERT_TRUE(test::spinUntil([&] { return item("my-list-row-1001") != nullptr; }));
    QQuickItem* row = item("my-list-row-1001");
    QQuickItem* button = listFindItem(row, "myListMenuButton");
    QObject* menu = row->findChild<QObject*>("myListCardMenu");
    ASSERT_TRUE(button && menu);
    click(button, QPointF(button->width() / 2, button->height() / 2));
    EXPECT_TRUE(test::spinUntil([&] { return menu->property("visible").toBool(); })) << "the menu opens";
    EXPECT_EQ(scene->property("opened").toInt(), 0) << "the title does not open";
    QMetaObject::invokeMethod(menu, "close");
}

// WCAG contrast of two opaque colours.
double contrastOf(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor& top, const QColor& ground) {
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + ground.redF() * (1 - a), top.greenF() * a + ground.greenF() * (1 - a),
                            top.blueF() * a + ground.blueF() * (1 - a));
}

// In a row the menu button stands on the row's surface: its dots keep their
// contrast there in both themes, at rest and while focused or hovered.
TEST_F(MyListViewsTest, TheRowsMenuDotsReadInBothThemes) {
    QQuickItem* scene = show(R"(
import QtQuick
import Quorvinel.Core.MyList
Item {
    property var titles: []
    MyListRow {
        objectName: "row"
        x: 12; y: 12
        width: 320
        title: titles[1]
    }
})",
                             QSize(400, 200), {{"titles", demoTitles(2)}});
    ASSERT_TRUE(scene);
    struct Case {
        bool dark;
        bool focused;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << (c.dark ? "dark" : "light") << (c.focused ? ", focused" : ", at rest"));
        AppThemeController::instance().setDark(c.dark);
        QQuickItem* row = item("row");
        ASSERT_TRUE(row);
        auto* button = qobject_cast<QQuickItem*>(listFindItem(row, "myListMenuButton"));
        ASSERT_TRUE(button);
        if (c.focused) button->forceActiveFocus(Qt::TabFocusReason);
        else row->forceActiveFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(test::spinUntil([&] { return button->property("visualFocus").toBool() == c.focused; }));
        const QColor surface = row->property("color").value<QColor>();
        const auto* ground = button->property("background").value<QQuickItem*>();
        const auto* dots = button->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(ground && dots);
        const QColor disc = over(ground->property("color").value<QColor>(), surface);
        EXPECT_GE(contrastOf(over(dots->property("color").value<QColor>(), disc), disc), 3.0);
    }
    AppThemeController::instance().setDark(false);
}

TEST_F(MyListViewsTest, TheStatusChipAndPaletteLoad) {
    QQuickItem* scene = show(R"(
import QtQuick
import Quorvinel.Core.MyList
Row {
    property int taps: 0
    spacing: 8
    MyListStatusChip { key: "chip-6"; label: "Смотрю"; selected: true }
    MyListStatusChip { key: "chip-4"; label: "Запланировано"; onTapped: parent.taps++ }
})",
                             QSize(400, 80), {});
    ASSERT_TRUE(scene);
    QQuickItem* chip = item("chip-6");
    ASSERT_TRUE(chip);
    EXPECT_NE(chip->property("color"), item("chip-4")->property("color"));
    item("chip-4")->forceActiveFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
    }
    EXPECT_EQ(scene->property("taps").toInt(), 2) << "Enter and Space pick the focused status";
}

}  // namespace
}  // namespace quorvinel
