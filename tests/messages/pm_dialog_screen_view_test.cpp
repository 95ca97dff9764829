// The conversation screen offscreen: it loads without a QML warning, shows
// the seeded thread under its app bar, and its buttons follow the rules.

#include "../core/messages/conversation_test_support.h"
#include "core/async/async.h"
#include "core/downloads/episode_download_queue.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "core/texts/translate.h"
#include "core/ui/hidden_incubator.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "messages/shared/chat_links.h"
#include "message_menu_pick.h"
#include "messages/pm/pm_message_search_state.h"
#include "pm_live_api_stub.h"
#include "support/fake_clock.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/stepped_incubation.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace quorvinel;
using test::spinUntil;

namespace {

// 30 messages between the signed-in user and the peer, one every 7 minutes.
Task<PmThreadPage> seededThreadPage(int limit, qint64 beforeId) {
    static const char* const lines[] = {
        "Привет! Ты досмотрел вчерашнюю серию?", "Да, концовка просто огонь 🔥", "Согласен, не ожидал такого поворота",
        "Следующая выйдет в субботу", "Посмотрим вместе в комнате?", "Давай, я создам комнату в восемь",
        "Отлично, позову ещё Мишу", "Кстати, саундтрек там отличный"};
    PmThreadPage page;
    for (qint64 id = 30; id >= 1 && page.items.size() < limit; --id) {
        if (beforeId > 0 && id >= beforeId) continue;
        PmMessage m;
        m.id = id;
        m.isMine = id % 3 != 1;
        m.text = QString::fromUtf8(lines[id % 8]);
        m.date = QDateTime(QDate(2024, 3, 5), QTime(9, 0)).addSecs(id * 7 * 60);
        m.isRead = id < 26;
        page.items << m;
    }
    co_return page;
}

class PmDialogScreenViewTest : public test::SignedInStoreTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        PmDialogScreenState::setLiveApiForTesting(test::quietPmLiveApi());
        PmDialogScreenState::setThreadFetcherForTesting(
            [](qint64, int limit, bool, qint64 beforeId, qint64) { return seededThreadPage(limit, beforeId); });
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        PmDialogScreenState::setThreadFetcherForTesting({});
        PmDialogScreenState::setLiveApiForTesting({});
        SignedInStoreTest::TearDown();
    }
    // hidden: made out of sight and shown later, as a pushed page is.
    void open(const QVariantMap& inputs, QSize size = {1280, 820}, bool hidden = false) {
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Messages/PmDialogScreen.qml")));
        // Qt 6.4 crashes creating a component that did not build.
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        screen.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(inputs)));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        screen->setVisible(!hidden);
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(size));
        state = screen->findChild<PmDialogScreenState*>(QStringLiteral("pmDialogScreenState"));
        ASSERT_TRUE(state);
    }
    // Made between frames, hidden in the window until whole, then shown, as
    // a pushed page is.
    void openBetweenFrames(const QVariantMap& inputs, QSize size, test::SteppedIncubation& incubation) {
        window.resize(size);
        window.show();
        loader.engine().setIncubationController(&incubation);
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Messages/PmDialogScreen.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        HiddenItemIncubator incubator(window.contentItem(),
                                      [size](QQuickItem& made, QQuickItem&) { made.setSize(QSizeF(size)); });
        incubator.setInitialProperties(inputs);
        component.create(incubator);
        ASSERT_TRUE(spinUntil([&] {
            incubation.step();
            return !incubator.isLoading();
        }));
        ASSERT_TRUE(incubator.isReady()) << component.errorString().toStdString();
        screen.reset(qobject_cast<QQuickItem*>(incubator.object()));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(incubation.finish());
        screen->setVisible(true);
        state = screen->findChild<PmDialogScreenState*>(QStringLiteral("pmDialogScreenState"));
        ASSERT_TRUE(state);
    }
    QQuickItem* item(const char* name) { return test::findItem(window.contentItem(), QString::fromLatin1(name)); }
    bool shown(const char* name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    PmDialogScreenState* state = nullptr;
};

