// The voice-over player's state as its screen makes it: nothing starts
// before the page shows, every player opens at speed 1.0, volume 1.0 and the
// normal scale whatever the one before used, and the TV controls and the
// episode panel carry their names.

#include "kodik_screen_view_fixture.h"
#include "support/screen_state_probe.h"

namespace {

using quorvinel::test::StateRow;

QUrl kodikView(const char* file) {
    return QUrl(QStringLiteral("qrc:/Quorvinel/Player/Kodik/%1.qml").arg(QLatin1String(file)));
}

using PlayerKodikScreenScreenStateConstruction = KodikPlayerControlsTest;

TEST_F(PlayerKodikScreenScreenStateConstruction, KodikPlayer) {
    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Tv);
    ControlsScreen& shown = ready(controlsArgumentsAt(5), true);
    const QVariantMap withState{{"screenState", QVariant::fromValue(static_cast<KodikPlayerScreenState*>(&shown))}};
    const auto makeScreen = [](quorvinel::test::ScreenStateProbe&) -> QObject* {
        return new KodikPlayerScreenState(controlsArgumentsAt(5));
    };
    const QVariantMap fresh{{"volume", 1.0},         {"playbackRate", 1.0},    {"scaleMode", 0},
                            {"episodeListOpen", true}, {"pageReady", false},   {"pageFailed", false},
                            {"searchQuery", QString()}, {"started", false}};
    quorvinel::test::ScreenStateProbe probe;
    probe.checkAll({
        {"KodikPlayerScreen", makeScreen, fresh, {}, {},
         [](QObject* state) {
             // What this player changes does not reach the next one.
             auto* player = static_cast<KodikPlayerScreenState*>(state);
             player->pressVolume(0.25);
             player->cycleScaleMode();
         }},
        {"KodikPlayerScreen opened again", makeScreen, fresh},
        {"KodikTvControlPanel", nullptr, {}, {kodikView("KodikTvControlPanel"), withState},
         {"kodikTvPreviousEpisode", "kodikTvNextEpisode", "kodikTvRewind10", "kodikTvPlayPause", "kodikTvForward10",
          "kodikTvQuality", "kodikTvSpeed", "kodikTvScale"}},
        {"KodikEpisodePanel", nullptr, {}, {kodikView("KodikEpisodePanel"), withState}, {"kodikPlaylistSearch"}},
        {"KodikPlayerScreen's own controls", nullptr, {}, {kodikView("KodikPlayerScreen")},
         {"kodikPlayerSurface", "kodikPlayerClose", "kodikPlayerRetry"}},
    });
    EXPECT_EQ(shown.playbackRate(), 1.0);
}

}  // namespace
