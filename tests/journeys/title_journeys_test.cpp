// The roads through a title page: an episode played, paused, sought and
// resumed from the home's continue-watching card; what a viewer set kept
// across a restart (also for one who signed in later); a watch room created
// from its "Комнаты" tab, entered and played; an episode downloaded and
// played offline; and the keyboard alone walking the home screen, the title
// page and its player.
#include "player_journey.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace quorvinel::journey {
namespace {

class TitleJourney : public PlayerJourney {
protected:
    // Waits until the item named `name` (or, when `name` is empty, the
    // topmost with `text`) stays put over three looks.
    std::optional<ScreenItem> waitStill(const QString& step, const QString& name, const QString& text = {},
                                        std::chrono::milliseconds timeout = 20s) {
        return waitStill(step, [&](const Screen& s) { return name.isEmpty() ? s.text(text) : s.named(name); },
                         timeout);
    }
    // Waits until the item `pick` finds stays put over three looks.
    std::optional<ScreenItem> waitStill(const QString& step,
                                        const std::function<std::optional<ScreenItem>(const Screen&)>& pick,
                                        std::chrono::milliseconds timeout = 20s) {
        QRect previous;
        int stillLooks = 0;
        const auto shown = waitScreen(step, [&](const Screen& s) {
            const auto item = pick(s);
            if (!item) return false;
            stillLooks = item->rect == previous ? stillLooks + 1 : 0;
            previous = item->rect;
            return stillLooks >= 3;
        }, timeout);
        if (!shown) return std::nullopt;
        return pick(*shown);
    }

    // Where the keys are: the focused item's type, name (or its named
    // holder's) and place (unnamed parts of one control, a range slider's
    // two handles, differ only there).
    static QString focusKey(const Screen& s) {
        return QStringLiteral("%1/%2@%3,%4")
            .arg(s.focusType, s.focusName.isEmpty() ? s.focusWithin : s.focusName)
            .arg(s.focusRect.x())
            .arg(s.focusRect.y());
    }

    // The player itself (not one of its controls) has the keys.
    static bool playerHasKeys(const Screen& s) { return s.focusType.startsWith(QStringLiteral("WatchPlayerStack")); }

    // The icon on the player's play button: "pause" while it plays, "play_arrow"
    // while paused, nothing while its controls are hidden.
    static QString playIcon(const Screen& s) {
        const auto button = s.named(QStringLiteral("watch-overlay-play"));
        if (!button) return {};
        for (const ScreenItem& item : s.items) {
            if ((item.text == QStringLiteral("pause") || item.text == QStringLiteral("play_arrow")) &&
                button->rect.contains(item.rect.center()))
                return item.text;
        }
        return {};
    }

    // Presses `keys` and waits until the focus has left `from`; the new
    // place of the keys, or nothing when it stayed.
    std::optional<Screen> moveFocus(const QString& step, const QString& keys, const QString& from) {
        key(keys);
        return waitScreen(step, [&](const Screen& s) { return s.active && focusKey(s) != from; }, 10s);
    }

    // The mark: the look round the item with the keys changed from `before`
    // (looked at until it shows: a loaded machine draws late).
    bool markShows(const QImage& before, const Screen& now) {
        const QRect around = now.focusRect.adjusted(-4, -4, 4, 4);
        QElapsedTimer drawn;
        drawn.start();
        while (drawn.elapsed() < 10000) {
            const QImage after = grabScreen();
            for (int y = around.top(); y <= around.bottom(); y += 2) {
                for (int x = around.left(); x <= around.right(); x += 2) {
                    if (pixelAt(before, QPoint(x, y)) != pixelAt(after, QPoint(x, y))) return true;
                }
            }
            look();  // leaves the loop to the stand-in a while
        }
        return false;
    }

    // Presses Tab until `reached` holds for where the keys are (at most
    // `most` times), checking the mark where they land; the screen then.
    std::optional<Screen> tabUntil(const QString& step, const std::function<bool(const Screen&)>& reached,
                                   int most = 30, QStringList* walked = nullptr) {
        Screen now = look();
        for (int i = 0; i < most && !reached(now); ++i) {
            const QImage before = grabScreen();
            const auto next = moveFocus(QStringLiteral("%1: Tab %2").arg(step).arg(i + 1), QStringLiteral("Tab"),
                                        focusKey(now));
            if (!next) return std::nullopt;
            now = *next;
            if (walked) *walked << focusKey(now);
            if (reached(now)) {
                if (!markShows(before, now)) {
                    fail(step, QStringLiteral("no focus mark on ") + focusKey(now));
                    return std::nullopt;
                }
                return now;
            }
        }
        if (reached(now)) return now;
        fail(step, QStringLiteral("Tab did not get there"));
        return std::nullopt;
    }

    static bool cardHasKeys(const Screen& s) { return s.focusType.startsWith(QStringLiteral("AnimeCard")); }