TEST_F(PmDialogScreenViewTest, ShowsTheSeededConversation) {
    // The profile fails first, then says the peer is online.
    int profileCalls = 0;
    PmDialogLiveApi api = test::quietPmLiveApi();
    api.fetchProfile = [&profileCalls](qint64 id) -> Task<UserProfile> {
        if (++profileCalls == 1) throw MessageException(QStringLiteral("Нет связи"));
        UserProfile profile;
        profile.id = id;
        profile.name = QStringLiteral("newnick");
        profile.isOnline = true;
        co_return profile;
    };
    PmDialogScreenState::setLiveApiForTesting(api);
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}, {"unreadCount", 5}, {"peerGroupId", 4}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && state->list().size() == 20; }));
    EXPECT_EQ(OpenConversations::openPmPeerId(), 2);
    EXPECT_EQ(state->peerId(), 2);
    EXPECT_EQ(state->unreadCount(), 5);
    EXPECT_EQ(state->peerGroupId(), 4);
    ASSERT_TRUE(spinUntil([&] { return shown("pmMessageBubble0"); }));
    EXPECT_TRUE(shown("pmDialogSearchButton"));
    EXPECT_TRUE(shown("pmDialogReportButton"));
    EXPECT_TRUE(shown("pmDialogActionsButton"));
    EXPECT_FALSE(shown("pmDialogPresence"));
    EXPECT_DOUBLE_EQ(item("pmDialogAppBar")->height(), 56);  // no presence line
    EXPECT_DOUBLE_EQ(item("pmDialogHeaderAvatar")->property("radius").toDouble(), 16);
    EXPECT_EQ(item("pmDialogPeerName")->property("text").toString(), u"newnick");
    // The newest message sits at the bottom, under the older one.
    QQuickItem* newest = item("pmMessageBubble0");
    QQuickItem* older = item("pmMessageBubble1");
    ASSERT_TRUE(newest && older);
    EXPECT_GT(newest->mapToScene({0, 0}).y(), older->mapToScene({0, 0}).y());
    test::saveViewShot(window, QStringLiteral("pm_dialog_screen_seeded"));

    test::runTask(state->loadPeerProfile());
    EXPECT_DOUBLE_EQ(item("pmDialogAppBar")->height(), 64);
    EXPECT_TRUE(shown("pmDialogPresence"));
    EXPECT_EQ(state->presenceText(), QString::fromUtf8("онлайн"));
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, BubblesSitBySenderAndOpenTheirActionsAtThePointer) {
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmMessageBubble0") && shown("pmMessageBubble1"); }));
    // Message 30 (index 0) is the user's own, 28 (index 2) the peer's.
    ASSERT_TRUE(state->list().messages()[0].isMine);
    ASSERT_FALSE(state->list().messages()[2].isMine);
    ASSERT_TRUE(spinUntil([&] { return shown("pmMessageBubble2"); }));
    const auto centreX = [&](const char* name) {
        QQuickItem* bubble = item(name);
        return bubble->mapToScene(QPointF(bubble->width() / 2, 0)).x();
    };
    EXPECT_GT(centreX("pmMessageBubble0"), window.width() / 2.0);
    EXPECT_LT(centreX("pmMessageBubble2"), window.width() / 2.0);
    // The pixels agree: the own bubble's fill stands right of the centre.
    const QImage frame = window.grabWindow();
    QQuickItem* own = item("pmMessageBubble0");
    const QPointF inside = own->mapToScene(QPointF(own->width() - 20, own->height() / 2));
    EXPECT_NE(frame.pixelColor(inside.toPoint()), frame.pixelColor(QPoint(int(inside.x()), 8 + int(inside.y()) % 4)))
        << "no fill under the own bubble";

    // The menus and the delete dialog wait for their first asking.
    for (const char* name : {"chat-message-context-menu-panel", "pmMessageActionSheet", "pmDeleteMessageDialog"}) {
        EXPECT_FALSE(screen->findChild<QObject*>(QString::fromLatin1(name))) << name;
    }
    // A secondary press opens the panel where the pointer went down.
    const std::optional<QPointF> pressAt = test::settledCentre(window, own);
    ASSERT_TRUE(pressAt);
    const QPointF at = *pressAt;
    QMouseEvent press(QEvent::MouseButtonPress, at, at, window.mapToGlobal(at), Qt::RightButton, Qt::RightButton, {});
    QGuiApplication::sendEvent(&window, &press);
    QObject* panel = screen->findChild<QObject*>(QStringLiteral("chat-message-context-menu-panel"));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(spinUntil([&] { return panel->property("opened").toBool(); }));
    EXPECT_EQ(panel->property("entries").toList().size(), 3);  // sent long ago: no edit
    ASSERT_TRUE(spinUntil([&] { return item("messageMenuEntry_reply") && item("messageMenuEntry_delete"); }));
    QQuickItem* picker = item("ReactionPicker");
    ASSERT_TRUE(picker);
    EXPECT_GE(picker->parentItem()->width(), 220);
    test::saveViewShot(window, QStringLiteral("pm_dialog_action_panel"));

    // "Удалить" asks how, in the screen's dialog.
    state->chooseMessageAction(double(state->list().messages()[0].id), QStringLiteral("delete"));
    QObject* dialog = screen->findChild<QObject*>(QStringLiteral("pmDeleteMessageDialog"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
    const qint64 deleted = state->list().messages()[0].id;
    EXPECT_EQ(dialog->property("messageId").toDouble(), double(deleted));
    test::click(window, item("pmDeleteForMe"));
    ASSERT_TRUE(spinUntil([&] {
        const auto& shown = state->list().messages();
        return std::none_of(shown.begin(), shown.end(), [&](const auto& m) { return m.id == deleted; });
    })) << "the dialog's answer reaches the screen";
    EXPECT_FALSE(dialog->property("opened").toBool());

    // The emoji sheet opens whole above the composer; an emoji picked goes
    // into the composer.
    QMetaObject::invokeMethod(panel, "close");
    ASSERT_TRUE(spinUntil([&] { return !dialog->property("visible").toBool() && !panel->property("visible").toBool(); }));
    test::click(window, item("pmComposerEmoji"));
    ASSERT_TRUE(spinUntil([&] { return item("pmEmoji49") && item("pmEmoji0")->isVisible(); }));
    QQuickItem* last = item("pmEmoji49");
    EXPECT_LE(last->mapToScene(QPointF(0, last->height())).y(), window.height()) << "the sheet's last row in the window";
    // A font without colour emoji draws the glyphs in their text's colour:
    // the theme's ink, not the default black on the dark sheet.
    for (const bool dark : {true, false}) {
        AppThemeController::instance().setDark(dark);
        EXPECT_EQ(item("pmEmojiGlyph0")->property("color").value<QColor>().rgba(), AppColors().surfaceForeground().rgba())
            << (dark ? "dark" : "light");
    }
    test::click(window, item("pmEmoji0"));
    EXPECT_TRUE(spinUntil([&] { return !state->property("composerText").toString().isEmpty(); }));
    EXPECT_EQ(warnings(), QString());
}

// The dialog's bottom sheets open whole on the window's bottom edge: their
// rows lay out only once shown, so each grows as it opens (the emoji sheet's
// cells, where the dialog was made between frames, came after its grid had
// first been laid out).
TEST_F(PmDialogScreenViewTest, ATapOnTheThreadsGroundAloneDismissesTheKeyboard) {
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmMessageBubble2"); }));
    QSignalSpy dismissals(state, SIGNAL(keyboardDismissRequested()));
    QQuickItem* peerBubble = item("pmMessageBubble2");
    QQuickItem* reply = test::findItem(peerBubble, QStringLiteral("pmMetaReply"));
    ASSERT_TRUE(reply);
    // The reply icon's press is its own: the reply starts, the keyboard stays.
    test::click(window, reply);
    ASSERT_TRUE(state->replyTarget.has_value());
    EXPECT_EQ(state->replyTarget->id, state->list().messages()[2].id);
    EXPECT_EQ(dismissals.count(), 0);
    // Beside the peer's bubble is the thread's ground.
    const QRectF box = peerBubble->mapRectToScene(QRectF(0, 0, peerBubble->width(), peerBubble->height()));
    test::clickAt(window, QPointF(box.right() + 60, box.center().y()));
    EXPECT_EQ(dismissals.count(), 1);
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, AJumpsScrollShowsTheDayChipWhichGoes750MsAfterItEnds) {
    test::FakeClock clock{QDateTime::currentDateTime()};
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmMessageBubble0"); }));
    // All 20 loaded messages are of one day: its separator sits on the
    // oldest, out of view above the newest.
    bool sawChip = false;
    QObject::connect(state, &PmDialogScreenState::dayChipChanged, [&] { sawChip = sawChip || state->dayChipShown(); });
    int highlights = 0;
    QObject::connect(state, &PmDialogScreenState::stateChanged, [&] { highlights += state->highlightedMessageId == 18; });
    state->jumpToMessageFromView(18);
    ASSERT_TRUE(spinUntil([&] { return highlights > 0; }));
    EXPECT_TRUE(sawChip) << "the jump's scroll shows the chip";
    clock.advance(std::chrono::milliseconds(800));
    EXPECT_FALSE(state->dayChipShown()) << "never left at rest";
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, BottomSheetsOpenWholeOnTheWindowsBottomEdge) {
    const auto messageSheet = [this] {
        const qint64 id = state->list().messages()[0].id;
        const QVariantMap message{{"id", double(id)}, {"myReaction", QString()}};
        QMetaObject::invokeMethod(screen.get(), "openMessageActions", Q_ARG(QVariant, message), Q_ARG(QVariant, -1),
                                  Q_ARG(QVariant, -1));
        const QVariantList entries = state->messageActionsFor(double(id));
        return "messageSheetEntry_" + entries.last().toMap().value(QStringLiteral("key")).toString();
    };
    const auto emojiSheet = [this] {
        test::click(window, item("pmComposerEmoji"));
        return QStringLiteral("pmEmoji49");
    };
    const auto linkMenu = [this] {
        ChatLinks::create(nullptr, nullptr)->openMenu(screen.get(), QStringLiteral("https://example.org/a"),
                                                      QStringLiteral("Ссылка"), true);
        return QStringLiteral("chatLinkMenuAction2");
    };
    const struct {
        const char* name;
        bool betweenFrames;
        std::function<QString()> openSheet;  // the name of its last row
    } cases[] = {
        {"emoji sheet", false, emojiSheet},
        {"emoji sheet, the dialog made between frames", true, emojiSheet},
        {"message sheet", false, messageSheet},
        {"link menu", false, linkMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        state = nullptr;
        test::SteppedIncubation incubation;
        const QVariantMap inputs{{"peerId", 2}, {"peerName", QStringLiteral("newnick")}};
        if (c.betweenFrames) openBetweenFrames(inputs, {1600, 1000}, incubation);
        else open(inputs, {1600, 1000});
        ASSERT_TRUE(state);
        ASSERT_TRUE(spinUntil([&] {
            return !state->isLoading() && shown("pmMessageBubble0") && shown("pmComposerEmoji");
        }));
        // Clicked where a drawn frame placed it.
        QSignalSpy drawn(&window, &QQuickWindow::frameSwapped);
        window.update();
        ASSERT_TRUE(spinUntil([&] { return drawn.count() > 0; }));
        const QByteArray lastRow = c.openSheet().toLatin1();
        ASSERT_TRUE(spinUntil([&] { return shown(lastRow.constData()); }));
        drawn.clear();
        window.update();
        ASSERT_TRUE(spinUntil([&] { return drawn.count() > 0; }));
        QQuickItem* last = item(lastRow.constData());
        QQuickItem* sheet = last;
        while (sheet->parentItem() && sheet->parentItem()->parentItem() != window.contentItem())
            sheet = sheet->parentItem();  // up to the popup's item on the overlay
        EXPECT_DOUBLE_EQ(sheet->height(), sheet->implicitHeight()) << "squeezed";
        EXPECT_DOUBLE_EQ(sheet->y() + sheet->height(), window.height()) << "on the bottom edge";
        EXPECT_LE(last->mapToScene(QPointF(0, last->height())).y(), window.height()) << "the last row in the window";
        screen.reset();
        loader.engine().setIncubationController(nullptr);
    }
    EXPECT_EQ(warnings(), QString());
}

// A dialog made out of sight, as a pushed page is made, shows as it was
// laid out: no bubble part and no composer control changes its size.
// The panel (with a pointer position) and the sheet (without) are made once
// each and opened for one message after another: a pick answers for the
// message its menu last opened for.
TEST_F(PmDialogScreenViewTest, AMessageMenuAnswersForTheMessageItLastOpenedFor) {
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmMessageBubble2"); }));
    for (const bool atPointer : {true, false}) {
        const QString name = atPointer ? QStringLiteral("chat-message-context-menu-panel")
                                       : QStringLiteral("pmMessageActionSheet");
        const double at = atPointer ? 100 : -1;
        for (const int index : {0, 2}) {
            const qint64 id = state->list().messages()[index].id;
            const QVariantMap message{{"id", double(id)}, {"myReaction", QString()}};
            QMetaObject::invokeMethod(screen.get(), "openMessageActions", Q_ARG(QVariant, message),
                                      Q_ARG(QVariant, at), Q_ARG(QVariant, at));
            ASSERT_NO_FATAL_FAILURE(test::expectReplyPickedFor(*screen, name, *state, id));
        }
        EXPECT_EQ(screen->findChildren<QObject*>(name).size(), 1) << name.toStdString();
    }
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, ADialogMadeOutOfSightShowsAsItWasLaidOut) {
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}}, {1280, 820}, true);
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && item("pmMessageBubble0") && item("pmComposerEmoji"); }));
    test::spinFor(std::chrono::milliseconds(200));
    const auto sizes = [&] {
        QMap<QString, QSizeF> out;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            const QString name = at->objectName();
            if (name.startsWith(u"pmBubble") || name.startsWith(u"pmComposer") || name.startsWith(u"pmDayHeader") ||
                name.startsWith(u"pmMessageBubble") || name == u"pm-desktop-attachment-actions") {
                QString key = name;
                for (QQuickItem* up = at->parentItem(); up; up = up->parentItem()) {
                    if (up->objectName().startsWith(u"pmMessageBubble")) {
                        key = up->objectName() + u'/' + name;
                        break;
                    }
                }
                out.insert(key, at->size());
            }
            for (QQuickItem* child : at->childItems()) walk(child);
        };
        walk(screen.get());
        return out;
    };
    const QMap<QString, QSizeF> outOfSight = sizes();
    ASSERT_GT(outOfSight.size(), 20);
    screen->setVisible(true);
    test::spinFor(std::chrono::milliseconds(200));
    const QMap<QString, QSizeF> inSight = sizes();
    QStringList changed;
    for (auto it = outOfSight.begin(); it != outOfSight.end(); ++it) {
        if (inSight.contains(it.key()) && inSight.value(it.key()) != it.value()) changed << it.key() + QStringLiteral(" %1x%2->%3x%4").arg(it.value().width()).arg(it.value().height()).arg(inSight.value(it.key()).width()).arg(inSight.value(it.key()).height());
    }
    EXPECT_EQ(changed.join(u", "), QString());
}

