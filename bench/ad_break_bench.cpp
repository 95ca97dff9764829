// One ad break decided from a cached configuration: the profile check, the
// variant and card rotation through the preferences store and the choice of
// the page, up to a page factory that answers at once. It lies on the road to
// playback whenever an episode starts.
//
//   build/bench/bench_ad_break --benchmark_repetitions=5
#include "core/ads/remote_ad_service.h"
#include "core/prefs/json_file_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "core/ui/form_factor_context.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace quorvinel;

namespace {

template <class T>
decltype(auto) await(Task<T> task) {
    while (!task.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return task.result();
}

const char kConfig[] = R"({"enabled":true,"ads":[
  {"id":"a","type":"teaser","items":[{"title":"1"},{"title":"2"},{"title":"3"},{"title":"4"},{"title":"5"},{"title":"6"}]},
  {"id":"b","type":"game","items":[{"title":"1"},{"title":"2"}]},
  {"id":"c","url":"https://ads.test/page"}]})";

void BM_CachedAdBreakDecision(benchmark::State& state) {
    QTemporaryDir dir;
    auto platform = std::make_shared<JsonFilePreferencesPlatform>(dir.filePath(QStringLiteral("preferences.json")));
    auto store = await(PreferencesStore::create(platform));
    RemoteAdService& ads = RemoteAdService::instance();
    ads.setPreferencesSourceForTesting([store] { return Task<std::shared_ptr<PreferencesStore>>::fromValue(store); });
    ads.setCachedConfigForTesting(RemoteAdPlacement::Desktop,
                                  RemoteAdConfig::fromJson(Json::parse(kConfig), std::nullopt));
    int pages = 0;
    RemoteAdService::setPageFactory([&pages](QObject*, AdPageRequest) {
        ++pages;
        return Task<std::optional<bool>>::fromValue(true);
    });
    QObject owner;
    AdBreakContext context = AdBreakContext::of(&owner);
    context.formFactor = [] {
        return FormFactorContext(QSizeF(1280, 720), 1, TargetPlatform::Linux, AppUiMode::Desktop);
    };
    for (auto _ : state) benchmark::DoNotOptimize(await(ads.showAdBreak(context)));
    await(store->flush());
    RemoteAdService::setPageFactory({});
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CachedAdBreakDecision)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