    // Tab walks forward through `count` controls of what shows, each with a
    // mark that shows where the keys are, and Shift+Tab walks the same way
    // back; the screen is `where` in the steps' names.
    void walkByTab(const QString& where, int count) {
        Screen start = look();
        QStringList forward{focusKey(start)};
        for (int i = 0; i < count; ++i) {
            const QImage before = grabScreen();
            const auto next = moveFocus(QStringLiteral("%1: Tab %2").arg(where).arg(i + 1),
                                        QStringLiteral("Tab"), forward.last());
            ASSERT_TRUE(next) << "walked " << forward.join(u' ').toStdString();
            forward << focusKey(*next);
            ASSERT_TRUE(next->focusVisible && !next->focusRect.isEmpty())
                << forward.last().toStdString() << " has the keys but is not shown";
            ASSERT_TRUE(QRect(QPoint(0, 0), next->window.size()).intersects(next->focusRect))
                << forward.last().toStdString() << " has the keys out of view";
            EXPECT_TRUE(markShows(before, *next)) << where.toStdString() << ": no focus mark on "
                                                  << forward.last().toStdString() << " (walked "
                                                  << forward.join(u' ').toStdString() << ")";
        }
        EXPECT_GE(QSet<QString>(forward.cbegin(), forward.cend()).size(), count)
            << where.toStdString() << ": Tab came back to a control early: " << forward.join(u' ').toStdString();
        for (int i = count; i > 0; --i) {
            const auto back = moveFocus(QStringLiteral("%1: Shift+Tab %2").arg(where).arg(count - i + 1),
                                        QStringLiteral("shift+Tab"), forward.at(i));
            ASSERT_TRUE(back);
            EXPECT_EQ(focusKey(*back).toStdString(), forward.at(i - 1).toStdString())
                << where.toStdString() << ": Shift+Tab does not walk back the way Tab came";
        }
    }

    // The home screen's continue-watching card of a title and its status line
    // ("История: 00:14") once it shows.
    std::optional<ScreenItem> waitContinueCard(const QString& step, qint64 animeId, int* seconds,
                                               std::chrono::milliseconds timeout = 20s) {
        const QString name = QStringLiteral("recent-history-card-%1").arg(animeId);
        const auto shown = waitScreen(step, [&](const Screen& s) {
            const auto card = s.named(name);
            if (!card) return false;
            for (const ScreenItem& item : s.items) {
                if (item.name != QStringLiteral("recentHistoryStatus") || !card->rect.contains(item.centre())) continue;
                *seconds = secondsOf(item.text.section(u' ', -1));
                return *seconds >= 0;
            }
            return false;
        }, timeout);
        if (!shown) return std::nullopt;
        return shown->named(name);
    }

    // The icon of the home's theme button: it names the theme it switches to.
    static QString themeIcon(const Screen& s) {
        const auto button = s.named(QStringLiteral("home-theme-button"));
        if (!button) return {};
        for (const ScreenItem& item : s.items) {
            if (item.type.startsWith(QStringLiteral("AppIcon")) && button->rect.contains(item.centre()))
                return item.text;
        }
        return {};
    }

    // The list status of the open title, as its card shows it.
    static QString listStatus(const Screen& s) {
        const auto title = s.named(QStringLiteral("my-list-status-title"));
        return title ? title->text : QString();
    }

    // The title found by typing into the home search field, opened.
    bool openTitleBySearch() {
        const auto field = waitNamed(QStringLiteral("home search field"), QStringLiteral("home-search-field"));
        if (!field || !click(*field)) return false;
        if (!waitScreen(QStringLiteral("search field takes the keys"), focusIn(QStringLiteral("home-search-field"))))
            return false;
        // An earlier search is cleared with the field's own button first.
        if (!field->text.isEmpty()) {
            const auto clear = waitNamed(QStringLiteral("search clear button"), QStringLiteral("home-search-clear"));
            if (!clear || !click(*clear)) return false;
            if (!waitScreen(QStringLiteral("search field emptied"), [](const Screen& s) {
                    const auto f = s.named(QStringLiteral("home-search-field"));
                    return f && f->text.isEmpty();
                }))
                return false;
            const auto emptied = last_.named(QStringLiteral("home-search-field"));
            if (!emptied || !click(*emptied)) return false;
            if (!waitScreen(QStringLiteral("emptied field takes the keys"), focusIn(QStringLiteral("home-search-field"))))
                return false;
        }
        typeText(QStringLiteral("Клинок"));
        // The name among the results: the home's continue-watching cards
        // name the title too (and open it to go on with its episode).
        const auto result = waitStill(QStringLiteral("search result shown"), [](const Screen& s) -> std::optional<ScreenItem> {
            const auto results = s.named(QStringLiteral("homeGroupedSearchResults"));
            if (!results) return std::nullopt;
            std::optional<ScreenItem> found;
            for (const ScreenItem& item : s.items) {
                if (item.text == QStringLiteral("Клинок рассвета") && results->rect.contains(item.centre())) found = item;
            }
            return found;
        });
        if (!result || !click(*result)) return false;
        return waitText(QStringLiteral("title page open"), QStringLiteral("Серии"), 30s).has_value();
    }
};

// The title the journeys search for and play.
constexpr qint64 kBladeOfDawn = 1002;

// 2: a title's "Серии", an episode played after its ad break, Space pauses
// and plays, the arrows seek; home, where the continue-watching card
// resumes the episode at the second it was left.
TEST_F(TitleJourney, PlayPauseSeekAndResumeFromTheContinueCard) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    ASSERT_TRUE(openTitleBySearch());
    ASSERT_TRUE(playFirstEpisode(QStringLiteral("first play")));
    ASSERT_TRUE(waitScreen(QStringLiteral("the player has the keys"), focusIn(QStringLiteral("Quorvinel internal player keyboard"))));

