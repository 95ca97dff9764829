// The player choice per title: resolution from memory, the stored key and
// the settings default, corrected by what the title offers; the viewer's pick.

#include "core/prefs/preferences_store.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/watch_test_titles.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel::watch {
namespace {

using test::FakeVideoController;
using test::runTask;

AnimeDetails titleWith(bool kodik, bool episodeLinks, qint64 id) {
    AnimeDetails::Fields f = test_titles::plainTitle(3, id).fields();
    if (!episodeLinks) {
        for (AnimeEpisodeLink& episode : f.episodes) episode.link = QStringLiteral("  ");
    }
    if (kodik) f.kodikUrl = QStringLiteral("https://kodik.example.invalid/serial/%1").arg(id);
    return AnimeDetails(f);
}

class PlayerChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        PreferencesStore::resetInstanceForTesting();
        AnimeWatchTabHooks::resetForTesting();
        AnimeWatchTabState::rememberedPlayerChoices().clear();
        runTask(AppSettings::instance().load());
    }
    void TearDown() override {
        AnimeWatchTabState::rememberedPlayerChoices().clear();
        AppSettings::instance().setDefaultPlayerMode(QStringLiteral("internal"));
        AnimeWatchTabHooks::resetForTesting();
        PreferencesStore::resetInstanceForTesting();
        setAppLanguageSource({});
    }
    std::shared_ptr<PreferencesStore> store() { return runTask(PreferencesStore::instance()); }

    test::TempAppData appData;
    test::FakeClock clock;
};

TEST_F(PlayerChoiceTest, ResolutionTable) {
    struct Row {
        const char* name;
        bool kodik, links, downloadsOnly;
        const char* memory;   // nullptr: none
        const char* stored;   // nullptr: none
        const char* setting;
        PlayerChoice resolved;
        bool selector;
    };
    const Row rows[] = {
        {"no voice link: a stored voice plays internal", false, true, false, nullptr, "voice", "internal",
         PlayerChoice::Internal, false},
        {"no episode link: internal default plays voice", true, false, false, nullptr, nullptr, "internal",
         PlayerChoice::Voice, false},
        {"no episode link: a stored internal plays voice", true, false, false, nullptr, "internal", "internal",
         PlayerChoice::Voice, false},
        {"neither: the stored value stays", false, false, false, nullptr, "voice", "internal", PlayerChoice::Voice,
         false},
        {"an empty code is internal", true, true, false, nullptr, "", "voice", PlayerChoice::Internal, true},
        {"memory wins over the key", true, true, false, "internal", "voice", "voice", PlayerChoice::Internal, true},
        {"the key over the default", true, true, false, nullptr, "voice", "internal", PlayerChoice::Voice, true},
        {"the default", true, true, false, nullptr, nullptr, "voice", PlayerChoice::Voice, true},
        {"downloads only offers no selector", true, true, true, nullptr, nullptr, "internal", PlayerChoice::Internal,
         false},
    };
    qint64 id = 500;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ++id;
        AppSettings::instance().setDefaultPlayerMode(QString::fromLatin1(row.setting));
        if (row.memory) AnimeWatchTabState::rememberedPlayerChoices().insert(id, QString::fromLatin1(row.memory));
        if (row.stored) {
            runTask(store()->setString(AnimeWatchTabState::_playerChoiceKey(id), QString::fromUtf8(row.stored)));
        }
        AnimeWatchTabState tab;
        tab.setAnime(titleWith(row.kodik, row.links, id));
        tab.setDownloadsOnly(row.downloadsOnly);
        runTask(tab._resolvePlayerChoice());
        EXPECT_EQ(tab.playerChoice(), row.resolved);
        EXPECT_EQ(tab._isPlayerSelectorShown(), row.selector);
        // Resolution never writes the memory or the key.
        EXPECT_EQ(AnimeWatchTabState::rememberedPlayerChoices().contains(id), row.memory != nullptr);
        EXPECT_EQ(store()->getString(AnimeWatchTabState::_playerChoiceKey(id)).has_value(), row.stored != nullptr);
    }
}

TEST_F(PlayerChoiceTest, APickIsRememberedOnlyWhenOfferedAndTheVoicePlayerOnlyPauses) {
    AnimeWatchTabState tab;
    tab.setAnime(titleWith(true, true, 77));
    auto controller = std::make_shared<FakeVideoController>();
    player::PlayerValue value = FakeVideoController::readyValue(std::chrono::minutes(24));
    value.isPlaying = true;
    controller->publishNow(value);
    tab.mutableFields().controller = controller;
    tab._applyEpisodeSelection(tab.anime().episodes()[1], 1, std::nullopt);

    runTask(tab._onPlayerChoiceChanged(std::nullopt));
    EXPECT_TRUE(tab.isInternalPlayerChosen()) << "a null pick is ignored";
    runTask(tab._onPlayerChoiceChanged(PlayerChoice::Voice));
    EXPECT_TRUE(tab.isVoicePlayerChosen());
    EXPECT_EQ(controller->count(FakeVideoController::Op::Pause), 1);
    EXPECT_EQ(AnimeWatchTabState::rememberedPlayerChoices().value(77), "voice");
    EXPECT_EQ(store()->getString(AnimeWatchTabState::_playerChoiceKey(77)), "voice");
    // Back to the internal player: not resumed, the area shows its placeholder.
    controller->publishNow(FakeVideoController::readyValue(std::chrono::minutes(24)));
    runTask(tab._onPlayerChoiceChanged(PlayerChoice::Internal));
    EXPECT_EQ(controller->count(FakeVideoController::Op::Play), 0);
    EXPECT_FALSE(tab.fields().episodeSelected);
    EXPECT_TRUE(tab.fields().showContinuePrompt);
    EXPECT_EQ(store()->getString(AnimeWatchTabState::_playerChoiceKey(77)), "internal");

    // A title with one player offered: a pick is not stored.
    AnimeWatchTabState single;
    single.setAnime(titleWith(false, true, 78));
    runTask(single._onPlayerChoiceChanged(PlayerChoice::Internal));
    EXPECT_FALSE(AnimeWatchTabState::rememberedPlayerChoices().contains(78));
    EXPECT_FALSE(store()->getString(AnimeWatchTabState::_playerChoiceKey(78)));
}

// A record that offers one player makes the tab play in it without storing
// anything; the viewer's pick is back once a record offers both.
TEST_F(PlayerChoiceTest, ARecordOfferingOnePlayerIsPlayedInItAndThePickComesBack) {
    AnimeWatchTabState tab;
    tab.setAnime(titleWith(true, true, 90));
    runTask(tab._onPlayerChoiceChanged(PlayerChoice::Voice));
    ASSERT_TRUE(tab.isVoicePlayerChosen());
    tab.setAnime(titleWith(false, true, 90));
    EXPECT_TRUE(tab.isInternalPlayerChosen()) << "no voice-over link any more";
    EXPECT_EQ(AnimeWatchTabState::rememberedPlayerChoices().value(90), "voice");
    EXPECT_EQ(store()->getString(AnimeWatchTabState::_playerChoiceKey(90)), "voice");
    AnimeWatchTabState rebuilt;
    rebuilt.setAnime(titleWith(true, true, 90));
    runTask(rebuilt._resolvePlayerChoice());
    EXPECT_TRUE(rebuilt.isVoicePlayerChosen());
    // Downloads only: the internal player alone.
    rebuilt.setDownloadsOnly(true);
    EXPECT_TRUE(rebuilt.isInternalPlayerChosen());
}

}  // namespace
}  // namespace quorvinel::watch
