// The group chat screen offscreen with today's messages: it loads without a
// QML warning, shows the day pill, both sides' bubbles (own on the right),
// "изменено", reaction chips, a system pill and the composer, whose send
// button follows the composer's rules; a named dark screenshot.

#include "../core/messages/conversation_test_support.h"
#include "core/composer/format_menu_state.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "group_chat_fake_server.h"
#include "route_cover_stack.h"
#include "support/fake_clock.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/stepped_incubation.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QAbstractAnimation>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <deque>
#include <functional>
#include <vector>

using namespace quorvinel;
using test::spinUntil;

namespace {

class GroupChatViewTest : public test::SignedInStoreTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        ConversationsStore::instance().resetForTesting();
        ConversationFetchers fetchers;
        fetchers.groupChats = [](int, int, qint64) -> Task<QList<GroupChat>> { co_return QList<GroupChat>{}; };
        ConversationsStore::instance().setFetchersForTesting(fetchers);
        server.count = 6;
        GroupChatScreenApi api = server.api();
        // Today's messages, with an edit, reactions, a system event and a
        // reply among them: minutes before the test's noon, so none falls on
        // the day before whatever the wall clock says.
        api.messages = [this, base = api.messages](qint64 chat, int limit, bool markRead, qint64 user,
                                                   qint64 before) -> Task<GroupChatMessagePage> {
            GroupChatMessagePage page = co_await base(chat, limit, markRead, user, before);
            const QDateTime now = clock::localNow();
            for (GroupChatMessage& m : page.messages) {
                m.date = now.addSecs(-(server.count - m.id + 1) * 60);
                if (m.id == 4) {
                    m.editedAt = 1;
                    m.text = QStringLiteral("смотри https://example.org");
                }
                if (m.id == 5) {
                    m.reactions = {MessageReaction{QStringLiteral("heart"), QStringLiteral("❤️"), 3, true},
                                   MessageReaction{QStringLiteral("fire"), QStringLiteral("🔥"), 1, false}};
                    m.myReaction = QStringLiteral("heart");
                    m.userGroup = 1;
                }
                if (m.id == 6) m.reply = MessageReplyPreview{5, QStringLiteral("newnick"), QStringLiteral("message 5")};
                // A strip of two photos and a single photo tile (addresses
                // that load nothing).
                if (m.id == 2) {
                    m.text = QStringLiteral("[[[PM_ATTACHMENT]]][{\"type\":\"image\",\"url\":\"data:,a\"},"
                                            "{\"type\":\"image\",\"url\":\"data:,b\"}][[[/PM_ATTACHMENT]]]");
                }
                if (m.id == 1) {
                    m.text = QStringLiteral("[[[PM_ATTACHMENT]]][{\"type\":\"image\",\"url\":\"data:,c\"}]"
                                            "[[[/PM_ATTACHMENT]]]");
                }
                if (m.id == 3) {
                    m.isSystem = true;
                    m.forwardFromMsgId = 1;
                    m.forwardFromUserId = 1;
                }
                if (reshape) reshape(m);
            }
            co_return page;
        };
        api.userName = [](qint64 id) -> Task<QString> { co_return QStringLiteral("user%1").arg(id); };
        // A send is answered when the test says.
        api.send = [this](qint64, MessagesApi::GroupChatSend, qint64) -> Task<Json> {
            heldSends.emplace_back();
            co_return co_await heldSends.back().task();
        };
        GroupChatScreenState::setApiForTesting(api);
        GroupChatScreenHooks::instance() = {};
        AppThemeController::instance().setDark(true);
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        GroupChatScreenState::setApiForTesting({});
        ConversationsStore::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    // hidden: made out of sight and shown later, as a pushed page is.
    void open(QSize size = {1280, 820}, bool hidden = false) {
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/GroupChats/GroupChatScreen.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        screen.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"chatId", 40}, {"title", QStringLiteral("Клуб любителей меха")}})));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        screen->setVisible(!hidden);
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(size));
        state = screen->findChild<GroupChatScreenState*>(QStringLiteral("groupChatScreenState"));
        ASSERT_TRUE(state);
    }
    QQuickItem* item(const QString& name) { return test::findItem(window.contentItem(), name); }
    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    // The QML warnings but the photos' own: the chat's stand-in photo
    // addresses load nothing, and each says so once its load ends, which
    // may come before the test's end or after it.
    QString warnings() const {
        QStringList other = loader.warnings();
        other.removeIf([](const QString& line) { return line.contains(u"Protocol \"data\" is unknown"); });
        return other.join(QLatin1Char('\n'));
    }

    test::TempAppData appData;
    test::FakeClock fakeTime;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    GroupChatScreenState* state = nullptr;
    FakeGroupChatServer server;
    std::function<void(GroupChatMessage&)> reshape;
    std::deque<Completer<Json>> heldSends;
};