    key(QStringLiteral("space"));
    const auto paused = waitPaused(QStringLiteral("Space pauses"));
    ASSERT_TRUE(paused);
    key(QStringLiteral("space"));
    ASSERT_TRUE(waitPlayer(QStringLiteral("Space plays again"),
                           [&](const PlayerLook& p) { return p.playing && p.position > paused->position; }));
    key(QStringLiteral("space"));
    auto left = waitPaused(QStringLiteral("Space pauses again"));
    ASSERT_TRUE(left);
    // The demo episode is 20 s long, and the overlay shows whole seconds: ten
    // seconds on from "0:09" may land within a quarter second of the end,
    // where a paused player has ended the episode (the next one starts after
    // its ad break). Paused that late (a busy machine), it goes back first.
    if (left->position > 8) {
        key(QStringLiteral("Left"));
        left = waitPlayer(QStringLiteral("Left seeks back before the seeks"),
                          [](const PlayerLook& p) { return p.paused && p.position >= 0 && p.position <= 8; });
        ASSERT_TRUE(left);
    }
    const int at = left->position;
    key(QStringLiteral("Right"));
    ASSERT_TRUE(waitPlayer(QStringLiteral("Right seeks ten seconds on"),
                           [&](const PlayerLook& p) { return p.paused && p.position == at + 10; }));
    key(QStringLiteral("Left"));
    ASSERT_TRUE(waitPlayer(QStringLiteral("Left seeks ten seconds back"),
                           [&](const PlayerLook& p) { return p.paused && p.position == at; }));
    // Full-screen by its key and back by Escape: the keys stay with the
    // player in both (seeks while paused keep the second known).
    const auto playerHasKeys = focusIn(QStringLiteral("Quorvinel internal player keyboard"));
    // The player that has the keys fills the window, or sits in its card.
    const auto playerFills = [](const Screen& s) { return s.focusRect.width() >= s.window.width() * 0.95; };
    key(QStringLiteral("f"));
    ASSERT_TRUE(waitScreen(QStringLiteral("F shows the player full-screen"),
                           [&](const Screen& s) { return playerHasKeys(s) && playerFills(s); }));
    key(QStringLiteral("Right"));
    ASSERT_TRUE(waitPlayer(QStringLiteral("Right seeks on in full-screen"),
                           [&](const PlayerLook& p) { return p.paused && p.position == at + 10; }));
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitScreen(QStringLiteral("Escape leaves full-screen"),
                           [&](const Screen& s) { return playerHasKeys(s) && !playerFills(s) && !s.turning; }));
    key(QStringLiteral("Left"));
    ASSERT_TRUE(waitPlayer(QStringLiteral("Left seeks back after full-screen"),
                           [&](const PlayerLook& p) { return p.paused && p.position == at; }));
    key(QStringLiteral("Right"));
    ASSERT_TRUE(waitPlayer(QStringLiteral("Right seeks on again"),
                           [&](const PlayerLook& p) { return p.paused && p.position == at + 10; }));
    const int resumeAt = at + 10;

    const auto home = waitNamed(QStringLiteral("home button"), QStringLiteral("desktopTopBarHome"));
    ASSERT_TRUE(home);
    ASSERT_TRUE(click(*home));
    int shownAt = -1;
    const auto card = waitContinueCard(QStringLiteral("continue card on the home screen"), kBladeOfDawn, &shownAt);
    ASSERT_TRUE(card);
    EXPECT_EQ(shownAt, resumeAt) << "the card names another second than the one left";
    ASSERT_TRUE(click(*card));
    ASSERT_TRUE(closeAdBreak(QStringLiteral("resume"), false));
    // The first position the player shows while it plays is the one left,
    // not the episode's start.
    const auto resumed =
        waitPlayer(QStringLiteral("resumed from the card"), [](const PlayerLook& p) { return p.playing; }, 30s);
    ASSERT_TRUE(resumed);
    EXPECT_GE(resumed->position, resumeAt - 1) << "the episode started over instead of resuming";
    EXPECT_LE(resumed->position, resumeAt + 5);
}

// What 3 sets before the restart: a list status, the theme, and how far the
// episode was watched. Gives the second left and the theme icon after the change.
struct KeptBeforeRestart {
    int second = -1;
    QString themeIcon;
    QString listStatus;
};