// The downloads button leads the app bar's actions while episodes download:
// hidden at none, the count on its badge, "9+" above nine.
TEST_F(PmDialogScreenViewTest, TheAppBarShowsTheDownloadsIndicator) {
    EpisodeDownloadQueue::resetForTesting();
    QList<Completer<DownloadedEpisodeEntry>> jobs;
    EpisodeDownloadQueue::instance().setJobRunnerForTesting(
        [&jobs](AnimeDetails, DownloadCancelTokenPtr, int, EpisodeDownloadQueue::ProgressCallback, QString) {
            jobs.append(Completer<DownloadedEpisodeEntry>());
            return jobs.last().task();
        });
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}});
    QQuickItem* indicator = item("pmDialogDownloadsIndicator");
    ASSERT_TRUE(indicator);
    ASSERT_TRUE(indicator->parentItem());
    EXPECT_EQ(indicator->parentItem()->childItems().value(0), indicator) << "first among the actions";
    EXPECT_FALSE(indicator->isVisible()) << "no downloads: no button";

    AnimeDetails::Fields f;
    f.id = 1001;
    f.title = QStringLiteral("Title");
    for (int i = 1; i <= 12; ++i) f.episodes.append(AnimeEpisodeLink{QStringLiteral("%1 серия").arg(i), "https://v"});
    const AnimeDetails title(std::move(f));
    const auto badge = [&] {
        QQuickItem* text = test::findItem(indicator, QStringLiteral("downloads-badge-text"));
        return text ? text->property("text").toString() : QString();
    };
    for (const auto& [total, expected] : std::vector<std::pair<int, const char*>>{{3, "3"}, {12, "9+"}}) {
        for (int i = int(jobs.size()); i < total; ++i) EpisodeDownloadQueue::instance().enqueue(title, i, {});
        EXPECT_TRUE(spinUntil([&] { return indicator->isVisible() && badge() == QString::fromLatin1(expected); }))
            << total << " downloads: " << badge().toStdString();
    }
    EpisodeDownloadQueue::resetForTesting();
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, SelfDialogAndStaffHideTheirButtons) {
    open({{"peerId", 1}, {"peerName", QStringLiteral("demo")}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    EXPECT_TRUE(shown("pmDialogSearchButton"));
    EXPECT_FALSE(shown("pmDialogReportButton"));
    EXPECT_FALSE(shown("pmDialogActionsButton"));
    screen.reset();
    EXPECT_EQ(OpenConversations::openPmPeerId(), 0);

    open({{"peerId", 9}, {"peerName", QStringLiteral("admin")}, {"peerGroupId", 2}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    EXPECT_FALSE(shown("pmDialogReportButton"));
    EXPECT_TRUE(shown("pmDialogActionsButton"));
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, ALoadShowsItsIndicatorAndAFailureItsTextInPlaceOfTheList) {
    // The first load fails; the reload waits until it is let through.
    int loads = 0;
    std::optional<Completer<PmThreadPage>> held;
    PmDialogScreenState::setThreadFetcherForTesting(
        [&](qint64, int limit, bool, qint64 beforeId, qint64) -> Task<PmThreadPage> {
            if (++loads == 1) throw MessageException(QStringLiteral("Ошибка загрузки"));
            if (beforeId > 0) co_return co_await seededThreadPage(limit, beforeId);
            held.emplace();
            co_return co_await held->task();
        });
    // The texts follow the settings' language, as in the app.
    setAppLanguageSource([] { return AppSettings::instance().localeCode(); });
    AppSettings::instance().setLocaleCode(QStringLiteral("en"));
    const auto russianAgain = qScopeGuard([] { AppSettings::instance().setLocaleCode(QStringLiteral("ru")); });
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}});
    ASSERT_TRUE(spinUntil([&] { return state->hasLoadError() && !state->isLoading(); }));
    QQuickItem* error = item("pmDialogLoadError");
    ASSERT_TRUE(error && error->isVisible());
    EXPECT_EQ(error->property("text").toString(), u"Loading error") << "translated";
    const QRectF errorBox = error->mapRectToItem(item("pmDialogMessageList")->parentItem(),
                                                 QRectF(0, 0, error->width(), error->height()));
    EXPECT_DOUBLE_EQ(errorBox.left(), 16);
    EXPECT_EQ(error->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
    EXPECT_FALSE(shown("pmDialogMessageList"));
    EXPECT_FALSE(shown("pmDialogLoading"));
    test::saveViewShot(window, QStringLiteral("pm_dialog_screen_load_error"));

    // While a load runs only its indicator shows, also over messages held.
    state->retryLoad();
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(shown("pmDialogLoading"));
    EXPECT_FALSE(shown("pmDialogLoadError"));
    EXPECT_FALSE(shown("pmDialogMessageList"));
    held->complete(test::runTask(seededThreadPage(20, 0)));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmMessageBubble0"); }));
    EXPECT_TRUE(shown("pmDialogMessageList"));
    EXPECT_FALSE(shown("pmDialogLoading"));

    state->retryLoad();
    ASSERT_TRUE(spinUntil([&] { return state->isLoading(); }));
    EXPECT_TRUE(shown("pmDialogLoading"));
    EXPECT_FALSE(shown("pmDialogMessageList")) << "the held messages wait behind the indicator";
    held->complete(test::runTask(seededThreadPage(20, 0)));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    EXPECT_TRUE(shown("pmDialogMessageList"));
    EXPECT_EQ(warnings(), QString());
}

}  // namespace

namespace {

void pressKey(QQuickWindow& window, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QGuiApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QGuiApplication::sendEvent(&window, &release);
}

void typeKeys(QQuickWindow& window, const QString& text) {
    for (const QChar c : text) pressKey(window, Qt::Key_A + (c.toLower().unicode() - u'a'), {}, QString(c));
}

TEST_F(PmDialogScreenViewTest, ComposerSendsOnEnterAndShowsReplyAndTyping) {
    QList<PmSend> sends;
    bool typingPage = false;
    PmDialogLiveApi api = test::quietPmLiveApi();
    api.getThreadAfter = [&typingPage](qint64, QList<qint64>, bool, qint64, qint64) -> Task<PmThreadPage> {
        PmThreadPage page;
        page.typing.isTyping = typingPage;
        page.typing.userId = 2;
        co_return page;
    };
    api.sendPm = [&sends](PmSend message, qint64) -> Task<Json> {
        sends << message;
        co_return Json{{"id", 500 + sends.size()}};
    };
    PmDialogScreenState::setLiveApiForTesting(api);
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}, {"peerGroupId", 1}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmMessageBubble0"); }));
    EXPECT_TRUE(shown("pm-desktop-attachment-actions"));
    EXPECT_TRUE(shown("pm-composer-pdf-action"));  // the peer is an administrator
    EXPECT_TRUE(shown("pmComposerEmoji"));
    EXPECT_FALSE(shown("pmReplyBar"));
    // The bar casts its shadow upward, over the thread.
    ASSERT_TRUE(shown("pmComposerShadow"));
    EXPECT_LT(item("pmComposerShadow")->mapToItem(item("pmComposerBar"), QPointF(0, 0)).y(), 0);

    QQuickItem* field = item("pmComposerField");
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    ASSERT_TRUE(spinUntil([&] { return state->composerFocused(); }));
    typeKeys(window, QStringLiteral("hello"));
    pressKey(window, Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    typeKeys(window, QStringLiteral("world"));
    EXPECT_EQ(state->composerText, u"hello\nworld");
    pressKey(window, Qt::Key_Return, {}, QStringLiteral("\r"));
    ASSERT_TRUE(spinUntil([&] { return sends.size() == 1; }));
    EXPECT_EQ(sends[0].text, u"hello\nworld");
    ASSERT_TRUE(spinUntil([&] { return field->property("text").toString().isEmpty(); }));

    // A reply shows its bar; the peer's typing shows in the header.
    for (const PmMessage& m : state->list().messages()) {
        if (!m.isMine) {
            state->startReply(m);
            break;
        }
    }
    typingPage = true;
    state->onPmThreadEvent(2);
    ASSERT_TRUE(spinUntil([&] { return shown("pmReplyBar") && shown("pmDialogTyping"); }));
    EXPECT_EQ(item("pmReplyBarTitle")->property("text").toString(), QString::fromUtf8("Ответ newnick"));
    test::spinUntil([] { return false; }, std::chrono::milliseconds(150));
    test::saveViewShot(window, QStringLiteral("pm_dialog_composer"));

    // Picked pictures show rounded: 10 alone, 8 in the fanned gallery.
    const auto png = [] {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    const PickedAttachment picked{png, QStringLiteral("a.png"), QStringLiteral("image/png"), false,
                                  QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64())};
    for (const auto& [count, radius] : {std::pair{1, 10.0}, std::pair{3, 8.0}}) {
        state->setPickedAttachments(QList<PickedAttachment>(count, picked));
        ASSERT_TRUE(spinUntil([&] { return shown(count == 1 ? "pmAttachmentStripPreview0" : "pmAttachmentStripPreview2"); }));
        EXPECT_EQ(item("pmAttachmentStripPreview0")->property("radius").toDouble(), radius) << count;
    }
    state->setPickedAttachments({});

    // Narrow windows fold the trailing buttons behind one: the emoji and the
    // microphone, which still dictates.
    screen->setWidth(340);
    ASSERT_TRUE(spinUntil([&] { return shown("pmComposerFoldedActions"); }));
    EXPECT_FALSE(shown("pmComposerEmoji"));
    EXPECT_FALSE(shown("pmComposerDictation"));
    // Behind it the emoji and the microphone, opening above the bar.
    QQuickItem* toggle = test::findItem(item("pmComposerFoldedActions"), QStringLiteral("expandableActionsToggle"));
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(test::click(window, toggle));
    ASSERT_TRUE(spinUntil([&] { return shown("pmComposerFoldedEmoji") && shown("pmComposerFoldedDictation"); }));
    QQuickItem* mic = item("pmComposerFoldedDictation");
    ASSERT_TRUE(spinUntil([&] { return mic->mapToScene(QPointF(0, 0)).y() < item("pmComposerBar")->mapToScene(QPointF(0, 0)).y(); }));
    test::spinUntil([] { return false; }, std::chrono::milliseconds(250));
    test::saveViewShot(window, QStringLiteral("pm_dialog_composer_folded"));
    AppThemeController::instance().setDark(true);
    test::saveViewShot(window, QStringLiteral("pm_dialog_composer_folded_dark"));
    AppThemeController::instance().setDark(false);
    test::click(window, mic);
    EXPECT_TRUE(spinUntil([&] { return state->speechUnavailable(); })) << "the desktop has no recognizer: the press says so";
    // No microphone while editing.
    for (const PmMessage& m : state->list().messages()) {
        if (m.isMine) {
            state->startEdit(m);
            break;
        }
    }
    ASSERT_TRUE(spinUntil([&] { return !shown("pmComposerFoldedDictation"); }));
    if (!shown("pmComposerFoldedEmoji")) {
        ASSERT_TRUE(test::click(window, test::findItem(item("pmComposerFoldedActions"), QStringLiteral("expandableActionsToggle"))));
    }
    EXPECT_TRUE(spinUntil([&] { return shown("pmComposerFoldedEmoji"); }));
    EXPECT_FALSE(shown("pmComposerFoldedDictation"));
    EXPECT_EQ(warnings(), QString());
}

// The composer styles its tags as they are typed: "[b]" takes no room
// while "bold" does, and the text keeps its tags.
TEST_F(PmDialogScreenViewTest, TheComposerDrawsItsTagsWithoutRoom) {
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}, {"peerGroupId", 1}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmComposerField"); }));
    QQuickItem* field = item("pmComposerField");
    field->setProperty("text", QStringLiteral("[b]bold[/b] plain"));
    EXPECT_EQ(state->composerText, u"[b]bold[/b] plain");
    const auto xAt = [&](int position) {
        QRectF rect;
        QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, position));
        return rect.x();
    };
    ASSERT_TRUE(spinUntil([&] { return xAt(7) > xAt(3) + 20; }));
    EXPECT_NEAR(xAt(3), xAt(0), 1.0);
    EXPECT_NEAR(xAt(11), xAt(7), 1.0);
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, OtherFormFactorsPickThroughTheAttachmentMenu) {
    AppSettings::instance().setUiMode(AppUiMode::Mobile);
    QStringList asked;
    PmDialogScreenState::setFilePickerForTesting(
        [&asked](QStringList extensions, bool) -> Task<std::optional<QList<PickedFile>>> {
            asked << extensions.join(u',');
            co_return std::nullopt;
        });
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}, {"peerGroupId", 1}}, {420, 760});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pm-composer-attachment-menu"); }));
    EXPECT_FALSE(shown("pm-desktop-attachment-actions"));

    test::click(window, item("pm-composer-attachment-menu"));
    ASSERT_TRUE(spinUntil([&] { return shown("pmChoice_recommend") && shown("pmChoice_photo") && shown("pmChoice_pdf"); }));
    test::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("pm_dialog_attachment_menu"));
    test::click(window, item("pmChoice_photo"));
    ASSERT_TRUE(spinUntil([&] { return shown("pmChoice_gallery") && !shown("pmChoice_pdf"); }));
    test::click(window, item("pmChoice_gallery"));
    ASSERT_TRUE(spinUntil([&] { return asked.size() == 1; }));
    EXPECT_EQ(asked[0], u"png,jpg,jpeg,webp");
    ASSERT_TRUE(spinUntil([&] { return !item("pmChoice_gallery"); }));
    PmDialogScreenState::setFilePickerForTesting({});
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, TheReportDialogSendsTheChosenReason) {
    QList<QStringList> reports;
    PmDialogLiveApi api = test::quietPmLiveApi();
    api.reportUser = [&reports](QString message, qint64 peer, QString reason, qint64) -> Task<void> {
        reports << QStringList{message, QString::number(peer), reason};
        co_return;
    };
    PmDialogScreenState::setLiveApiForTesting(api);
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}, {"peerGroupId", 4}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmDialogReportButton"); }));
    test::click(window, item("pmDialogReportButton"));
    ASSERT_TRUE(spinUntil([&] { return shown("pmReportSend") && shown("reportReasonPicker"); }));
    test::spinUntil([] { return false; }, std::chrono::milliseconds(150));
    test::saveViewShot(window, QStringLiteral("pm_dialog_report"));
    // The comment grows to three lines; a longer one scrolls inside.
    QQuickItem* comment = item("pmReportComment");
    QQuickItem* box = item("pmReportCommentBox");
    ASSERT_TRUE(comment && box);
    const double oneLine = box->height();
    comment->setProperty("text", QStringLiteral("1\n2\n3"));
    ASSERT_TRUE(spinUntil([&] { return box->height() > oneLine; }));
    const double threeLines = box->height();
    EXPECT_NEAR(threeLines, comment->implicitHeight(), 0.5) << "three lines are shown whole";
    comment->setProperty("text", QStringLiteral("  1\n2\n3\n4\n5\n6\n7\n8  "));
    ASSERT_TRUE(spinUntil([&] { return comment->implicitHeight() > threeLines + 1; }));
    EXPECT_NEAR(box->height(), threeLines, 0.5) << "eight lines scroll inside a three-line box";
    test::click(window, item("pmReportSend"));
    ASSERT_TRUE(spinUntil([&] { return reports.size() == 1; }));
    EXPECT_EQ(reports[0], (QStringList{QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"), QStringLiteral("2"), QStringLiteral("insult")}));
    ASSERT_TRUE(spinUntil([&] { return !item("pmReportSend"); }));
    EXPECT_EQ(warnings(), QString());
}

// The popup holding `row` has finished its opening transition.
bool popupSettled(QQuickItem* row) {
    for (QQuickItem* up = row; up; up = up->parentItem()) {
        if (QByteArray(up->metaObject()->className()).contains("PopupItem"))
            return qFuzzyCompare(up->opacity(), 1.0) && qFuzzyCompare(up->scale(), 1.0);
    }
    return false;
}

TEST_F(PmDialogScreenViewTest, TheActionsMenuAndTheAutoDeleteDialog) {
    QList<int> set;
    PmPeerActionsApi api;
    api.getRetention = [](qint64, qint64) -> Task<int> { co_return 3; };
    api.setRetention = [&set](int months, qint64, qint64) -> Task<qint64> {
        set << months;
        co_return 0;
    };
    api.refreshDialogsForced = []() -> Task<void> { co_return; };
    PmDialogScreenState::setPeerActionsApiForTesting(api);
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}, {"peerGroupId", 4}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmDialogActionsButton"); }));
    test::click(window, item("pmDialogActionsButton"));
    ASSERT_TRUE(spinUntil([&] { return shown("pmPeerMenu_message_retention"); }));
    EXPECT_TRUE(shown("pmPeerMenu_archive"));
    EXPECT_TRUE(shown("pmPeerMenu_toggle_block"));
    ASSERT_TRUE(spinUntil([&] { return popupSettled(item("pmPeerMenu_message_retention")); }));
    test::saveViewShot(window, QStringLiteral("pm_dialog_peer_menu"));
    test::click(window, item("pmPeerMenu_message_retention"));
    ASSERT_TRUE(spinUntil([&] { return shown("pmRetention_0"); }));
    // The row's own tap (the pointer's road is the menu's above).
    QMetaObject::invokeMethod(item("pmRetention_0"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return set.size() == 1; })) << "off needs no confirmation";
    EXPECT_EQ(set[0], 0);
    PmDialogScreenState::setPeerActionsApiForTesting({});
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, TheSearchPageJumpsToTheTappedMessage) {
    PmMessageSearchState::setSearchForTesting([](qint64, qint64, QString, int) -> Task<QList<PmSearchResult>> {
        co_return QList<PmSearchResult>{{25, QStringLiteral("newnick"), QStringLiteral("Следующая выйдет в субботу")}};
    });
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmDialogSearchButton"); }));
    QList<double> jumps;
    QObject::connect(state, &PmDialogScreenState::jumpToMessageRequested, [&jumps](double id, int) { jumps << id; });
    test::click(window, item("pmDialogSearchButton"));
    ASSERT_TRUE(spinUntil([&] { return shown("pmMessageSearchField") && shown("pmMessageSearchNotice"); }));
    item("pmMessageSearchField")->setProperty("text", QStringLiteral("суббот"));
    ASSERT_TRUE(spinUntil([&] { return shown("pmMessageSearchRow0"); }));
    test::saveViewShot(window, QStringLiteral("pm_dialog_search"));
    test::click(window, item("pmMessageSearchRow0"));
    ASSERT_TRUE(spinUntil([&] { return jumps == QList<double>{25}; }));
    ASSERT_TRUE(spinUntil([&] { return !item("pmMessageSearchField"); }));
    PmMessageSearchState::setSearchForTesting({});
    EXPECT_EQ(warnings(), QString());
}

