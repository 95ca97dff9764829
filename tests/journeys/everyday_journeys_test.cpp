// The roads a signed-in viewer takes every day: messages in a dialog and a
// group chat, a tournament vote and a skip, the profile's "О себе" kept
// across a restart (its session bus ended under the client on the way),
// another accent colour and another theme followed by
// every open screen, and a recovery snapshot put back from the sync section.
#include "journey.h"
#include "sync_replies.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include <sys/prctl.h>

namespace quorvinel::journey {
namespace {

class EverydayJourney : public Journey {
protected:
    // Clicks a composer's field, waits for it to take the keys, types
    // `text` and sends it with Enter; true once the stand-in has it.
    bool sendByTyping(const QString& stepPrefix, const QString& field, const std::string& method,
                      const QString& text) {
        const auto box = waitNamed(stepPrefix + QStringLiteral(" composer"), field);
        if (!box || !click(*box)) return false;
        if (!waitScreen(stepPrefix + QStringLiteral(" composer takes the keys"), focusIn(field))) return false;
        typeText(text);
        if (!waitScreen(stepPrefix + QStringLiteral(" typed text in the composer"), [&](const Screen& s) {
                const auto f = s.named(field);
                return f && f->text == text;
            }))
            return false;
        const int before = requestCount(method);
        key(QStringLiteral("Return"));
        const auto sent = waitRequest(stepPrefix + QStringLiteral(" sent with Enter"), method, before + 1);
        if (!sent) return false;
        EXPECT_EQ(QString::fromStdString(standin::FixtureReplies::textOf(sent->value("text", Json()))), text);
        // The message shows in the thread and the composer is empty again.
        return waitScreen(stepPrefix + QStringLiteral(" message shown"), [&](const Screen& s) {
                   const auto f = s.named(field);
                   return f && f->text.isEmpty() && s.textContaining(text).has_value();
               })
            .has_value();
    }

    // The "О себе" row of the own profile, opened from the side column.
    std::optional<ScreenItem> openProfileAbout(const QString& stepPrefix) {
        const int analytics = requestCount("getUserListAnalytics");
        if (!openSideEntry(stepPrefix + QStringLiteral(" profile entry"), QStringLiteral("wideNavEntry3")))
            return std::nullopt;
        // Loaded once the row shows its text, and laid out once it stays put.
        QRect previous;
        int stillLooks = 0;
        const auto shown = waitScreen(
            stepPrefix + QStringLiteral(" profile with its about row"),
            [&](const Screen& s) {
                const auto row = s.named(QStringLiteral("profileInfoAbout"));
                if (!row) return false;
                bool text = false;
                for (const ScreenItem& item : s.items) {
                    if (item.name == QStringLiteral("profileInfoText") && !item.text.isEmpty() &&
                        row->rect.contains(item.centre()))
                        text = true;
                }
                // The page's other loads have landed: its list statistics were
                // asked for (they stand below the game panel, out of view) and
                // its favourites show (a load still under way when the text is
                // saved would show the old text again).
                const bool loaded = requestCount("getUserListAnalytics") > analytics &&
                                    s.textContaining(QStringLiteral("Демо-тайтл")).has_value();
                stillLooks = row->rect == previous ? stillLooks + 1 : 0;
                previous = row->rect;
                return text && loaded && stillLooks >= 3;
            },
            30s);
        if (!shown) return std::nullopt;
        return shown->named(QStringLiteral("profileInfoAbout"));
    }

    // How a named item is drawn: the colour most of its box shows (its
    // ground) and, for a text, the colour that stands out most from it (its ink).
    struct Swatch {
        QColor ground;
        QColor ink;
        // A text's glyphs stand out from its ground once it is drawn (a grid
        // being rebuilt lists its captions before it paints them).
        bool drawn() const {
            if (!ink.isValid()) return true;
            return std::abs(ink.red() - ground.red()) + std::abs(ink.green() - ground.green()) +
                       std::abs(ink.blue() - ground.blue()) > 48;
        }
    };
    // Per item, by name and order on the screen ("name#0", "name#1", …).
    using Look = QMap<QString, Swatch>;