TEST_F(GroupChatViewTest, ShowsTheChatWithBothSidesAndTheComposer) {
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatBubble_4")); }));
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("groupChatBubble_5")); }));
    EXPECT_TRUE(shown(QStringLiteral("groupChatComposer")));
    EXPECT_TRUE(shown(QStringLiteral("groupChatComposerSend")));
    EXPECT_TRUE(shown(QStringLiteral("group-desktop-attachment-actions")));
    EXPECT_TRUE(shown(QStringLiteral("groupChatComposerEmoji")));
    EXPECT_FALSE(shown(QStringLiteral("groupChatComposerFolded")));
    const auto inRow = [&](const char* row, const char* name) {
        QQuickItem* found = test::findItem(item(QString::fromLatin1(row)), QString::fromLatin1(name));
        return found && found->isVisible();
    };
    // The oldest message starts the day: "Сегодня".
    EXPECT_TRUE(inRow("groupChatRow_1", "groupChatDayHeader"));
    EXPECT_EQ(test::findItem(item(QStringLiteral("groupChatRow_1")), QStringLiteral("groupChatDayHeader"))
                  ->property("label").toString(), u"Сегодня");
    EXPECT_FALSE(inRow("groupChatRow_2", "groupChatDayHeader"));
    // Message 4 is the user's own (id % 4 == 0), 5 another member's.
    const auto centreX = [&](const QString& name) {
        QQuickItem* frame = test::findItem(item(name), QStringLiteral("groupChatBubbleFrame"));
        return frame ? frame->mapToScene(QPointF(frame->width() / 2, 0)).x() : -1.0;
    };
    EXPECT_GT(centreX(QStringLiteral("groupChatBubble_4")), window.width() / 2.0);
    EXPECT_LT(centreX(QStringLiteral("groupChatBubble_5")), window.width() / 2.0);
    QQuickItem* own = test::findItem(item(QStringLiteral("groupChatBubble_4")), QStringLiteral("groupChatBubbleFrame"));
    ASSERT_TRUE(own);
    EXPECT_LE(own->width(), 340);
    EXPECT_EQ(test::findItem(item(QStringLiteral("groupChatBubble_4")), QStringLiteral("MessageFooterMeta"))
                  ->property("text").toString().endsWith(u"изменено"), true);
    // A link in the own bubble takes the bubble's text colour: the toolkit
    // colours links by linkColor only in styled text.
    QQuickItem* ownText = test::findItem(item(QStringLiteral("groupChatBubble_4")), QStringLiteral("groupChatBubbleText"));
    ASSERT_TRUE(ownText);
    EXPECT_TRUE(ownText->property("text").toString().contains(u"<a href=\"https://example.org\">"));
    EXPECT_EQ(ownText->property("textFormat").toInt(), 4) << "Text.StyledText";
    EXPECT_EQ(ownText->property("linkColor").value<QColor>(), ownText->property("color").value<QColor>());
    EXPECT_TRUE(inRow("groupChatRow_5", "reactionChip_heart"));
    EXPECT_TRUE(inRow("groupChatRow_5", "groupChatAuthorBadge"));
    EXPECT_TRUE(inRow("groupChatRow_5", "groupChatAuthorBadgeGlow")) << "the dark theme's glow";
    EXPECT_FALSE(inRow("groupChatRow_6", "groupChatAuthorBadge"));
    EXPECT_TRUE(inRow("groupChatRow_6", "MessageReplyQuote"));
    EXPECT_FALSE(test::findItem(item(QStringLiteral("groupChatRow_4")), QStringLiteral("groupChatAuthorAvatar")))
        << "one's own message makes no avatar";
    EXPECT_TRUE(inRow("groupChatRow_5", "groupChatAuthorAvatar"));
    // Photos are cut to their tiles' rounded corners, in the bubble and in
    // the strip of pending photos.
    const auto clipRadius = [&](const char* row, const QString& name) {
        QQuickItem* found = test::findItem(item(QString::fromLatin1(row)), name);
        return found ? found->property("radius").toDouble() : -1.0;
    };
    EXPECT_DOUBLE_EQ(clipRadius("groupChatRow_2", QStringLiteral("groupChatPhotoThumbClip1")), 16);
    EXPECT_DOUBLE_EQ(clipRadius("groupChatRow_1", QStringLiteral("groupChatPhotoTileClip")), 16);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    state->setPendingAttachments({PendingPhotoAttachment{png, QStringLiteral("a.png"), QStringLiteral("image/png")}});
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("groupChatPendingThumbClip0")) != nullptr; }));
    EXPECT_DOUBLE_EQ(item(QStringLiteral("groupChatPendingThumbClip0"))->property("radius").toDouble(), 8);
    state->clearPendingPhotos();
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("msg_3")); }));
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* line = test::findItem(item(QStringLiteral("msg_3")), QStringLiteral("groupChatSystemText"));
        return line && line->property("text").toString().contains(u"user1");
    })) << "the target's name is looked up";

    // The pixels agree: the own bubble's fill stands right of the centre
    // (found again: the name's arrival rebuilt the rows).
    own = test::findItem(item(QStringLiteral("groupChatBubble_4")), QStringLiteral("groupChatBubbleFrame"));
    ASSERT_TRUE(own);
    const QImage frame = window.grabWindow();
    const QPointF inside = own->mapToScene(QPointF(own->width() - 10, own->height() / 2));
    EXPECT_GT(inside.x(), window.width() / 2.0);
    EXPECT_NE(frame.pixelColor(inside.toPoint()), frame.pixelColor(QPoint(int(window.width() / 2), int(inside.y()))))
        << inside.x() << ' ' << inside.y();
    test::saveViewShot(window, QStringLiteral("group_chat_screen_seeded_dark"));

    // The field offers the format menu on its selection.
    QQuickItem* menu = item(QStringLiteral("groupChatComposerMenu"));
    ASSERT_TRUE(menu) << "the composer has no selection menu";
    EXPECT_EQ(menu->property("field").value<QQuickItem*>(), item(QStringLiteral("groupChatComposerField")));
    EXPECT_TRUE(menu->property("formattingOffered").toBool());

    // Typing enables the send button; a blocked chat disables it.
    state->setComposerText(QStringLiteral("привет"));
    EXPECT_TRUE(item(QStringLiteral("groupChatComposerSend"))->isEnabled());
    EXPECT_EQ(item(QStringLiteral("groupChatComposerField"))->property("text").toString(), u"привет");
    state->startReply(5);
    // The banner grows in.
    QQuickItem* banner = item(QStringLiteral("groupChatComposerBanner"));
    ASSERT_TRUE(spinUntil([&] { return banner->isVisible() && banner->height() == 52; }));
    EXPECT_EQ(item(QStringLiteral("groupChatBannerTitle"))->property("text").toString(), u"Ответ");
    // Pressing a composer control leaves the focus in the input.
    QQuickItem* field = item(QStringLiteral("groupChatComposerField"));
    field->forceActiveFocus();
    ASSERT_TRUE(spinUntil([&] { return field->hasActiveFocus(); }));
    test::click(window, item(QStringLiteral("groupChatBannerClose")));
    EXPECT_TRUE(field->hasActiveFocus()) << "the banner's close button took the focus";
    // The banner shrinks away with its last texts, cut to its height.
    EXPECT_TRUE(banner->isVisible() && banner->height() > 0) << "the banner went at once";
    EXPECT_TRUE(banner->clip());
    EXPECT_EQ(item(QStringLiteral("groupChatBannerTitle"))->property("text").toString(), u"Ответ");
    ASSERT_TRUE(spinUntil([&] { return !shown(QStringLiteral("groupChatComposerBanner")); }));
    state->startReply(5);
    state->toggleEmojiPanel();
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("groupChatEmojiPanel"))->height() == 246; }));
    EXPECT_TRUE(shown(QStringLiteral("groupChatEmoji59")) || shown(QStringLiteral("groupChatEmoji0")));
    EXPECT_EQ(warnings(), QString());
}

