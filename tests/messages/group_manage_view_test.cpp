// The management, creation, history and blocked pages and their dialogs
// load offscreen without a QML warning and show what their states hold.

#include "../core/messages/conversation_test_support.h"
#include "messages/group_manage/group_chat_manage_screen_state.h"
#include "messages/group_manage/group_chat_member_labels.h"
#include "messages/group_manage/group_manage_services.h"
#include "core/texts/app_translator.h"
#include "core/texts/translate.h"
#include "support/fake_clock.h"
#include "support/qml_test_loader.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QQuickItem>
#include <QTest>
#include <QQuickWindow>

using namespace quorvinel;
using test::spinUntil;

namespace {

class GroupManageViewTest : public test::SignedInStoreTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        SignedInStoreTest::SetUp();
        chat.id = 40;
        chat.title = QStringLiteral("Клуб любителей меха");
        chat.myRole = 2;
        chat.onlineCount = 2;
        chat.messageRetentionMonths = 3;
        GroupManageServices& s = GroupManageServices::current();
        s.getGroupChatInfo = [this](qint64, qint64) -> Task<GroupChat> { co_return chat; };
        s.getGroupChatMembers = [](qint64, int start, int limit, QString, qint64) -> Task<GroupChatMemberPage> {
            GroupChatMemberPage page;
            const char* names[] = {"demo2", "newnick", "demo", "Аня", "Борис"};
            for (int i = start; i < 5 && i < start + limit; ++i) {
                page.items << Json{{"user_id", i + 1}, {"name", names[i]}, {"role", i == 0 ? 2 : 0},
                                   {"is_online", i < 2 ? 1 : 0}};
            }
            page.total = 12;
            page.hasMore = true;
            co_return page;
        };
        s.getGroupChatAudit = [](qint64, qint64) -> Task<QList<Json>> {
            co_return QList<Json>{Json{{"actor_name", "demo"}, {"action", "CHAT_CREATE"}, {"date", 1700000000}},
                                  Json{{"actor_name", ""}, {"action", "MEMBER_ADD"}, {"target_user_id", 2}}};
        };
        s.getGroupChatBlockedMembers = [](qint64, qint64) -> Task<QList<Json>> {
            co_return QList<Json>{Json{{"user_id", 2}, {"name", "newnick"}, {"is_permanent", 1}, {"reason", "спам"}},
                                  Json{{"user_id", 3}, {"name", "demo2"}, {"expires_at", 1800000000}}};
        };
        s.refreshDecorCatalog = [] { return Task<void>::ready(); };
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        root.reset();
        GroupManageServices::resetForTesting();
        SignedInStoreTest::TearDown();
    }
    QQuickItem* show(const char* url, const QVariantMap& properties, QSize size) {
        root.reset();
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QString::fromLatin1(url)));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        EXPECT_TRUE(root) << component.errorString().toStdString();
        if (!root) return nullptr;
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(size));
        return root.get();
    }
    QQuickItem* item(const char* name) { return test::findItem(window.contentItem(), QString::fromLatin1(name)); }
    bool shown(const char* name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::FakeClock clock;
    GroupChat chat;
    test::TempAppData appData;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(GroupManageViewTest, ManageScreenWideAndNarrowShowTheCreatorsControls) {
    const QVariantMap props{{"chat", QVariant::fromValue(chat)}, {"infoOnly", false}};
    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/GroupManage/GroupChatManageScreen.qml", props, {1280, 820}));
    auto* state = root->findChild<GroupChatManageScreenState*>(QStringLiteral("groupChatManageState"));
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown("groupChatManageWide"); }));
    EXPECT_TRUE(shown("groupChatRolesCard"));
    // The highlighted card glows (a blurred glow, not a drawn ring).
    QQuickItem* rolesGlow = test::findItem(item("groupChatRolesCard"), QStringLiteral("groupChatPanelGlow"));
    ASSERT_TRUE(rolesGlow);
    EXPECT_TRUE(rolesGlow->isVisible());
    EXPECT_GT(rolesGlow->property("glowRadius").toDouble(), 0);
    EXPECT_TRUE(shown("groupChatAddMemberCard"));
    EXPECT_TRUE(shown("groupChatBlockedCard"));
    EXPECT_FALSE(shown("groupChatPlaceholderCard"));
    EXPECT_FALSE(shown("groupChatWideLeaveRow")) << "the creator never leaves";
    EXPECT_TRUE(shown("groupChatWideFooterMore"));
    // The chat's picture is cut to its circle.
    QQuickItem* pictureClip = item("groupChatManagePictureClip");
    ASSERT_TRUE(pictureClip);
    EXPECT_GE(pictureClip->width(), 68);
    EXPECT_DOUBLE_EQ(pictureClip->property("radius").toDouble(), pictureClip->width() / 2);
    EXPECT_EQ(item("groupChatWideFooterMore")->property("text").toString(), u"Показать ещё (5/12)");
    test::saveViewShot(window, QStringLiteral("group-chat-manage-wide"));

    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/GroupManage/GroupChatManageScreen.qml", props, {600, 900}));
    state = root->findChild<GroupChatManageScreenState*>(QStringLiteral("groupChatManageState"));
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown("groupChatManageNarrow"); }));
    for (const char* name : {"groupChatRenameRow", "groupChatAvatarRow", "groupChatCloseRow", "groupChatDeleteRow",
                             "groupChatAddMemberRow", "groupChatHistoryRow", "groupChatBlockedRow"}) {
        EXPECT_TRUE(shown(name)) << name;
    }
    EXPECT_FALSE(shown("groupChatAddModeratorRow"));
    EXPECT_FALSE(shown("groupChatLeaveRow"));
    test::saveViewShot(window, QStringLiteral("group-chat-manage-narrow"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(GroupManageViewTest, AMemberInInformationModeGetsThePlaceholderCard) {
    chat.myRole = 0;
    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/GroupManage/GroupChatManageScreen.qml",
                     {{"chat", QVariant::fromValue(chat)}, {"infoOnly", true}}, {1280, 820}));
    auto* state = root->findChild<GroupChatManageScreenState*>(QStringLiteral("groupChatManageState"));
    ASSERT_TRUE(spinUntil([&] { return state && !state->loading() && shown("groupChatManageWide"); }));
    EXPECT_TRUE(shown("groupChatPlaceholderCard"));
    EXPECT_TRUE(shown("groupChatWideLeaveRow"));
    EXPECT_FALSE(shown("groupChatRolesCard"));
    EXPECT_FALSE(shown("groupChatWideHistoryRow"));
    EXPECT_EQ(state->screenTitle(), u"Информация о беседе");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Typed into the name field: each word starts with a capital, marks are dropped.
TEST_F(GroupManageViewTest, TheNameFieldCapitalisesTypedWords) {
    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/GroupManage/GroupChatCreateScreen.qml", {}, {900, 600}));
    QQuickItem* input = item("groupChatTitleInput");
    ASSERT_TRUE(input);
    window.requestActivate();
    input->forceActiveFocus();
    ASSERT_TRUE(spinUntil([&] { return input->hasActiveFocus(); }));
    for (const QChar c : QString::fromUtf8("клуб, аниме 2")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(input, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(input, &release);
    }
    EXPECT_EQ(input->property("text").toString(), QString::fromUtf8("Клуб Аниме 2"));
    EXPECT_EQ(item("groupChatCreateLetter")->property("text").toString(), u"К");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(GroupManageViewTest, CreateHistoryAndBlockedPagesAndTheDialogsLoad) {
    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/GroupManage/GroupChatCreateScreen.qml", {}, {900, 600}));
    ASSERT_TRUE(item("groupChatCreateLetter"));
    EXPECT_EQ(item("groupChatCreateLetter")->property("text").toString(), u"+");
    item("groupChatTitleInput")->setProperty("text", QStringLiteral("клуб"));
    EXPECT_TRUE(spinUntil([&] { return item("groupChatCreateLetter")->property("text").toString() == u"К"; }));
    EXPECT_EQ(item("groupChatTitleCounter")->property("text").toString(), u"4/80");
    // A picked picture is cut to the circle of radius 34.
    ASSERT_TRUE(item("groupChatCreatePictureClip"));
    EXPECT_DOUBLE_EQ(item("groupChatCreatePictureClip")->property("radius").toDouble(), 34);
    test::saveViewShot(window, QStringLiteral("group-chat-create"));

    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/GroupManage/GroupChatAuditScreen.qml",
                     {{"chatId", 40}, {"chatTitle", "Клуб"}}, {900, 600}));
    ASSERT_TRUE(spinUntil([&] { return shown("groupChatAuditList"); }));
    EXPECT_TRUE(test::shownTexts(root.get()).contains(QStringLiteral("Кто-то — Добавил участника #2")));

    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/GroupManage/GroupChatBlockedMembersScreen.qml",
                     {{"chatId", 40}, {"chatTitle", "Клуб"}}, {900, 600}));
    ASSERT_TRUE(spinUntil([&] { return shown("groupChatBlockedList"); }));
    ASSERT_TRUE(spinUntil([&] { return item("groupChatUnblock_3") != nullptr; }));
    const QStringList texts = test::shownTexts(root.get());
    EXPECT_TRUE(texts.contains(QStringLiteral("Навсегда")));
    EXPECT_TRUE(texts.contains(QStringLiteral("На время")));
    test::saveViewShot(window, QStringLiteral("group-chat-blocked"));

    const std::pair<const char*, QVariantMap> dialogs[] = {
        {"GroupChatRetentionDialog.qml", {{"currentMonths", 3}}},
        {"GroupChatRenameDialog.qml", {{"initialText", "Клуб"}}},
        {"GroupChatRolesSheet.qml",
         {{"entries", QVariantList{QVariantMap{{"id", "hint"}, {"kind", "hint"}, {"title", "Роли"}, {"subtitle", ""},
                                               {"enabled", true}, {"value", false}},
                                   QVariantMap{{"id", "close"}, {"kind", "switch"}, {"title", "Закрыть"},
                                               {"subtitle", ""}, {"enabled", true}, {"value", true}}}}}},
    };
    for (const auto& [file, properties] : dialogs) {
        SCOPED_TRACE(file);
        QQmlComponent component(&loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Messages/GroupManage/") + QLatin1String(file)));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        QVariantMap withParent = properties;
        withParent.insert(QStringLiteral("parent"), QVariant::fromValue(window.contentItem()));
        std::unique_ptr<QObject> dialog(component.createWithInitialProperties(withParent));
        ASSERT_TRUE(dialog);
        QMetaObject::invokeMethod(dialog.get(), "open");
        EXPECT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
    }

    // The roles sheet's "Удалить беседу" stands out: the error colour, in bold.
    QQmlComponent rolesComponent(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Messages/GroupManage/GroupChatRolesSheet.qml")));
    std::unique_ptr<QObject> roles(rolesComponent.createWithInitialProperties(
        {{"parent", QVariant::fromValue(window.contentItem())},
         {"entries", QVariantList{QVariantMap{{"id", "close"}, {"kind", "switch"}, {"title", "Закрыть"}, {"subtitle", ""},
                                              {"enabled", true}, {"value", false}},
                                  QVariantMap{{"id", "delete"}, {"kind", "danger"}, {"title", "Удалить беседу"},
                                              {"subtitle", ""}, {"enabled", true}, {"value", false}}}}}));
    ASSERT_TRUE(roles);
    QMetaObject::invokeMethod(roles.get(), "open");
    ASSERT_TRUE(spinUntil([&] { return roles->property("opened").toBool(); }));
    const auto titleOf = [&](const char* entry) -> QQuickItem* {
        QQuickItem* row = test::findItem(roles->property("contentItem").value<QQuickItem*>(), QString::fromLatin1(entry));
        if (!row) return nullptr;
        for (QQuickItem* text : row->findChildren<QQuickItem*>()) {
            if (text->property("text").toString() == row->property("title").toString() && text->property("font").isValid())
                return text;
        }
        return nullptr;
    };
    QQuickItem* deleteTitle = titleOf("groupChatRolesEntry_delete");
    QQuickItem* closeTitle = titleOf("groupChatRolesEntry_close");
    ASSERT_TRUE(deleteTitle && closeTitle);
    EXPECT_EQ(deleteTitle->property("font").value<QFont>().weight(), QFont::Bold);
    EXPECT_NE(deleteTitle->property("color").value<QColor>(), closeTitle->property("color").value<QColor>());
    EXPECT_LT(closeTitle->property("font").value<QFont>().weight(), QFont::Bold);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A failed load of the history or of the blocked list shows its text in
// the app's language; an unblock under way shows its ring of 22 with a
// stroke of 2.2 in place of the button.
TEST_F(GroupManageViewTest, HistoryAndBlockedFailuresShowTranslatedAndTheUnblockRing) {
    AppTranslator translator;
    QCoreApplication::installTranslator(&translator);
    setAppLanguageSource([] { return QStringLiteral("en"); });
    GroupManageServices& s = GroupManageServices::current();
    s.getGroupChatAudit = [](qint64, qint64) -> Task<QList<Json>> {
        throw MessageException(QStringLiteral("Не удалось получить историю"));
        co_return QList<Json>{};
    };
    const auto blockedList = s.getGroupChatBlockedMembers;
    s.getGroupChatBlockedMembers = [](qint64, qint64) -> Task<QList<Json>> {
        throw MessageException(QStringLiteral("Exception: Не удалось получить список блокировок"));
        co_return QList<Json>{};
    };
    const struct {
        const char* page;
        const char* message;
        const char* shown;
    } failures[] = {
        {"GroupChatAuditScreen.qml", "groupChatAuditError", "Couldn't load the history"},
        {"GroupChatBlockedMembersScreen.qml", "groupChatBlockedMessage", "Could not load the block list"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.page);
        ASSERT_TRUE(show((QByteArray("qrc:/Quorvinel/Messages/GroupManage/") + f.page).constData(),
                         {{"chatId", 40}, {"chatTitle", "Club"}}, {900, 600}));
        ASSERT_TRUE(spinUntil([&] { return shown(f.message); }));
        EXPECT_EQ(item(f.message)->property("text").toString(), QString::fromUtf8(f.shown));
    }

    s.getGroupChatBlockedMembers = blockedList;
    Completer<void> lift;
    s.removeGroupChatMemberBlock = [&](qint64, qint64, qint64) -> Task<void> { co_await lift.task(); };
    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/GroupManage/GroupChatBlockedMembersScreen.qml",
                     {{"chatId", 40}, {"chatTitle", "Club"}}, {900, 600}));
    ASSERT_TRUE(spinUntil([&] { return shown("groupChatUnblock_3"); }));
    QMetaObject::invokeMethod(item("groupChatUnblock_3"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return shown("groupChatUnblockBusy_3"); }));
    EXPECT_FALSE(shown("groupChatUnblock_3"));
    EXPECT_DOUBLE_EQ(item("groupChatUnblockBusy_3")->width(), 22);
    EXPECT_DOUBLE_EQ(item("groupChatUnblockBusy_3")->property("strokeWidth").toDouble(), 2.2);
    lift.complete();
    ASSERT_TRUE(spinUntil([&] { return !item("groupChatUnblockBusy_3"); }));
    setAppLanguageSource({});
    QCoreApplication::removeTranslator(&translator);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(GroupManageViewTest, MembersShowRolesPresenceSearchAndMenusAndTheReportDialogOpens) {
    const qint64 now = std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count();
    GroupManageServices::current().getGroupChatMembers = [now](qint64, int, int, QString query,
                                                               qint64) -> Task<GroupChatMemberPage> {
        GroupChatMemberPage page;
        page.items = {Json{{"user_id", 1}, {"name", "demo2"}, {"role", 2}, {"is_online", 1}},
                      Json{{"user_id", 2}, {"name", "newnick"}, {"role", 1}, {"custom_title", "Знаток меха"},
                           {"lastdate", now - 2 * 3600}},
                      Json{{"user_id", 3}, {"name", "demo"}, {"role", 0}, {"lastdate", (now - 5 * 86400) * 1000}},
                      Json{{"user_id", 4}, {"name", "admin"}, {"user_group", 1}, {"recent_action", "PIN"},
                           {"recent_action_at", now - 3600}}};
        if (!query.isEmpty()) page.items.resize(1);
        page.total = page.items.size();
        co_return page;
    };
    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/GroupManage/GroupChatManageScreen.qml",
                     {{"chat", QVariant::fromValue(chat)}, {"infoOnly", false}}, {1280, 900}));
    auto* state = root->findChild<GroupChatManageScreenState*>(QStringLiteral("groupChatManageState"));
    ASSERT_TRUE(spinUntil([&] { return state && !state->loading() && shown("groupChatManageWide"); }));
    EXPECT_TRUE(shown("groupChatWideMemberSearch"));
    EXPECT_TRUE(shown("groupChatReportButton"));
    EXPECT_FALSE(shown("groupChatMemberMenuButton_1")) << "no menu on one's own row";
    EXPECT_TRUE(shown("groupChatMemberMenuButton_2"));
    const QStringList texts = test::shownTexts(root.get());
    EXPECT_TRUE(texts.contains(QStringLiteral("Модератор · Знаток меха"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("в сети")));
    EXPECT_TRUE(texts.contains(QStringLiteral("давно не заходил(а)")));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(u"был(а) "); }));
    test::saveViewShot(window, QStringLiteral("group-chat-members"));

    // Typing goes through the state; the clear button follows the text.
    QQuickItem* input = item("groupChatWideMemberSearchInput");
    ASSERT_TRUE(input);
    state->onMemberSearchChanged(QStringLiteral("new"));
    EXPECT_TRUE(spinUntil([&] { return input->property("text").toString() == u"new"; }));
    EXPECT_TRUE(spinUntil([&] { return shown("groupChatWideMemberSearchClear"); }));

    const std::pair<const char*, QVariantMap> dialogs[] = {
        {"GroupChatMemberBlockSheet.qml", {{"userName", "newnick"}}},
        {"GroupChatMemberTitleDialog.qml", {{"userName", "newnick"}, {"initialText", "Знаток меха"}}},
        {"GroupChatReportDialog.qml", {{"chatTitle", chat.title}, {"reasons", groupChatReportReasons()}}},
    };
    for (const auto& [file, properties] : dialogs) {
        SCOPED_TRACE(file);
        QQmlComponent component(&loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Messages/GroupManage/") + QLatin1String(file)));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        QVariantMap withParent = properties;
        // The sized page stands in for the window's content item.
        withParent.insert(QStringLiteral("parent"), QVariant::fromValue(root.get()));
        std::unique_ptr<QObject> dialog(component.createWithInitialProperties(withParent));
        ASSERT_TRUE(dialog);
        QSignalSpy answers(dialog.get(), SIGNAL(done(QVariant)));
        QMetaObject::invokeMethod(dialog.get(), "open");
        ASSERT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
        if (QLatin1String(file) == QLatin1String("GroupChatReportDialog.qml")) {
            EXPECT_TRUE(test::findItem(window.contentItem(), QStringLiteral("reportReasonDivider"))->isVisible())
                << "two columns on a wide window";
            test::saveViewShot(window, QStringLiteral("group-chat-report"));
            QMetaObject::invokeMethod(test::findItem(window.contentItem(), QStringLiteral("groupChatReportSend")),
                                      "clicked");
            ASSERT_TRUE(spinUntil([&] { return !answers.isEmpty(); }));
            EXPECT_EQ(answers.first().first().toMap(), (QVariantMap{{"reason", "insult"}, {"message", ""}}));
        } else if (QLatin1String(file) == QLatin1String("GroupChatMemberBlockSheet.qml")) {
            test::saveViewShot(window, QStringLiteral("group-chat-member-block"));
            // Ticked, then dismissed: no answer but none.
            test::findItem(window.contentItem(), QStringLiteral("groupChatMemberBlockDeleteMessages"))
                ->setProperty("checked", true);
            QMetaObject::invokeMethod(dialog.get(), "close");
            ASSERT_TRUE(spinUntil([&] { return !answers.isEmpty(); }));
            EXPECT_TRUE(answers.first().first().toMap().isEmpty());
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
