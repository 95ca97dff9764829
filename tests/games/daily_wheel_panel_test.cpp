#include "games/wheel/screen/daily_wheel_screen_state.h"

#include "games/wheel/daily_wheel_sound.h"

#include "core/ads/remote_ad_service.h"
#include "core/boot/app_lifecycle.h"
#include "core/channels/method_channel.h"
#include "core/errors.h"
#include "core/net/connectivity_probe.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <deque>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

template <class T>
struct Pending {
    std::deque<Completer<T>> calls;
    int count = 0;
    Task<T> next() {
        ++count;
        calls.emplace_back();
        return calls.back().task();
    }
    Completer<T> take() {
        Completer<T> c = calls.front();
        calls.pop_front();
        return c;
    }
};

DailyWheelBonus bonus(const char* key, qint64 spins, bool claimable, bool ad = false) {
    DailyWheelBonus b;
    b.key = QString::fromLatin1(key);
    b.spins = spins;
    b.claimable = claimable;
    b.requiresAd = ad;
    return b;
}

DailyWheelState wheel(qint64 remaining, QList<DailyWheelBonus> bonuses = {}) {
    DailyWheelState s;
    s.remainingSpins = remaining;
    DailyWheelPrize p;
    p.type = QStringLiteral("xp");
    p.value = 10;
    p.title = QStringLiteral("+10 XP");
    s.carousel = {p, p, p};
    s.bonuses = std::move(bonuses);
    s.rewardAdUrl = QStringLiteral(" https://ads.example.invalid/state ");
    return s;
}

// The page's state over scripted server calls and a scripted ad page.
class DailyWheelPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        DailyWheelScreenBackend backend;
        backend.getDailyWheel = [this] { return loads.next(); };
        backend.getHistory = [](QString, qint64) { return Task<DailyWheelHistoryPage>::fromValue(DailyWheelHistoryPage{}); };
        backend.spin = [this](int) { return spins.next(); };
        backend.getTopWins = [](QString) { return Task<QList<DailyWheelWinner>>::fromValue(QList<DailyWheelWinner>{}); };
        backend.claimBonus = [this](QString key) {
            claimedKeys.append(key);
            return claims.next();
        };
        backend.claimAdBonus = [this] {
            claimedKeys.append(QStringLiteral("(ad)"));
            return claims.next();
        };
        DailyWheelScreenState::setBackendForTesting(backend);
        DailyWheelScreenHooks::instance().showRewardedAdPage = [this](QObject*, qint64 delay, QString address) {
            adAsks.append({delay, address});
            return adPages.next();
        };
        MethodChannel::setHandler(DailyWheelSound::kChannel,
                                  [](const QString&, const QVariant&) -> Task<QVariant> { co_return QVariant(); });
        DailyWheelSound::resetForTesting();
        AppLifecycle::instance().resetForTesting();
        ConnectivityProbe::instance().resetForTesting();
    }
    void TearDown() override {
        state.reset();
        DailyWheelScreenHooks::instance().showRewardedAdPage = nullptr;
        MethodChannel::removeHandler(DailyWheelSound::kChannel);
        DailyWheelScreenState::setBackendForTesting(std::nullopt);
    }
    void open(const DailyWheelState& s) {
        state = std::make_unique<DailyWheelScreenState>();
        state->start();
        QObject::connect(state.get(), &DailyWheelScreenState::toastRequested, [this](const QString& t) { toasts.append(t); });
        QObject::connect(state.get(), &DailyWheelScreenState::bonusesScrollRequested, [this] { ++scrollAsks; });
        loads.take().complete(s);
        ASSERT_TRUE(state->hasWheelState());
    }

    test::FakeClock clock;
    Pending<DailyWheelState> loads, spins, claims;
    Pending<bool> adPages;
    QStringList claimedKeys;
    QList<std::pair<qint64, QString>> adAsks;
    QStringList toasts;
    int scrollAsks = 0;
    std::unique_ptr<DailyWheelScreenState> state;
};