// A bubble's parts stand whole and where they belong: three photos make a
// strip that scrolls to the third one's full square, a caption stands 8
// below the attachments, a highlighted bubble keeps its small corner, and
// the rows follow each other with only their own space between them.
TEST_F(GroupChatViewTest, ABubblesPhotosCaptionAndHighlightStandWhole) {
    reshape = [](GroupChatMessage& m) {
        if (m.id == 2) {
            m.text = QStringLiteral("[[[PM_ATTACHMENT]]][{\"type\":\"image\",\"url\":\"data:,a\"},"
                                    "{\"type\":\"image\",\"url\":\"data:,b\"},"
                                    "{\"type\":\"image\",\"url\":\"data:,c\"}][[[/PM_ATTACHMENT]]]");
        }
        if (m.id == 1) m.text += QStringLiteral("подпись");
    };
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatBubble_5")); }));
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("groupChatBubble_2")) && shown(QStringLiteral("groupChatBubble_1")); }));

    QQuickItem* bubble = item(QStringLiteral("groupChatBubble_2"));
    QQuickItem* strip = test::findItem(bubble, QStringLiteral("groupChatPhotoStrip"));
    ASSERT_TRUE(strip) << "no strip of thumbnails";
    EXPECT_LE(strip->width(), 340 - 24);
    EXPECT_DOUBLE_EQ(strip->property("contentWidth").toDouble(), 3 * 112 + 2 * 8);
    QMetaObject::invokeMethod(strip, "positionViewAtEnd");
    ASSERT_TRUE(spinUntil([&] { return test::findItem(strip, QStringLiteral("groupChatPhotoThumb2")) != nullptr; }));
    QQuickItem* third = test::findItem(strip, QStringLiteral("groupChatPhotoThumb2"));
    const QRectF inStrip = third->mapRectToItem(strip, QRectF(0, 0, third->width(), third->height()));
    EXPECT_DOUBLE_EQ(inStrip.width(), 112);
    EXPECT_GE(inStrip.left(), 0);
    EXPECT_LE(inStrip.right(), strip->width()) << "the third photo is cut at the strip's edge";

    QQuickItem* captioned = item(QStringLiteral("groupChatBubble_1"));
    QQuickItem* attachments = test::findItem(captioned, QStringLiteral("groupChatAttachments"));
    QQuickItem* caption = test::findItem(captioned, QStringLiteral("groupChatBubbleText"));
    ASSERT_TRUE(attachments && caption);
    // The tile keeps 8 below itself, and the block 8 more before the text.
    EXPECT_DOUBLE_EQ(caption->y() - (attachments->y() + attachments->height()), 8);

    // Index 1 (message 5) stands just below index 2 (message 4) in the
    // reversed list.
    QQuickItem* older = item(QStringLiteral("groupChatRow_4"));
    QQuickItem* newer = item(QStringLiteral("groupChatRow_5"));
    ASSERT_TRUE(older && newer);
    EXPECT_DOUBLE_EQ(newer->y() - (older->y() + older->height()), 0) << "the list adds space of its own";

    state->highlightedMessageId = 5;
    state->rebuild();
    QQuickItem* highlighted = item(QStringLiteral("groupChatBubble_5"));
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* frame = test::findItem(highlighted, QStringLiteral("groupChatBubbleFrame"));
        return frame && frame->property("border").value<QObject*>()->property("width").toInt() == 2;
    }));
    QQuickItem* corner = test::findItem(highlighted, QStringLiteral("groupChatBubbleSharpCorner"));
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->isVisible()) << "the highlighted bubble lost its small corner";
    EXPECT_TRUE(test::findItem(corner, QStringLiteral("groupChatBubbleSharpCornerBorder"))->isVisible());
    EXPECT_EQ(warnings(), QString());
}