class KeptAcrossRestartJourney : public TitleJourney {
protected:
    // The open title's "Инфо" tab until `until` holds there. An ad break
    // may come over the page at any look (one comes before an episode that
    // goes on by itself), so the tab is clicked again once it is closed.
    bool onInfoTab(const QString& stepPrefix, const std::function<bool(const Screen&)>& until) {
        // One loop over what shows: the ad break may come at any look.
        QElapsedTimer clock;
        clock.start();
        std::optional<QRect> tabWas;
        qint64 clickedAt = -10000;
        while (clock.elapsed() < 60000) {
            const Screen s = look();
            if (s.valid && until(s)) {
                shot(stepPrefix + QStringLiteral(" on the info tab"));
                return true;
            }
            if (s.valid && adClose(s)) {
                if (!closeAdBreak(stepPrefix)) return false;
                tabWas.reset();
                continue;
            }
            const auto info = s.named(QStringLiteral("anime-details-tab-info"));
            // Clicked once it stands still over two looks, and again when
            // the page did not follow within a few seconds.
            if (info && tabWas == info->rect && clock.elapsed() - clickedAt > 4000) {
                clickAt(info->centre());
                clickedAt = clock.elapsed();
            }
            tabWas = info ? std::optional<QRect>(info->rect) : std::nullopt;
            // A pause that sleeps (the timed processEvents() spins).
            QEventLoop pause;
            QTimer::singleShot(50, &pause, &QEventLoop::quit);
            pause.exec();
        }
        fail(stepPrefix, QStringLiteral("the info tab did not show what was wanted in 60 s"));
        return false;
    }

    // On the open title page: a status other than the current one, chosen
    // in its sheet, sent and shown.
    bool chooseListStatus(KeptBeforeRestart& kept) {
        if (!onInfoTab(QStringLiteral("list status"), [](const Screen& s) {
                return s.showsNamed(QStringLiteral("my-list-selected-status")) && !listStatus(s).isEmpty();
            }))
            return false;
        const auto row = waitStill(QStringLiteral("list status card"), QStringLiteral("my-list-selected-status"));
        if (!row) return false;
        const QString before = listStatus(look());
        if (!click(*row)) return false;
        const auto sheet = waitScreen(QStringLiteral("list status sheet"), [](const Screen& s) {
            return s.showsNamed(QStringLiteral("anime-list-status-sheet")) &&
                   s.showsNamed(QStringLiteral("anime-list-status-option-3"));
        });
        if (!sheet) return false;
        const QString wanted = before == QStringLiteral("Отложено") ? QStringLiteral("Брошено") : QStringLiteral("Отложено");
        std::optional<ScreenItem> option;
        for (const ScreenItem& item : sheet->items) {
            if (item.name.startsWith(QStringLiteral("anime-list-status-option-"))) {
                if (const auto label = sheet->text(wanted); label && item.rect.contains(label->centre())) option = item;
            }
        }
        if (!option) {
            fail(QStringLiteral("list status option"), wanted + QStringLiteral(" is not offered"));
            return false;
        }
        const int sent = requestCount("setListElement");
        if (!click(*option)) return false;
        if (!waitRequest(QStringLiteral("list status sent"), "setListElement", sent + 1)) return false;
        if (!waitScreen(QStringLiteral("list status shown"), [&](const Screen& s) { return listStatus(s) == wanted; }))
            return false;
        kept.listStatus = wanted;
        return true;
    }

    // The episode played to a second and paused there, then home.
    bool watchAWhile(KeptBeforeRestart& kept) {
        if (!playFirstEpisode(QStringLiteral("before restart"))) return false;
        // A card names a second from the first on.
        if (!waitPlayer(QStringLiteral("played a few seconds"),
                        [](const PlayerLook& p) { return p.playing && p.position >= 2; }))
            return false;
        key(QStringLiteral("space"));
        const auto paused = waitPaused(QStringLiteral("paused before restart"));
        if (!paused) return false;
        kept.second = paused->position;
        const auto home = waitNamed(QStringLiteral("home button"), QStringLiteral("desktopTopBarHome"));
        if (!home || !click(*home)) return false;
        int shownAt = -1;
        if (!waitContinueCard(QStringLiteral("continue card before restart"), kBladeOfDawn, &shownAt)) return false;
        EXPECT_EQ(shownAt, kept.second);
        return true;
    }

    // The home's theme button clicked: the other theme, named by its icon.
    bool switchTheme(KeptBeforeRestart& kept) {
        const auto button = waitStill(QStringLiteral("theme button"), QStringLiteral("home-theme-button"));
        if (!button) return false;
        const QString before = themeIcon(look());
        if (before.isEmpty() || !click(*button)) return false;
        const auto after = waitScreen(QStringLiteral("the other theme"), [&](const Screen& s) {
            const QString now = themeIcon(s);
            return !now.isEmpty() && now != before;
        });
        if (!after) return false;
        kept.themeIcon = themeIcon(*after);
        return true;
    }

