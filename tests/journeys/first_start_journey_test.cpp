// First start as a newcomer meets it: the sign-in sheet typed into, the
// notices that follow closed by a click outside and by Escape, a search
// typed into the home field, a result opened; then the wheel from its card.
#include "journey.h"

namespace quorvinel::journey {
namespace {

class FirstStartJourney : public Journey {};

TEST_F(FirstStartJourney, SignInNoticesAndSearchByKeyboardAndMouse) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signIn());
    // The friend request answered here; the wheel's journey puts it off with Escape.
    ASSERT_TRUE(closeNotices(true));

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
    // Put off with Escape, the prompt leaves the keys free: a click on the
    // home search field gives them to it.
    const auto field = waitNamed(QStringLiteral("home search field"), QStringLiteral("home-search-field"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(click(*field));
    ASSERT_TRUE(waitScreen(QStringLiteral("search field takes the keys after Escape on the prompt"),
                           focusIn(QStringLiteral("home-search-field"))));
    const auto card = waitNamed(QStringLiteral("wheel card in the side column"), QStringLiteral("dailyWheelTeaserCard"));
    ASSERT_TRUE(card);
    const int reads = requestCount("getDailyWheel");
    ASSERT_TRUE(click(*card));
    ASSERT_TRUE(waitRequest(QStringLiteral("wheel asked for"), "getDailyWheel", reads + 1));
    // The spin button once the wheel has loaded: its label names the action.
    // The dock gives the recent wins its left half when they arrive (the
    // stand-in has some) and the stage settles its layout, both of which move
    // the button: its pane must stand where it stood at the look before. (The
    // button itself breathes with the wheel's pulse, a scale that changes its
    // box between any two looks far enough apart, as on a loaded machine.)
    std::optional<QRect> before;
    const auto page = waitScreen(QStringLiteral("wheel page with its spin button"), [&before](const Screen& s) {
        const auto label = s.named(QStringLiteral("daily-wheel-action-label"));
        const auto action = s.named(QStringLiteral("daily-wheel-action"));
        const auto pane = s.named(QStringLiteral("daily-wheel-action-pane"));
        if (!action || !pane || !label || label->text.isEmpty() ||
            !s.showsNamed(QStringLiteral("daily-wheel-recent-pane")))
            return false;
        const bool settled = before == pane->rect;
        before = pane->rect;
        return settled;
    });
    ASSERT_TRUE(page);
    ASSERT_TRUE(click(*page->named(QStringLiteral("daily-wheel-action"))));
    ASSERT_TRUE(waitRequest(QStringLiteral("spin sent"), "spinDailyWheel"));
}

}  // namespace
}  // namespace quorvinel::journey
