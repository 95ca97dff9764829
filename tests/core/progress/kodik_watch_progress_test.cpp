#include "progress_test_support.h"

#include <cmath>
#include <limits>

using quorvinel::dumpJsonText;
using quorvinel::FormatException;
using quorvinel::Json;
using quorvinel::KodikWatchProgress;
using quorvinel::test::json;
using quorvinel::test::record;

namespace {

KodikWatchProgress progressAt(qint64 position, qint64 duration) {
    KodikWatchProgress r;
    r.animeId = 1;
    r.positionSeconds = position;
    r.durationSeconds = duration;
    return r;
}

// ---- reading ---------------------------------------------------------------

TEST(KodikWatchProgressFromJson, IntegerLikeFieldsAndTheirClamps) {
    struct Row {
        const char* name;
        Json value;
        qint64 position;
    } rows[] = {
        {"integer", 125, 125},          {"text", "125", 125},        {"spaced text", " 125 ", 125},
        {"real", 12.9, 12},             {"negative real", -0.7, 0},  {"above the day", 99999, 86400},
        {"negative", -5, 0},            {"word", "abc", 0},          {"text real", "12.5", 0},
        {"huge real", 1e300, 86400},    {"NaN", std::nan(""), 0},    {"infinity", INFINITY, 86400},
        {"huge unsigned", std::numeric_limits<quint64>::max(), 86400},
        {"text beyond 64 bits", "99999999999999999999", 0},          {"bool", true, 0},
        {"null", nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Json map = {{"animeId", 7}, {"positionSeconds", row.value}, {"durationSeconds", row.value}};
        const auto r = KodikWatchProgress::fromJson(map);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->positionSeconds, row.position);
        EXPECT_EQ(r->durationSeconds, row.position);
    }
}

TEST(KodikWatchProgressFromJson, TitleIdDecidesWhetherThereIsARecord) {
    struct Row {
        const char* text;
        std::optional<qint64> id;
    } rows[] = {{R"({"animeId": 42})", 42},  {R"({"animeId": "42"})", 42}, {R"({"animeId": 42.8})", 42},
                {R"({"animeId": 0})", {}},   {R"({"animeId": -3})", {}},  {R"({"animeId": "abc"})", {}},
                {R"({"anime_id": 42})", {}}, {R"({})", {}},               {R"([1])", {}}};
    for (const Row& row : rows) {
        const auto r = KodikWatchProgress::fromJson(json(row.text));
        EXPECT_EQ(r ? std::optional<qint64>(r->animeId) : std::nullopt, row.id) << row.text;
    }
}

TEST(KodikWatchProgressFromJson, OptionalNumbersTimesAndFallbacks) {
    const auto r = record(R"({"animeId": 1, "episode": "3", "season": 0, "translationId": -2,
        "updatedAt": 9999999999, "updated_at_ms": 99999999999999,
        "episode_title": " Ep ", "screenshot_url": 5, "poster_url": "p", "source_kodik_url": " s ",
        "title": "  T  ", "iframeUrl": null})");
    EXPECT_EQ(r.episode, 3);
    EXPECT_EQ(r.season, std::nullopt);
    EXPECT_EQ(r.translationId, std::nullopt);
    EXPECT_EQ(r.updatedAt, KodikWatchProgress::kMaxUpdatedAt);
    EXPECT_EQ(r.updatedAtMs, KodikWatchProgress::kMaxUpdatedAtMs);
    EXPECT_EQ(r.episodeTitle, "Ep");
    EXPECT_EQ(r.screenshotUrl, "5");
    EXPECT_EQ(r.posterUrl, "p");
    EXPECT_EQ(r.sourceKodikUrl, "s");
    EXPECT_EQ(r.title, "T");
    EXPECT_EQ(r.iframeUrl, "");

    // The camelCase key wins over its snake_case twin; negative times read 0.
    const auto both = record(R"({"animeId": 1, "updatedAt": -4, "updatedAtMs": 5, "updated_at_ms": 6,
        "episodeTitle": "camel", "episode_title": "snake"})");
    EXPECT_EQ(both.updatedAt, 0);
    EXPECT_EQ(both.updatedAtMs, 5);
    EXPECT_EQ(both.episodeTitle, "camel");
}

TEST(KodikWatchProgressFromJson, TextFieldOfAnotherTypeMakesTheRecordUnreadable) {
    for (const char* text : {R"({"animeId": 1, "title": 5})", R"({"animeId": 1, "iframeUrl": []})",
                             R"({"animeId": 1, "translationTitle": {"a": 1}})",
                             R"({"animeId": 1, "title": true})"}) {
        EXPECT_THROW(KodikWatchProgress::fromJson(json(text)), FormatException) << text;
    }
}