    // After the restart and a sign-in by typing: the card with its second,
    // the theme; the card goes on with the episode from that second, and the
    // title shows its list status.
    void expectKept(const KeptBeforeRestart& kept) {
        ASSERT_TRUE(quitClient());
        ASSERT_TRUE(startClient());
        ASSERT_TRUE(waitScreen(QStringLiteral("after restart: the theme kept"),
                               [&](const Screen& s) { return themeIcon(s) == kept.themeIcon; }));
        // No keyring keeps the session here: the sheet again, typed into.
        ASSERT_TRUE(signIn());
        int shownAt = -1;
        const auto card =
            waitContinueCard(QStringLiteral("after restart: the continue card"), kBladeOfDawn, &shownAt);
        ASSERT_TRUE(card);
        EXPECT_EQ(shownAt, kept.second) << "the card names another second than the one left";
        EXPECT_EQ(themeIcon(look()).toStdString(), kept.themeIcon.toStdString());
        ASSERT_TRUE(click(*card));
        ASSERT_TRUE(closeAdBreak(QStringLiteral("after restart: resumed from the card"), false));
        // The first position the player shows while it plays is the one left.
        const auto resumed = waitPlayer(QStringLiteral("after restart: the episode goes on"),
                                        [](const PlayerLook& p) { return p.playing; }, 30s);
        ASSERT_TRUE(resumed);
        EXPECT_GE(resumed->position, kept.second - 1) << "the episode started over instead of going on";
        EXPECT_LE(resumed->position, kept.second + 5);
        ASSERT_TRUE(onInfoTab(QStringLiteral("after restart: the list status"),
                              [&](const Screen& s) { return listStatus(s) == kept.listStatus; }));
    }
};

// 3: signed in from the start.
TEST_F(KeptAcrossRestartJourney, ContinueCardListStatusAndThemeKept) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    ASSERT_TRUE(openTitleBySearch());
    KeptBeforeRestart kept;
    ASSERT_TRUE(chooseListStatus(kept));
    ASSERT_TRUE(watchAWhile(kept));
    ASSERT_TRUE(switchTheme(kept));
    expectKept(kept);
}

// 3: "Позже" at the start, an episode and the theme as a guest, then signed
// in from the home's button; the guest's watching goes with the account.
TEST_F(KeptAcrossRestartJourney, AViewerWhoSignedInLaterKeepsTheirsToo) {
    ASSERT_TRUE(startClient());
    const auto later = waitNamed(QStringLiteral("sign-in sheet at start"), QStringLiteral("auth-login-later"), 90s);
    ASSERT_TRUE(later);
    ASSERT_TRUE(click(*later));
    ASSERT_TRUE(waitScreen(QStringLiteral("\"Позже\" closes the sheet"), [](const Screen& s) {
        return !s.showsNamed(QStringLiteral("auth-login-field")) && s.showsNamed(QStringLiteral("home-search-field"));
    }));
    ASSERT_TRUE(openTitleBySearch());
    KeptBeforeRestart kept;
    ASSERT_TRUE(watchAWhile(kept));
    ASSERT_TRUE(switchTheme(kept));

    const auto signInButton = waitStill(QStringLiteral("sign-in button"), QStringLiteral("home-sign-in-button"));
    ASSERT_TRUE(signInButton);
    ASSERT_TRUE(click(*signInButton));
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(closeNotices(true));
    // Signed in, the top bar keeps no sign-in square.
    ASSERT_TRUE(waitScreen(QStringLiteral("signed in: the top bar's sign-in square gives way"), [](const Screen& s) {
        return !s.showsNamed(QStringLiteral("home-sign-in-button")) && s.showsNamed(QStringLiteral("home-settings-button"));
    }));
    shot(QStringLiteral("signed-in-home-top-bar"));
    // The card stays with the account, at the second the guest left.
    int shownAt = -1;
    ASSERT_TRUE(waitContinueCard(QStringLiteral("signed in: the guest's card stays"), kBladeOfDawn, &shownAt));
    EXPECT_EQ(shownAt, kept.second) << "the card moved at the sign-in";
    ASSERT_TRUE(openTitleBySearch());
    ASSERT_TRUE(chooseListStatus(kept));
    expectKept(kept);
}

