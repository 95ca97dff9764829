// The TV player against the stand-in: its title with a trailer and twelve
// episodes, probed and read on the stand-in's media, starts the first
// playable episode (the player itself is a fake here; the libmpv suite
// plays for real).
#include "core/catalog/anime_lookup.h"
#include "core/texts/translate.h"
#include "player/channel/native_player_channel.h"
#include "stand_in_client_test.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"
#include "tv/player/tv_built_in_player_screen_state.h"

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;
using namespace std::chrono_literals;

class TvPlayerStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        const QByteArray base = service.baseUrl().toUtf8();
        env.set("QUORVINEL_PLAYER_MIRRORS", base + ',' + base + ',' + base);
        ServerMirrors::instance().resetForTesting();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
    }
    void TearDown() override {
        player::NativePlayerChannel::instance().resetForTesting();
        setAppLanguageSource({});
        StandInClientTest::TearDown();
    }
};

TEST_F(TvPlayerStandInTest, TheTrailerSeriesStartsItsFirstEpisode) {
    const std::optional<AnimeDetails> title = runTask(lookupAnimeByIdOnServer(1042));
    ASSERT_TRUE(title);
    // The site post's trailer never reaches the title's list or the rail.
    for (const AnimeEpisodeLink& episode : title->episodes()) EXPECT_NE(episode.title, QStringLiteral("Трейлер"));

    QStringList opened;
    tv::TvPlayerServices services;
    services.openController = [&opened](QString url, HttpHeaders, player::OpenCheck check)
        -> Task<std::shared_ptr<player::EpisodeVideoController>> {
        check();
        opened << url;
        auto controller = std::make_shared<test::FakeVideoController>();
        controller->publishNow(test::FakeVideoController::readyValue());
        co_return controller;
    };
    services.showAdBreak = [](QObject*) { return Task<bool>::fromValue(true); };
    tv::TvBuiltInPlayerScreenState screen;
    screen.setServices(services);
    screen.setAnime(*title);
    screen.initialize();
    ASSERT_EQ(screen.rail().count(), 12);
    EXPECT_EQ(screen.rail().episodes()[0].title, QStringLiteral("1 серия"));
    ASSERT_TRUE(spinUntil([&] { return screen.controller() && !screen.loading(); }, 30s)) << screen.errorText().toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(screen.currentIndex(), 0);
    // The first episode's highest variant on the stand-in.
    EXPECT_TRUE(opened[0].startsWith(service.baseUrl())) << opened[0].toStdString();
    EXPECT_TRUE(opened[0].contains(QStringLiteral("/media/ep1/"))) << opened[0].toStdString();
    EXPECT_EQ(screen.qualities().last().label, QStringLiteral("Авто"));
    EXPECT_GE(screen.qualities().size(), 2);
    EXPECT_EQ(service.rejectedCount(), 0);
    screen.dispose();
}

}  // namespace
}  // namespace quorvinel
