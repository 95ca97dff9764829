#include "core/texts/translate.h"
#include "core/users/recent_post_comment.h"
#include "core/widgets/avatar_rules.h"
#include "support/rounded_clip.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"
#include "core/service_reset.h"
#include "../images/image_fixtures.h"
#include "support/view_shot.h"
#include "widget_scene.h"
#include "core/ui/app_layout_scope.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel {
namespace {

class WidgetViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
};

TEST_F(WidgetViewsTest, UserAvatarViewDrawsTheLetterCircle) {
    WidgetScene scene(R"(
import QtQuick
import Quorvinel.Core.Widgets
Rectangle {
    color: "white"
    anchors.fill: parent
    UserAvatarView {
        objectName: "avatar"
        x: 10; y: 10
        name: "  olga"
        radius: 20
        backgroundColor: "#000000"
        fallbackColor: "#336699"
        letterColor: "#ffffff"
    }
})");
    QQuickItem* avatar = scene.item("avatar");
    ASSERT_TRUE(avatar);
    EXPECT_DOUBLE_EQ(avatar->width(), 51);  // 40 + 7 + 4
    QQuickItem* letter = scene.item("userAvatarLetter");
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->property("text").toString(), QStringLiteral("O"));
    // An absent frame, decoration or photo makes no view of its own.
    for (const char* part : {"userAvatarFrame", "userAvatarDecoration", "userAvatarPhoto"})
        EXPECT_FALSE(scene.item(part)) << part;

    const QImage shot = scene.window.grabWindow();
    // "O" is hollow: its centre shows the letter circle; the corner of the
    // view (outside the circle) shows the page.
    const QPoint centre(10 + 25, 10 + 25);
    EXPECT_EQ(QColor(shot.pixel(centre)).name(), QStringLiteral("#336699"));
    EXPECT_EQ(QColor(shot.pixel(11, 11)).name(), QStringLiteral("#ffffff"));
    EXPECT_TRUE(scene.loader.warnings().isEmpty()) << scene.loader.warnings().join('\n').toStdString();
}