// 9: the title's "Комнаты" tab, a room created from it, its player.
TEST_F(TitleJourney, RoomCreatedFromTheTitleAndEntered) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    ASSERT_TRUE(openTitleBySearch());
    const int lists = requestCount("getWatchRooms");
    const auto tab = waitStill(QStringLiteral("rooms tab"), QStringLiteral("anime-details-tab-rooms"));
    ASSERT_TRUE(tab);
    ASSERT_TRUE(click(*tab));
    ASSERT_TRUE(waitRequest(QStringLiteral("rooms asked for"), "getWatchRooms", lists + 1));
    const auto create = waitStill(QStringLiteral("rooms lobby with its create button"),
                                  QStringLiteral("watch-together-create"));
    ASSERT_TRUE(create);
    ASSERT_TRUE(click(*create));
    const auto submit = waitStill(QStringLiteral("create sheet open"), QStringLiteral("watch-room-create-submit"));
    ASSERT_TRUE(submit);
    const int created = requestCount("createWatchRoom");
    ASSERT_TRUE(click(*submit));
    ASSERT_TRUE(waitRequest(QStringLiteral("room created"), "createWatchRoom", created + 1));
    // The room's screen with its player: the internal picture or the voice
    // player's page, not its error.
    ASSERT_TRUE(waitScreen(QStringLiteral("room screen with its player"), [](const Screen& s) {
        if (!s.showsNamed(QStringLiteral("watch-room-player-area")) || s.showsNamed(QStringLiteral("watch-room-error")) ||
            s.showsNamed(QStringLiteral("watch-room-internal-error")))
            return false;
        if (s.showsNamed(QStringLiteral("watch-room-kodik-view"))) return true;
        for (const ScreenItem& item : s.items) {
            if (item.name.startsWith(QStringLiteral("watch-room-windows-hls-video-"))) return true;
        }
        return false;
    }, 40s));
    EXPECT_FALSE(look().showsNamed(QStringLiteral("watch-room-create-sheet"))) << "the create sheet stayed over the room";

    // Play at once: the leader's play goes to the room and the picture runs
    // (the leader's own state reports may come between). The button takes a
    // press once the player can: it shows disabled while the player opens
    // again (a busy machine's first open can fail and be made afresh), and
    // not while the room's page still slides in (the stack takes no input).
    const auto playable = waitScreen(QStringLiteral("room play button"), [](const Screen& s) {
        const auto button = s.named(QStringLiteral("watch-room-play-button"));
        return button && button->enabled && !s.turning;
    }, 40s);
    ASSERT_TRUE(playable);
    const auto play = playable->named(QStringLiteral("watch-room-play-button"));
    SCOPED_TRACE(QStringLiteral("play pressed at %1,%2 with the keys on \"%3\"")
                     .arg(play->centre().x())
                     .arg(play->centre().y())
                     .arg(playable->focusName)
                     .toStdString());
    const int controls = requestCount("controlWatchRoom");
    ASSERT_TRUE(clickAt(play->centre()));
    const auto playSent = [&] {
        const auto bodies = service().bodiesOf("controlWatchRoom");
        for (qsizetype i = controls; i < bodies.size(); ++i) {
            if (standin::FixtureReplies::textOf(bodies[i].value("action", Json())) == "play") return true;
        }
        return false;
    };
    ASSERT_TRUE(waitScreen(QStringLiteral("room play sent"), [&](const Screen&) { return playSent(); }));
    // The bar hides while the picture plays: a tap on the picture (away
    // from its centre's play button) brings it back to read the position.
    ASSERT_TRUE(waitScreen(QStringLiteral("room position past 0:00"), [this](const Screen& s) {
        const auto position = s.named(QStringLiteral("watch-room-position"));
        if (!position) {
            if (const auto surface = s.named(QStringLiteral("watch-room-player-surface")))
                clickAt(surface->rect.topLeft() + QPoint(surface->rect.width() / 4, surface->rect.height() / 3));
            return false;
        }
        return !position->text.isEmpty() && position->text != QStringLiteral("0:00");
    }, 30s));
    for (const Json& body : service().bodiesOf("controlWatchRoom")) {
        EXPECT_NE(standin::FixtureReplies::textOf(body.value("action", Json())), "pause")
            << "one press of play paused the room: " << body.dump();
    }
}

// 10: an episode downloaded from the title's episode list, the service
// stopped, the episode played from the offline library.
TEST_F(TitleJourney, EpisodeDownloadedThenPlayedOffline) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    ASSERT_TRUE(openTitleBySearch());
    const auto tab = waitStill(QStringLiteral("episodes tab"), QStringLiteral("anime-details-tab-episodes"));
    ASSERT_TRUE(tab);
    ASSERT_TRUE(click(*tab));
    const auto download = waitStill(QStringLiteral("episode list with its download buttons"),
                                    QStringLiteral("episode-download-0"));
    ASSERT_TRUE(download);
    ASSERT_TRUE(click(*download));
    const auto ok = waitStill(QStringLiteral("download asked for"), QStringLiteral("episode-download-confirm-ok"));
    ASSERT_TRUE(ok);
    EXPECT_FALSE(look().showsNamed(QStringLiteral("nativePromoScreen"))) << "the download button started the episode";
    ASSERT_TRUE(click(*ok));
    // The row's mark turns to done once the episode is saved; the episode
    // was not started by the button.
    ASSERT_TRUE(waitScreen(QStringLiteral("episode saved for offline"), [](const Screen& s) {
        const auto icon = s.named(QStringLiteral("episode-download-icon-0"));
        return icon && icon->text == QStringLiteral("download_done");
    }, 60s));
    EXPECT_FALSE(look().showsNamed(QStringLiteral("nativePromoScreen"))) << "the download button started the episode";

    // The service goes; back home, the client finds it unreachable (it
    // damps lost probes for about a minute) and shows its offline library.
    service().stop();
    const auto back = waitNamed(QStringLiteral("title page back button"), QStringLiteral("anime-details-back"));
    ASSERT_TRUE(back);
    ASSERT_TRUE(click(*back));
    const auto watchCard = [](const Screen& s) -> std::optional<ScreenItem> {
        for (const ScreenItem& item : s.items) {
            if (item.name.startsWith(QStringLiteral("downloaded-title-watch-"))) return item;
        }
        return std::nullopt;
    };
    const auto library = waitScreen(QStringLiteral("offline library with the title"), [&](const Screen& s) {
        return s.showsNamed(QStringLiteral("homeOfflineLibrary")) && watchCard(s).has_value();
    }, 150s);
    ASSERT_TRUE(library);
    ASSERT_TRUE(click(*watchCard(*library)));

    // The download plays: the picture's time (shown while the pointer moves
    // over it) passes 0:00.
    int moves = 0;
    ASSERT_TRUE(waitScreen(QStringLiteral("downloaded episode plays offline"), [&](const Screen& s) {
        const auto stack = s.named(QStringLiteral("Quorvinel internal player keyboard"));
        if (!stack) return false;
        const auto position = s.named(QStringLiteral("watch-overlay-position"));
        if (!position || position->text.isEmpty()) {
            const QPoint at = stack->rect.center() + QPoint((++moves % 2) ? 40 : -40, 0);
            moveTo(at);
            return false;
        }
        return std::any_of(position->text.cbegin(), position->text.cend(),
                           [](QChar c) { return c.isDigit() && c != u'0'; });
    }, 60s));
    EXPECT_TRUE(look().textContaining(QStringLiteral("Скачано для офлайна")).has_value())
        << "the episode list marks the download";
}