// With the app's message search registered, the dialog's search opens that
// page for the signed-in user and this peer and jumps to the message picked
// there; nothing picked, nothing jumped to.
TEST_F(PmDialogScreenViewTest, TheAppsMessageSearchIsOpenedAndItsPickJumpedTo) {
    struct Case {
        qint64 picked;
        QList<double> jumps;
    } cases[] = {{25, {25}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        QList<std::pair<qint64, qint64>> asked;
        PmDialogScreenState::setMessageSearch([&asked, picked = c.picked](QQuickItem*, qint64 userId,
                                                                          qint64 peerId) -> Task<qint64> {
            asked << std::make_pair(userId, peerId);
            co_return picked;
        });
        open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}});
        ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmDialogSearchButton"); }));
        QList<double> jumps;
        QObject::connect(state, &PmDialogScreenState::jumpToMessageRequested, [&jumps](double id, int) { jumps << id; });
        test::click(window, item("pmDialogSearchButton"));
        ASSERT_TRUE(spinUntil([&] { return !asked.isEmpty(); }));
        EXPECT_EQ(asked, (QList<std::pair<qint64, qint64>>{{1, 2}}));
        if (!c.jumps.isEmpty()) ASSERT_TRUE(spinUntil([&] { return !jumps.isEmpty(); }));
        test::runTask(async::yieldToLoop());
        EXPECT_EQ(jumps, c.jumps);
        EXPECT_FALSE(shown("pmMessageSearchField")) << "the dialog's own page stays closed";
        PmDialogScreenState::setMessageSearch({});
    }
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, AnEmptyBlockedThreadShowsTheBannerAndTheClearedHistory) {
    PmDialogLiveApi api = test::quietPmLiveApi();
    api.getBlockState = [](qint64, qint64) -> Task<PmBlockState> {
        PmBlockState state;
        state.blockedByMe = true;
        co_return state;
    };
    PmDialogScreenState::setLiveApiForTesting(api);
    PmDialogScreenState::setThreadFetcherForTesting(
        [](qint64, int, bool, qint64, qint64) -> Task<PmThreadPage> { co_return PmThreadPage(); });
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && shown("pmDialogEmpty") && shown("pmDialogBlockedBanner"); }));
    EXPECT_FALSE(shown("pmJumpToNew"));
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, TheRailBesideAnOnlinePeerAndTheQuestionsOfASwitch) {
    PmDialogLiveApi api = test::quietPmLiveApi();
    api.fetchProfile = [](qint64 id) -> Task<UserProfile> {
        UserProfile profile;
        profile.id = id;
        profile.name = QStringLiteral("newnick");
        profile.isOnline = true;
        co_return profile;
    };
    PmDialogScreenState::setLiveApiForTesting(api);
    QList<PmDialog> dialogs;
    for (const auto& [peer, name, unread] : {std::tuple{2, "newnick", 0}, std::tuple{3, "demo2", 4},
                                             std::tuple{101, "Аня Смирнова", 120}}) {
        PmDialog d;
        d.peerId = peer;
        d.peerName = QString::fromUtf8(name);
        d.unread = unread;
        d.lastText = QStringLiteral("До встречи в комнате");
        d.lastMessageAt = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        dialogs << d;
    }
    ConversationsStore::instance().replaceDialogs(dialogs);
    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}, {"peerGroupId", 4}});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && state->peerOnlineNow(); }));
    QQuickItem* rail = item("pmConversationRail");
    ASSERT_TRUE(rail && rail->isVisible());
    EXPECT_DOUBLE_EQ(rail->width(), 260) << "34 % of 1280, at most 260";
    QQuickItem* rows = item("conversationListRows");
    ASSERT_TRUE(rows);
    ASSERT_TRUE(spinUntil([&] { return rows->property("count").toInt() == 3; }));
    ASSERT_TRUE(spinUntil([&] { return shown("pmMessageBubble0"); }));
    EXPECT_EQ(state->presenceText(), QString::fromUtf8("онлайн"));
    EXPECT_EQ(state->railLayoutKey(), "pm:dialogs");
    // Only the open conversation's row casts its shadow.
    QList<bool> shadows;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
        if (at->objectName() == u"conversationListSelectedShadow") shadows << (at->opacity() > 0);
        for (QQuickItem* child : at->childItems()) collect(child);
    };
    ASSERT_TRUE(spinUntil([&] {
        shadows.clear();
        collect(rows);
        return shadows.size() == 3 && shadows.count(true) == 1;
    })) << shadows.size();
    test::saveViewShot(window, QStringLiteral("pm_dialog_screen_rail_online"));

    // The rail's divider is its last pixel column; the thread starts after it.
    const QImage shot = window.grabWindow();
    ASSERT_FALSE(shot.isNull());
    const int y = shot.height() - 40;
    QQuickItem* line = item("conversationListDivider");
    ASSERT_TRUE(line);
    const QColor divider = line->property("color").value<QColor>();
    EXPECT_EQ(shot.pixelColor(259, y).rgb(), divider.rgb());
    EXPECT_NE(shot.pixelColor(262, y).rgb(), divider.rgb());
    EXPECT_NE(shot.pixelColor(257, y).rgb(), divider.rgb());

    // A draft: the tap on another row asks first, in the view's dialog.
    state->setComposer(QStringLiteral("черновик"), 8);
    state->switchConversationFromView(QVariant::fromValue(PmDialogListItem::fromDialog(dialogs[1])), true);
    const auto popup = [&](const char* name) {
        QObject* found = screen->findChild<QObject*>(QString::fromLatin1(name));
        return found && found->property("opened").toBool() ? found : nullptr;
    };
    ASSERT_TRUE(spinUntil([&] { return popup("leaveConversationDialog") != nullptr; }));
    EXPECT_EQ(popup("leaveConversationDialog")->property("title").toString(), QString::fromUtf8("Перейти в другой диалог?"));
    test::saveViewShot(window, QStringLiteral("pm_dialog_leave_draft"));
    state->answerLeaveDraft(false);

    // A forward from a chat the user is not in: its card, with the join.
    ForwardMeta source;
    source.chatId = 41;
    source.chatTitle = QStringLiteral("Клуб любителей меха");
    test::runTask(state->openForwardSource(source));
    ASSERT_TRUE(spinUntil([&] { return popup("groupChatCardDialog") != nullptr; }));
    EXPECT_EQ(popup("groupChatCardDialog")->property("title").toString(), QString::fromUtf8("Клуб любителей меха"));
    test::saveViewShot(window, QStringLiteral("pm_dialog_group_chat_card"));
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmDialogScreenViewTest, GroupChatRailLoads) {
    window.resize(400, 600);
    window.show();
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Rail/GroupChatRail.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickItem> rail(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"chatId", 41}, {"railWidth", 200}, {"height", 600}})));
    ASSERT_TRUE(rail);
    rail->setParentItem(window.contentItem());
    EXPECT_EQ(rail->property("mode").toString(), "group");
    EXPECT_TRUE(rail->property("expanded").toBool());
    EXPECT_EQ(warnings(), QString());
}

}  // namespace

