#include "core/texts/translate.h"
#include "core/users/recent_post_comment.h"
#include "core/widgets/avatar_rules.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel {
namespace {

// A shown window holding one QML scene; every QML warning fails the test.
class Scene {
public:
    explicit Scene(const QByteArray& qml, QSize size = QSize(400, 300)) {
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root) ADD_FAILURE() << component.errorString().toStdString();
        if (root) root->setParentItem(window.contentItem());
        window.resize(size);
        window.show();
        test::spinUntil([this] { return window.contentItem()->width() == window.width(); });
    }
    ~Scene() { root.reset(); }
    QQuickItem* item(const char* name) const {
        return root ? root->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

class WidgetViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
};

TEST_F(WidgetViewsTest, UserAvatarViewDrawsTheLetterCircle) {
    Scene scene(R"(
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
    QQuickItem* frame = scene.item("userAvatarFrame");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(frame->isEnabled()) << "the frame lets taps through";
    EXPECT_DOUBLE_EQ(frame->width(), 49);

    const QImage shot = scene.window.grabWindow();
    // "O" is hollow: its centre shows the letter circle; the corner of the
    // view (outside the circle) shows the page.
    const QPoint centre(10 + 25, 10 + 25);
    EXPECT_EQ(QColor(shot.pixel(centre)).name(), QStringLiteral("#336699"));
    EXPECT_EQ(QColor(shot.pixel(11, 11)).name(), QStringLiteral("#ffffff"));
    EXPECT_TRUE(scene.loader.warnings().isEmpty()) << scene.loader.warnings().join('\n').toStdString();
}

TEST_F(WidgetViewsTest, NavigationItemsAndBadgeLoad) {
    Scene scene(R"(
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
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