TEST(KodikWatchProgressFromJson, StorageSnapshotMustBeAJsonObjectText) {
    const QString longest = QStringLiteral(R"({"k":")") + QString(98304 - 8, u'x') + QStringLiteral(R"("})");
    ASSERT_EQ(longest.size(), 98304);
    const QString tooLong = QStringLiteral(R"({"k":")") + QString(98305 - 8, u'x') + QStringLiteral(R"("})");
    struct Row {
        const char* name;
        Json value;
        QString stored;
    } rows[] = {
        {"object text, compacted", R"(  { "b" : 1, "a" : [1, 2] }  )", R"({"b":1,"a":[1,2]})"},
        {"object value", json(R"({"z": {"y": null}})"), R"({"z":{"y":null}})"},
        {"array text", "[1, 2]", ""},
        {"number", 5, ""},
        {"not JSON", "{broken", ""},
        {"blank", "   ", ""},
        {"absent", nullptr, ""},
        {"98,304 characters", longest.toStdString(), longest},
        {"98,305 characters", tooLong.toStdString(), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KodikWatchProgress::readSnapshot(row.value), row.stored);
        Json map = {{"animeId", 1}, {"windowsStorageSnapshot", row.value}};
        EXPECT_EQ(KodikWatchProgress::fromJson(map)->windowsStorageSnapshot, row.stored);
    }
}

// ---- writing ---------------------------------------------------------------

TEST(KodikWatchProgressToJson, KeyOrderNullsAndOptionalKeys) {
    const auto full = record(R"({"windowsStorageSnapshot": "{\"a\": 1}", "sourceKodikUrl": "s", "posterUrl": "p",
        "screenshotUrl": "sc", "episodeTitle": "e", "updatedAtMs": 1700000000123, "updatedAt": 1700000000,
        "translationTitle": "AniDub", "translationId": 609, "season": 2, "episode": 5, "durationSeconds": 1400,
        "positionSeconds": 300, "iframeUrl": "//k/1", "title": "T", "animeId": 9})");
    EXPECT_EQ(dumpJsonText(full.toJson()),
              R"({"animeId":9,"title":"T","iframeUrl":"//k/1","positionSeconds":300,"durationSeconds":1400,)"
              R"("episode":5,"season":2,"translationId":609,"translationTitle":"AniDub","updatedAt":1700000000,)"
              R"("updatedAtMs":1700000000123,"episodeTitle":"e","screenshotUrl":"sc","posterUrl":"p",)"
              R"("sourceKodikUrl":"s","windowsStorageSnapshot":"{\"a\":1}"})");

    // Seconds only: the milliseconds follow from them; no time at all: no key.
    EXPECT_EQ(dumpJsonText(record(R"({"animeId": 9, "updatedAt": 1700000000})").toJson()),
              R"({"animeId":9,"title":"","iframeUrl":"","positionSeconds":0,"durationSeconds":0,"episode":null,)"
              R"("season":null,"translationId":null,"translationTitle":"","updatedAt":1700000000,)"
              R"("updatedAtMs":1700000000000})");
    EXPECT_FALSE(record(R"({"animeId": 9})").toJson().contains("updatedAtMs"));

    KodikWatchProgress blank = record(R"({"animeId": 9})");
    blank.posterUrl = "  ";
    blank.episodeTitle = " x ";
    blank.windowsStorageSnapshot = " ";
    const Json written = blank.toJson();
    EXPECT_FALSE(written.contains("posterUrl"));
    EXPECT_FALSE(written.contains("windowsStorageSnapshot"));
    EXPECT_EQ(written["episodeTitle"], "x");
}

TEST(KodikWatchProgressToJson, ReadsBackWhatItWrote) {
    const auto r = record(R"({"animeId": 9, "title": "T", "positionSeconds": 61, "episode": 2, "season": 1,
        "translationId": 3, "translationTitle": "x", "updatedAt": 5, "updatedAtMs": 5001, "posterUrl": "p",
        "windowsStorageSnapshot": {"k": "v"}})");
    EXPECT_EQ(KodikWatchProgress::fromJson(r.toJson()), r);
}

// ---- rules -----------------------------------------------------------------

TEST(KodikWatchProgressRules, CompletionAndFraction) {
    struct Row {
        qint64 position, duration;
        bool completed;
        double fraction;
    } rows[] = {
        {60, 100, true, 0.6},        // 40 s left
        {59, 100, false, 0.59},      // under a minute watched
        {1000, 1100, false, 1000.0 / 1100},  // 100 s left, 0.909
        {1050, 1100, true, 1050.0 / 1100},   // above 0.95
        {95, 100, true, 0.95},       // exactly the fraction
        {200, 0, false, 0},          // no duration
        {0, 100, false, 0},
        {300, 200, true, 1},         // past the end: fraction capped
        {120, 165, true, 120.0 / 165},  // 45 s left, inclusive
        {120, 166, false, 120.0 / 166},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.position << "/" << row.duration);
        EXPECT_EQ(progressAt(row.position, row.duration).isCompleted(), row.completed);
        EXPECT_DOUBLE_EQ(progressAt(row.position, row.duration).progressFraction(), row.fraction);
    }
}