// A change to one message (a reaction toggled, a name resolved) updates
// that row in place: every bubble keeps its item, and the changed one shows
// the change, and leaves no room for a part it no longer shows.
TEST_F(GroupChatViewTest, RowsThatStayKeepTheirBubblesAndFollowTheirChanges) {
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatBubble_4")); }));
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* line = test::findItem(item(QStringLiteral("msg_3")), QStringLiteral("groupChatSystemText"));
        return line && line->property("text").toString().contains(u"user1");
    }));
    const QPointer<QQuickItem> own = item(QStringLiteral("groupChatBubble_4"));
    const QPointer<QQuickItem> other = item(QStringLiteral("groupChatBubble_5"));
    const QPointer<QQuickItem> system = item(QStringLiteral("msg_3"));
    ASSERT_TRUE(own && other && system);
    const auto chipIn = [&](QQuickItem* bubble) {
        QQuickItem* chip = test::findItem(bubble, QStringLiteral("reactionChip_fire"));
        return chip && chip->isVisible();
    };
    ASSERT_FALSE(chipIn(own));
    const double frameHeight = test::findItem(own, QStringLiteral("groupChatBubbleFrame"))->height();

    state->toggleReactionOf(4, QStringLiteral("fire"));
    EXPECT_TRUE(spinUntil([&] { return own && chipIn(own); })) << "the reacted bubble shows its chip";
    EXPECT_TRUE(other && other == item(QStringLiteral("groupChatBubble_5"))) << "another bubble was made again";
    EXPECT_TRUE(system && system == item(QStringLiteral("msg_3"))) << "the system line was made again";
    EXPECT_TRUE(own && own == item(QStringLiteral("groupChatBubble_4")));

    // Taken back, the chip leaves no room behind in the bubble.
    ASSERT_TRUE(own);
    QQuickItem* frame = test::findItem(own, QStringLiteral("groupChatBubbleFrame"));
    ASSERT_TRUE(frame);
    state->toggleReactionOf(4, QStringLiteral("fire"));
    EXPECT_TRUE(spinUntil([&] { return own && !chipIn(own); }));
    EXPECT_TRUE(spinUntil([&] { return frame->height() == frameHeight; })) << frame->height() << " vs " << frameHeight;

    // A bubble handed another message in place (rows shift when one comes
    // or goes) is laid out as one made for that message: the quote and the
    // forward it showed before leave no room behind.
    QVariantMap quoting, forwarded, plain;
    for (const QVariant& value : state->property("rows").toList()) {
        const QVariantMap row = value.toMap();
        if (row.value("hasReply").toBool()) quoting = row;
        if (row.value("id").toDouble() == 5) plain = row;
    }
    ASSERT_FALSE(quoting.isEmpty());
    ASSERT_FALSE(plain.isEmpty());
    forwarded = plain;
    forwarded["forwarded"] = true;
    forwarded["forwardTitle"] = QStringLiteral("Переслано от user1");
    forwarded["forwardHtml"] = QStringLiteral("message 1");
    QQmlComponent bubbleComponent(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/GroupChats/GroupChatMessageBubble.qml")));
    const auto make = [&](const QVariantMap& row) {
        auto* made = qobject_cast<QQuickItem*>(
            bubbleComponent.createWithInitialProperties({{"chat", QVariant::fromValue<QObject*>(state)}, {"row", row}}));
        if (made) {
            made->setParentItem(window.contentItem());
            made->setWidth(600);
        }
        return std::unique_ptr<QQuickItem>(made);
    };
    const auto fresh = make(plain);
    ASSERT_TRUE(fresh) << bubbleComponent.errorString().toStdString();
    for (const QVariantMap& before : {quoting, forwarded}) {
        SCOPED_TRACE(before.value("hasReply").toBool() ? "a quote before" : "a forward before");
        const auto reused = make(before);
        ASSERT_TRUE(reused);
        const double shownBefore = reused->height();
        reused->setProperty("row", plain);
        EXPECT_TRUE(spinUntil([&] { return reused->height() == fresh->height(); }))
            << reused->height() << " vs " << fresh->height() << " (before: " << shownBefore << ")";
    }
    // Handed one's own message, a bubble drops its avatar, and takes one
    // again with another member's.
    QVariantMap mine = plain;
    mine["isMine"] = true;
    const auto reused = make(plain);
    ASSERT_TRUE(reused);
    const auto avatarOf = [&] { return test::findItem(reused.get(), QStringLiteral("groupChatAuthorAvatar")); };
    ASSERT_TRUE(avatarOf());
    reused->setProperty("row", mine);
    EXPECT_TRUE(spinUntil([&] { return !avatarOf(); })) << "one's own message kept an avatar";
    reused->setProperty("row", plain);
    EXPECT_TRUE(spinUntil([&] { return avatarOf() && avatarOf()->isVisible(); }));
}

