#include "core/notices/notice_dialog_content.h"
#include "core/service_reset.h"
#include "core/texts/app_translator.h"
#include "core/texts/translate.h"
#include "core/ui/scene_float.h"
#include "shell/notices/notice_card_layout.h"
#include "shell/notices/qml_notice_presenter.h"
#include "support/rounded_clip.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/stepped_incubation.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>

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
    // The views are made after the call that asks for them: the named item
    // once its view shows.
    QQuickItem* shown(const char* name) {
        spinUntil([&] { return item(name) && item(name)->isVisible(); });
        return item(name);
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> host;
    std::unique_ptr<QmlNoticePresenter> presenter;
};

TEST_F(NoticeDialogViewTest, AnOrdinaryNoticeWithATargetClosesTrueThroughOpen) {
    const Json notice = Json::parse(R"({"id": 20, "type": "admin_info", "title": "Новый сезон на сайте",
        "body": "Открыт новый сезон рейтингов — загляните в новость.", "material_type": "news", "material_id": 101})");
    Task<bool> shown = presenter->showNoticeDialog(buildNoticeDialog(notice));
    QQuickItem* button = this->shown("noticeDialogButton");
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
    ASSERT_TRUE(this->shown("noticeDialogButton"));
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
        QQuickItem* target = shown(c.button);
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

// A shown notice lies over the page, beneath the window's float layer: it
// covers the parts floating there until it goes, answered or not.
TEST_F(NoticeDialogViewTest, AShownNoticeCoversFloatingPartsUntilItGoes) {
    const auto covers = [] { return SceneFloatLayer::instance().coverCount(); };
    ASSERT_EQ(covers(), 0);
    Task<bool> notice = presenter->showNoticeDialog(buildNoticeDialog(Json::parse(R"({"id": 5, "title": "Привет"})")));
    ASSERT_TRUE(shown("noticeDialogButton"));
    EXPECT_EQ(covers(), 1);
    Task<std::optional<FriendRequestNoticeAction>> prompt =
        presenter->showFriendRequestNoticeDialog({}, "Хочет дружить", "newnick", "Заявка в друзья");
    ASSERT_TRUE(shown("friendRequestLater"));
    EXPECT_EQ(covers(), 2) << "a notice over a notice";
    ASSERT_TRUE(spinUntil([&] { return item("friendRequestLater")->width() > 0; }));
    click(window, item("friendRequestLater"));
    EXPECT_EQ(runTask(prompt), std::nullopt);
    EXPECT_EQ(covers(), 1);
    clickAt(window, QPointF(20, 20));
    EXPECT_FALSE(runTask(notice));
    EXPECT_EQ(covers(), 0);

    // Gone with its host, unanswered.
    Task<bool> again = presenter->showNoticeDialog(buildNoticeDialog(Json::parse(R"({"id": 6})")));
    ASSERT_TRUE(shown("noticeDialog"));
    EXPECT_EQ(covers(), 1);
    host.reset();
    EXPECT_FALSE(runTask(again));
    EXPECT_EQ(covers(), 0);
}