TEST_F(DailyWheelPanelTest, SpinActionLabelsCountsAndClaimMode) {
    open(wheel(0, {bonus("a", 1, true), bonus("b", 2, true), bonus("c", 1, false)}));
    EXPECT_TRUE(state->claimMode());
    EXPECT_TRUE(state->canSpin());
    EXPECT_EQ(state->spinActionLabel(), QString::fromUtf8("ЗАБРАТЬ БОНУСЫ • 2"));
    EXPECT_FALSE(state->countMenuOffered());
    EXPECT_EQ(state->sectionLabel(4), QString::fromUtf8("Бонус • 2"));
    state->pressSpinAction();
    EXPECT_EQ(state->historySection(), 4);
    EXPECT_EQ(scrollAsks, 1);
    EXPECT_EQ(spins.count, 0);

    // No spins and nothing to claim: disabled, "Крутить".
    state.reset();
    scrollAsks = 0;
    open(wheel(0, {bonus("c", 1, false)}));
    EXPECT_FALSE(state->claimMode());
    EXPECT_FALSE(state->canSpin());
    EXPECT_EQ(state->spinActionLabel(), QString::fromUtf8("КРУТИТЬ"));
    EXPECT_EQ(state->sectionLabel(4), QString::fromUtf8("Бонус"));
    state->pressSpinAction();
    EXPECT_EQ(scrollAsks, 0);

    // Counts: 5 of 7 left chosen; a spin of 5 reads "×5" and offers no menu.
    state.reset();
    open(wheel(7));
    EXPECT_TRUE(state->countMenuOffered());
    state->chooseSpinCount(3);  // not offered: the largest offered
    EXPECT_EQ(state->spinCount(), 5);
    state->pressSpinAction();
    settle();
    ASSERT_TRUE(state->spinning());
    EXPECT_EQ(state->spinActionLabel(), QString::fromUtf8("КАРУСЕЛЬ ВРАЩАЕТСЯ ×5"));
    EXPECT_FALSE(state->canSpin());
    EXPECT_FALSE(state->countMenuOffered());
    state->chooseSpinCount(1);
    EXPECT_EQ(state->spinCount(), 5);
}

TEST_F(DailyWheelPanelTest, ClaimWithoutAdReplacesTheStateAndToastsTheBonusesSpins) {
    open(wheel(1, {bonus("daily", 3, true), bonus("other", 1, true)}));
    state->claimBonus(QStringLiteral("daily"));
    EXPECT_EQ(state->claimingBonusKey(), QStringLiteral("daily"));
    // One claim at a time.
    state->claimBonus(QStringLiteral("other"));
    EXPECT_EQ(claimedKeys, QStringList{QStringLiteral("daily")});
    const QVariantList rows = state->bonusesForQml();
    EXPECT_TRUE(rows[0].toMap().value(QStringLiteral("busy")).toBool());
    EXPECT_FALSE(rows[1].toMap().value(QStringLiteral("canClaim")).toBool());

    // The toast tells the bonus's own spins, whatever the counters show.
    DailyWheelState after = wheel(3, {bonus("daily", 3, false), bonus("other", 1, true)});
    claims.take().complete(after);
    settle();
    EXPECT_EQ(state->claimingBonusKey(), QString());
    EXPECT_EQ(*state->wheelState(), after);
    EXPECT_EQ(toasts, QStringList{QString::fromUtf8("+3 прокруток добавлено")});

    state->claimBonus(QStringLiteral("other"));
    claims.take().complete(after);
    settle();
    EXPECT_EQ(toasts.last(), QString::fromUtf8("+1 прокруток добавлено"));
}

TEST_F(DailyWheelPanelTest, ClaimsAreRefusedWhileASpinRunsAndForUnclaimableBonuses) {
    open(wheel(2, {bonus("daily", 1, true), bonus("later", 1, false)}));
    state->claimBonus(QStringLiteral("later"));
    state->claimBonus(QStringLiteral("nope"));
    EXPECT_TRUE(claimedKeys.isEmpty());
    state->pressSpinAction();
    settle();
    ASSERT_TRUE(state->spinning());
    state->claimBonus(QStringLiteral("daily"));
    EXPECT_TRUE(claimedKeys.isEmpty());
    EXPECT_FALSE(state->bonusesForQml()[0].toMap().value(QStringLiteral("canClaim")).toBool());
}