// Where the list stands while rows come and go under it: at the newest
// message after a send, wherever the reader stood and whatever scroll was
// still under way, and after a message arrives while it stands there; a
// reader of older messages keeps the message they read where it stood.
TEST_F(GroupChatViewTest, TheListStandsAtTheNewestAfterASendAndKeepsAReadersPlace) {
    enum class Before { AtNewest, ReadingOldest, ReadingJustAboveTheNewest, PositioningToUnread };
    enum class Then { Send, Arrive, React };
    struct Case {
        const char* name;
        Before before;
        Then then;
        bool atNewest;
    };
    const Case cases[] = {
        {"a send at the newest message", Before::AtNewest, Then::Send, true},
        {"a send from the oldest messages", Before::ReadingOldest, Then::Send, true},
        {"a send while the first unread message is still being scrolled to", Before::PositioningToUnread, Then::Send,
         true},
        {"a message arriving at the newest message", Before::AtNewest, Then::Arrive, true},
        {"a message arriving while older ones are read", Before::ReadingOldest, Then::Arrive, false},
        // The newest row grows in place (a reaction's chip).
        {"a reaction on the newest message at the newest message", Before::AtNewest, Then::React, true},
        {"a reaction on the newest message while older ones are read", Before::ReadingOldest, Then::React, false},
        {"a reaction on the newest message, read just above it", Before::ReadingJustAboveTheNewest, Then::React,
         false},
    };
    // Rows of unequal heights: the list only estimates where the rows it has
    // not made stand.
    reshape = [](GroupChatMessage& m) {
        if (m.isSystem) return;
        m.text = m.id % 3 == 0 ? QStringLiteral("строка\n").repeated(8) + QString::number(m.id)
                               : QStringLiteral("message %1").arg(m.id);
    };
    QQuickItem* list = nullptr;
    const auto rowAt = [&](int index) {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
        return row;
    };
    const auto bottomOf = [&](QQuickItem* row) { return row->mapToItem(list, QPointF(0, row->height())).y(); };
    const auto atNewest = [&] {
        QQuickItem* newest = rowAt(0);
        return newest && newest->isVisible() && std::abs(bottomOf(newest) - list->height()) < 1.5;
    };
    // No scroll of the list still runs (the view's own or one of the state's).
    const auto scrolling = [&] {
        for (QObject* child : list->findChildren<QObject*>(Qt::FindDirectChildrenOnly)) {
            if (auto* animation = qobject_cast<QAbstractAnimation*>(child)) {
                if (animation->state() == QAbstractAnimation::Running) return true;
            } else if (child->inherits("QQuickAbstractAnimation") && child->property("running").toBool()) {
                return true;
            }
        }
        return list->property("moving").toBool();
    };
    // Every timer of the screen's falls due, then its scrolls end.
    const auto settle = [&] {
        for (int i = 0; i < 20; ++i) {
            fakeTime.advance(std::chrono::milliseconds(50));
            QCoreApplication::processEvents();
        }
        return spinUntil([&] { return !scrolling(); });
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        heldSends.clear();
        server.count = 40;
        server.record.unread = c.before == Before::PositioningToUnread ? 30 : 0;
        open({1100, 700});
        list = item(QStringLiteral("groupChatMessageList"));
        ASSERT_TRUE(list);
        // The first positioning's scroll outlasts what follows it, as frames
        // do on a loaded machine.
        const QPointer<PositionedListAdapter> adapter = state->listAdapter();
        ASSERT_TRUE(adapter);
        bool slowFirst = c.before == Before::PositioningToUnread;
        bool positioning = false;
        GroupChatListDriver driver;
        driver.attached = [adapter] { return adapter && adapter->attached(); };
        driver.animateTo = [adapter, &slowFirst, &positioning](int index, double alignment, int ms,
                                                               QEasingCurve curve) -> Task<void> {
            const bool slow = std::exchange(slowFirst, false);
            positioning = positioning || slow;
            if (adapter) co_await adapter->animateTo(index, alignment, slow ? 60000 : ms, curve);
        };
        driver.atNewest = [adapter] { return adapter && adapter->atLeadingEdge(); };
        state->setListDriverForTesting(driver);
        ASSERT_TRUE(spinUntil([&] { return !state->loading() && adapter->attached(); }));

        QString readName;
        double readBottom = 0;
        switch (c.before) {
        case Before::AtNewest:
            ASSERT_TRUE(settle());
            ASSERT_TRUE(atNewest());
            break;
        case Before::ReadingOldest:
        case Before::ReadingJustAboveTheNewest: {
            ASSERT_TRUE(settle());
            // Back to the oldest rows, or to just above the newest one (laid
            // out below the viewport), as the list's own scrolls go.
            if (c.before == Before::ReadingOldest)
                test::runTask(adapter->animateTo(list->property("count").toInt() - 1, 1.0, 0));
            else
                test::runTask(adapter->animateTo(1, 0.0, 0));
            ASSERT_TRUE(settle());
            ASSERT_TRUE(spinUntil([&] { return !state->followNewest(); }));
            const QVariantList inView = adapter->visibleItemPositions();
            ASSERT_GE(inView.size(), 2);
            QQuickItem* read = rowAt(inView.at(inView.size() / 2).toMap().value("index").toInt());
            ASSERT_TRUE(read);
            readName = read->objectName();
            readBottom = bottomOf(read);
            break;
        }
        case Before::PositioningToUnread:
            fakeTime.advance(std::chrono::milliseconds(20));
            ASSERT_TRUE(spinUntil([&] { return positioning; }));
            ASSERT_TRUE(scrolling());
            break;
        }

        if (c.then == Then::Send) {
            state->setComposerText(QStringLiteral("Всем привет"));
            state->sendFromComposer();
            ASSERT_TRUE(settle());
            // Its row can still be on its way: the list waits for it there.
            EXPECT_TRUE(spinUntil([&] {
                fakeTime.advance(std::chrono::milliseconds(16));
                return !scrolling() && atNewest();
            })) << "not at the newest message after the send";
            // The server's answer replaces the row sent in its place.
            ASSERT_EQ(heldSends.size(), 1u);
            heldSends.front().complete(Json{{"message_id", 41}});
            ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("groupChatRow_41")) != nullptr; }));
        } else if (c.then == Then::Arrive) {
            server.post();
            test::runTask(state->pollNewMessages());
        } else {
            state->toggleReactionOf(40, QStringLiteral("fire"));
        }
        ASSERT_TRUE(settle()) << "a scroll still runs";

        EXPECT_EQ(atNewest(), c.atNewest);
        EXPECT_FALSE(state->listHiddenWhilePositioning());
        if (!readName.isEmpty() && !c.atNewest) {
            QQuickItem* read = item(readName);
            ASSERT_TRUE(read);
            EXPECT_NEAR(bottomOf(read), readBottom, 1.0) << "the message read moved";
        }
        if (c.atNewest && c.then == Then::Send) {
            EXPECT_TRUE(shown(QStringLiteral("groupChatRow_41")));
        }
    }
}

// Rows scrolled out are kept aside for reuse: the positions the state reads
// name each row the list lays out once, as the row that shows its message,
// after a scroll through the whole list and back.
TEST_F(GroupChatViewTest, PositionsNameOnlyTheRowsLaidOutAfterRowsWereReused) {
    server.count = 40;
    open({1100, 700});
    QQuickItem* list = item(QStringLiteral("groupChatMessageList"));
    ASSERT_TRUE(list);
    const QPointer<PositionedListAdapter> adapter = state->listAdapter();
    ASSERT_TRUE(adapter);
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && adapter->attached(); }));
    const int count = list->property("count").toInt();
    ASSERT_EQ(count, int(state->list().messages().size()));
    for (const int target : {count - 1, 0}) {
        SCOPED_TRACE(target);
        test::runTask(adapter->animateTo(target, target == 0 ? 1.0 : 0.0, 0));
        QCoreApplication::processEvents();
        QSet<int> seen;
        for (const ListItemPosition& p : adapter->positions()) {
            EXPECT_FALSE(seen.contains(p.index)) << "index " << p.index << " listed twice";
            seen.insert(p.index);
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, p.index));
            ASSERT_TRUE(row) << p.index;
            EXPECT_EQ(row->objectName(), QStringLiteral("groupChatRow_%1").arg(state->list().messages()[p.index].id));
        }
        EXPECT_FALSE(seen.isEmpty());
    }
    EXPECT_TRUE(adapter->atLeadingEdge());
}