// The keys go back to the field that had them once the last notice closes,
// by a tap outside or by Escape; a notice over a notice hands them on.
TEST_F(NoticeDialogViewTest, TheKeysGoBackToTheFieldThatHadThemOnceTheNoticesClose) {
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nTextInput { objectName: 'hostField'; width: 200; height: 30 }",
                      QUrl(QStringLiteral("qrc:/test/HostField.qml")));
    std::unique_ptr<QQuickItem> field(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(field);
    field->setParentItem(host.get());
    window.requestActivate();
    ASSERT_TRUE(spinUntil([&] { return window.isActive(); }));
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());

    Task<bool> notice = presenter->showNoticeDialog(buildNoticeDialog(Json::parse(R"({"id": 3, "title": "Привет"})")));
    Task<std::optional<FriendRequestNoticeAction>> prompt =
        presenter->showFriendRequestNoticeDialog({}, "Хочет дружить", "newnick", "Заявка в друзья");
    ASSERT_TRUE(shown("friendRequestPrompt"));
    EXPECT_TRUE(item("friendRequestPrompt")->hasActiveFocus());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &escape);
    EXPECT_EQ(runTask(prompt), std::nullopt);
    EXPECT_FALSE(field->hasActiveFocus()) << "a notice is still open";
    ASSERT_TRUE(item("noticeDialog"));
    ASSERT_TRUE(spinUntil([&] { return item("noticeDialog")->width() > 0; }));
    clickAt(window, QPointF(20, 20));
    EXPECT_FALSE(runTask(notice));
    EXPECT_TRUE(field->hasActiveFocus()) << "the keys are back in the field";
    EXPECT_EQ(window.activeFocusItem(), field.get());

    // A field gone meanwhile leaves the keys with the host, not with a closed view.
    Task<bool> again = presenter->showNoticeDialog(buildNoticeDialog(Json::parse(R"({"id": 4, "title": "Ещё"})")));
    field.reset();
    ASSERT_TRUE(shown("noticeDialog"));
    QGuiApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(runTask(again));
    EXPECT_EQ(window.activeFocusItem(), host.get());
}

TEST_F(NoticeDialogViewTest, ABlankPromptShowsItsDefaultsAndTheBackKeyGivesNoAnswer) {
    Task<std::optional<FriendRequestNoticeAction>> answer =
        presenter->showFriendRequestNoticeDialog({}, "  ", QString::fromUtf8("анна"), " ");
    ASSERT_TRUE(shown("friendRequestPrompt"));
    EXPECT_EQ(item("friendRequestTitle")->property("text").toString(), "Новая заявка в друзья");
    EXPECT_EQ(item("friendRequestMessage")->property("text").toString(),
              "анна хочет добавить вас в друзья. Принять заявку?");
    EXPECT_EQ(item("friendRequestInitial")->property("text").toString(), "А");
    // The picture is cut to the 34 px circle inside the 76 px ring.
    ASSERT_TRUE(item("friendRequestPhoto"));
    EXPECT_EQ(item("friendRequestPhoto")->property("radius").toDouble(), 34);
    EXPECT_EQ(item("friendRequestAvatarRing")->width(), 76);
    ASSERT_TRUE(spinUntil([&] { return item("friendRequestPrompt")->width() > 0; }));
    test::saveViewShot(window, QStringLiteral("friend-request-notice-dialog"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &press);
    EXPECT_EQ(runTask(answer), std::nullopt) << "the back key puts the answer off, never rejects";
    ASSERT_TRUE(spinUntil([&] { return item("friendRequestPrompt") == nullptr; }));
}

// Every text of the prompt is the app's language: the given title and
// message too, when they are texts the app knows.
TEST_F(NoticeDialogViewTest, ThePromptTranslatesTheGivenTitleAndMessage) {
    AppTranslator translator;
    QCoreApplication::installTranslator(&translator);
    setAppLanguageSource([] { return QStringLiteral("en"); });
    const auto restore = qScopeGuard([&] {
        setAppLanguageSource({});
        QCoreApplication::removeTranslator(&translator);
    });
    struct Case {
        const char* title;
        const char* body;
        const char* shownTitle;
        const char* shownBody;
    } cases[] = {
        {"Новая заявка в друзья", "Выберите действие для этой заявки", "New friend request",
         "Choose what to do with this request"},
        {"Привет от сервера", "Текст, которого нет в словаре", "Привет от сервера", "Текст, которого нет в словаре"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Task<std::optional<FriendRequestNoticeAction>> answer = presenter->showFriendRequestNoticeDialog(
            {}, QString::fromUtf8(c.body), QStringLiteral("anna"), QString::fromUtf8(c.title));
        ASSERT_TRUE(shown("friendRequestPrompt"));
        EXPECT_EQ(item("friendRequestTitle")->property("text").toString(), QString::fromUtf8(c.shownTitle));
        EXPECT_EQ(item("friendRequestMessage")->property("text").toString(), QString::fromUtf8(c.shownBody));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &press);
        EXPECT_EQ(runTask(answer), std::nullopt);
        ASSERT_TRUE(spinUntil([&] { return item("friendRequestPrompt") == nullptr; }));
    }
}

TEST_F(NoticeDialogViewTest, OnlyAWebAddressReachesThePromptsAvatar) {
    Task<std::optional<FriendRequestNoticeAction>> answer =
        presenter->showFriendRequestNoticeDialog("mailto:someone@example.invalid", "b", "n", "t");
    QQuickItem* prompt = shown("friendRequestPrompt");
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->property("avatar").toString(), "") << "no web address is left";
    clickAt(window, QPointF(20, 20));
    EXPECT_EQ(runTask(answer), std::nullopt);
}