TEST(KodikWatchProgressRules, ComparisonOrder) {
    const auto noEpisode = record(R"({"animeId": 1, "positionSeconds": 5000, "updatedAt": 9})");
    const auto s1e1 = record(R"({"animeId": 1, "episode": 1, "positionSeconds": 10})");
    const auto e1 = record(R"({"animeId": 1, "episode": 1, "positionSeconds": 10, "updatedAt": 3})");
    const auto s2e1 = record(R"({"animeId": 1, "episode": 1, "season": 2})");
    const auto s1e2 = record(R"({"animeId": 1, "episode": 2, "season": 1})");
    const auto furtherIn = record(R"({"animeId": 1, "episode": 1, "positionSeconds": 11})");

    EXPECT_EQ(noEpisode.seasonRank(), 0);
    EXPECT_EQ(s1e1.seasonRank(), 1);
    EXPECT_LT(noEpisode.compareProgress(s1e1), 0);  // no episode ranks below any episode
    EXPECT_GT(s2e1.compareProgress(s1e2), 0);       // season before episode
    EXPECT_GT(s1e2.compareProgress(s1e1), 0);
    EXPECT_GT(furtherIn.compareProgress(s1e1), 0);
    EXPECT_GT(e1.compareProgress(s1e1), 0);  // only the time differs
    EXPECT_EQ(e1.compareProgress(s1e1, false), 0);

    auto done = progressAt(100, 100);
    auto open = progressAt(100, 1000);
    EXPECT_GT(done.compareProgress(open), 0);  // same position, completed ranks higher
}

TEST(KodikWatchProgressRules, SlotKeysAndTranslations) {
    EXPECT_EQ(record(R"({"animeId": 1, "episode": 5, "season": 2})").slotKey(), "s:2|e:5");
    EXPECT_EQ(record(R"({"animeId": 1, "episode": 5})").slotKey(), "s:0|e:5");
    EXPECT_EQ(record(R"({"animeId": 1})").slotKey(), "s:0|e:0");

    struct Row {
        const char* mine;
        std::optional<qint64> id;
        const char* title;
        bool same;
    } rows[] = {
        {R"({"animeId":1,"translationId":7,"translationTitle":"A"})", 7, "B", true},   // ids decide
        {R"({"animeId":1,"translationId":7,"translationTitle":"A"})", 8, "A", false},
        {R"({"animeId":1,"translationTitle":" AniDub "})", 8, "anidub", true},          // titles, any case
        {R"({"animeId":1,"translationTitle":"AniDub"})", {}, "Other", false},
        {R"({"animeId":1,"translationId":7})", {}, "", true},                           // nothing given
        {R"({"animeId":1,"translationId":7})", 8, "", false},
        {R"({"animeId":1})", {}, "", true},
        {R"({"animeId":1})", {}, "AniDub", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(record(row.mine).isSameTranslation(row.id, QString::fromUtf8(row.title)), row.same)
            << row.mine << " vs " << row.id.value_or(0) << " " << row.title;
    }
}

TEST(KodikWatchProgressRules, MergeKeepsThePositionAndNeverMixesVoiceOvers) {
    const auto existing = record(R"({"animeId": 1, "episode": 3, "positionSeconds": 600, "durationSeconds": 1400,
        "updatedAt": 100, "translationId": 1, "translationTitle": "A", "title": "Old title", "posterUrl": "poster",
        "iframeUrl": "//a/3", "screenshotUrl": "shot-a", "sourceKodikUrl": "//a", "episodeTitle": "Third",
        "windowsStorageSnapshot": "{\"t\":600}"})");
    const auto incoming = record(R"({"animeId": 1, "episode": 3, "positionSeconds": 300, "updatedAt": 200,
        "translationId": 2, "translationTitle": "B"})");
    const KodikWatchProgress merged = existing.mergeWith(incoming);
    EXPECT_EQ(merged.translationId, 2);
    EXPECT_EQ(merged.translationTitle, "B");
    EXPECT_EQ(merged.positionSeconds, 600);
    EXPECT_EQ(merged.updatedAt, 100);
    EXPECT_EQ(merged.updatedAtMs, 100000);
    EXPECT_EQ(merged.durationSeconds, 1400);
    EXPECT_EQ(merged.title, "Old title");
    EXPECT_EQ(merged.posterUrl, "poster");
    EXPECT_EQ(merged.episodeTitle, "Third");
    EXPECT_EQ(merged.iframeUrl, "");
    EXPECT_EQ(merged.screenshotUrl, "");
    EXPECT_EQ(merged.sourceKodikUrl, "");
    EXPECT_EQ(merged.windowsStorageSnapshot, "");

    // The same voice-over: the older record's links fill the gaps.
    auto sameVoice = incoming;
    sameVoice.translationId = 1;
    sameVoice.translationTitle = "A";
    const KodikWatchProgress kept = existing.mergeWith(sameVoice);
    EXPECT_EQ(kept.iframeUrl, "//a/3");
    EXPECT_EQ(kept.windowsStorageSnapshot, R"({"t":600})");

    // The incoming record is further on: its position, time and duration (the
    // newer one's when it has none).
    auto ahead = incoming;
    ahead.positionSeconds = 900;
    ahead.updatedAtMs = 200123;
    const KodikWatchProgress forward = existing.mergeWith(ahead);
    EXPECT_EQ(forward.positionSeconds, 900);
    EXPECT_EQ(forward.updatedAtMs, 200123);
    EXPECT_EQ(forward.durationSeconds, 0);
}

