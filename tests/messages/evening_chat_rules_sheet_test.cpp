// The evening chat's rules sheet: its status texts from the record alone,
// the bell's switch (server first, then the local opt-in) with its notices
// and failures, and the view.

#include "core/async/task.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "messages/starts/evening_chat_rules_view_state.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvinel;

namespace {

GroupChat eveningRecord(bool open, QString from = {}, QString to = {}, QString tz = {}) {
    GroupChat chat;
    chat.id = 77;
    chat.title = QStringLiteral("Вечерний чатик");
    chat.specialType = QStringLiteral("evening");
    chat.timeIsOpen = open;
    chat.timeOpenFrom = std::move(from);
    chat.timeOpenTo = std::move(to);
    chat.timeZone = std::move(tz);
    return chat;
}

TEST(EveningChatRulesSheetTest, EveningChatRulesSheetStatusTexts) {
    struct Case {
        GroupChat chat;
        const char* text;
    } cases[] = {
        {eveningRecord(false),
         "До 21:00 (МСК) вход в чат закрыт. Нажми на колокольчик справа, и мы пришлём одно уведомление, когда чат откроется."},
        {eveningRecord(true),
         "Сейчас чат открыт до 01:00 (МСК). Ниже — правила, а колокольчик справа напомнит завтра в 21:00, когда чат снова "
         "откроется."},
        {eveningRecord(false, QStringLiteral(" 20:30 "), QStringLiteral("02:00"), QStringLiteral("UTC")),
         "До 20:30 (UTC) вход в чат закрыт. Нажми на колокольчик справа, и мы пришлём одно уведомление, когда чат откроется."},
        {eveningRecord(true, QStringLiteral("20:30"), QStringLiteral("02:00"), QStringLiteral("UTC")),
         "Сейчас чат открыт до 02:00 (UTC). Ниже — правила, а колокольчик справа напомнит завтра в 20:30, когда чат снова "
         "откроется."},
    };
    for (const Case& c : cases) EXPECT_EQ(eveningChatRulesStatusText(c.chat), QString::fromUtf8(c.text)) << c.text;
}

class EveningChatRulesBellTest : public ::testing::Test {
protected:
    void SetUp() override {
        EveningChatRegistry::defaultIds().clear();
        EveningChatRegistry::optInIds().clear();
    }
    std::unique_ptr<EveningChatRulesViewState> make(GroupChat chat) {
        auto view = std::make_unique<EveningChatRulesViewState>(
            std::move(chat),
            [this](qint64 id, bool muted) -> Task<void> {
                mutes << QStringLiteral("%1 %2").arg(id).arg(muted ? 1 : 0);
                if (hold) co_await held.task();
                if (serverFailure) throw MessageException(*serverFailure);
            },
            [this](QString text) { notices << text; });
        view->setSignedInCheck([this] { return signedIn; });
        view->setOptInWriter([this](qint64 id, bool on) -> Task<void> {
            if (saveFailure) throw MessageException(*saveFailure);
            co_await EveningChatRegistry::setOptIn(id, on);
        });
        view->onStart();
        return view;
    }