// Where the window builds views between its frames, a notice is made over
// several of them out of sight and shows whole, with the keys; notices
// asked for together show in the order asked, each above the one before.
// The keys a notice hands back once it closes are the ones of when it
// showed: a field that took them while the notice was being made gets them
// back, not the one that had them when the making began.
TEST_F(NoticeDialogViewTest, TheKeysGoBackToWhereTheyWereWhenTheNoticeShowed) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nTextInput { width: 200; height: 30 }", QUrl(QStringLiteral("qrc:/test/F.qml")));
    std::unique_ptr<QQuickItem> first(qobject_cast<QQuickItem*>(component.create()));
    std::unique_ptr<QQuickItem> second(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(first && second);
    first->setParentItem(host.get());
    second->setParentItem(host.get());
    window.requestActivate();
    ASSERT_TRUE(spinUntil([&] { return window.isActive(); }));
    first->forceActiveFocus();
    Task<bool> notice = presenter->showNoticeDialog(buildNoticeDialog(Json::parse(R"({"id": 5, "title": "Привет"})")));
    bool moved = false;
    for (int turn = 0; turn < 100000 && !(item("noticeDialog") && item("noticeDialog")->isVisible()); ++turn) {
        if (incubation.incubatingObjectCount() > 0) {
            // The person moves on while the notice is being made.
            if (!moved) {
                second->forceActiveFocus();
                moved = true;
            }
            incubation.step(0);
        } else {
            QCoreApplication::processEvents();
        }
    }
    ASSERT_TRUE(moved) << "the notice was made in one go";
    ASSERT_TRUE(item("noticeDialog") && item("noticeDialog")->hasActiveFocus());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(runTask(notice));
    EXPECT_EQ(window.activeFocusItem(), second.get()) << "the keys went back to the field of before";
}

TEST_F(NoticeDialogViewTest, NoticesAreMadeBetweenFramesAndShowWholeInTheOrderAsked) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    window.requestActivate();
    ASSERT_TRUE(spinUntil([&] { return window.isActive(); }));
    const auto visible = [&](const char* name) { return item(name) && item(name)->isVisible(); };
    // One object a step, until `name` shows; how many steps that took.
    const auto stepUntilShown = [&](const char* name, const char* later) {
        int steps = 0;
        for (int turn = 0; turn < 100000 && !visible(name); ++turn) {
            EXPECT_FALSE(later && visible(later)) << later << " showed before " << name;
            if (incubation.incubatingObjectCount() > 0) {
                incubation.step(0);
                ++steps;
            } else {
                QCoreApplication::processEvents();
            }
        }
        return steps;
    };
    Task<bool> notice = presenter->showNoticeDialog(buildMonthRankNoticeContent(2));
    Task<std::optional<FriendRequestNoticeAction>> prompt =
        presenter->showFriendRequestNoticeDialog({}, "Хочет дружить", "newnick", "Заявка в друзья");
    EXPECT_FALSE(visible("noticeDialog")) << "nothing shows in the call";
    EXPECT_EQ(SceneFloatLayer::instance().coverCount(), 0) << "nothing covers the page before it shows";

    EXPECT_GT(stepUntilShown("noticeDialog", "friendRequestPrompt"), 1) << "made over several steps, not in one";
    ASSERT_TRUE(visible("noticeDialog"));
    for (const char* part : {"noticeDialogCard", "noticeDialogButton", "noticeDialogPoints", "noticeDialogKicker"})
        EXPECT_TRUE(item(part)) << "shown whole: " << part;
    EXPECT_TRUE(item("noticeDialog")->hasActiveFocus());
    EXPECT_EQ(SceneFloatLayer::instance().coverCount(), 1);

    EXPECT_GT(stepUntilShown("friendRequestPrompt", nullptr), 1);
    ASSERT_TRUE(visible("friendRequestPrompt"));
    const QList<QQuickItem*> layers = host->childItems();
    EXPECT_LT(layers.indexOf(item("noticeDialog")), layers.indexOf(item("friendRequestPrompt")))
        << "the later one lies above";
    EXPECT_TRUE(item("friendRequestPrompt")->hasActiveFocus());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &escape);
    EXPECT_EQ(runTask(prompt), std::nullopt);
    clickAt(window, QPointF(20, 20));
    EXPECT_FALSE(runTask(notice));
}