// The other way round: a claim's answer stored during a spin would be
// replaced by the spin's state when it lands, so no spin starts while a claim
// runs, by the button or by any other way in.
TEST_F(DailyWheelPanelTest, SpinsWaitForARunningClaim) {
    open(wheel(2, {bonus("daily", 3, true)}));
    state->claimBonus(QStringLiteral("daily"));
    ASSERT_EQ(state->claimingBonusKey(), QStringLiteral("daily"));
    EXPECT_FALSE(state->canSpin());
    state->pressSpinAction();
    state->pressSpin();
    settle();
    EXPECT_EQ(spins.count, 0);
    EXPECT_FALSE(state->spinning());

    const DailyWheelState after = wheel(5, {bonus("daily", 3, false)});
    claims.take().complete(after);
    settle();
    EXPECT_EQ(*state->wheelState(), after);
    EXPECT_TRUE(state->canSpin());
    state->pressSpinAction();
    settle();
    EXPECT_EQ(spins.count, 1);
    EXPECT_TRUE(state->spinning());

    // With no spins left the button leads to the bonuses, claim or not.
    state.reset();
    open(wheel(0, {bonus("a", 1, true), bonus("b", 1, true)}));
    state->claimBonus(QStringLiteral("a"));
    EXPECT_TRUE(state->claimMode());
    EXPECT_TRUE(state->canSpin());
    state->pressSpinAction();
    EXPECT_EQ(scrollAsks, 1);
    EXPECT_EQ(spins.count, 1);
}

// A load and a claim overlapping either way: the claim's spins stay.
TEST_F(DailyWheelPanelTest, ALoadThatOverlapsAClaimLeavesTheClaimedSpins) {
    open(wheel(2, {bonus("daily", 3, true)}));
    const DailyWheelState claimed = wheel(5, {bonus("daily", 3, false)});

    // A load already asked for when the claim starts, answered last.
    state->loadWheel();
    settle();
    ASSERT_EQ(loads.calls.size(), 1u);
    state->claimBonus(QStringLiteral("daily"));
    settle();
    claims.take().complete(claimed);
    settle();
    loads.take().complete(wheel(2, {bonus("daily", 3, true)}));
    settle();
    EXPECT_EQ(state->remainingSpins(), 5) << "the older answer must not undo the claim";
    EXPECT_FALSE(state->loading());

    // A load asked for while the claim runs is not sent.
    open(wheel(2, {bonus("daily", 3, true)}));
    state->claimBonus(QStringLiteral("daily"));
    settle();
    const int before = loads.count;
    state->loadWheel();
    settle();
    EXPECT_EQ(loads.count, before);
    claims.take().complete(claimed);
    settle();
    EXPECT_EQ(state->remainingSpins(), 5);
    state->loadWheel();
    settle();
    EXPECT_EQ(loads.count, before + 1) << "after the claim the page loads again";
}

TEST_F(DailyWheelPanelTest, AdBonusClaimsOnceAfterTheAdAndNothingWhenLeftEarly) {
    DailyWheelBonus ad = bonus("reward_ad", 1, true, true);
    ad.adSkipDelaySeconds = 90;
    open(wheel(0, {ad}));
    state->claimBonus(QStringLiteral("reward_ad"));
    ASSERT_EQ(adAsks.size(), 1);
    EXPECT_EQ(adAsks[0].first, 90);  // the page clamps it
    EXPECT_EQ(adAsks[0].second, QStringLiteral("https://ads.example.invalid/state"));
    EXPECT_TRUE(claimedKeys.isEmpty());
    adPages.take().complete(true);
    settle();
    EXPECT_EQ(claimedKeys, QStringList{QStringLiteral("(ad)")});
    claims.take().complete(wheel(1, {bonus("reward_ad", 1, false, true)}));
    settle();
    EXPECT_EQ(toasts, QStringList{QString::fromUtf8("+1 прокруток добавлено")});
    EXPECT_EQ(state->remainingSpins(), 1);

    // Left before the countdown: a toast, no claim, the state kept.
    state.reset();
    toasts.clear();
    claimedKeys.clear();
    ad.adUrl = QStringLiteral("  //ads.example.invalid/own ");
    open(wheel(0, {ad}));
    state->claimBonus(QStringLiteral("reward_ad"));
    EXPECT_EQ(adAsks.last().second, QStringLiteral("//ads.example.invalid/own"));
    adPages.take().complete(false);
    settle();
    EXPECT_TRUE(claimedKeys.isEmpty());
    EXPECT_EQ(toasts, QStringList{QString::fromUtf8("Реклама сейчас недоступна. Попробуй позже.")});
    EXPECT_EQ(state->claimingBonusKey(), QString());
    EXPECT_EQ(state->remainingSpins(), 0);
}

