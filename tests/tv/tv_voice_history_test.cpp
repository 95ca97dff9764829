// The TV page of the voice-over history: one card per title, newest first,
// its clock and age texts, the reopening of an entry and its loads.

#include "core/errors.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "tv/voice/tv_voice_history_page_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimeZone>

namespace quorvinel::tv {
namespace {

using test::runTask;

KodikWatchProgress historyEntryOf(qint64 animeId, qint64 updatedAt, qint64 position = 100, qint64 duration = 1440) {
    KodikWatchProgress entry;
    entry.animeId = animeId;
    entry.title = QStringLiteral("Тайтл %1").arg(animeId);
    entry.iframeUrl = QStringLiteral("https://kodik-player.invalid/seria/1/x/720p");
    entry.updatedAt = updatedAt;
    entry.positionSeconds = position;
    entry.durationSeconds = duration;
    entry.episode = 3;
    entry.season = 1;
    entry.translationId = 610;
    entry.translationTitle = QStringLiteral("Студия");
    return entry;
}

TEST(TvVoiceHistoryCards, OnePerTitleNewestFirstAtMost64) {
    std::vector<KodikWatchProgress> entries{historyEntryOf(1, 100), historyEntryOf(2, 150), historyEntryOf(1, 200), historyEntryOf(0, 900),
                                            historyEntryOf(3, 150, 50), historyEntryOf(3, 150, 70)};
    const QList<KodikWatchProgress> cards = TvVoiceHistoryPageState::historyCards(entries);
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0].animeId, 1);
    EXPECT_EQ(cards[0].updatedAt, 200);
    EXPECT_EQ(cards[1].animeId, 2) << "equal times keep the order first seen";
    EXPECT_EQ(cards[2].positionSeconds, 70) << "equal times: the larger position";

    std::vector<KodikWatchProgress> many;
    for (int i = 1; i <= 70; ++i) many.push_back(historyEntryOf(i, 1000 + i));
    const QList<KodikWatchProgress> cut = TvVoiceHistoryPageState::historyCards(many);
    ASSERT_EQ(cut.size(), 64);
    EXPECT_EQ(cut.first().animeId, 70);
    EXPECT_EQ(cut.last().animeId, 7);
}

TEST(TvVoiceHistoryTexts, ClockAndSubtitle) {
    const struct {
        qint64 seconds;
        const char* text;
    } clocks[] = {{-5, "0:00"}, {0, "0:00"}, {65, "1:05"}, {754, "12:34"}, {1440, "24:00"}, {3725, "1:02:05"},
                  {90000, "24:00:00"}};
    for (const auto& row : clocks) {
        EXPECT_EQ(TvVoiceHistoryPageState::clockText(row.seconds), QString::fromUtf8(row.text)) << row.seconds;
    }
    KodikWatchProgress entry = historyEntryOf(1, 100, 754, 0);
    EXPECT_EQ(TvVoiceHistoryPageState::subtitleText(entry), QStringLiteral("3 серия • Студия • Позиция: 12:34"));
    entry.durationSeconds = 1440;
    entry.episodeTitle = QStringLiteral("Старый маяк");
    EXPECT_EQ(TvVoiceHistoryPageState::subtitleText(entry), QStringLiteral("Старый маяк • Студия • 12:34 / 24:00"));
    entry = historyEntryOf(1, 100, 0, 0);
    entry.episode.reset();
    entry.translationTitle.clear();
    EXPECT_EQ(TvVoiceHistoryPageState::subtitleText(entry), QStringLiteral("Фильм"));
}

TEST(TvVoiceHistoryTexts, AgesInLocalTimeAcrossADaylightSavingDay) {
    // Berlin moves its clocks forward on 31 March 2024.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const QDateTime now(QDate(2024, 3, 31), QTime(12, 0));
    const qint64 t = now.toSecsSinceEpoch();
    const struct {
        qint64 updatedAt;
        const char* text;
    } rows[] = {
        {0, ""},
        {t + 3600, "только что"},
        {t - 30, "только что"},
        {t - 59 * 60, "59 мин. назад"},
        {t - 5 * 3600, "5 ч. назад"},
        {QDateTime(QDate(2024, 3, 30), QTime(13, 0)).toSecsSinceEpoch(), "22 ч. назад"},
        {t - 3 * 86400, "3 дн. назад"},
        {QDateTime(QDate(2024, 3, 23), QTime(12, 0)).toSecsSinceEpoch(), "23.03.2024"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TvVoiceHistoryPageState::ageText(row.updatedAt, now), QString::fromUtf8(row.text)) << row.updatedAt;
    }
    qunsetenv("TZ");
    tzset();
}