    Swatch swatchOf(const QImage& image, const ScreenItem& item) const {
        const QRect box = item.rect.translated(last_.window.topLeft()).intersected(image.rect());
        // The ground: the fullest of the colour buckets (8 levels a channel
        // merge the edges of rounded corners and gradients' steps), averaged.
        QHash<int, int> counts;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                ++counts[(qRed(p) >> 5) << 6 | (qGreen(p) >> 5) << 3 | qBlue(p) >> 5];
            }
        int fullest = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (fullest < 0 || it.value() > counts.value(fullest)) fullest = it.key();
        qint64 r = 0, g = 0, b = 0, n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (((qRed(p) >> 5) << 6 | (qGreen(p) >> 5) << 3 | qBlue(p) >> 5) != fullest) continue;
                r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
            }
        Swatch swatch;
        if (n == 0) return swatch;
        swatch.ground = QColor(int(r / n), int(g / n), int(b / n));
        if (item.type != QLatin1String("QQuickText")) return swatch;
        int farthest = -1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                const int d = std::abs(p.red() - swatch.ground.red()) + std::abs(p.green() - swatch.ground.green()) +
                              std::abs(p.blue() - swatch.ground.blue());
                if (d > farthest) farthest = d, swatch.ink = p;
            }
        return swatch;
    }

    // The look of the named items (the first three of each name) once their
    // texts are drawn and two pictures in a row agree: a theme's colours may
    // fade in.
    Look lookOf(const QString& step, const QStringList& names) {
        // The pointer off the items, so no hover tints them.
        const Screen first = look();
        if (const auto title = first.named(QStringLiteral("desktopTopBarTitle"))) moveTo(title->centre());
        Look previous;
        QElapsedTimer settle;
        settle.start();
        while (true) {
            const Screen screen = look();
            const QImage image = grabScreen();
            Look now;
            QHash<QString, int> seen;
            for (const ScreenItem& item : screen.items) {
                if (!names.contains(item.name) || item.rect.width() < 4 || item.rect.height() < 4) continue;
                const int index = seen[item.name]++;
                if (index < 3) now.insert(item.name + u'#' + QString::number(index), swatchOf(image, item));
            }
            const bool drawn = std::all_of(now.cbegin(), now.cend(), [](const Swatch& swatch) { return swatch.drawn(); });
            if (!now.isEmpty() && drawn && differences(now, previous, 3).isEmpty() && now.size() == previous.size()) {
                shot(step);
                return now;
            }
            if (settle.elapsed() > 20000) {
                fail(step, QStringLiteral("the look did not hold still"));
                return now;
            }
            // The next look and picture leave the loop to the stand-in a while.
            previous = now;
        }
    }

    // The items both looks show whose ground or ink differs by more than
    // `tolerance` in a channel, one line each.
    static QStringList differences(const Look& a, const Look& b, int tolerance = 12) {
        const auto apart = [](const QColor& x, const QColor& y, int slack) {
            if (!x.isValid() || !y.isValid()) return x.isValid() != y.isValid();
            return std::abs(x.red() - y.red()) > slack || std::abs(x.green() - y.green()) > slack ||
                   std::abs(x.blue() - y.blue()) > slack;
        };
        QStringList out;
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            if (!b.contains(it.key())) continue;
            const Swatch& other = b[it.key()];
            // Glyph edges blend: the ink is given more room than the ground.
            if (apart(it->ground, other.ground, tolerance) || apart(it->ink, other.ink, tolerance * 4))
                out << QStringLiteral("%1: ground %2 / %3, ink %4 / %5")
                           .arg(it.key(), it->ground.name(), other.ground.name(), it->ink.name(), other.ink.name());
        }
        return out;
    }
    // How many items both looks show.
    static int shared(const Look& a, const Look& b) {
        int n = 0;
        for (auto it = a.cbegin(); it != a.cend(); ++it) n += b.contains(it.key());
        return n;
    }

    // The icon of the home's theme button: it names the theme it switches to.
    static QString themeButtonIcon(const Screen& s) {
        const auto button = s.named(QStringLiteral("home-theme-button"));
        if (!button) return {};
        for (const ScreenItem& item : s.items) {
            if (item.type.startsWith(QStringLiteral("AppIcon")) && button->rect.contains(item.centre())) return item.text;
        }
        return {};
    }
};