TEST(NoticeCardLayout, WindowClassesInsetsAndLimits) {
    struct Case {
        double w, h;
        bool landscape, narrow, shortWindow, compact;
        double side, vertical, maxWidth, maxHeight;
    } cases[] = {
        {900, 480, true, false, true, true, 16, 8, 760, 464},
        {400, 800, false, true, false, false, 10, 24, 380, 720},
        {1280, 820, true, false, false, false, 16, 24, 760, 720},
        {500, 700, false, false, true, false, 16, 14, 468, 672},
        {200, 200, false, true, true, false, 10, 14, 280, 280},
        {NAN, NAN, false, true, true, false, 10, 14, 280, 280},
    };
    for (const Case& c : cases) {
        const NoticeCardWindow w = noticeCardWindow(c.w, c.h);
        EXPECT_EQ(w.landscape, c.landscape) << c.w << "x" << c.h;
        EXPECT_EQ(w.narrow, c.narrow) << c.w;
        EXPECT_EQ(w.shortWindow, c.shortWindow) << c.h;
        EXPECT_EQ(w.compact, c.compact) << c.w << "x" << c.h;
        EXPECT_EQ(w.sideInset, c.side) << c.w;
        EXPECT_EQ(w.verticalInset, c.vertical) << c.h;
        EXPECT_EQ(w.maxWidth, c.maxWidth) << c.w;
        EXPECT_EQ(w.maxHeight, c.maxHeight) << c.h;
    }
    EXPECT_EQ(noticeCardWindow(1280, 820, 30, 30).maxHeight, 712);
    const NoticeCardContentSizes compact = noticeCardContentSizes(noticeCardWindow(900, 480), 700, 400, true);
    EXPECT_EQ(compact.titleSize, 17);
    EXPECT_FALSE(compact.showFootnote) << "a compact card at most 420 high drops the footnote";
    EXPECT_DOUBLE_EQ(compact.pictureWidth, 700 * 0.22);
    const NoticeCardContentSizes wide = noticeCardContentSizes(noticeCardWindow(1280, 820), 500, 600, true);
    EXPECT_FALSE(wide.small);
    EXPECT_EQ(wide.titleSize, 24);
    EXPECT_DOUBLE_EQ(wide.pictureHeight, 500 * 0.52);
    EXPECT_TRUE(wide.showFootnote);
    EXPECT_TRUE(noticeCardContentSizes(noticeCardWindow(1280, 820), 410, 600, true).small) << "w below 420";
    EXPECT_FALSE(noticeCardContentSizes(noticeCardWindow(1280, 820), 500, 600, false).showFootnote);
}