TEST(TvVoiceHistoryOpening, ArgumentsFromTheEntry) {
    KodikWatchProgress entry = historyEntryOf(5, 100, 600, 1440);
    entry.windowsStorageSnapshot = QStringLiteral("{\"a\":1}");
    entry.sourceKodikUrl = QStringLiteral("  ");
    std::optional<KodikPlayerScreenArguments> a = TvVoiceHistoryPageState::playerArgumentsFor(entry);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->playerUrl, entry.iframeUrl);
    EXPECT_EQ(a->sourceLink, entry.iframeUrl);
    EXPECT_EQ(a->startPositionSeconds.value_or(-1), 600);
    EXPECT_FALSE(a->startFromBeginning);
    EXPECT_FALSE(a->lockTranslation);
    EXPECT_FALSE(a->translation);
    EXPECT_EQ(a->translationId.value_or(0), 610);
    EXPECT_EQ(a->storageSnapshot, entry.windowsStorageSnapshot);

    entry.positionSeconds = 1439;  // completed
    EXPECT_EQ(TvVoiceHistoryPageState::playerArgumentsFor(entry)->startPositionSeconds.value_or(-1), 0);

    entry.iframeUrl = QStringLiteral(" ");
    entry.sourceKodikUrl = QStringLiteral(" https://kodik-player.invalid/serial/5 ");
    EXPECT_EQ(TvVoiceHistoryPageState::playerArgumentsFor(entry)->playerUrl,
              QStringLiteral("https://kodik-player.invalid/serial/5"));
    entry.sourceKodikUrl.clear();
    EXPECT_FALSE(TvVoiceHistoryPageState::playerArgumentsFor(entry));
    entry.title = QStringLiteral("  ");
    entry.iframeUrl = QStringLiteral("https://kodik-player.invalid/x");
    EXPECT_EQ(TvVoiceHistoryPageState::playerArgumentsFor(entry)->title, QStringLiteral("Плеер озвучек"));
}

TEST(TvVoiceHistoryLoading, RefreshKeepsCardsFailureShowsTextAndThePlayerReloads) {
    test::FakeClock clock;
    std::vector<KodikWatchProgress> stored{historyEntryOf(1, 100), historyEntryOf(2, 200)};
    Completer<std::vector<KodikWatchProgress>> pending;
    bool hold = false, fail = false;
    QList<KodikPlayerScreenArguments> opened;
    Completer<void> playerClosed;
    TvVoiceHistoryPageState state;
    state.loadEntries = [&]() -> Task<std::vector<KodikWatchProgress>> {
        if (fail) throw MessageException(QStringLiteral("store"));
        if (hold) co_return co_await pending.task();
        co_return stored;
    };
    state.openPlayer = [&](KodikPlayerScreenArguments a) -> Task<void> {
        opened << a;
        co_await playerClosed.task();
    };
    const auto settle = [&] {
        clock.advance(std::chrono::milliseconds(0));
        QCoreApplication::processEvents();
    };
    EXPECT_TRUE(state.loading());
    state.created();
    settle();
    EXPECT_FALSE(state.loading());
    ASSERT_EQ(state.count(), 2);
    EXPECT_EQ(state.items()[0].animeId, 2);

    hold = true;
    state.refresh();
    settle();
    EXPECT_TRUE(state.loading());
    EXPECT_EQ(state.count(), 2) << "a refresh keeps the cards";
    hold = false;
    pending.complete(stored);
    settle();

    fail = true;
    state.refresh();
    settle();
    EXPECT_EQ(state.errorText(), QStringLiteral("Не удалось загрузить историю озвучки."));
    EXPECT_EQ(state.count(), 2);
    fail = false;

    state.openAt(1);
    settle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].animeId, 1);
    stored.push_back(historyEntryOf(1, 300));
    playerClosed.complete();
    settle();
    EXPECT_TRUE(state.errorText().isEmpty());
    EXPECT_EQ(state.items()[0].animeId, 1) << "the title just watched comes first";
    state.dispose();
}

}  // namespace
}  // namespace quorvinel::tv
