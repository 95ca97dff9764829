// Another group chat picked in the rail: the open chat does nothing, a draft
// is asked about with the group texts, a closed screen never navigates, and
// the new screen fades in, and out when going back, except side by side.

#include "../core/messages/conversation_test_support.h"
#include "messages/group_chat/group_chat_screen_state.h"
#include "messages/shared/conversation_switch.h"
#include "shell/rootview/root_view_rules.h"
#include "support/qml_test_loader.h"

#include <QFile>
#include <QJSValue>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTemporaryDir>

#include <memory>

using namespace quorvinel;
using test::runTask;

namespace {

class SwitchConversationGroupTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        GroupChatScreenHooks::instance() = {};
        GroupChatScreenHooks::instance().replaceChat = [this](GroupChatListItem chat,
                                                              ConversationSwitchFade fade) -> Task<void> {
            switched << qMakePair(chat.chatId, fade);
            co_return;
        };
        screen = std::make_unique<GroupChatScreenState>();
        screen->setChatId(10);
    }
    void TearDown() override {
        screen.reset();
        GroupChatScreenState::setLeaveDraftAsker({});
        GroupChatScreenHooks::instance() = {};
        SignedInStoreTest::TearDown();
    }
    static GroupChatListItem chat(qint64 id) {
        GroupChatListItem item;
        item.chatId = id;
        item.title = QStringLiteral("Беседа %1").arg(id);
        return item;
    }

    std::unique_ptr<GroupChatScreenState> screen;
    QList<QPair<qint64, ConversationSwitchFade>> switched;
};

TEST_F(SwitchConversationGroupTest, AsksBeforeADraftIsLostWithTheGroupTexts) {
    GroupChatMessage target;
    target.id = 5;
    struct Case {
        const char* text;
        bool reply;
        bool edit;
        bool attachment;
        const char* title;  // "" when nothing is asked
    } cases[] = {
        {"   ", false, false, false, ""},
        {"", true, false, false, "Перейти в другую беседу?"},
        {"привет", false, false, false, "Перейти в другую беседу?"},
        {"", false, true, false, "Перейти без сохранения?"},
        {"", false, false, true, "Перейти в другую беседу?"},
    };
    for (const Case& c : cases) {
        screen->setComposerText(QString::fromUtf8(c.text));
        screen->replyTarget = c.reply ? std::optional(target) : std::nullopt;
        screen->editTarget = c.edit ? std::optional(target) : std::nullopt;
        screen->pendingAttachments = c.attachment ? QList<PendingPhotoAttachment>{PendingPhotoAttachment{"x", "a.jpg", "image/jpeg"}}
                                                  : QList<PendingPhotoAttachment>{};
        QStringList asked;
        GroupChatScreenState::setLeaveDraftAsker([&](GroupChatScreenState*, ConversationLeaveTexts texts) -> Task<bool> {
            asked << texts.title;
            co_return false;
        });
        switched.clear();
        runTask(screen->switchConversation(chat(11), false));
        const bool asks = *c.title != '\0';
        EXPECT_EQ(asked, asks ? QStringList{QString::fromUtf8(c.title)} : QStringList()) << c.text;
        EXPECT_EQ(switched.size(), asks ? 0 : 1) << c.text;
    }
}

TEST_F(SwitchConversationGroupTest, OpenChatNothingWideNoFadeClosedScreenStays) {
    runTask(screen->switchConversation(chat(10), false));
    EXPECT_TRUE(switched.isEmpty()) << "the open chat: not even the question";

    runTask(screen->switchConversation(chat(11), false));
    runTask(screen->switchConversation(chat(12), true));
    // In over 120 ms and out over 170 ms when going back; side by side neither.
    EXPECT_EQ(switched, (QList<QPair<qint64, ConversationSwitchFade>>{{11, {120, 170}}, {12, {0, 0}}}));

    // Closed while the question is open: confirming afterwards goes nowhere.
    screen->setComposerText(QStringLiteral("черновик"));
    Task<void> pending = screen->switchConversation(chat(13), false);
    screen.reset();
    ASSERT_TRUE(test::spinUntil([&] { return pending.isReady(); }));
    EXPECT_EQ(switched.size(), 2);
}

}  // namespace

namespace {

// Switching in the rail replaces only the conversation on top: the pages
// under it (the root screen) stay, so back and home still lead out of it.
TEST(ReplacePageOnNavigatorTest, OnlyTheCurrentPageIsReplaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const char* name, const char* text) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return QUrl::fromLocalFile(file.fileName());
    };
    const QUrl pageUrl = write("Page.qml", "import QtQuick\nItem { property string name }\n");
    const QUrl stackUrl = write("Stack.qml",
                                "import QtQuick\nimport QtQuick.Controls\n"
                                "StackView { id: stack; width: 300; height: 200\n"
                                "  initialItem: Item { objectName: \"root\" }\n"
                                "  function pushPage(url) { stack.push(url, {\"name\": \"first\"}, StackView.Immediate) } }\n");
    test::QmlTestLoader loader;
    auto* stack = qobject_cast<QQuickItem*>(loader.load(stackUrl));
    ASSERT_TRUE(stack);
    QMetaObject::invokeMethod(stack, "pushPage", Q_ARG(QVariant, QVariant(pageUrl)));
    ASSERT_EQ(QQmlProperty::read(stack, QStringLiteral("depth")).toInt(), 2);

    RootViewRules::instance().setNavigator(stack);
    QObject* next = replacePageOnNavigator(pageUrl, {{QStringLiteral("name"), QStringLiteral("second")}});
    RootViewRules::instance().setNavigator(nullptr);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->property("name").toString(), u"second");
    EXPECT_EQ(QQmlProperty::read(stack, QStringLiteral("depth")).toInt(), 2) << "the page under it stays";
    EXPECT_EQ(QQmlProperty::read(stack, QStringLiteral("currentItem")).value<QObject*>(), next);
    QJSValue view = loader.engine().toScriptValue(stack);
    const QObject* bottom = view.property(QStringLiteral("get")).callWithInstance(view, {QJSValue(0)}).toQObject();
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->objectName(), u"root");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