TEST_F(DailyWheelPanelTest, AFailedClaimToastsOnceAndSendsNothingMore) {
    open(wheel(0, {bonus("daily", 1, true)}));
    state->claimBonus(QStringLiteral("daily"));
    claims.take().completeError(MessageException(QString::fromUtf8("Бонус уже получен")));
    settle();
    EXPECT_EQ(toasts, QStringList{QString::fromUtf8("Бонус уже получен")});
    EXPECT_EQ(claimedKeys.size(), 1);
    EXPECT_EQ(state->claimingBonusKey(), QString());
    EXPECT_TRUE(state->wheelState()->bonuses[0].claimable);

    // The page closes while the claim runs: nothing is touched.
    state->claimBonus(QStringLiteral("daily"));
    state.reset();
    claims.take().complete(wheel(5));
    settle();
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(DailyWheelPanelTest, ScrollingPausesTheStageUntil120msAfterItEnds) {
    open(wheel(1));
    state->pageScrollStarted();
    EXPECT_TRUE(state->stagePaused());
    state->pageScrollEnded();
    clock.advance(119ms);
    EXPECT_TRUE(state->stagePaused());
    state->pageScrollStarted();  // a new scroll cancels the resume
    clock.advance(200ms);
    EXPECT_TRUE(state->stagePaused());
    state->pageScrollEnded();
    clock.advance(120ms);
    EXPECT_FALSE(state->stagePaused());
}

TEST_F(DailyWheelPanelTest, SideSectionsListsAndFilters) {
    DailyWheelState s = wheel(1);
    s.totals = {{QStringLiteral("xp"), 120}, {QStringLiteral("profile_frame"), 2}, {QStringLiteral("profile_header"), 1}};
    s.history = {DailyWheelSpinRecord{}, DailyWheelSpinRecord{}};
    s.bonusSpinsBalance = 4;
    DailyWheelTask featured;
    featured.key = QStringLiteral("streak_month");
    featured.type = QStringLiteral("streak_month");
    s.levelInfo.rewards = {featured};
    open(s);
    // No "spins" total: the embedded history's length.
    EXPECT_EQ(state->totalsForQml(), (QVariantList{qint64(120), qint64(2), qint64(3), qint64(4)}));
    EXPECT_EQ(state->featuredTaskForQml().value(QStringLiteral("key")).toString(), QStringLiteral("streak_month"));
    EXPECT_TRUE(state->levelTasksForQml().isEmpty());
    state->selectUpgradesFilter(9);
    EXPECT_EQ(state->upgradesFilter(), 3);
    state->selectUpgradesFilter(-1);
    EXPECT_EQ(state->upgradesFilter(), 0);
    state->setSidePanelExpanded(true);
    EXPECT_TRUE(state->sidePanelExpanded());
}

TEST(DailyWheelRewardedAdPage, OpensTheWebPageWithTheMendedAddressAndClampedDelay) {
    QList<AdPageRequest> asked;
    RemoteAdService::setPageFactory([&](QObject*, AdPageRequest request) -> Task<std::optional<bool>> {
        asked.append(request);
        co_return std::optional<bool>(true);
    });
    QObject context;
    EXPECT_TRUE(test::runTask(dailyWheelShowRewardedAdPage(&context, 0, QStringLiteral("javascript:alert(1)"))));
    EXPECT_TRUE(test::runTask(dailyWheelShowRewardedAdPage(&context, 90, QStringLiteral("https://ads.example.invalid/a"))));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].kind, AdPageKind::WebInterstitial);
    EXPECT_FALSE(asked[0].variant.url.startsWith(QStringLiteral("javascript")));
    EXPECT_EQ(asked[0].variant.skipDelaySeconds, 1);
    EXPECT_EQ(asked[1].variant.url, QStringLiteral("https://ads.example.invalid/a"));
    EXPECT_EQ(asked[1].variant.skipDelaySeconds, 60);
    EXPECT_TRUE(asked[1].variant.preferChrome);
    // A page that closed without a result, and a context gone: not watched.
    RemoteAdService::setPageFactory([](QObject*, AdPageRequest) -> Task<std::optional<bool>> { co_return std::nullopt; });
    EXPECT_FALSE(test::runTask(dailyWheelShowRewardedAdPage(&context, 5, QString())));
    EXPECT_FALSE(test::runTask(dailyWheelShowRewardedAdPage(nullptr, 5, QString())));
    RemoteAdService::setPageFactory(nullptr);
}

}  // namespace
}  // namespace quorvinel
