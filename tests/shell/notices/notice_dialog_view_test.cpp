#include "core/notices/notice_dialog_content.h"
#include "core/service_reset.h"
#include "shell/notices/qml_notice_presenter.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
namespace {

using test::findItem;
using test::runTask;
using test::spinUntil;

using quorvinel::test::click;
using quorvinel::test::clickAt;

class NoticeDialogViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        window.resize(1280, 820);
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nRectangle { color: '#0E1621'; anchors.fill: parent }",
                          QUrl(QStringLiteral("qrc:/test/NoticeHost.qml")));
        host.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(host) << component.errorString().toStdString();
        host->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(spinUntil([&] { return host->width() == 1280; }));
        presenter = std::make_unique<QmlNoticePresenter>(host.get());
    }
    void TearDown() override {
        presenter.reset();
        host.reset();
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }

    QQuickItem* item(const char* name) { return findItem(host.get(), QString::fromLatin1(name)); }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> host;
    std::unique_ptr<QmlNoticePresenter> presenter;
};

TEST_F(NoticeDialogViewTest, AnOrdinaryNoticeWithATargetClosesTrueThroughOpen) {
    const Json notice = Json::parse(R"({"id": 20, "type": "admin_info", "title": "Новый сезон на сайте",
        "body": "Открыт новый сезон рейтингов — загляните в новость.", "material_type": "news", "material_id": 101})");
    Task<bool> shown = presenter->showNoticeDialog(buildNoticeDialog(notice));
    QQuickItem* button = item("noticeDialogButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("text").toString(), "Открыть");
    EXPECT_EQ(item("noticeDialogTitle")->property("text").toString(), "Новый сезон на сайте");
    ASSERT_TRUE(spinUntil([&] { return button->width() > 0 && button->isVisible(); }));
    test::spinFor(std::chrono::milliseconds(50));
    test::saveViewShot(window, QStringLiteral("notice-dialog"));
    click(window, button);
    EXPECT_TRUE(runTask(shown));
    ASSERT_TRUE(spinUntil([&] { return item("noticeDialog") == nullptr; })) << "the dialog goes away";
}

TEST_F(NoticeDialogViewTest, ATapOutsideClosesFalseAndAGoneHostGivesNoAnswer) {
    Task<bool> shown = presenter->showNoticeDialog(buildNoticeDialog(Json::parse(R"({"id": 3, "title": "Привет"})")));
    ASSERT_TRUE(item("noticeDialogButton"));
    EXPECT_EQ(item("noticeDialogButton")->property("text").toString(), "Понятно");
    clickAt(window, QPointF(20, 20));
    EXPECT_FALSE(runTask(shown));

    Task<bool> again = presenter->showNoticeDialog(buildNoticeDialog(Json::parse(R"({"id": 4})")));
    host.reset();
    EXPECT_FALSE(runTask(again));
}

TEST_F(NoticeDialogViewTest, TheFriendRequestPromptAnswers) {
    struct Case {
        const char* button;
        std::optional<FriendRequestNoticeAction> answer;
    };
    const Case cases[] = {{"friendRequestAccept", FriendRequestNoticeAction::Accept},
                          {"friendRequestReject", FriendRequestNoticeAction::Reject},
                          {"friendRequestLater", std::nullopt},
                          {"friendRequestPromptOutside", std::nullopt}};
    for (const Case& c : cases) {
        Task<std::optional<FriendRequestNoticeAction>> answer =
            presenter->showFriendRequestNoticeDialog({}, "Хочет дружить", "newnick", "Заявка в друзья");
        QQuickItem* target = item(c.button);
        ASSERT_TRUE(target) << c.button;
        ASSERT_TRUE(spinUntil([&] { return target->width() > 0; }));
        if (QByteArray(c.button) == "friendRequestPromptOutside") {
            clickAt(window, QPointF(20, 20));
        } else {
            click(window, target);
        }
        EXPECT_EQ(runTask(answer), c.answer) << c.button;
        ASSERT_TRUE(spinUntil([&] { return item("friendRequestPrompt") == nullptr; }));
    }
}

TEST_F(NoticeDialogViewTest, ABlankPromptShowsItsDefaultsAndTheBackKeyGivesNoAnswer) {
    Task<std::optional<FriendRequestNoticeAction>> answer =
        presenter->showFriendRequestNoticeDialog({}, "  ", QString::fromUtf8("анна"), " ");
    ASSERT_TRUE(item("friendRequestPrompt"));
    EXPECT_EQ(item("friendRequestTitle")->property("text").toString(), "Новая заявка в друзья");
    EXPECT_EQ(item("friendRequestMessage")->property("text").toString(),
              "анна хочет добавить вас в друзья. Принять заявку?");
    EXPECT_EQ(item("friendRequestInitial")->property("text").toString(), "А");
    ASSERT_TRUE(spinUntil([&] { return item("friendRequestPrompt")->width() > 0; }));
    test::saveViewShot(window, QStringLiteral("friend-request-notice-dialog"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &press);
    EXPECT_EQ(runTask(answer), std::nullopt) << "the back key puts the answer off, never rejects";
    ASSERT_TRUE(spinUntil([&] { return item("friendRequestPrompt") == nullptr; }));
}

TEST_F(NoticeDialogViewTest, OnlyAWebAddressReachesThePromptsAvatar) {
    Task<std::optional<FriendRequestNoticeAction>> answer =
        presenter->showFriendRequestNoticeDialog("mailto:someone@example.invalid", "b", "n", "t");
    QQuickItem* prompt = item("friendRequestPrompt");
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->property("avatar").toString(), "") << "no web address is left";
    clickAt(window, QPointF(20, 20));
    EXPECT_EQ(runTask(answer), std::nullopt);
}

}  // namespace
}  // namespace quorvinel