// A chat made out of sight, as a pushed page is made, shows as it was laid
// out: its list keeps its size, its title area its width, and no row made
// meanwhile (those in view and those the first scroll to the unread ones kept
// aside) is made again.
TEST_F(GroupChatViewTest, AChatMadeOutOfSightShowsTheRowsItLaidOut) {
    server.count = 40;
    server.record.unread = 30;
    // Shorter than its online line, so the title area is as wide as that line.
    server.record.title = QStringLiteral("Мех");
    open({1100, 700}, true);
    QQuickItem* list = item(QStringLiteral("groupChatMessageList"));
    QQuickItem* titleArea = item(QStringLiteral("groupChatTitleArea"));
    ASSERT_TRUE(list && titleArea);
    const QPointer<PositionedListAdapter> adapter = state->listAdapter();
    ASSERT_TRUE(adapter);
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && list->property("count").toInt() > 0; }));
    const auto settle = [&] {
        for (int i = 0; i < 40; ++i) {
            fakeTime.advance(std::chrono::milliseconds(50));
            QCoreApplication::processEvents();
        }
        return spinUntil([&] { return !state->listHiddenWhilePositioning() && !list->property("moving").toBool(); });
    };
    for (int i = 0; i < 40; ++i) {
        fakeTime.advance(std::chrono::milliseconds(50));
        QCoreApplication::processEvents();
    }
    const auto rows = [&] {
        QList<QPointer<QQuickItem>> made;
        for (QQuickItem* child : list->property("contentItem").value<QQuickItem*>()->childItems()) {
            if (child->objectName().startsWith(u"groupChatRow_")) made << child;
        }
        return made;
    };
    const QList<QPointer<QQuickItem>> madeOutOfSight = rows();
    ASSERT_FALSE(madeOutOfSight.isEmpty());
    const double height = list->height();
    const double titleWidth = titleArea->width();

    screen->setVisible(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(list->height(), height);
    EXPECT_EQ(titleArea->width(), titleWidth);
    const auto gone = std::count_if(madeOutOfSight.begin(), madeOutOfSight.end(), [](const auto& row) { return !row; });
    EXPECT_EQ(gone, 0) << "of " << madeOutOfSight.size() << " rows";
    EXPECT_TRUE(shown(QStringLiteral("groupChatComposerField")));
}

// Where the window builds views between its frames, the list's first
// screenful is made over several of them and shown once whole, standing
// where the first positioning puts it: at the newest message, or with the
// first unread one near the top; an empty chat shows no progress at all.
TEST_F(GroupChatViewTest, TheFirstRowsAreMadeBetweenFramesAndShownWhereTheyBelong) {
    struct Case {
        const char* name;
        qint64 count;
        int unread;
    };
    const Case cases[] = {{"at the newest message", 40, 0}, {"at the first unread message", 40, 30}, {"an empty chat", 0, 0}};
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        server.count = c.count;
        server.record.unread = c.unread;
        open({1100, 700});
        QQuickItem* list = item(QStringLiteral("groupChatMessageList"));
        QObject* gate = screen->property("firstRows").value<QObject*>();
        ASSERT_TRUE(list && gate);
        const auto rowAt = [&](int index) {
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
            return row;
        };
        // The rows laid out in the list's view, by index.
        const auto rowsInView = [&] {
            std::map<int, QQuickItem*> rows;
            for (int i = 0; i < list->property("count").toInt(); ++i) {
                QQuickItem* row = rowAt(i);
                if (!row) continue;
                const QRectF box = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
                if (box.bottom() > 0 && box.top() < list->height()) rows[i] = row;
            }
            return rows;
        };
        // The rows made when the list is first handed to the positioning.
        const QPointer<PositionedListAdapter> adapter = state->listAdapter();
        ASSERT_TRUE(adapter);
        int rowsAtTheGate = 0, builtBetweenFrames = 0, builtAtTheGate = 0;
        bool hiddenAtTheGate = false;
        QObject::connect(adapter, &PositionedListAdapter::viewChanged, list, [&] {
            if (!adapter->view() || list->property("count").toInt() == 0 || rowsAtTheGate > 0) return;
            for (QQuickItem* child : list->property("contentItem").value<QQuickItem*>()->childItems()) {
                if (!child->objectName().startsWith(u"groupChatRow_")) continue;
                ++rowsAtTheGate;
                builtAtTheGate += child->property("bodyMade").toBool();
                builtBetweenFrames += child->property("bodyBetweenFrames").toBool();
            }
            hiddenAtTheGate = state->listHiddenWhilePositioning();
        });
        // What the list holds in view in the first frame that shows it.
        std::map<int, QQuickItem*> shownRows;
        std::map<int, QRectF> shownBoxes;
        bool revealed = false;
        QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, list,
            [&] {
                if (revealed || list->opacity() < 1 || list->property("count").toInt() == 0) return;
                revealed = true;
                shownRows = rowsInView();
                for (const auto& [index, row] : shownRows)
                    shownBoxes[index] = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
            },
            Qt::DirectConnection);
        const auto settled = [&] {
            return !state->loading() && !state->listHiddenWhilePositioning() && !list->property("moving").toBool() &&
                   (c.count == 0 || revealed);
        };
        // The screen's own time keeps pace with the frames and the scrolls.
        for (int i = 0; i < 300 && !settled(); ++i) {
            test::spinFor(std::chrono::milliseconds(16));
            fakeTime.advance(std::chrono::milliseconds(16));
        }
        ASSERT_TRUE(settled());
        if (c.count == 0) {
            EXPECT_FALSE(shown(QStringLiteral("groupChatPositioningProgress")));
            EXPECT_EQ(list->opacity(), 1.0);
            continue;
        }
        EXPECT_GT(rowsAtTheGate, 3);
        EXPECT_EQ(builtAtTheGate, rowsAtTheGate) << "the list's first rows were shown before they stood";
        EXPECT_EQ(builtBetweenFrames, rowsAtTheGate) << "the first rows were made in the frame that brought them";
        EXPECT_EQ(hiddenAtTheGate, c.unread > 0) << "the first unread message was scrolled to among rows being made";
        EXPECT_EQ(gate->property("shown").toBool(), true);
        ASSERT_FALSE(shownRows.empty());
        for (const auto& [index, row] : shownRows) EXPECT_TRUE(row->property("bodyMade").toBool()) << index;
        EXPECT_FALSE(shown(QStringLiteral("groupChatPositioningProgress")));
        if (c.unread == 0) {
            ASSERT_TRUE(shownBoxes.count(0));
            EXPECT_NEAR(shownBoxes[0].bottom(), list->height(), 1.5) << "the newest message stands at the bottom";
        } else {
            // The first unread message's bottom edge at 0.92 of the way up.
            const int first = c.unread - 1;
            ASSERT_TRUE(shownBoxes.count(first)) << "the first unread message is out of view: " << shownBoxes.begin()->first
                                                 << " to " << shownBoxes.rbegin()->first;
            EXPECT_NEAR((list->height() - shownBoxes[first].bottom()) / list->height(), 0.92, 0.01);
        }
        // The rows shown stay: none is made again once the list shows.
        for (const auto& [index, row] : shownRows) EXPECT_EQ(rowAt(index), row) << index;
    }
    screen.reset();
    loader.engine().setIncubationController(nullptr);
    EXPECT_EQ(warnings(), QString());
}