// The decoration avatar and the frame go through the media view; a
// decoration that fails falls back to the photo, else the letter circle.
TEST_F(WidgetViewsTest, UserAvatarViewFallsBackFromAFailedDecoration) {
    resetServicesForTesting();
    test::TempAppData appData;
    test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/d/gone.png", {404, "no", "text/plain"});
    server.route("/d/gone.webp", {404, "no", "text/plain"});
    server.route("/d/frame.png", {200, test::pngBytes(30, 30, Qt::green), "image/png"});
    server.route("/d/photo.png", {200, test::pngBytes(30, 30, Qt::blue), "image/png"});
    server.route("/d/decor.png", {200, test::pngBytes(30, 30, Qt::yellow), "image/png"});
    struct Case {
        const char* decoration;
        const char* photo;
        const char* shown;  // "letter", "photo" or "decoration"
    };
    const Case cases[] = {
        {"/d/gone.png", "", "letter"},
        {"/d/gone.png", "/d/photo.png", "photo"},
        // An animated decoration that fails: hiding it must not loop back.
        {"/d/gone.webp", "/d/photo.png", "photo"},
        {"/d/gone.webp", "", "letter"},
        {"/d/decor.png", "/d/photo.png", "decoration"},
        {"", "", "letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.decoration) + " / " + c.photo);
        WidgetScene scene(R"(
import QtQuick
import Quorvinel.Core.Widgets
Item {
    anchors.fill: parent
    UserAvatarView { objectName: "avatar"; name: "olga"; radius: 20 }
})");
        QQuickItem* avatar = scene.item("avatar");
        ASSERT_TRUE(avatar);
        const auto address = [&](const char* path) { return *path ? server.baseUrl() + QLatin1String(path) : QString(); };
        avatar->setProperty("framePath", address("/d/frame.png"));
        avatar->setProperty("decorationAvatarPath", address(c.decoration));
        avatar->setProperty("photoUrl", address(c.photo));
        QQuickItem* decoration = scene.item("userAvatarDecoration");
        QQuickItem* photo = scene.item("userAvatarPhoto");
        QQuickItem* letter = scene.item("userAvatarLetterCircle");
        QQuickItem* frame = scene.item("userAvatarFrame");
        ASSERT_TRUE(letter && frame);
        // Only the parts the avatar was given have views.
        EXPECT_EQ(decoration != nullptr, *c.decoration != 0);
        EXPECT_EQ(photo != nullptr, *c.photo != 0);
        const auto shows = [](QQuickItem* part) { return part && part->isVisible(); };
        const QString shown = QLatin1String(c.shown);
        EXPECT_TRUE(test::spinUntil([&] {
            return frame->property("ready").toBool() && letter->isVisible() == (shown == "letter") &&
                   shows(photo) == (shown == "photo") && shows(decoration) == (shown == "decoration") &&
                   (shown == "letter" || (shown == "photo" ? photo : decoration)->property("ready").toBool());
        })) << "letter " << letter->isVisible() << " photo " << shows(photo) << " decoration " << shows(decoration);
        EXPECT_TRUE(frame->isVisible()) << "the frame is drawn whatever the contents";
        EXPECT_FALSE(frame->isEnabled()) << "the frame lets taps through";
        EXPECT_DOUBLE_EQ(frame->width(), 49);
        EXPECT_TRUE(QString::fromLatin1(frame->metaObject()->className()).startsWith(QLatin1String("AppMediaView")));
        // A failed picture's 404 is logged; nothing may loop.
        EXPECT_FALSE(scene.loader.warnings().join('\n').contains(QLatin1String("Binding loop")))
            << scene.loader.warnings().join('\n').toStdString();
    }
    resetServicesForTesting();
}

TEST_F(WidgetViewsTest, NavigationItemsAndBadgeLoad) {
    WidgetScene scene(R"(
import QtQuick
import Quorvinel.Core.Widgets
Row {
    NavBarItem { objectName: "home"; label: "Главная"; icon: "home"; badgeCount: 120; selected: true }
    NavBarItem { objectName: "list"; label: "Мой список"; icon: "list"; badgeCount: 0; compact: true }
    NavBarProfileItem { objectName: "profile"; label: "Профиль"; userName: "Аня"; level: 4; avatarSize: 34 }
})", QSize(600, 200));
    QQuickItem* home = scene.item("home");
    ASSERT_TRUE(home);
    QQuickItem* badge = home->findChild<QQuickItem*>(QStringLiteral("navBarItemBadge"));
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->findChild<QQuickItem*>(QStringLiteral("unreadCountBadgeText"))->property("text").toString(),
              QStringLiteral("99+"));
    QQuickItem* list = scene.item("list");
    EXPECT_FALSE(list->findChild<QQuickItem*>(QStringLiteral("navBarItemBadge"))->isVisible());
    EXPECT_FALSE(list->findChild<QQuickItem*>(QStringLiteral("navBarItemLabel"))->isVisible());
    QQuickItem* profile = scene.item("profile");
    ASSERT_TRUE(profile);
    EXPECT_DOUBLE_EQ(profile->implicitHeight(), 70);
    QQuickItem* box = profile->findChild<QQuickItem*>(QStringLiteral("navBarProfileItemBox"));
    EXPECT_DOUBLE_EQ(box->width(), 57);
    EXPECT_DOUBLE_EQ(box->height(), 48);
    // The level pill lies on a light drop shadow of its own shape.
    QQuickItem* pill = profile->findChild<QQuickItem*>(QStringLiteral("navBarProfileItemLevel"));
    QQuickItem* pillShadow = profile->findChild<QQuickItem*>(QStringLiteral("navBarProfileItemLevelShadow"));
    ASSERT_TRUE(pill && pillShadow);
    EXPECT_EQ(QRectF(pillShadow->position(), pillShadow->size()), QRectF(pill->position(), pill->size()));
    EXPECT_EQ(pillShadow->property("cornerRadius").toDouble(), 9);
    EXPECT_GT(pillShadow->property("blurRadius").toDouble(), 0);
    EXPECT_GT(pillShadow->property("offsetY").toDouble(), 0);
    const double shade = pillShadow->property("shadowOpacity").toDouble();
    EXPECT_TRUE(shade > 0 && shade <= 0.25) << shade;
    EXPECT_LT(pillShadow->parentItem()->childItems().indexOf(pillShadow),
              pill->parentItem()->childItems().indexOf(pill)) << "under the pill";
    EXPECT_TRUE(scene.loader.warnings().isEmpty()) << scene.loader.warnings().join('\n').toStdString();
}