// 4: a dialog, then a group chat: typed, sent with Enter, shown, received.
TEST_F(EverydayJourney, MessagesTypedAndSentWithEnter) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    ASSERT_TRUE(openSideEntry(QStringLiteral("messages entry"), QStringLiteral("wideNavEntry4")));
    const auto dialog = waitNamed(QStringLiteral("dialogs listed"), QStringLiteral("hubDialogRow0"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(*dialog));
    ASSERT_TRUE(waitNamed(QStringLiteral("dialog open"), QStringLiteral("pmDialogScreen")));
    ASSERT_TRUE(sendByTyping(QStringLiteral("dialog"), QStringLiteral("pmComposerField"), "sendPm",
                             QStringLiteral("Привет из путешествия")));

    // Back to the hub, the chats tab, the first chat.
    key(QStringLiteral("Escape"));
    const auto chats = waitNamed(QStringLiteral("hub again"), QStringLiteral("messagesHubChipChats"));
    ASSERT_TRUE(chats);
    ASSERT_TRUE(click(*chats));
    const auto chat = waitText(QStringLiteral("group chats listed"), QStringLiteral("Клуб любителей меха"));
    ASSERT_TRUE(chat);
    ASSERT_TRUE(click(*chat));
    ASSERT_TRUE(sendByTyping(QStringLiteral("group chat"), QStringLiteral("groupChatComposerField"),
                             "sendGroupChatMessage", QStringLiteral("Всем привет")));
}

// 6: tournaments from the side column, the featured one opened from the
// landing page, a vote for one side, then a skip.
TEST_F(EverydayJourney, TournamentVoteAndSkip) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    ASSERT_TRUE(openSideEntry(QStringLiteral("tournaments entry"), QStringLiteral("wideNavEntry5")));
    // The landing page first: its featured tournament's main button opens it.
    const auto featured = waitScreen(QStringLiteral("the landing page's featured tournament"), [](const Screen& s) {
        for (const ScreenItem& item : s.items) {
            if (item.name.startsWith(QStringLiteral("tournament-featured-action-")) && !item.name.contains(u"label"))
                return true;
        }
        return false;
    });
    ASSERT_TRUE(featured);
    for (const ScreenItem& item : featured->items) {
        if (item.name.startsWith(QStringLiteral("tournament-featured-action-")) && !item.name.contains(u"label")) {
            ASSERT_TRUE(click(item));
            break;
        }
    }
    const auto match = [](const Screen& s) {
        for (const ScreenItem& item : s.items) {
            if (item.name.startsWith(QStringLiteral("tournament-match-"))) return item.name;
        }
        return QString();
    };
    // Laid out once the duel's first side stays put over three looks.
    QRect previous;
    int stillLooks = 0;
    const auto voting = waitScreen(QStringLiteral("a match to vote on"), [&](const Screen& s) {
        const auto tap = s.named(QStringLiteral("tournament-candidate-tap"));
        if (match(s).isEmpty() || !s.showsNamed(QStringLiteral("tournament-vote-skip")) || !tap) return false;
        stillLooks = tap->rect == previous && !s.turning ? stillLooks + 1 : 0;
        previous = tap->rect;
        return stillLooks >= 3;
    }, 30s);
    ASSERT_TRUE(voting);
    const QString first = match(*voting);
    // The first side of the duel: the topmost candidate, clicked in its
    // free space beside the title and the counts (its middle holds the
    // row of those it beat, a control of its own).
    std::optional<ScreenItem> side;
    for (const ScreenItem& item : voting->items) {
        if (item.name == QStringLiteral("tournament-candidate-tap") && (!side || item.rect.top() < side->rect.top()))
            side = item;
    }
    ASSERT_TRUE(side);
    ASSERT_TRUE(clickAt(QPoint(side->rect.right() - 120, side->rect.top() + 70)));
    ASSERT_TRUE(waitRequest(QStringLiteral("vote sent"), "voteAnimeTournamentMatch"));
    const auto next = waitScreen(QStringLiteral("next match after the vote"), [&](const Screen& s) {
        const QString now = match(s);
        return !now.isEmpty() && now != first && s.showsNamed(QStringLiteral("tournament-vote-skip"));
    });
    ASSERT_TRUE(next);
    const QString second = match(*next);
    ASSERT_TRUE(click(*next->named(QStringLiteral("tournament-vote-skip"))));
    ASSERT_TRUE(waitRequest(QStringLiteral("skip sent"), "skipAnimeTournamentMatch"));
    ASSERT_TRUE(waitScreen(QStringLiteral("next match after the skip"), [&](const Screen& s) {
        const QString now = match(s);
        return !now.isEmpty() && now != second;
    }));
}