// Off the desktop the composer has one attachments button and its sheet.
// The rail beside the chat learns when another page covers the chat in its
// stack, so its periodic refresh reloads nothing meanwhile.
TEST_F(GroupChatViewTest, TheRailKnowsWhenAnotherPageCoversTheChat) {
    GroupChatScreenHooks::instance().railView = QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Rail/GroupChatRail.qml"));
    ConversationListPageState::setDecorRefreshForTesting([]() -> Task<void> { co_return; });
    window.resize(1280, 820);
    window.show();
    QQmlComponent component(&loader.engine());
    component.setData(test::routeCoverStackQml("import Quorvinel.GroupChats",
                                               "GroupChatScreen { chatId: 40; title: \"Клуб\" }"),
                      QUrl(QStringLiteral("qrc:/group-chat-test/Stack.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    screen.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(screen);
    screen->setParentItem(window.contentItem());
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("groupChatConversationRail")) != nullptr; }));
    auto* rail = item(QStringLiteral("groupChatConversationRail"))->property("state").value<ConversationListPageState*>();
    ASSERT_TRUE(rail);
    test::expectRailFollowsCover(screen.get(), *rail);
    screen.reset();
    ConversationListPageState::setDecorRefreshForTesting({});
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(GroupChatViewTest, OtherFormFactorsAttachThroughTheSheet) {
    AppSettings::instance().setUiMode(AppUiMode::Mobile);
    open({420, 760});
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("group-composer-attachment-menu")); }));
    EXPECT_FALSE(shown(QStringLiteral("group-desktop-attachment-actions")));
    state->openAttachmentSheet();
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("pmChoice_recommend")) && shown(QStringLiteral("pmChoice_photo")); }));
    AppSettings::instance().setUiMode(AppUiMode::Auto);
    EXPECT_EQ(warnings(), QString());
}

// The window's width decides: a screen narrower than its window (beside the
// rail) keeps the controls inline.
TEST_F(GroupChatViewTest, NarrowComposerFoldsItsControls) {
    const struct {
        int window;
        int screenWidth;
        bool folded;
    } cases[] = {{369, 369, true}, {370, 370, false}, {800, 360, false}};
    for (const auto& c : cases) {
        screen.reset();
        open({c.window, 700});
        screen->setWidth(c.screenWidth);
        ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatComposer")); }));
        EXPECT_EQ(shown(QStringLiteral("groupChatComposerFolded")), c.folded) << c.window << " / " << c.screenWidth;
        EXPECT_EQ(shown(QStringLiteral("groupChatComposerEmoji")), !c.folded) << c.window << " / " << c.screenWidth;
    }
    // Folded: opening the actions leaves the focus in the input, and the
    // microphone among them is the animated one that follows dictation.
    screen.reset();
    open({369, 700});
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatComposerFolded")); }));
    QQuickItem* field = item(QStringLiteral("groupChatComposerField"));
    field->forceActiveFocus();
    ASSERT_TRUE(spinUntil([&] { return field->hasActiveFocus(); }));
    test::click(window, test::findItem(item(QStringLiteral("groupChatComposerFolded")),
                                       QStringLiteral("expandableActionsToggle")));
    EXPECT_TRUE(field->hasActiveFocus()) << "the folded actions' button took the focus";
    QQuickItem* mic = item(QStringLiteral("groupChatFoldedDictationIcon"));
    ASSERT_TRUE(mic) << "the folded microphone is no animated microphone";
    EXPECT_FALSE(mic->property("unavailable").toBool());
    state->speechUnavailable = true;
    state->composerRebuild();
    EXPECT_TRUE(mic->property("unavailable").toBool());
    EXPECT_EQ(warnings(), QString());
}

// The composer's field opens the format menu on its selection, and the
// standard one while the chat takes no input.
TEST_F(GroupChatViewTest, TheComposerFieldOpensTheFormatMenu) {
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatComposer")); }));
    QQuickItem* field = item(QStringLiteral("groupChatComposerField"));
    QQuickItem* menu = item(QStringLiteral("groupChatComposerMenu"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(menu, nullptr) << "the composer field has no selection menu";
    EXPECT_EQ(menu->property("field").value<QQuickItem*>(), field);
    EXPECT_TRUE(field->property("persistentSelection").toBool());
    EXPECT_EQ(menu->property("formattingOffered").toBool(), state->inputEnabled());
    EXPECT_TRUE(state->inputEnabled());
    FormatMenuState& menus = FormatMenuState::instance();
    ASSERT_FALSE(menus.formatMenuOpen());
    state->setComposerText(QStringLiteral("привет"));
    QMetaObject::invokeMethod(menu, "openAt", Q_ARG(QVariant, QVariant(field->mapToScene(QPointF(20, 10)))));
    EXPECT_TRUE(spinUntil([&] { return menus.formatMenuOpen(); }));
    menus.resetForTesting();
    EXPECT_EQ(warnings(), QString());
}

// A tap on the body that no bubble or control takes, or a drag of the
// list, closes the emoji panel and takes the focus from the composer; both
// leave them alone while the formatting panel is shown.
TEST_F(GroupChatViewTest, TheBodyPutsTheKeyboardAndTheEmojiPanelAway) {
    server.count = 40;
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatComposer")) &&
                                       shown(QStringLiteral("groupChatBubble_40")); }));
    QQuickItem* field = item(QStringLiteral("groupChatComposerField"));
    QQuickItem* list = item(QStringLiteral("groupChatMessageList"));
    ASSERT_TRUE(field && list);
    FormatMenuState& menus = FormatMenuState::instance();
    // The list's own margin: ground no bubble covers.
    const auto tapGround = [&] {
        test::click(window, list, QPointF(-6, list->height() / 2));
    };
    const auto dragList = [&] {
        const QPointF from = list->mapToScene(QPointF(list->width() / 2, list->height() * 0.3));
        test::dragAt(window, from, from + QPointF(0, 260), 12);
    };
    struct Case {
        const char* name;
        bool emojiPanel;
        bool formatting;
        std::function<void()> act;
        bool putAway;
    };
    const std::vector<Case> cases{
        {"a tap with the input focused", false, false, tapGround, true},
        {"a tap with the emoji panel open", true, false, tapGround, true},
        {"a tap while formatting", false, true, tapGround, false},
        {"a tap with the panel open while formatting", true, true, tapGround, false},
        {"a drag with the input focused", false, false, dragList, true},
        {"a drag with the emoji panel open", true, false, dragList, true},
        {"a drag while formatting", false, true, dragList, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menus.resetForTesting();
        ASSERT_TRUE(spinUntil([&] { return !list->property("moving").toBool(); }));
        if (state->emojiPanelOpen) state->closeEmojiPanel();
        field->forceActiveFocus();
        ASSERT_TRUE(spinUntil([&] { return field->hasActiveFocus(); }));
        if (c.emojiPanel) state->toggleEmojiPanel();
        ASSERT_EQ(state->emojiPanelOpen, c.emojiPanel);
        if (c.formatting) menus.addOpenMenu();
        const bool focusedBefore = field->hasActiveFocus();
        c.act();
        spinUntil([&] { return !list->property("moving").toBool(); });
        EXPECT_EQ(state->emojiPanelOpen, c.emojiPanel && !c.putAway);
        EXPECT_EQ(field->hasActiveFocus(), focusedBefore && !c.putAway);
    }
    menus.resetForTesting();
    EXPECT_EQ(warnings(), QString());
}