// One bubble on its own, drawn from a content map as the state gives it.
// A TV install in its TV mode: the app bar's Back, the TV composer row and
// the remote moving the focus between the three.
TEST_F(PmDialogScreenViewTest, TheTvLayoutTakesTheRemoteBetweenBackFieldAndSend) {
    struct Mode {
        const char* build;
        AppUiMode mode;
        bool tv;
    } modes[] = {{"desktop", AppUiMode::Tv, false}, {"tv", AppUiMode::Desktop, false}, {"tv", AppUiMode::Tv, true}};
    for (const Mode& m : modes) {
        resetServicesForTesting();
        AppSettings::instance().setBuildInfo({QString::fromLatin1(m.build), {}});
        runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(m.mode);
        EXPECT_EQ(PmDialogScreenState::usesTvLayout(), m.tv) << m.build << " " << int(m.mode);
    }
    freshServices();
    AppSettings::instance().setBuildInfo({QStringLiteral("tv"), {}});
    runTask(AppSettings::instance().load());
    ASSERT_TRUE(PmDialogScreenState::usesTvLayout());
    PmDialogScreenState::setLiveApiForTesting(test::quietPmLiveApi());

    open({{"peerId", 2}, {"peerName", QStringLiteral("newnick")}, {"peerGroupId", 5}});
    QQuickItem* back = item("pmTvBack");
    QQuickItem* field = item("pmTvComposerField");
    QQuickItem* send = item("pmTvSend");
    ASSERT_TRUE(back && field && send);
    // The first load hands the focus to Back.
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && back->hasActiveFocus(); }));
    EXPECT_TRUE(shown("pmTvComposer"));
    for (const char* hidden : {"pmComposerBar", "pmDialogSearchButton", "pmDialogReportButton",
                               "pmDialogActionsButton", "pmConversationRail"}) {
        EXPECT_FALSE(shown(hidden)) << hidden;
    }
    EXPECT_EQ(field->property("placeholderText").toString(), u"Сообщение…");

    struct Step {
        int key;
        QQuickItem* focused;
    } steps[] = {{Qt::Key_Down, field}, {Qt::Key_Right, send}, {Qt::Key_Left, field}, {Qt::Key_Up, back},
                 {Qt::Key_Down, field}, {Qt::Key_Escape, back}, {Qt::Key_Down, field}};
    for (const Step& step : steps) {
        pressKey(window, step.key);
        EXPECT_TRUE(spinUntil([&] { return step.focused->hasActiveFocus(); }))
            << step.key << " " << step.focused->objectName().toStdString();
    }
    typeKeys(window, QStringLiteral("hi"));
    EXPECT_EQ(state->composerText, u"hi");
    test::saveViewShot(window, QStringLiteral("pm_dialog_tv_layout"));
    AppThemeController::instance().setDark(true);
    test::saveViewShot(window, QStringLiteral("pm_dialog_tv_layout_dark"));
    AppThemeController::instance().setDark(false);

    state->blockedByMe = true;
    state->cancelReplyOrEdit();  // rebuilds
    ASSERT_TRUE(spinUntil([&] { return !send->isEnabled(); }));
    EXPECT_EQ(field->property("placeholderText").toString(), u"Вы заблокировали этого пользователя");
    EXPECT_EQ(warnings(), QString());
}

