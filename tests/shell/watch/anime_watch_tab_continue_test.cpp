#include "core/texts/translate.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/watch_test_titles.h"

#include <gtest/gtest.h>

namespace quorvinel::watch {
namespace {

using test_titles::plainTitle;

AnimeDetails titleWith(bool voiceLink, qint64 id = 9201) {
    AnimeDetails::Fields f = plainTitle(6, id).fields();
    if (voiceLink) f.kodikUrl = QStringLiteral("//kodik.example.invalid/serial/9201");
    return AnimeDetails(f);
}

class ContinueAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        AnimeWatchTabHooks::resetForTesting();
    }
    void TearDown() override {
        AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
    }
    void openEpisode(AnimeWatchTabState& tab, int index) {
        tab.mutableFields().currentEpisode = tab.anime().episodes()[index];
        tab.mutableFields().episodeSelected = true;
    }
};

TEST_F(ContinueAreaTest, FormFollowsTheChoiceTheOfferedPlayersAndTheHiddenCard) {
    const struct {
        const char* name;
        bool voiceLink;
        bool voiceChosen;
        bool episodeOpen;
        bool dragging;
        const char* form;
    } rows[] = {
        {"both players, nothing open", true, false, false, false, "row"},
        {"both players, an episode open", true, false, true, false, "selector"},
        {"both players, list dragged", true, false, true, true, "selector"},
        {"one player, nothing open", false, false, false, false, "card"},
        {"one player, an episode open", false, false, true, false, "none"},
        {"voice-over chosen, both offered", true, true, false, false, "selector"},
        {"voice-over chosen, one offered", false, true, false, false, "none"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AnimeWatchTabState tab;
        tab.setAnime(titleWith(row.voiceLink));
        if (row.voiceChosen) tab.setChosenPlayer(QStringLiteral("voice"));
        tab.mutableFields().playerError.reset();
        if (row.episodeOpen) openEpisode(tab, 1);
        if (row.dragging) tab._onListScrollNotification(QStringLiteral("update"), true, false);
        EXPECT_EQ(tab.listScrollActive(), row.dragging);
        EXPECT_EQ(tab.continueAreaForm(), QString::fromLatin1(row.form));
    }
}

TEST_F(ContinueAreaTest, CardTextsForEachContinueState) {
    const struct {
        const char* name;
        std::optional<int> continueIndex;
        qint64 position;
        qint64 id;
        bool header;
        const char* title;
        const char* line;
        const char* button;
        bool clear;
    } rows[] = {
        {"no continue", std::nullopt, 0, 9201, false, "Начать просмотр", "Начать с 1 серии", "Смотреть", true},
        {"no continue, header", std::nullopt, 0, 9201, true, "Начать просмотр", "С 1 серии", "Смотреть", true},
        {"fifth episode at 12:05", 4, 725, 9201, false, "Продолжить просмотр", "Вы на: 5 серия (12:05)", "Продолжить",
         true},
        {"fifth episode, header", 4, 725, 9201, true, "Продолжить просмотр", "5 серия • 12:05", "Продолжить", true},
        {"no position", 0, 0, 9201, false, "Продолжить просмотр", "Вы на: 1 серия (00:00)", "Продолжить", true},
        {"index equal to the count", 6, 30, 9201, false, "Начать просмотр", "Начать с 1 серии", "Смотреть", true},
        {"negative index", -1, 30, 9201, true, "Начать просмотр", "С 1 серии", "Смотреть", true},
        {"title id 0", 2, 61, 0, false, "Продолжить просмотр", "Вы на: 3 серия (01:01)", "Продолжить", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AnimeWatchTabState tab;
        tab.setAnime(plainTitle(6, row.id));
        tab.mutableFields().continueEpisodeIndex = row.continueIndex;
        tab.mutableFields().continuePositionSeconds = row.position;
        const QVariantMap card = tab.continueCard(row.header);
        EXPECT_EQ(card.value("title").toString(), QString::fromUtf8(row.title));
        EXPECT_EQ(card.value("line").toString(), QString::fromUtf8(row.line));
        EXPECT_EQ(card.value("button").toString(), QString::fromUtf8(row.button));
        EXPECT_EQ(card.value("clearShown").toBool(), row.clear);
        EXPECT_EQ(card.value("hasContinue").toBool(), QString::fromUtf8(row.button) == "Продолжить");
    }
}

// A list that shrank below the stored index offers the first episode again.
TEST_F(ContinueAreaTest, AContinueIndexBeyondAShrunkListIsNoContinue) {
    AnimeWatchTabState tab;
    tab.setAnime(plainTitle(6));
    tab.mutableFields().continueEpisodeIndex = 4;
    EXPECT_TRUE(tab.continueCard(false).value("hasContinue").toBool());
    tab.setAnime(plainTitle(3));
    EXPECT_FALSE(tab.continueCard(false).value("hasContinue").toBool());
    EXPECT_EQ(tab.continueCard(false).value("button").toString(), "Смотреть");
}

TEST_F(ContinueAreaTest, ScrollNotificationsHideTheCardOnlyWhileTheViewerDragsDuringPlayback) {
    struct Step {
        const char* kind;
        bool active;
        bool tabScrolling;
        bool expected;
    };
    const struct {
        const char* name;
        bool episodeOpen;
        std::vector<Step> steps;
    } rows[] = {
        {"drag, then the end", true, {{"update", true, false, true}, {"update", true, false, true}, {"end", false, false, false}}},
        {"an update not caused by a drag", true, {{"update", false, false, false}}},
        {"direction changes", true, {{"direction", true, false, true}, {"direction", false, false, false}}},
        {"the tab's own scroll only ends", true,
         {{"direction", true, true, false}, {"update", true, true, false}, {"update", true, false, true},
          {"direction", false, true, true}, {"end", false, true, false}}},
        {"no episode open", false, {{"update", true, false, false}, {"direction", true, false, false}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AnimeWatchTabState tab;
        tab.setAnime(plainTitle(6));
        if (row.episodeOpen) openEpisode(tab, 0);
        int changes = 0;
        QObject::connect(&tab, &AnimeWatchTabState::changed, [&] { ++changes; });
        bool last = false;
        int flips = 0;
        for (const Step& step : row.steps) {
            EXPECT_FALSE(tab._onListScrollNotification(QString::fromLatin1(step.kind), step.active, step.tabScrolling))
                << "the notification travels on";
            EXPECT_EQ(tab.listScrollActive(), step.expected) << step.kind;
            flips += tab.listScrollActive() != last;
            last = tab.listScrollActive();
        }
        EXPECT_EQ(changes, flips) << "one rebuild per change, none for a repeat";
    }
    // Closing the episode: the next notification clears the flag.
    AnimeWatchTabState tab;
    tab.setAnime(plainTitle(6));
    openEpisode(tab, 0);
    tab._onListScrollNotification(QStringLiteral("update"), true, false);
    tab.mutableFields().episodeSelected = false;
    tab._onListScrollNotification(QStringLiteral("update"), true, false);
    EXPECT_FALSE(tab.listScrollActive());
}

}  // namespace
}  // namespace quorvinel::watch