// 11: the keyboard alone: Tab and Shift+Tab through the controls of the
// home screen, the title page and the player, each showing the keys;
// Enter opens and Escape closes the settings and the player's sheet.
TEST_F(TitleJourney, KeyboardAloneWalksHomeTitleAndPlayer) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    const auto field = waitStill(QStringLiteral("home search field"), QStringLiteral("home-search-field"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(click(*field));
    ASSERT_TRUE(waitScreen(QStringLiteral("search field takes the keys"), focusIn(QStringLiteral("home-search-field"))));
    // The voice, theme and settings buttons, then the section tabs.
    walkByTab(QStringLiteral("home"), 6);
    if (HasFatalFailure()) return;

    // The settings reached by Tab, opened by Enter, closed by Escape.
    for (int i = 0; i < 6 && !focusIn(QStringLiteral("home-settings-button"))(look()); ++i)
        moveFocus(QStringLiteral("Tab to the settings button"), QStringLiteral("Tab"), focusKey(last_));
    ASSERT_TRUE(waitScreen(QStringLiteral("settings button has the keys"), focusIn(QStringLiteral("home-settings-button"))));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitNamed(QStringLiteral("settings open"), QStringLiteral("windows-settings-nav-appearance")));
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitScreen(QStringLiteral("settings closed by Escape"), [](const Screen& s) {
        return !s.showsNamed(QStringLiteral("windows-settings-nav-appearance")) &&
               s.showsNamed(QStringLiteral("home-search-field"));
    }));

    // The layout button's sheet reached by Tab, opened by Enter and closed
    // by Escape; the keys come back to the button.
    ASSERT_TRUE(tabUntil(QStringLiteral("Tab to the layout button"), focusIn(QStringLiteral("homeLayoutButton"))));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitText(QStringLiteral("layout sheet open"), QStringLiteral("Вид карточек")));
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitScreen(QStringLiteral("layout sheet closed by Escape, the keys back on its button"),
                           [](const Screen& s) {
                               return !s.shows(QStringLiteral("Вид карточек")) &&
                                      focusIn(QStringLiteral("homeLayoutButton"))(s);
                           }));

    // Reading order: the filters beside the titles come before them; a card
    // reached by Tab opens its title by Enter.
    QStringList walked;
    const bool railShown = look().showsNamed(QStringLiteral("catalogFilterRail"));
    const auto card = tabUntil(QStringLiteral("Tab to a card"), cardHasKeys, 40, &walked);
    ASSERT_TRUE(card);
    if (railShown) {
        EXPECT_TRUE(std::any_of(walked.cbegin(), walked.cend(),
                                [](const QString& at) { return at.contains(QStringLiteral("filterRail")); }))
            << "Tab reached the cards before the filters: " << walked.join(u' ').toStdString();
    }
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitNamed(QStringLiteral("card opened by Enter"), QStringLiteral("anime-details-tab-episodes"), 30s));
    ASSERT_TRUE(moveFocus(QStringLiteral("opened title: first Tab"), QStringLiteral("Tab"), focusKey(look())));
    ASSERT_TRUE(waitScreen(QStringLiteral("opened title: the back button has the keys"),
                           focusIn(QStringLiteral("anime-details-back")), 5s));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitScreen(QStringLiteral("back home by Enter"), [](const Screen& s) {
        return !s.showsNamed(QStringLiteral("anime-details-tab-episodes")) &&
               s.showsNamed(QStringLiteral("home-search-field"));
    }, 10s));

    // The title page owns the keys: the home screen under it takes none.
    ASSERT_TRUE(openTitleBySearch());
    ASSERT_TRUE(waitStill(QStringLiteral("title page settled"), QStringLiteral("anime-details-tab-episodes")));
    ASSERT_TRUE(moveFocus(QStringLiteral("title: first Tab"), QStringLiteral("Tab"), focusKey(look())));
    ASSERT_TRUE(waitScreen(QStringLiteral("title: the first Tab reaches its back button"),
                           focusIn(QStringLiteral("anime-details-back")), 5s));
    // The rating chip (and the release bell where there is one), the tabs.
    walkByTab(QStringLiteral("title"), 5);
    if (HasFatalFailure()) return;

    // The episodes tab by Tab and Enter, then an episode row by Tab, which
    // Enter plays.
    ASSERT_TRUE(tabUntil(QStringLiteral("Tab to the episodes tab"), focusIn(QStringLiteral("anime-details-tab-episodes"))));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitStill(QStringLiteral("episodes tab opened by Enter"), QStringLiteral("episode-row-0"), {}, 30s));
    ASSERT_TRUE(tabUntil(QStringLiteral("Tab to an episode row"), [](const Screen& s) {
        return s.focusName.startsWith(QStringLiteral("episode-row-"));
    }, 40));
    key(QStringLiteral("Return"));
    const auto playing = waitScreen(QStringLiteral("player or its ad break has the keys"), [](const Screen& s) {
        return adClose(s).has_value() || playerHasKeys(s);
    }, 40s);
    ASSERT_TRUE(playing);
    if (adClose(*playing)) {
        // Escape closes the break once it may be closed.
        ASSERT_TRUE(waitText(QStringLiteral("ad break may be closed"), QStringLiteral("Рекламу можно закрыть"), 40s));
        key(QStringLiteral("Escape"));
        ASSERT_TRUE(waitScreen(QStringLiteral("ad break closed by Escape"), [](const Screen& s) {
            return !adClose(s);
        }));
    }
    ASSERT_TRUE(waitScreen(QStringLiteral("player has the keys"), playerHasKeys));
    // Space pauses (so the episode does not end under the walk) once it
    // plays. The controls hide only while it plays; then a Tab on the player
    // brings them up and leaves the keys with it.
    bool paused = false;
    QElapsedTimer waited;
    waited.start();
    while (!paused && waited.elapsed() < 60000) {
        const Screen s = look();
        const QString icon = playIcon(s);
        if (icon == QStringLiteral("play_arrow")) {
            paused = true;
        } else if (icon == QStringLiteral("pause")) {
            key(QStringLiteral("space"));
            waitScreen(QStringLiteral("Space pressed"), [](const Screen& n) { return playIcon(n) != QStringLiteral("pause"); },
                       5s);
        } else if (playerHasKeys(s) && requestCount("touchAnimeWatchPresence") > 0) {
            key(QStringLiteral("Tab"));
            waitScreen(QStringLiteral("Tab brought the controls up"),
                       [](const Screen& n) { return !playIcon(n).isEmpty(); }, 5s);
        }
    }
    ASSERT_TRUE(paused) << "Space did not pause the player";
    ASSERT_TRUE(waitScreen(QStringLiteral("paused player has the keys"), playerHasKeys, 5s));
    // The next Tab walks into the controls; from there on and back.
    ASSERT_TRUE(moveFocus(QStringLiteral("player: Tab into its controls"), QStringLiteral("Tab"), focusKey(look())));
    ASSERT_TRUE(waitScreen(QStringLiteral("player: a control has the keys"), [](const Screen& s) {
        return s.focusName.startsWith(QStringLiteral("watch-overlay-")) ||
               s.focusName == QStringLiteral("watch-playlist-button");
    }, 5s));
    walkByTab(QStringLiteral("player"), 5);
    if (HasFatalFailure()) return;
    // Shift+Tab from the first control steps back onto the player itself.
    ASSERT_TRUE(moveFocus(QStringLiteral("player: Shift+Tab off its first control"), QStringLiteral("shift+Tab"),
                          focusKey(look())));
    ASSERT_TRUE(waitScreen(QStringLiteral("player: Shift+Tab comes back to the player"), playerHasKeys, 5s));

    // The speed chip reached by Tab opens the player's sheet, Escape closes it.
    for (int i = 0; i < 10 && !focusIn(QStringLiteral("watch-overlay-speed"))(look()); ++i)
        moveFocus(QStringLiteral("Tab to the speed chip"), QStringLiteral("Tab"), focusKey(last_));
    ASSERT_TRUE(waitScreen(QStringLiteral("speed chip has the keys"), focusIn(QStringLiteral("watch-overlay-speed"))));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitNamed(QStringLiteral("player sheet open"), QStringLiteral("player-settings-tabs")));
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitScreen(QStringLiteral("player sheet closed by Escape"), [](const Screen& s) {
        return !s.showsNamed(QStringLiteral("player-settings-tabs"));
    }));
}

}  // namespace
}  // namespace quorvinel::journey
