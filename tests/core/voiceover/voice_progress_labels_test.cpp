#include "core/voiceover/kodik_catalog.h"
#include "core/voiceover/voice_progress_labels.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TEST(VoiceProgressLabelsTest, PlayerClock) {
    const std::pair<qint64, const char*> cases[] = {
        {-5, "0:00"},     {0, "0:00"},        {7, "0:07"},        {90, "1:30"},        {1440, "24:00"},
        {3599, "59:59"},  {3600, "1:00:00"},  {3725, "1:02:05"},  {86400, "24:00:00"}, {90000, "24:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(formatPlayerClock(seconds), text) << seconds;
}

TEST(VoiceProgressLabelsTest, EpisodeLabelAndPicture) {
    KodikWatchProgress progress;
    EXPECT_EQ(episodeDisplayLabel(progress), "Фильм");
    progress.episode = 3;
    EXPECT_EQ(episodeDisplayLabel(progress), "3 серия");
    progress.episodeTitle = "  Пролог  ";
    EXPECT_EQ(episodeDisplayLabel(progress), "Пролог");

    EXPECT_EQ(recentItemImageUrl(progress), "");
    progress.posterUrl = " /p.jpg ";
    EXPECT_EQ(recentItemImageUrl(progress), "/p.jpg");
    progress.screenshotUrl = " https://s/1.jpg ";
    EXPECT_EQ(recentItemImageUrl(progress), "https://s/1.jpg");
}

TEST(VoiceProgressLabelsTest, FirstUsableUrlTakesAWebAddressElseASchemelessText) {
    struct Case {
        QStringList candidates;
        const char* expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{"", "  "}, ""},
        {{"/seria/1", "https://player.example/seria/1"}, "https://player.example/seria/1"},
        {{"javascript:alert(1)", "file:///etc/passwd", "/seria/2"}, "/seria/2"},
        {{"javascript:alert(1)"}, ""},
        {{"file:///x", "data:text/html,x"}, ""},
        // Normalised first: a link without its scheme is taken as https.
        {{"//host/only", "http:/nohost"}, "https://host/only"},
        {{"http:/nohost"}, ""},
        {{"", "Серия", "https://player.example/s/3"}, "https://player.example/s/3"},
        {{" Серия "}, "Серия"},
        {{"[video=//kodik.example/seria/9]"}, "https://kodik.example/seria/9"},
        {{"HTTP://A.example/x", "https://b.example"}, "HTTP://A.example/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(firstUsableUrl(c.candidates), c.expected) << c.candidates.join(',').toStdString();
    // Where only a web address may go, a word or a path gives nothing.
    EXPECT_EQ(firstWebAddress({"Серия", "/seria/1"}), "");
    EXPECT_EQ(firstWebAddress({"/seria/1", "//kodik.example/s"}), "https://kodik.example/s");
}

}  // namespace
}  // namespace quorvinel
