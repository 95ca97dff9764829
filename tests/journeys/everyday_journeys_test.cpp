// The roads a signed-in viewer takes every day: messages in a dialog and a
// group chat, a tournament vote and a skip, the profile's "О себе" kept
// across a restart, another accent colour followed by every open screen.
#include "journey.h"

#include <QElapsedTimer>

namespace quorvinel::journey {
namespace {

class EverydayJourney : public Journey {
protected:
    // A side-column entry of the home screen, clicked.
    // The column fills in as its cards load, so the entry is clicked once it
    // stays put over three looks.
    bool openSideEntry(const QString& step, const QString& name) {
        QRect previous;
        int stillLooks = 0;
        const auto shown = waitScreen(step, [&](const Screen& s) {
            const auto entry = s.named(name);
            if (!entry) return false;
            stillLooks = entry->rect == previous ? stillLooks + 1 : 0;
            previous = entry->rect;
            return stillLooks >= 3;
        });
        return shown && click(*shown->named(name));
    }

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

// 6: tournaments from the side column, a vote for one side, then a skip.
TEST_F(EverydayJourney, TournamentVoteAndSkip) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    ASSERT_TRUE(openSideEntry(QStringLiteral("tournaments entry"), QStringLiteral("wideNavEntry5")));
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
        stillLooks = tap->rect == previous ? stillLooks + 1 : 0;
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

// 7: "О себе" edited by typing, saved, and shown again after a restart.
TEST_F(EverydayJourney, ProfileAboutSavedAndShownAfterRestart) {
    const QString about = QStringLiteral("Смотрю всё по вечерам");
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    const auto row = openProfileAbout(QStringLiteral("before restart"));
    ASSERT_TRUE(row);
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
    const auto save = last_.named(QStringLiteral("profileTextEditSave"));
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

}  // namespace
}  // namespace quorvinel::journey