class PmBubbleViewTest : public PmDialogScreenViewTest {
protected:
    QQuickItem* bubble(const QVariantMap& content, bool mine = false) {
        window.resize(700, 900);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Messages/PmMessageBubble.qml")));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        if (!component.isReady()) return nullptr;
        const QVariantMap message{{"id", 7}, {"isMine", mine}, {"isEdited", false}};
        row.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"message", message}, {"index", 0}, {"content", content}, {"maxWidth", 500.0}})));
        if (!row) return nullptr;
        row->setParentItem(window.contentItem());
        row->setWidth(600);
        return row.get();
    }
    QQuickItem* part(const QString& name) { return test::findItem(row.get(), name); }
    std::unique_ptr<QQuickItem> row;
};

TEST_F(PmBubbleViewTest, TheForwardBoxSetsTheTitleAndTheAuthorApartAndOnlyTheNameOpensTheProfile) {
    ASSERT_TRUE(bubble({{"showForward", true},
                        {"forwardTitle", QStringLiteral("Клуб <i>")},
                        {"forwardUser", QStringLiteral("Аня")},
                        {"forwardPreview", QStringLiteral("привет")},
                        {"attachmentLayout", "none"}}));
    QQuickItem* source = part("pmBubbleForwardSource");
    QQuickItem* author = part("pmBubbleForwardAuthor");
    ASSERT_TRUE(source && author);
    constexpr int kStyledText = 4;  // Text.StyledText
    EXPECT_EQ(source->property("textFormat").toInt(), kStyledText);
    const QString markup = source->property("text").toString();
    EXPECT_TRUE(markup.startsWith(QStringLiteral("Переслано из беседы <b><u>"))) << markup.toStdString();
    EXPECT_TRUE(markup.contains(QStringLiteral("«Клуб &lt;i&gt;»"))) << "the title is escaped: " << markup.toStdString();
    EXPECT_EQ(author->property("text").toString(), QStringLiteral("Аня"));
    const QFont font = author->property("font").value<QFont>();
    EXPECT_TRUE(font.bold() && font.underline());

    QSignalSpy authorTaps(row.get(), SIGNAL(forwardAuthorTapped()));
    QSignalSpy sourceTaps(row.get(), SIGNAL(forwardSourceTapped()));
    ASSERT_TRUE(spinUntil([&] { return author->width() > 0 && author->isVisible(); }));
    // "От " beside the name is no link.
    QQuickItem* authorRow = author->parentItem();
    test::click(window, authorRow->childItems().first());
    EXPECT_EQ(authorTaps.count(), 0);
    test::click(window, author);
    EXPECT_EQ(authorTaps.count(), 1);
    test::click(window, source);
    EXPECT_EQ(sourceTaps.count(), 1);
    EXPECT_LT(authorRow->mapToItem(source, QPointF(0, 0)).y(), source->height() + 4 + 1) << "4 below the source line";
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmBubbleViewTest, TheHoverReplyStandsAboveThePeersBubbleAndStaysUnderThePointer) {
    ASSERT_TRUE(bubble({{"shownText", QStringLiteral("привет")}, {"showsText", true}, {"attachmentLayout", "none"}}));
    row->setY(100);
    // As the screen does: the hover it is told comes back as its `hovered`.
    QSignalSpy hovers(row.get(), SIGNAL(hoverChanged(bool)));
    QSignalSpy replies(row.get(), SIGNAL(replyRequested()));
    QQuickItem* body = part("pmMessageBubble0");
    QQuickItem* chip = part("pmHoverReply");
    ASSERT_TRUE(body && chip);
    ASSERT_TRUE(spinUntil([&] { return body->width() > 0 && body->height() > 0; }));
    const auto moveTo = [&](QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, at, window.mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QGuiApplication::sendEvent(&window, &move);
        if (!hovers.isEmpty()) row->setProperty("hovered", hovers.last().first().toBool());
    };
    const QRectF bubbleBox = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
    moveTo(QPointF(5, 5));
    // Over a control of its own (the meta row's reply icon takes the hover)
    // the pointer is over the message still.
    QQuickItem* metaReply = part("pmMetaReply");
    ASSERT_TRUE(metaReply);
    moveTo(metaReply->mapToScene(QPointF(metaReply->width() / 2, metaReply->height() / 2)));
    const auto chipShown = [&] { return chip->isVisible() && chip->opacity() == 1.0; };
    ASSERT_TRUE(spinUntil(chipShown));
    moveTo(bubbleBox.center());
    EXPECT_TRUE(chipShown());
    const QRectF chipBox = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
    EXPECT_DOUBLE_EQ(chipBox.top(), bubbleBox.top() - 12) << "12 above the bubble's top edge";
    EXPECT_DOUBLE_EQ(chipBox.right(), bubbleBox.right() - 6) << "6 in from its right edge";

    // Onto the part of the button above the bubble: the hover holds and the
    // button takes the press.
    const QPointF onChip(chipBox.center().x(), chipBox.top() + 4);
    moveTo(QPointF(onChip.x(), bubbleBox.top() + 2));
    moveTo(onChip);
    EXPECT_TRUE(chipShown());
    EXPECT_TRUE(hovers.last().first().toBool());
    test::clickAt(window, onChip);
    EXPECT_EQ(replies.count(), 1);

    moveTo(QPointF(bubbleBox.right() + 40, bubbleBox.bottom() + 40));
    EXPECT_FALSE(hovers.last().first().toBool());
    EXPECT_FALSE(chipShown());
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmBubbleViewTest, TheMetaRowPutsEditedEightAfterTheTime) {
    ASSERT_TRUE(bubble({{"shownText", QStringLiteral("привет")}, {"showsText", true}, {"attachmentLayout", "none"}}));
    row->setProperty("message", QVariantMap{{"id", 7}, {"isMine", false}, {"isEdited", true}});
    row->setProperty("timeText", QStringLiteral("12:30"));
    QQuickItem* time = part("pmMetaTime");
    QQuickItem* edited = part("pmMetaEdited");
    ASSERT_TRUE(time && edited);
    ASSERT_TRUE(spinUntil([&] { return edited->isVisible() && edited->x() > time->x() + time->width(); }));
    const double gap = edited->mapToItem(time, QPointF(edited->property("leftPadding").toDouble(), 0)).x() - time->width();
    EXPECT_DOUBLE_EQ(gap, 8);
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmBubbleViewTest, TheInviteCardRunsCornerToCornerAndEntersUnderTheLogInIcon) {
    ASSERT_TRUE(bubble({{"hasInvite", true},
                        {"inviteTitle", QStringLiteral("Совместная комната")},
                        {"invitePlayer", QStringLiteral("Озвучка")},
                        {"attachmentLayout", "none"}}));
    QQuickItem* fill = part("pmBubbleInviteFill");
    ASSERT_TRUE(fill);
    ASSERT_TRUE(spinUntil([&] { return fill->width() > 0 && fill->height() > 0; }));
    EXPECT_EQ(fill->property("start").toPointF(), QPointF(0, 0));
    EXPECT_EQ(fill->property("end").toPointF(), QPointF(fill->width(), fill->height())) << "diagonal, top left to bottom right";
    QQuickItem* enter = part("pmBubbleInviteEnter");
    ASSERT_TRUE(enter);
    EXPECT_EQ(QQmlProperty::read(enter, QStringLiteral("icon.name")).toString(), "login");
    EXPECT_EQ(warnings(), QString());
}

