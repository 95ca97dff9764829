// The ad pages' states as their views make them: nothing starts before the
// page shows, the countdown and reveal counters start at 0, and each page's
// close button carries its own label.

#include "ads/app_web_interstitial_screen_state.h"
#include "ads/game_teaser_ad_screen_state.h"
#include "ads/native_promo_screen_state.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "core/apiclient/api_client.h"
#include "core/async/clock.h"
#include "core/prefs/preferences_store.h"
#include "core/settings/app_settings.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;
using test::runTask;
using test::StateRow;

QVariantMap flipCard() {
    QVariantMap card;
    for (const char* key : {"backBadge", "backDescription", "backTitle", "badge", "buttonText", "frontText",
                            "frontTitle", "imageUrl"})
        card.insert(QLatin1String(key), QString());
    card.insert(QStringLiteral("buttonEnabled"), false);
    return card;
}

QUrl adView(const char* file) { return QUrl(QStringLiteral("qrc:/Quorvinel/Ads/%1.qml").arg(QLatin1String(file))); }

TEST(ScreenStateConstruction, Ads) {
    DesktopWebViewWarmupService::instance().resetWarmUpForTesting([] { return std::optional<QString>(); });
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"GameTeaserAdScreen", make<GameTeaserAdScreenState>,
         {{"revealedCount", 0}, {"canClose", false}},
         {adView("GameTeaserAdScreen")}, {"gamePromoAdClose"}},
        {"NativePromoScreen", make<NativePromoScreenState>,
         {{"revealedCount", 0}, {"canClose", false}},
         {adView("NativePromoScreen")}, {"nativePromoAdClose"}},
        {"AppWebInterstitialScreen", make<AppWebInterstitialScreenState>,
         {{"canClose", false}, {"ready", false}, {"loadFailed", false}, {"linkOpening", false}},
         {adView("AppWebInterstitialScreen")}, {"adCloseButton"}},
        {"GameTeaserFlipCard", nullptr, {{"flip", 0.0}, {"showsBack", false}},
         {adView("GameTeaserFlipCard"), {{"card", flipCard()}}}, {}},
    });
    DesktopWebViewWarmupService::instance().resetWarmUpForTesting();
}

// An area's own process-wide service, told to the probe.
class AreaNotifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};

AreaNotifier& areaNotifier() {
    static AreaNotifier notifier;
    return notifier;
}

// The probe itself: each kind of constructor work is seen.
class WorkingState : public QObject {
    Q_OBJECT
signals:
    void inputChanged();

public:
    enum class Work { none, ownSignal, clockTimer, qtTimer, preference, request, settings, areaService };
    explicit WorkingState(Work work) {
        switch (work) {
            case Work::none: break;
            // Its own wiring is no listening.
            case Work::ownSignal: connect(this, &WorkingState::inputChanged, this, [] {}); break;
            case Work::clockTimer: timer_.start(std::chrono::seconds(1), [] {}); break;
            case Work::qtTimer: startTimer(1000); break;
            case Work::preference:
                if (auto store = PreferencesStore::existingInstance()) store->getString(QStringLiteral("any_key_v1"));
                break;
            case Work::request: launch([] { return ApiClient::request(Json{{"method", "getCategoryList"}}); }); break;
            case Work::settings:
                connect(&AppSettings::instance(), &AppSettings::changed, this, [] {});
                settingsConnection_ = connect(&AppSettings::instance(), &AppSettings::storeFailed, this, [] {});
                break;
            case Work::areaService: connect(&areaNotifier(), &AreaNotifier::changed, this, [] {}); break;
        }
    }
    // A listener ended by hand is the state's all the same.
    ~WorkingState() override { disconnect(settingsConnection_); }

private:
    PeriodicTimer timer_;
    QMetaObject::Connection settingsConnection_;
};

TEST(ScreenStateProbe, SeesEachKindOfConstructorWork) {
    runTask(PreferencesStore::instance());
    test::ScreenStateProbe probe;
    using Work = WorkingState::Work;
    auto build = [&](Work work) {
        return probe.build([work](test::ScreenStateProbe&) { return new WorkingState(work); });
    };
    for (const Work quiet : {Work::none, Work::ownSignal}) {
        const auto none = build(quiet);
        EXPECT_EQ(none.timersStarted + none.requests + none.preferenceReads.size() + none.connections.size(), 0);
    }
    EXPECT_EQ(build(Work::clockTimer).timersStarted, 1);
    EXPECT_EQ(build(Work::qtTimer).timersStarted, 1);
    EXPECT_EQ(build(Work::preference).preferenceReads, QStringList{"any_key_v1"});
    // The probe's own check of a request waits for it however busy the machine.
    const auto request = probe.build([](test::ScreenStateProbe&) { return new WorkingState(Work::request); }, {},
                                     std::chrono::seconds(10));
    EXPECT_GE(request.requests, 1);
    EXPECT_EQ(build(Work::settings).connections, (QStringList{"AppSettings::changed", "AppSettings::storeFailed"}));
    EXPECT_TRUE(build(Work::areaService).connections.isEmpty()) << "not told";
    probe.watch(&areaNotifier(), QStringLiteral("AreaNotifier"));
    EXPECT_EQ(build(Work::areaService).connections, QStringList{"AreaNotifier::changed"});
}

}  // namespace
}  // namespace quorvinel

#include "screen_state_construction_test.moc"