// The on-screen keyboard's height reaches the state while the list shows
// with the composer under it; the emoji panel keeps it at 0.
TEST_F(GroupChatViewTest, TheStateFollowsTheOnScreenKeyboard) {
    open({700, 900});
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatComposer")); }));
    ASSERT_FALSE(screen->property("wideLayout").toBool());
    screen->setProperty("keyboardInset", 300.0);
    EXPECT_EQ(state->keyboardInset, 300.0);
    screen->setProperty("keyboardInset", 0.0);
    EXPECT_EQ(state->keyboardInset, 0.0);
    state->toggleEmojiPanel();
    screen->setProperty("keyboardInset", 280.0);
    EXPECT_EQ(state->keyboardInset, 0.0);
    EXPECT_EQ(warnings(), QString());
}

// The emoji panel draws its glyphs in the theme's ink: a font without
// colour emoji draws them in the text's colour, black by default.
TEST_F(GroupChatViewTest, TheEmojiPanelDrawsInTheThemesInk) {
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatComposer")); }));
    state->toggleEmojiPanel();
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("groupChatEmojiGlyph0")); }));
    const AppColors colors;
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        const QColor ink = colors.surfaceForeground();
        ASSERT_NE(ink.rgba(), QColor(Qt::black).rgba());
        for (const QString& name : {QStringLiteral("groupChatEmojiGlyph0"), QStringLiteral("groupChatEmojiGlyph7")}) {
            QQuickItem* glyph = item(name);
            ASSERT_TRUE(glyph) << name.toStdString();
            EXPECT_EQ(glyph->property("color").value<QColor>().rgba(), ink.rgba()) << name.toStdString();
        }
    }
    AppThemeController::instance().setDark(true);
    EXPECT_EQ(warnings(), QString());
}

// The recovery banner over a loaded list: the text 10 after the ring (or
// the given-up icon), "Обновить" 8 after the text, and the row inside the
// banner's padding of 12, while retrying and after the retries gave up.
TEST_F(GroupChatViewTest, TheRecoveryBannerKeepsItsGapsAndPadding) {
    open({900, 700});
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && !state->list().messages().isEmpty(); }));
    // Every read fails: a poll that succeeded would clear the banner.
    server.infoFailure = QStringLiteral("HTTP 503");
    server.pageFailure = server.afterFailure = server.infoFailure;
    test::runTask(state->loadChat(false));
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("groupChatRecoveryText")); }));
    QQuickItem* banner = item(QStringLiteral("groupChatRecoveryBanner"));
    ASSERT_TRUE(banner);
    const auto left = [&](const char* name) { return item(QString::fromLatin1(name))->mapToItem(banner, QPointF(0, 0)).x(); };
    const auto right = [&](const char* name) { return left(name) + item(QString::fromLatin1(name))->width(); };
    struct Stage {
        bool gaveUp;
        const char* lead;
    };
    for (const Stage stage : {Stage{false, "groupChatRecoveryRing"}, Stage{true, "groupChatRecoveryIcon"}}) {
        SCOPED_TRACE(stage.lead);
        if (stage.gaveUp) {
            for (int retry = 0; retry < 5; ++retry) {
                fakeTime.advance(std::chrono::seconds(2));
                ASSERT_TRUE(spinUntil([&] { return !state->recovering() || state->retryPending(); }));
            }
            ASSERT_TRUE(spinUntil([&] { return state->recoveryGaveUp() && shown(QStringLiteral("groupChatBannerRefresh")); }));
        }
        ASSERT_TRUE(shown(QString::fromLatin1(stage.lead)));
        // A frame drawn: the rows are laid out.
        (void)window.grabWindow();
        EXPECT_DOUBLE_EQ(left(stage.lead), 12);
        EXPECT_DOUBLE_EQ(left("groupChatRecoveryText") - right(stage.lead), 10);
        const char* last = stage.gaveUp ? "groupChatBannerRefresh" : "groupChatRecoveryText";
        if (stage.gaveUp) EXPECT_DOUBLE_EQ(left("groupChatBannerRefresh") - right("groupChatRecoveryText"), 8);
        EXPECT_DOUBLE_EQ(right(last), banner->width() - 12);
    }
    test::saveViewShot(window, QStringLiteral("group_chat_recovery_banner_gave_up_dark"));
    EXPECT_EQ(warnings(), QString());
}


}  // namespace
