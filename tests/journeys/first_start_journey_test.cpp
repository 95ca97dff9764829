// First start as a newcomer meets it: the sign-in sheet typed into, the
// notices that follow closed by a click outside and by Escape, a search
// typed into the home field, a result opened; then the wheel from its card.
#include "journey.h"

namespace quorvinel::journey {
namespace {

// The active focus is the named item or lies inside it.
auto focusIn(const QString& name) {
    return [name](const Screen& s) { return s.focusName == name || s.focusWithin == name; };
}

class FirstStartJourney : public Journey {
protected:
    // The sheet shown at the first start, typed into; true once signed in
    // and the sheet is gone.
    bool signIn() {
        const auto login = waitNamed(QStringLiteral("sign-in sheet at first start"), QStringLiteral("auth-login-field"), 90s);
        if (!login || !click(*login)) return false;
        if (!waitScreen(QStringLiteral("login field takes the keys"), focusIn(QStringLiteral("auth-login-field"))))
            return false;
        typeText(QStringLiteral("demo"));
        key(QStringLiteral("Tab"));
        if (!waitScreen(QStringLiteral("Tab moves to the password"), focusIn(QStringLiteral("auth-login-password"))))
            return false;
        typeText(QStringLiteral("demo"));
        key(QStringLiteral("Return"));
        const auto sent = waitRequest(QStringLiteral("sign-in sent"), "externalAuth");
        if (!sent) return false;
        EXPECT_EQ(standin::FixtureReplies::textOf(sent->value("login", Json())), "demo") << "the typed login arrived";
        return waitScreen(QStringLiteral("sheet closed after sign-in"),
                          [](const Screen& s) { return !s.showsNamed(QStringLiteral("auth-login-field")); })
            .has_value();
    }

    // The notices the stand-in holds for the demo account: the first closed
    // by a click beside its card, the friend request by Escape.
    bool closeNotices() {
        const auto notice = waitNamed(QStringLiteral("notice after sign-in"), QStringLiteral("noticeDialog"));
        if (!notice) return false;
        const auto card = last_.named(QStringLiteral("noticeDialogCard"));
        if (!card) return false;
        clickAt(QPoint(notice->rect.left() + 40, notice->rect.bottom() - 40));
        if (!waitScreen(QStringLiteral("notice closed by a click outside"),
                        [](const Screen& s) { return !s.showsNamed(QStringLiteral("noticeDialog")); }))
            return false;
        // The friend request comes in the same poll or, unanswered, the next.
        if (!waitScreen(QStringLiteral("friend request prompt has the keys"),
                        focusIn(QStringLiteral("friendRequestPrompt")), 120s))
            return false;
        key(QStringLiteral("Escape"));
        return waitScreen(QStringLiteral("friend request prompt closed by Escape"),
                          [](const Screen& s) { return !s.showsNamed(QStringLiteral("friendRequestPrompt")); })
            .has_value();
    }
};

TEST_F(FirstStartJourney, SignInNoticesAndSearchByKeyboardAndMouse) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(closeNotices());

    const auto field = waitNamed(QStringLiteral("home search field"), QStringLiteral("home-search-field"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(click(*field));
    ASSERT_TRUE(waitScreen(QStringLiteral("search field takes the keys"), focusIn(QStringLiteral("home-search-field"))));
    const int searches = requestCount("searchAnimeCatalog") + requestCount("searchAnimeGroupedCatalog");
    typeText(QStringLiteral("Клинок"));
    ASSERT_TRUE(waitScreen(QStringLiteral("typed text in the field"), [](const Screen& s) {
        const auto f = s.named(QStringLiteral("home-search-field"));
        return f && f->text == QStringLiteral("Клинок");
    }));
    const auto result = waitText(QStringLiteral("search result shown"), QStringLiteral("Клинок рассвета"));
    ASSERT_TRUE(result);
    EXPECT_GT(requestCount("searchAnimeCatalog") + requestCount("searchAnimeGroupedCatalog"), searches);
    ASSERT_TRUE(click(*result));
    ASSERT_TRUE(waitText(QStringLiteral("title page open"), QStringLiteral("Серии")));

    // The notices answered are not asked again within the run.
    const int polls = requestCount("getAppNotifications");
    ASSERT_TRUE(waitRequest(QStringLiteral("next notice poll"), "getAppNotifications", polls + 1, 90s));
    EXPECT_FALSE(look().showsNamed(QStringLiteral("noticeDialog"))) << "a read notice came back";
}

TEST_F(FirstStartJourney, TheWheelOpensFromItsSideCardAndSpins) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(closeNotices());
    const auto card = waitNamed(QStringLiteral("wheel card in the side column"), QStringLiteral("dailyWheelTeaserCard"));
    ASSERT_TRUE(card);
    const int reads = requestCount("getDailyWheel");
    ASSERT_TRUE(click(*card));
    ASSERT_TRUE(waitRequest(QStringLiteral("wheel asked for"), "getDailyWheel", reads + 1));
    // The spin button once the wheel has loaded: its label names the action.
    // The dock gives the recent wins its left half when they arrive (the
    // stand-in has some) and the stage settles its layout, both of which move
    // the button: it must stand where it stood at the look before.
    std::optional<QRect> before;
    const auto page = waitScreen(QStringLiteral("wheel page with its spin button"), [&before](const Screen& s) {
        const auto label = s.named(QStringLiteral("daily-wheel-action-label"));
        const auto action = s.named(QStringLiteral("daily-wheel-action"));
        if (!action || !label || label->text.isEmpty() || !s.showsNamed(QStringLiteral("daily-wheel-recent-pane")))
            return false;
        const bool settled = before == action->rect;
        before = action->rect;
        return settled;
    });
    ASSERT_TRUE(page);
    ASSERT_TRUE(click(*page->named(QStringLiteral("daily-wheel-action"))));
    ASSERT_TRUE(waitRequest(QStringLiteral("spin sent"), "spinDailyWheel"));
}

}  // namespace
}  // namespace quorvinel::journey