// 7: "О себе" edited by typing, saved, and shown again after a restart. On
// the way the session bus ends under the client (the session ended or its
// bus restarted) while the profile's header clip plays in the web engine:
// the client goes on, saves and closes as it always does.
TEST_F(EverydayJourney, ProfileAboutSavedAndShownAfterRestart) {
    // A bus of the journey's own, ended by the journey.
    QProcess bus;
    bus.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(30000));
    QByteArray address;
    while (!address.contains('\n') && bus.waitForReadyRead(30000)) address += bus.readAllStandardOutput();
    ASSERT_TRUE(address.contains('\n')) << "the bus told no address";
    clientEnvironment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address.trimmed()));

    const QString about = QStringLiteral("Смотрю всё по вечерам");
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    const auto row = openProfileAbout(QStringLiteral("before restart"));
    ASSERT_TRUE(row);
    // The header's clip plays once its page reports it ready (its ring goes).
    ASSERT_TRUE(waitScreen(QStringLiteral("profile clip ready"), [](const Screen& s) {
        return s.showsNamed(QStringLiteral("windowsWebmWebView")) &&
               !s.showsNamed(QStringLiteral("windowsWebmVideoViewProgress"));
    }));
    // The row's pencil, where it is now.
    const Screen now = look();
    const auto rowNow = now.named(QStringLiteral("profileInfoAbout"));
    ASSERT_TRUE(rowNow);
    std::optional<ScreenItem> pencil;
    for (const ScreenItem& item : now.items) {
        if (item.name == QStringLiteral("profileInfoEdit") && rowNow->rect.contains(item.centre())) pencil = item;
    }
    ASSERT_TRUE(pencil) << last_.describe().toStdString();
    ASSERT_TRUE(click(*pencil));
    ASSERT_TRUE(waitScreen(QStringLiteral("about editor takes the keys"), focusIn(QStringLiteral("profileTextEditArea"))));
    key(QStringLiteral("ctrl+a"));
    typeText(about);
    ASSERT_TRUE(waitScreen(QStringLiteral("typed about text"), [&](const Screen& s) {
        const auto area = s.named(QStringLiteral("profileTextEditArea"));
        return area && area->text == about;
    }));

    bus.terminate();
    ASSERT_TRUE(bus.waitForFinished(10000));
    // The next start goes without a bus, as every journey's client does.
    clientEnvironment_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // What the bus's end left of the client: it saves the text and shows it.
    const auto save = waitNamed(QStringLiteral("about editor after the bus ended"), QStringLiteral("profileTextEditSave"));
    ASSERT_TRUE(save);
    ASSERT_TRUE(click(*save));
    const auto saved = waitRequest(QStringLiteral("about saved"), "setUserProfileAbout");
    ASSERT_TRUE(saved);
    EXPECT_EQ(QString::fromStdString(standin::FixtureReplies::textOf(saved->value("about", Json()))), about);
    ASSERT_TRUE(waitScreen(QStringLiteral("about shown on the profile"), [&](const Screen& s) {
        return !s.showsNamed(QStringLiteral("profileTextEditArea")) && s.shows(about);
    }));

    ASSERT_TRUE(quitClient());
    ASSERT_TRUE(startClient());
    // No keyring keeps the session here: the sheet again, typed into; the
    // notices were answered before and stay answered.
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(openProfileAbout(QStringLiteral("after restart")));
    ASSERT_TRUE(waitText(QStringLiteral("after restart: about still shown"), about));
}