TEST_F(NoticeDialogViewTest, TheMonthRankCardShowsItsPictureHighlightAndPoints) {
    Task<bool> shown = presenter->showNoticeDialog(buildMonthRankNoticeContent(2));
    QQuickItem* button = this->shown("noticeDialogButton");
    ASSERT_TRUE(button);
    ASSERT_TRUE(spinUntil([&] { return button->width() > 0; }));
    EXPECT_EQ(item("noticeDialogKicker")->property("text").toString(), "Топ-2") << "places 1–3 keep the top label";
    EXPECT_TRUE(item("noticeDialogHighlight")->isVisible());
    EXPECT_TRUE(item("noticeDialogPoints")->isVisible());
    EXPECT_TRUE(item("noticeDialogFootnote")->isVisible());
    QQuickItem* picture = item("noticeDialogPicture");
    QQuickItem* card = item("noticeDialogCard");
    ASSERT_TRUE(spinUntil([&] { return !item("noticeDialogIcon")->isVisible(); })) << "the shipped character loads";
    // At the bottom-right, overhanging the card a little.
    EXPECT_DOUBLE_EQ(picture->x() + picture->width(), card->width() + 8);
    EXPECT_DOUBLE_EQ(picture->opacity(), 1);
    EXPECT_LE(card->width(), 760);
    // The shadow: offset 16, blur 28 and spread 1 round the card.
    QQuickItem* shadow = item("noticeDialogShadow");
    ASSERT_TRUE(shadow);
    EXPECT_DOUBLE_EQ(shadow->x(), card->x() - 1);
    EXPECT_DOUBLE_EQ(shadow->width(), card->width() + 2);
    EXPECT_DOUBLE_EQ(shadow->height(), card->height() + 2);
    EXPECT_DOUBLE_EQ(shadow->property("offsetY").toDouble(), 16);
    EXPECT_DOUBLE_EQ(shadow->property("blurRadius").toDouble(), 28);
    test::spinFor(std::chrono::milliseconds(150));
    test::saveViewShot(window, QStringLiteral("notice-card-dialog"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &press);
    EXPECT_FALSE(runTask(shown)) << "closed without the button: no result";
}

TEST_F(NoticeDialogViewTest, ACompactWindowMovesThePictureAndDropsTheFootnote) {
    window.resize(900, 480);
    ASSERT_TRUE(spinUntil([&] { return host->height() == 480; }));
    NoticeDialogContent content = buildMonthRankNoticeContent(5);
    content.highlight = QStringLiteral("   ");
    content.bullets.clear();
    content.pictureAsset.clear();
    content.title = QStringLiteral("<b>Жирный</b> &amp; заголовок");
    Task<bool> shown = presenter->showNoticeDialog(content);
    QQuickItem* dialog = this->shown("noticeDialog");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(spinUntil([&] { return item("noticeDialogCard")->width() > 0; }));
    EXPECT_TRUE(dialog->property("compact").toBool());
    EXPECT_EQ(item("noticeDialogTitle")->property("font").value<QFont>().pixelSize(), 17);
    EXPECT_EQ(item("noticeDialogTitle")->property("textFormat").toInt(), int(Qt::PlainText)) << "server text stays text";
    EXPECT_FALSE(item("noticeDialogHighlight")->isVisible()) << "a blank highlight shows no box";
    EXPECT_TRUE(item("noticeDialogPoints")->isVisible()) << "an empty points box still shows";
    EXPECT_FALSE(item("noticeDialogFootnote")->isVisible());
    QQuickItem* picture = item("noticeDialogPicture");
    // It runs past the card's corner: cut round there, as the card is.
    EXPECT_GT(item("noticeDialogCard")->property("radius").toDouble(), 0);
    EXPECT_DOUBLE_EQ(test::roundClipRadius(picture), item("noticeDialogCard")->property("radius").toDouble());
    EXPECT_DOUBLE_EQ(picture->opacity(), 0.6);
    EXPECT_DOUBLE_EQ(picture->y(), 18);
    EXPECT_TRUE(item("noticeDialogIcon")->isVisible()) << "a missing picture shows the icon";
    click(window, item("noticeDialogButton"));
    EXPECT_TRUE(runTask(shown));

    window.resize(400, 800);
    ASSERT_TRUE(spinUntil([&] { return host->width() == 400; }));
    Task<bool> narrow = presenter->showNoticeDialog(buildMonthRankNoticeContent(0));
    ASSERT_TRUE(spinUntil([&] { return item("noticeDialogCard") && item("noticeDialogCard")->width() > 0; }));
    ASSERT_TRUE(spinUntil([&] { return item("noticeDialogCard")->width() == 380; }));
    clickAt(window, QPointF(3, 3));
    EXPECT_FALSE(runTask(narrow));
}

}  // namespace
}  // namespace quorvinel
