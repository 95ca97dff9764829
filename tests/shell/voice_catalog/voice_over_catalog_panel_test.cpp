// The voice-over catalog as the watch tab's panel: its registration, and a
// launch of the catalog opening the voice-over player through the tab with
// the ticket completed once the player closed.

#include "core/progress/kodik_watch_progress_store.h"
#include "core/progress/scoped_store_test_base.h"
#include "core/texts/translate.h"
#include "player/kodik/catalog/kodik_launch_request.h"
#include "player/kodik/catalog/kodik_launch_ticket.h"
#include "player/sources/voice_player_args.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/voice_catalog/voice_over_catalog_panel.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

class VoiceOverCatalogPanelTest : public test::ScopedStoreTestBase<KodikWatchProgressStore> {
protected:
    void SetUp() override {
        ScopedStoreTestBase::SetUp();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        watch::AnimeWatchTabHooks::resetForTesting();
        registerVoiceOverCatalogPanel();
        player::setVoicePlayerLauncher([this](player::VoicePlayerArgs args) -> Task<void> {
            shown.push_back(std::move(args));
            co_await closed.task();
        });
        watch::AnimeWatchTabHooks::instance().saveProgressOnce = [](watch::AnimeWatchTabState&) -> Task<void> {
            co_return;
        };
        watch::AnimeWatchTabHooks::instance().watchPresence = [](watch::AnimeWatchTabState&, bool) {};
    }
    void TearDown() override {
        player::setVoicePlayerLauncher({});
        watch::AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
        ScopedStoreTestBase::TearDown();
    }

    std::vector<player::VoicePlayerArgs> shown;
    Completer<void> closed;
};

TEST_F(VoiceOverCatalogPanelTest, ALaunchOpensThePlayerAndCompletesItsTicketWhenItCloses) {
    const watch::AnimeWatchTabHooks& hooks = watch::AnimeWatchTabHooks::instance();
    EXPECT_EQ(hooks.voiceOverCatalogPanelSource.toString(),
              "qrc:/Quorvinel/Player/Kodik/Catalog/KodikVoiceCatalog.qml");
    ASSERT_TRUE(hooks.openVoiceOverChoice);

    AnimeDetails::Fields f;
    f.id = 1001;
    f.title = QStringLiteral("Demo");
    f.kodikUrl = QStringLiteral("https://kodik-player.invalid/serial/1001/demo/720p");
    watch::AnimeWatchTabState tab;
    tab.setAnime(AnimeDetails(f));

    KodikLaunchRequest request;
    request.url = QStringLiteral("https://kodik-player.invalid/serial/1001/demo/720p?episode=5&season=2");
    request.link = QStringLiteral("https://kodik-player.invalid/seria/5/x/720p");
    request.translation.id = QStringLiteral("610");
    request.translation.title = QStringLiteral("Studio");
    request.season = 2;
    request.episode = 5;
    KodikWatchProgress resume;
    resume.animeId = 1001;
    resume.episode = 5;
    resume.season = 2;
    resume.positionSeconds = 300;
    request.resumeProgress = resume;
    request.startFromBeginning = false;
    auto* ticket = new KodikLaunchTicket;
    const Task<void> done = ticket->closed();
    tab.onVoiceOverChoice(QVariantMap{{QStringLiteral("request"), QVariant::fromValue(request)},
                                      {QStringLiteral("ticket"), QVariant::fromValue<QObject*>(ticket)}});
    EXPECT_TRUE(test::spinUntil([&] { return !shown.empty(); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].playerUrl, request.url);
    EXPECT_EQ(shown[0].episode, 5);
    EXPECT_EQ(shown[0].season, 2);
    EXPECT_EQ(shown[0].startPositionSeconds, 300);
    EXPECT_FALSE(shown[0].startFromBeginning);
    ASSERT_TRUE(shown[0].translation);
    EXPECT_EQ(shown[0].translation->id, "610");
    EXPECT_FALSE(done.isReady());
    closed.complete();
    EXPECT_TRUE(test::spinUntil([&] { return done.isReady(); }));
    EXPECT_TRUE(ticket->opened());
    delete ticket;
}

}  // namespace
}  // namespace quorvinel