TEST_F(PmBubbleViewTest, AttachmentsStandInAColumnOrAStripWithRoundedPictures) {
    const QVariantMap image{{"kind", "image"}, {"name", "a.png"}, {"aspect", 2.0}};
    const QVariantMap pdf{{"kind", "pdf"}, {"name", "устав.pdf"}};
    struct Case {
        const char* layout;
        QVariantList attachments;
        bool sideBySide;
    };
    const Case cases[] = {{"column", {image, pdf}, false}, {"strip", {image, image, image}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(bubble({{"attachmentLayout", c.layout}, {"attachments", c.attachments}}));
        std::vector<QQuickItem*> views;
        for (int i = 0; i < c.attachments.size(); ++i) views.push_back(part(QStringLiteral("pmBubbleAttachment%1").arg(i)));
        ASSERT_TRUE(std::all_of(views.begin(), views.end(), [](QQuickItem* v) { return v != nullptr; }));
        ASSERT_TRUE(spinUntil([&] { return views.back()->width() > 0 && views.back()->height() > 0; }));
        for (size_t i = 1; i < views.size(); ++i) {
            const QPointF at = views[i]->mapToItem(views[0], QPointF(0, 0));
            if (c.sideBySide) {
                EXPECT_EQ(at, QPointF(120.0 * double(i), 0)) << "112 square and 8 apart";
            } else {
                EXPECT_EQ(at.x(), 0);
                EXPECT_EQ(at.y(), views[0]->height() + 8) << "one below the other, 8 apart";
            }
        }
        QQuickItem* clip = test::findItem(views[0], QStringLiteral("pmBubbleImageClip"));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->property("radius").toDouble(), 16);
        if (!c.sideBySide) {
            EXPECT_EQ(views[0]->width(), 500 - 24) << "an image takes the bubble's width";
            EXPECT_EQ(views[0]->height(), (500 - 24) / 2.0);
            QQuickItem* open = test::findItem(views[1], QStringLiteral("pmBubbleFileOpenIcon"));
            ASSERT_TRUE(open && open->isVisible());
            EXPECT_EQ(open->property("name").toString(), "open_in_new");
            EXPECT_EQ(open->property("size").toDouble(), 18);
        }
    }
    EXPECT_EQ(warnings(), QString());
}