TEST(KodikWatchProgressRules, MergeOfEqualRecordsTakesTheIncomingOne) {
    const auto existing = record(R"({"animeId": 1, "episode": 3, "positionSeconds": 60, "updatedAt": 100,
        "durationSeconds": 10, "title": "E", "iframeUrl": "//e", "translationTitle": "A"})");
    const auto incoming = record(R"({"animeId": 1, "episode": 3, "positionSeconds": 60, "updatedAt": 100,
        "durationSeconds": 20, "title": "I", "iframeUrl": "//i", "translationTitle": "A"})");
    const KodikWatchProgress merged = existing.mergeWith(incoming);
    EXPECT_EQ(merged.title, "I");
    EXPECT_EQ(merged.iframeUrl, "//i");
    EXPECT_EQ(merged.durationSeconds, 20);
}

TEST(KodikWatchProgressRules, FurthestAndLeading) {
    const auto early = record(R"({"animeId": 1, "episode": 1, "positionSeconds": 10, "updatedAt": 5})");
    const auto later = record(R"({"animeId": 1, "episode": 2, "positionSeconds": 1, "updatedAt": 1})");
    EXPECT_EQ(KodikWatchProgress::furthest(early, later), later);
    EXPECT_EQ(KodikWatchProgress::furthest(later, early), later);
    EXPECT_EQ(&KodikWatchProgress::furthest(early, early), &early);  // a tie keeps the first

    auto withSnapshot = early;
    withSnapshot.windowsStorageSnapshot = "{}";
    auto other = early;
    other.title = "other";
    EXPECT_EQ(KodikWatchProgress::pickLeading(later, early), later);
    EXPECT_EQ(KodikWatchProgress::pickLeading(early, later), later);
    EXPECT_EQ(&KodikWatchProgress::pickLeading(withSnapshot, other), &withSnapshot);
    EXPECT_EQ(&KodikWatchProgress::pickLeading(other, withSnapshot), &withSnapshot);
    EXPECT_EQ(&KodikWatchProgress::pickLeading(early, other), &other);  // neither: the incoming one
}

TEST(KodikWatchProgressRules, SuppressionAndHistory) {
    const auto s2e5 = record(R"({"animeId": 1, "episode": 5, "season": 2})");
    const auto e5 = record(R"({"animeId": 1, "episode": 5})");
    const auto none = record(R"({"animeId": 1, "positionSeconds": 2})");
    struct Row {
        QSet<QString> slotTexts;
        bool s2e5, e5, none;
    } rows[] = {
        {{"s:2|e:5"}, true, true, false},
        {{"s:0|e:5"}, true, true, false},
        {{"s:3|e:5"}, false, true, false},
        {{"s:2|e:4"}, false, false, false},
        {{"s:0|e:0"}, false, false, true},
        {{"2|5", "s:2|e:5 ", "s:x|e:5", "s:99999999999999999999|e:5"}, false, false, false},
        {{}, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringList(row.slotTexts.values()).join(',').toStdString());
        EXPECT_EQ(s2e5.isSuppressedBy(row.slotTexts), row.s2e5);
        EXPECT_EQ(e5.isSuppressedBy(row.slotTexts), row.e5);
        EXPECT_EQ(none.isSuppressedBy(row.slotTexts), row.none);
    }
    EXPECT_TRUE(e5.keepsInHistory());
    EXPECT_FALSE(none.keepsInHistory());
    EXPECT_TRUE(record(R"({"animeId": 1, "positionSeconds": 3})").keepsInHistory());
}

}  // namespace