    QStringList mutes, notices;
    std::optional<QString> serverFailure, saveFailure;
    bool signedIn = true;
    bool hold = false;
    Completer<void> held;
};

// The notices name 21:00 whatever hour the record gives.
TEST_F(EveningChatRulesBellTest, EveningChatRulesSheetBellNoticesNameTheUsualHour) {
    EveningChatRegistry::defaultIds() = {77};
    EveningChatRegistry::optInIds() = {77};
    auto view = make(eveningRecord(false, QStringLiteral("20:00")));
    ASSERT_TRUE(view->reminderOn());
    test::runTask(view->toggleReminder());
    EXPECT_FALSE(view->reminderOn());
    EXPECT_FALSE(EveningChatRegistry::isOptedIn(77));
    test::runTask(view->toggleReminder());
    EXPECT_TRUE(view->reminderOn());
    EXPECT_EQ(mutes, (QStringList{"77 1", "77 0"}));
    EXPECT_EQ(notices, (QStringList{QStringLiteral("Напоминание в 21:00 выключено"), QStringLiteral("Напоминание в 21:00 включено")}));
}

TEST_F(EveningChatRulesBellTest, EveningChatRulesSheetBellFailures) {
    struct Case {
        const char* name;
        std::optional<QString> server, save;
        bool signedIn;
        bool sent;
        bool bellAfter;    // started off
        bool optedAfter;
        QStringList notices;
    } cases[] = {
        {"refused by the server", QStringLiteral("Нельзя"), std::nullopt, true, true, false, false, {QStringLiteral("Нельзя")}},
        // The server already holds the new setting; the bell keeps the old one.
        {"local save failed", std::nullopt, QStringLiteral("Диск полон"), true, true, false, false,
         {QStringLiteral("Диск полон")}},
        {"nobody signed in", std::nullopt, std::nullopt, false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        mutes.clear();
        notices.clear();
        serverFailure = c.server;
        saveFailure = c.save;
        signedIn = c.signedIn;
        auto view = make(eveningRecord(false));
        test::runTask(view->toggleReminder());
        EXPECT_EQ(!mutes.isEmpty(), c.sent) << c.name;
        EXPECT_EQ(view->reminderOn(), c.bellAfter) << c.name;
        EXPECT_EQ(EveningChatRegistry::isOptedIn(77), c.optedAfter) << c.name;
        EXPECT_EQ(notices, c.notices) << c.name;
        EXPECT_FALSE(view->busy()) << c.name;
    }
}

TEST_F(EveningChatRulesBellTest, EveningChatRulesSheetSecondTapWhileBusyIsIgnored) {
    hold = true;
    auto view = make(eveningRecord(true));
    const Task<void> first = view->toggleReminder();
    EXPECT_TRUE(view->busy());
    test::runTask(view->toggleReminder());
    EXPECT_EQ(mutes.size(), 1);
    held.complete();
    test::runTask(first);
    EXPECT_TRUE(view->reminderOn());
    // A switch that ends after the sheet has gone still saves the opt-in.
    held = Completer<void>();
    const Task<void> late = view->toggleReminder();
    view.reset();
    held.complete();
    test::runTask(late);
    EXPECT_FALSE(EveningChatRegistry::isOptedIn(77));
}

TEST_F(EveningChatRulesBellTest, EveningChatRulesSheetViewShowsRulesAndBell) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    window.resize(600, 900);
    window.show();
    ASSERT_TRUE(test::spinUntil([&] { return window.contentItem()->width() > 0; }));
    EveningChatRegistry::defaultIds() = {77};
    EveningChatRegistry::optInIds() = {77};
    auto view = make(eveningRecord(false));
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Starts/EveningChatRulesSheet.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> sheet(component.createWithInitialProperties(
        {{"state", QVariant::fromValue<QObject*>(view.get())},
         {"parent", QVariant::fromValue<QObject*>(window.contentItem())}}));
    ASSERT_TRUE(sheet) << component.errorString().toStdString();
    QMetaObject::invokeMethod(sheet.get(), "open");
    ASSERT_TRUE(test::spinUntil([&] { return test::findItem(window.contentItem(), QStringLiteral("eveningRule5")); }));
    QQuickItem* status = test::findItem(window.contentItem(), QStringLiteral("eveningRulesStatus"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->property("text").toString().startsWith(u"До 21:00 (МСК) вход в чат закрыт."));
    QQuickItem* bell = test::findItem(window.contentItem(), QStringLiteral("eveningReminderBell"));
    ASSERT_TRUE(bell);
    EXPECT_TRUE(bell->isEnabled());
    ASSERT_TRUE(test::findItem(window.contentItem(), QStringLiteral("eveningRulesUnderstood")));
    ASSERT_TRUE(test::spinUntil([&] { return sheet->property("opened").toBool(); }));
    test::saveViewShot(window, QStringLiteral("evening-chat-rules-sheet"));

    // Dragging the handle down: a short pull springs back, a long one closes.
    QQuickItem* strip = test::findItem(window.contentItem(), QStringLiteral("eveningRulesDragStrip"));
    ASSERT_TRUE(strip);
    std::optional<QPointF> grip = test::settledCentre(window, strip);
    ASSERT_TRUE(grip);
    test::dragAt(window, *grip, *grip + QPointF(0, 30));
    EXPECT_TRUE(sheet->property("opened").toBool());
    EXPECT_EQ(sheet->property("dragOffset").toDouble(), 0);
    grip = test::settledCentre(window, strip);  // sprung back first
    ASSERT_TRUE(grip);
    test::dragAt(window, *grip, *grip + QPointF(0, 300));
    ASSERT_TRUE(test::spinUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

}  // namespace