// The hover reply stands above the bubble's top edge: the pointer moving onto
// it keeps the message hovered, and a click on it replies.
TEST_F(PmBubbleViewTest, TheHoverReplyStaysUnderThePointerAndReplies) {
    ASSERT_TRUE(bubble({{"shownText", QStringLiteral("привет")}, {"showsText", true}, {"attachmentLayout", "none"}}));
    row->setY(80);
    QQuickItem* frame = part(QStringLiteral("pmMessageBubble0"));
    QQuickItem* chip = part(QStringLiteral("pmHoverReply"));
    ASSERT_TRUE(frame && chip);
    // The chip stays in place, clear, while not shown, so it sees the pointer come.
    const auto chipShown = [&] { return chip->isVisible() && chip->opacity() > 0; };
    QSignalSpy hovers(row.get(), SIGNAL(hoverChanged(bool)));
    QSignalSpy replies(row.get(), SIGNAL(replyRequested()));
    // The screen's part: what the bubble reports comes back as its hover.
    const auto follow = [&] {
        if (!hovers.isEmpty()) row->setProperty("hovered", hovers.last().first().toBool());
    };
    const auto moveTo = [&](QQuickItem* over, QPointF local) {
        const QPointF at = over->mapToScene(local);
        QTest::mouseMove(&window, at.toPoint());
        ASSERT_TRUE(test::nextFrame(window));
        ASSERT_TRUE(test::nextFrame(window));
        follow();
        ASSERT_TRUE(test::nextFrame(window));
    };
    ASSERT_TRUE(test::nextFrame(window));
    moveTo(frame, QPointF(frame->width() / 2, frame->height() / 2));
    ASSERT_TRUE(chipShown()) << "the hover reply shows over the peer's message";
    // Up from the bubble onto the chip, which stands mostly above it.
    moveTo(frame, QPointF(frame->width() - 20, 4));
    moveTo(chip, QPointF(chip->width() / 2, chip->height() / 4));
    EXPECT_TRUE(chipShown()) << "the chip went away under the pointer";
    EXPECT_TRUE(row->property("hovered").toBool());
    ASSERT_TRUE(test::click(window, chip, QPointF(chip->width() / 2, chip->height() / 4)));
    EXPECT_EQ(replies.count(), 1);
    // Away from both: the hover ends.
    moveTo(frame, QPointF(frame->width() / 2, frame->height() + 60));
    EXPECT_FALSE(row->property("hovered").toBool());
    EXPECT_FALSE(chipShown());
    EXPECT_EQ(warnings(), QString());
}

// A highlighted bubble's border runs on round its sharp corner: bottom right
// for own messages, bottom left for the peer's.
TEST_F(PmBubbleViewTest, TheHighlightBorderGoesRoundTheSharpCorner) {
    for (const bool mine : {false, true}) {
        SCOPED_TRACE(mine ? "own" : "peer");
        ASSERT_TRUE(bubble({{"shownText", QStringLiteral("найдено")}, {"showsText", true}, {"attachmentLayout", "none"}}, mine));
        row->setProperty("highlighted", true);
        QQuickItem* frame = part(QStringLiteral("pmMessageBubble0"));
        ASSERT_TRUE(frame);
        ASSERT_TRUE(test::nextFrame(window));
        ASSERT_TRUE(test::nextFrame(window));
        const QImage shot = window.grabWindow();
        const auto pixel = [&](QPointF local) {
            const QPointF at = frame->mapToScene(local) * shot.devicePixelRatio();
            return shot.pixelColor(at.toPoint());
        };
        const double w = frame->width();
        const double h = frame->height();
        // The border's colour, read half way along the bottom edge.
        const QColor border = pixel(QPointF(w / 2, h - 1));
        ASSERT_NE(border, pixel(QPointF(w / 2, h - 8))) << "no border drawn at all";
        const double sharpX = mine ? w - 1 : 0;
        const double inward = mine ? -1 : 1;
        for (const QPointF at : {QPointF(sharpX + inward * 10, h - 1), QPointF(sharpX, h - 10)}) {
            EXPECT_EQ(pixel(at), border) << "at " << at.x() << ", " << at.y();
        }
    }
    EXPECT_EQ(warnings(), QString());
}

// A long press on an attachment: a PDF offers its link; a picture or another
// file is the message's own long press, the actions sheet.
TEST_F(PmBubbleViewTest, ALongPressOnAnAttachmentOpensTheSheetOrThePdfLink) {
    const int interval = QGuiApplication::styleHints()->mousePressAndHoldInterval();
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(40);
    struct Case {
        QVariantMap attachment;
        int sheets;
        int linkMenus;
    };
    const Case cases[] = {
        {{{"kind", "image"}, {"name", "a.png"}, {"aspect", 2.0}}, 1, 0},
        {{{"kind", "pdf"}, {"name", "устав.pdf"}}, 0, 1},
        {{{"kind", "unknown"}, {"name", "архив.zip"}}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attachment.value("kind").toString().toStdString());
        ASSERT_TRUE(bubble({{"attachmentLayout", "single"}, {"attachments", QVariantList{c.attachment}}}));
        QQuickItem* view = part(QStringLiteral("pmBubbleAttachment0"));
        ASSERT_TRUE(view);
        ASSERT_TRUE(spinUntil([&] { return view->width() > 0 && view->height() > 0; }));
        QSignalSpy sheets(row.get(), SIGNAL(sheetRequested()));
        QSignalSpy linkMenus(row.get(), SIGNAL(attachmentLinkActionsRequested(int)));
        QSignalSpy taps(row.get(), SIGNAL(attachmentTapped(int)));
        const std::optional<QPointF> at = test::settledCentre(window, view);
        ASSERT_TRUE(at);
        QMouseEvent press(QEvent::MouseButtonPress, *at, *at, window.mapToGlobal(*at), Qt::LeftButton, Qt::LeftButton, {});
        QGuiApplication::sendEvent(&window, &press);
        EXPECT_TRUE(spinUntil([&] { return sheets.count() + linkMenus.count() > 0; }));
        QMouseEvent release(QEvent::MouseButtonRelease, *at, *at, window.mapToGlobal(*at), Qt::LeftButton, {}, {});
        QGuiApplication::sendEvent(&window, &release);
        ASSERT_TRUE(test::nextFrame(window));
        EXPECT_EQ(sheets.count(), c.sheets);
        EXPECT_EQ(linkMenus.count(), c.linkMenus);
        EXPECT_EQ(taps.count(), 0) << "the hold's release also opened the attachment";
    }
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(interval);
    EXPECT_EQ(warnings(), QString());
}

// The invite card's chip and button share a line with the free space between
// them, and the button wraps below the chip in a narrow bubble, inside the card.
TEST_F(PmBubbleViewTest, TheInviteButtonWrapsInsideANarrowCard) {
    struct Case {
        double maxWidth;
        const char* player;
        bool oneLine;
    };
    for (const Case& c : {Case{500, "Озвучка", true}, Case{180, "Внутренний", false}}) {
        SCOPED_TRACE(c.maxWidth);
        ASSERT_TRUE(bubble({{"hasInvite", true},
                            {"inviteTitle", QStringLiteral("Совместная комната")},
                            {"invitePlayer", QString::fromUtf8(c.player)},
                            {"attachmentLayout", "none"}}));
        row->setProperty("maxWidth", c.maxWidth);
        QQuickItem* card = part(QStringLiteral("pmBubbleInvite"));
        QQuickItem* chip = part(QStringLiteral("InvitePlayerChip"));
        QQuickItem* enter = part(QStringLiteral("pmBubbleInviteEnter"));
        ASSERT_TRUE(card && chip && enter);
        ASSERT_TRUE(test::nextFrame(window));
        const QRectF inCard = enter->mapRectToItem(card, QRectF(0, 0, enter->width(), enter->height()));
        EXPECT_GE(inCard.left(), 12 - 0.5);
        EXPECT_LE(inCard.right(), card->width() - 12 + 0.5) << "the button runs past the card";
        const QRectF chipInCard = chip->mapRectToItem(card, QRectF(0, 0, chip->width(), chip->height()));
        if (c.oneLine) {
            EXPECT_LT(inCard.top(), chipInCard.bottom()) << "one line";
            EXPECT_NEAR(inCard.right(), card->width() - 12, 0.5) << "the free space lies between the two";
        } else {
            EXPECT_GE(inCard.top(), chipInCard.bottom() + 8 - 0.5) << "the button wraps 8 below the chip";
        }
    }
    EXPECT_EQ(warnings(), QString());
}