// 8: another accent colour in the settings: the settings page follows at
// once, and so does the home screen beneath it once the settings close.
TEST_F(EverydayJourney, AnotherAccentColourFollowedByEveryOpenScreen) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    // The home's section tab underline is drawn in the accent colour.
    const auto home = waitScreen(QStringLiteral("home with its section tabs"), [](const Screen& s) {
        return s.showsNamed(QStringLiteral("homeSectionTabIndicator"));
    });
    ASSERT_TRUE(home);
    // The first tab's, the chosen one at the start.
    QPoint underlineAt;
    for (const ScreenItem& item : home->items) {
        if (item.name == QStringLiteral("homeSectionTabIndicator")) {
            underlineAt = item.centre();
            break;
        }
    }
    const QColor homeBefore = pixelAt(grabScreen(), underlineAt);

    const auto settings = waitNamed(QStringLiteral("settings button"), QStringLiteral("home-settings-button"));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(click(*settings));
    const auto appearance = waitNamed(QStringLiteral("settings open"), QStringLiteral("windows-settings-nav-appearance"));
    ASSERT_TRUE(appearance);
    ASSERT_TRUE(click(*appearance));
    // A swatch other than the chosen one: its colour differs from the underline's.
    // Laid out once the swatches stay put over three looks (the section
    // slides in).
    QRect previous;
    int stillLooks = 0;
    const auto swatches = waitScreen(QStringLiteral("accent swatches"), [&](const Screen& s) {
        const auto last = s.named(QStringLiteral("settings-accent-1"));
        if (!s.showsNamed(QStringLiteral("settings-accent-0")) || !last) return false;
        stillLooks = last->rect == previous ? stillLooks + 1 : 0;
        previous = last->rect;
        return stillLooks >= 3;
    });
    ASSERT_TRUE(swatches);
    // The swatches' colours as drawn once they hold still: the section fades
    // in where it stands, and a swatch read mid-fade is a darker colour than
    // its own (on a loaded machine, the chosen accent itself read as "other").
    const auto swatchColours = [&](const QImage& image) {
        QList<QColor> colours;
        for (int i = 0; i < 12; ++i) {
            const auto swatch = swatches->named(QStringLiteral("settings-accent-%1").arg(i));
            if (!swatch) break;
            colours << pixelAt(image, swatch->centre() + QPoint(0, swatch->rect.height() / 3));
        }
        return colours;
    };
    QImage before = grabScreen();
    QElapsedTimer fade;
    fade.start();
    for (QList<QColor> last = swatchColours(before); fade.elapsed() < 20000;) {
        look();  // leaves the loop to the stand-in a while
        before = grabScreen();
        const QList<QColor> now = swatchColours(before);
        if (now == last) break;
        last = now;
    }
    std::optional<ScreenItem> other;
    QColor otherColour;
    for (int i = 0; i < 12 && !other; ++i) {
        const auto swatch = swatches->named(QStringLiteral("settings-accent-%1").arg(i));
        if (!swatch) break;
        const QColor colour = pixelAt(before, swatch->centre() + QPoint(0, swatch->rect.height() / 3));
        // A swatch is a saturated colour; the page around it is not.
        if (colour.saturation() > 80 &&
            (std::abs(colour.hue() - homeBefore.hue()) > 20 || std::abs(colour.value() - homeBefore.value()) > 40)) {
            other = swatch;
            otherColour = colour;
        }
    }
    ASSERT_TRUE(other) << "no swatch differs from the accent " << homeBefore.name().toStdString();
    ASSERT_TRUE(click(*other));
    const auto close = [&](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
    };
    // The chosen swatch shows its check mark.
    ASSERT_TRUE(waitScreen(QStringLiteral("swatch chosen"), [&](const Screen& s) {
        for (const ScreenItem& item : s.items) {
            if (item.text == QStringLiteral("check") && other->rect.contains(item.centre())) return true;
        }
        return false;
    }));
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitNamed(QStringLiteral("home again"), QStringLiteral("homeSectionTabIndicator")));
    ASSERT_TRUE(waitScreen(QStringLiteral("home underline in the new accent"), [&](const Screen&) {
        const QColor now = pixelAt(grabScreen(), underlineAt);
        return !close(now, homeBefore) && close(now, otherColour);
    })) << "before " << homeBefore.name().toStdString() << ", chosen " << otherColour.name().toStdString() << ", now "
        << pixelAt(grabScreen(), underlineAt).name().toStdString();
}