TEST_F(WidgetViewsTest, FeedCommentRowShowsServerTextsPlainly) {
    RecentPostComment comment;
    comment.postTitle = QStringLiteral("<b>Обзор</b>");
    comment.text = QStringLiteral("[b] [/b]");
    comment.author.name = QStringLiteral("  ");
    comment.createdAt = QDateTime::currentDateTime();
    test::QmlTestLoader loader;
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&loader.engine());
    component.setData(R"(
import QtQuick
import Quorvinel.Core.Widgets
Item {
    width: 420; height: 80
    property var comment
    FeedCommentRow { objectName: "row"; anchors.fill: parent; comment: parent.comment }
})", QUrl(QStringLiteral("qrc:/test/Row.qml")));
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{"comment", QVariant::fromValue(comment)}}));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto text = [&](const char* name) {
        auto* item = root->findChild<QQuickItem*>(QLatin1String(name));
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    };
    // Shown in the app language.
    const QString user = translateText(QStringLiteral("Пользователь"));
    EXPECT_EQ(text("feedCommentRowName"), user);
    EXPECT_EQ(text("feedCommentRowLetter"), avatarLetter(user));
    EXPECT_EQ(text("feedCommentRowPost"), QStringLiteral("<b>Обзор</b>"));
    EXPECT_EQ(root->findChild<QQuickItem*>("feedCommentRowPost")->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(text("feedCommentRowDay"), translateText(QStringLiteral("Сегодня")));
    EXPECT_EQ(text("feedCommentRowPreview"), translateText(QStringLiteral("Комментарий без текста")));
    // The author's photo is cut to the picture's rounded corners.
    auto* photo = root->findChild<QQuickItem*>(QStringLiteral("feedCommentRowPhoto"));
    ASSERT_TRUE(photo);
    EXPECT_DOUBLE_EQ(test::roundClipRadius(photo), 12);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The painted items that draw texts of their own follow the window's text
// scale like every text does, and grow them only as far as their disc or
// ring holds them.
TEST_F(WidgetViewsTest, PaintedTextsFollowTheTextScaleWithinTheirDisc) {
    WidgetScene scene(R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
Rectangle {
    color: "black"
    anchors.fill: parent
    property alias scope: scope
    AppLayoutScope {
        id: scope
        anchors.fill: parent
        CountdownRing {
            objectName: "ring"
            x: 10; y: 10; width: 120; height: 120
            durationMs: 100000
            secondsLeft: 5
            color: "#4A90FF"
        }
        CountdownRing {
            objectName: "wideRing"
            x: 140; y: 10; width: 120; height: 120
            durationMs: 100000
            secondsLeft: 10
            color: "#4A90FF"
        }
        WheelLevelBadge {
            objectName: "badge"
            x: 10; y: 140; width: 128; height: 128
            level: 7
            progress: 0.5
            caption: "уровень"
        }
    }
})");
    auto* scope = scene.root->property("scope").value<AppLayoutScope*>();
    ASSERT_TRUE(scope);
    // The box of white pixels (the digits and the level; rings and discs are
    // coloured or faint, the badge's other texts translucent) inside an
    // item's inner square.
    const auto inkOf = [&](const QImage& shot, const char* name, double inner) {
        QQuickItem* item = scene.item(name);
        if (!item) return QRect();
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF core(box.center().x() - box.width() * inner / 2, box.center().y() - box.height() * inner / 2,
                          box.width() * inner, box.height() * inner);
        QRect ink;
        for (int y = int(core.top()); y < int(core.bottom()); ++y)
            for (int x = int(core.left()); x < int(core.right()); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 240 && c.green() > 240 && c.blue() > 240) ink |= QRect(x, y, 1, 1);
            }
        return ink;
    };
    const struct {
        const char* name;
        double inner;  // the part of the item the texts must stay within
        double room;   // the widest the texts may grow, as a part of the item
    } cases[] = {{"ring", 0.75, 0.6}, {"wideRing", 0.75, 0.6}, {"badge", 0.8, 0.8}};

    scope->setFontScale(1);
    QImage shot;
    ASSERT_TRUE(test::spinUntil([&] {
        shot = scene.window.grabWindow();
        return !inkOf(shot, "ring", 0.75).isEmpty();
    }));
    QHash<QString, QRect> plain;
    for (const auto& c : cases) {
        plain.insert(c.name, inkOf(shot, c.name, c.inner));
        ASSERT_FALSE(plain[c.name].isEmpty()) << c.name;
    }
    scope->setFontScale(1.5);
    ASSERT_TRUE(test::spinUntil([&] {
        shot = scene.window.grabWindow();
        return inkOf(shot, "ring", 0.75).height() > plain["ring"].height();
    })) << "the ring asks for a frame when the scale changes";
    for (const auto& c : cases) {
        const QRect ink = inkOf(shot, c.name, c.inner);
        EXPECT_GE(ink.height(), 1.3 * plain[c.name].height()) << c.name << " at 150 %";
        EXPECT_LE(ink.height(), 1.7 * plain[c.name].height()) << c.name << " at 150 %";
    }
    scope->setFontScale(3);
    ASSERT_TRUE(test::spinUntil([&] {
        shot = scene.window.grabWindow();
        return inkOf(shot, "ring", 0.75).height() > 1.6 * plain["ring"].height();
    }));
    for (const auto& c : cases) {
        QQuickItem* item = scene.item(c.name);
        const QRect ink = inkOf(shot, c.name, c.inner);
        EXPECT_GT(ink.height(), 1.3 * plain[c.name].height()) << c.name << " at 300 %";
        EXPECT_LE(ink.width(), c.room * item->width() + 1) << c.name << " stays within its disc";
        EXPECT_LE(ink.height(), c.room * item->height() + 1) << c.name << " stays within its disc";
    }
    EXPECT_TRUE(scene.loader.warnings().isEmpty()) << scene.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