// 8: another theme, from the home's theme button and from the settings'
// automatic theme, with the screens open: each shows its grounds and texts
// as it does when it is opened, or the client started, in that theme.
TEST_F(EverydayJourney, AnotherThemeFollowedByEveryOpenScreen) {
    // The automatic theme is dark at night: the client's clock is put in a
    // zone where it is about midnight, far from 07:00 and 19:00.
    const int utcHour = QDateTime::currentDateTimeUtc().time().hour();
    clientEnvironment_.insert(QStringLiteral("TZ"), QStringLiteral("JRN-%1").arg((24 - utcHour) % 24));
    const QStringList home = {QStringLiteral("wideDashboardColumn"), QStringLiteral("home-search-chrome"),
                              QStringLiteral("homeSectionTabBar"),   QStringLiteral("animeGridCardTitle"),
                              QStringLiteral("animeCardGenre"),      QStringLiteral("filterYears"),
                              QStringLiteral("filterRating"),        QStringLiteral("filterRangeTitle")};
    const QStringList settings = {QStringLiteral("windows-settings-sidebar"), QStringLiteral("windows-settings-right-pane"),
                                  QStringLiteral("settings-general-card"),   QStringLiteral("settings-launcher-icon-card"),
                                  QStringLiteral("settings-launcher-icon-dark"), QStringLiteral("settings-title"),
                                  QStringLiteral("windows-settings-version")};
    const auto homeSettled = [&](const QString& step) {
        QRect previous;
        int stillLooks = 0;
        return waitScreen(step, [&](const Screen& s) {
                   const auto caption = s.named(QStringLiteral("animeGridCardTitle"));
                   if (!caption || !s.showsNamed(QStringLiteral("wideDashboardColumn")) ||
                       !s.showsNamed(QStringLiteral("filterYears")) || themeButtonIcon(s).isEmpty())
                       return false;
                   stillLooks = caption->rect == previous ? stillLooks + 1 : 0;
                   previous = caption->rect;
                   return stillLooks >= 3;
               }, 30s)
            .has_value();
    };
    const auto openSettings = [&](const QString& step) {
        const auto button = waitNamed(step + QStringLiteral(": settings button"), QStringLiteral("home-settings-button"));
        if (!button || !click(*button)) return false;
        return waitNamed(step + QStringLiteral(": settings open"), QStringLiteral("settings-auto-theme")).has_value();
    };
    const auto closeSettings = [&](const QString& step) {
        key(QStringLiteral("Escape"));
        return homeSettled(step);
    };
    const auto expectSame = [&](const QString& what, const Look& now, const Look& fresh) {
        EXPECT_GE(shared(now, fresh), 6) << what.toStdString();
        const QStringList off = differences(now, fresh);
        EXPECT_TRUE(off.isEmpty()) << what.toStdString() << ":\n" << off.join(u'\n').toStdString();
    };
    // The automatic theme's switch, clicked; the look once it has changed.
    const auto toggleAutoTheme = [&](const QString& step, const Look& before) {
        const auto toggle = waitNamed(step, QStringLiteral("settings-auto-theme"));
        if (!toggle || !click(*toggle)) return Look();
        QElapsedTimer wait;
        wait.start();
        Look now = lookOf(step, settings);
        while (differences(now, before).isEmpty() && wait.elapsed() < 20000) now = lookOf(step, settings);
        return now;
    };

    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    ASSERT_TRUE(homeSettled(QStringLiteral("home at the start")));
    const QString darkIcon = themeButtonIcon(last_);
    const Look homeDark = lookOf(QStringLiteral("home, dark from the start"), home);
    ASSERT_TRUE(openSettings(QStringLiteral("dark")));
    const Look settingsDark = lookOf(QStringLiteral("settings opened dark"), settings);
    ASSERT_TRUE(closeSettings(QStringLiteral("home after the dark settings")));

    // The home's theme button: light with the home open.
    const auto button = last_.named(QStringLiteral("home-theme-button"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(click(*button));
    ASSERT_TRUE(waitScreen(QStringLiteral("the light theme"), [&](const Screen& s) {
        const QString icon = themeButtonIcon(s);
        return !icon.isEmpty() && icon != darkIcon;
    }));
    const Look homeSwitchedLight = lookOf(QStringLiteral("home switched to light"), home);
    ASSERT_GE(shared(homeSwitchedLight, homeDark), 6);
    EXPECT_FALSE(differences(homeSwitchedLight, homeDark).isEmpty()) << "the theme did not change";

    // The settings' automatic theme, at night: dark with the settings open,
    // and the home beneath them follows.
    ASSERT_TRUE(openSettings(QStringLiteral("light")));
    const Look settingsLight = lookOf(QStringLiteral("settings opened light"), settings);
    const Look settingsSwitchedDark = toggleAutoTheme(QStringLiteral("automatic theme on: dark"), settingsLight);
    expectSame(QStringLiteral("settings switched to dark"), settingsSwitchedDark, settingsDark);
    ASSERT_TRUE(closeSettings(QStringLiteral("home beneath the settings, dark")));
    expectSame(QStringLiteral("home switched to dark beneath the settings"),
               lookOf(QStringLiteral("home switched to dark"), home), homeDark);

    // And off again: the theme the button chose, light.
    ASSERT_TRUE(openSettings(QStringLiteral("dark again")));
    const Look settingsSwitchedLight =
        toggleAutoTheme(QStringLiteral("automatic theme off: light"), lookOf(QStringLiteral("settings dark"), settings));
    expectSame(QStringLiteral("settings switched to light"), settingsSwitchedLight, settingsLight);
    ASSERT_TRUE(closeSettings(QStringLiteral("home beneath the settings, light")));
    const Look homeLightAgain = lookOf(QStringLiteral("home switched to light again"), home);

    // Started again in the light theme it keeps: the home as a fresh start
    // shows it.
    ASSERT_TRUE(quitClient());
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(homeSettled(QStringLiteral("after restart: home")));
    const Look homeLight = lookOf(QStringLiteral("after restart: home, light"), home);
    expectSame(QStringLiteral("home switched to light by its button"), homeSwitchedLight, homeLight);
    expectSame(QStringLiteral("home switched to light beneath the settings"), homeLightAgain, homeLight);
}

// 9: a recovery snapshot put back from the sync section after another
// device moved a title on the account: the restore's own pass takes the
// snapshot's place to the account, and the next pass keeps it there.
TEST_F(EverydayJourney, ARestoredSnapshotStaysAfterTheNextPass) {
    const std::string phone = "journey-phone";
    const auto accountState = [&]() {
        const Json request{{"method", "getDeviceSyncState"}, {"user_id", "1"}, {"user_hash", "stand-in-session-1"}};
        return service().deviceSync().replyFor(request, {}, phone).value_or(Json())["result"];
    };
    const auto accountPosition = [&](const std::string& key) -> qint64 {
        const Json state = accountState();
        for (const Json& item : state.value("items", Json::array())) {
            const std::string kind = item.value("kind", std::string());
            const std::string k = kind + ":" + std::to_string(item.value("anime_id", 0LL)) + ":" +
                                  (kind == "recent" ? std::to_string(item.value("episode", 0LL))
                                                    : std::to_string(item.value("season", 0LL)) + ":" +
                                                          std::to_string(item.value("episode", 0LL)));
            if (k == key) return item.value("position_seconds", -1LL);
        }
        return -1;
    };
    const std::string key = "recent:1001:2";
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    ASSERT_TRUE(waitRequest(QStringLiteral("the client reads the account"), "getDeviceSyncState"));
    const qint64 before = accountPosition(key);
    ASSERT_GT(before, 0);

    const auto settings = waitNamed(QStringLiteral("settings button"), QStringLiteral("home-settings-button"));
    ASSERT_TRUE(settings && click(*settings));
    const auto section = waitNamed(QStringLiteral("settings open"), QStringLiteral("windows-settings-nav-sync"));
    ASSERT_TRUE(section && click(*section));
    ASSERT_TRUE(waitNamed(QStringLiteral("sync section"), QStringLiteral("device-sync-now-button")));

    // Another device moves the title further on the account.
    Json moved = Json::object();
    for (const Json& item : accountState().value("items", Json::array())) {
        if (item.value("kind", std::string()) == "recent" && item.value("anime_id", 0LL) == 1001) moved = item;
    }
    ASSERT_FALSE(moved.empty());
    moved["key"] = key;
    moved["position_seconds"] = before + 600;
    moved["updated_at_ms"] = QDateTime::currentMSecsSinceEpoch();
    const Json upload{{"method", "syncDeviceProgress"}, {"user_id", "1"},        {"user_hash", "stand-in-session-1"},
                      {"batch_id", "journey-phone-1"},  {"client_seq", "1"},     {"base_revision", "0"},
                      {"items", Json::array({moved})},  {"deleted_items", Json::array()}};
    ASSERT_TRUE(service().deviceSync().replyFor(upload, {}, phone));
    ASSERT_EQ(accountPosition(key), before + 600);

    // Either end of the section shows whether a pass runs: the sync button
    // at its head, the restore button at its foot, both off meanwhile.
    const auto idle = [&](const QString& step) {
        return waitScreen(step, [](const Screen& s) {
                   for (const char* name : {"device-sync-now-button", "device-sync-restore-button"}) {
                       const auto button = s.named(QString::fromLatin1(name));
                       if (button && button->enabled) return true;
                   }
                   return false;
               })
            .has_value();
    };
    const auto reveal = [&](const QString& step, const QString& name, int notches) {
        const auto pane = look().named(QStringLiteral("device-sync-ready"));
        if (!pane) return std::optional<ScreenItem>();
        const auto shown = waitScreen(step, [&](const Screen& s) {
            const auto item = s.named(name);
            const auto shownPane = s.named(QStringLiteral("device-sync-ready"));
            if (item && shownPane && shownPane->rect.contains(item->rect)) return true;
            scroll(pane->centre(), notches);
            return false;
        });
        return shown ? shown->named(name) : std::nullopt;
    };
    // A manual pass, asked through the preview.
    const auto syncNow = [&](const QString& step) {
        if (!reveal(step + QStringLiteral(": sync button"), QStringLiteral("device-sync-now-button"), -3)) return false;
        // Enabled, and held still over five looks: a press on a list still
        // easing back from its end only stops it.
        QRect previous;
        int stillLooks = 0;
        const auto ready = waitScreen(step + QStringLiteral(": sync button takes clicks"), [&](const Screen& s) {
            const auto button = s.named(QStringLiteral("device-sync-now-button"));
            if (!button || !button->enabled) return false;
            stillLooks = button->rect == previous ? stillLooks + 1 : 0;
            previous = button->rect;
            return stillLooks >= 5;
        });
        if (!ready || !click(*ready->named(QStringLiteral("device-sync-now-button")))) return false;
        const auto confirm = waitNamed(step + QStringLiteral(": preview"), QStringLiteral("device-sync-preview-confirm"));
        const int reads = requestCount("getDeviceSyncState");
        if (!confirm || !click(*confirm)) return false;
        return waitRequest(step + QStringLiteral(": pass read the account"), "getDeviceSyncState", reads + 1).has_value() &&
               idle(step + QStringLiteral(": pass done"));
    };
    ASSERT_TRUE(syncNow(QStringLiteral("pull")));
    ASSERT_EQ(accountPosition(key), before + 600);

    // The recovery card is at the foot of the section.
    const auto restore = reveal(QStringLiteral("restore button"), QStringLiteral("device-sync-restore-button"), 3);
    ASSERT_TRUE(restore && click(*restore));
    const auto yes = waitNamed(QStringLiteral("restore asks first"), QStringLiteral("device-sync-restore-confirm"));
    const int uploads = requestCount("syncDeviceProgress");
    ASSERT_TRUE(yes && click(*yes));
    ASSERT_TRUE(waitScreen(QStringLiteral("restore toast"), [](const Screen& s) {
        return s.textContaining(QStringLiteral("Восстановлено записей прогресса: ")).has_value();
    }));
    ASSERT_TRUE(waitRequest(QStringLiteral("the restore's own pass uploads"), "syncDeviceProgress", uploads + 1));
    ASSERT_TRUE(idle(QStringLiteral("restore pass done")));
    EXPECT_EQ(accountPosition(key), before) << "the snapshot's place on the account";

    ASSERT_TRUE(syncNow(QStringLiteral("next pass")));
    EXPECT_EQ(accountPosition(key), before) << "kept after the next pass";
}

}  // namespace
}  // namespace quorvinel::journey
