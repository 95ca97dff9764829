#include "downloads_test_support.h"

namespace quorvinel {
namespace {

using test::json;

QStringList keysOf(const Json& map) {
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys << QString::fromStdString(it.key());
    return keys;
}

TEST(DownloadedEpisodeEntryTest, IntegersAreReadFromTheTextFormInBaseTen) {
    struct Case {
        const char* value;
        qint64 expected;
    };
    const Case cases[] = {
        {"12", 12},       {R"("12")", 12},  {"12.5", 0},        {R"("12.0")", 0},  {"42.0", 0},
        {"true", 0},      {"null", 0},      {R"("0x10")", 0},   {R"(" 7 ")", 7},   {R"("-3")", -3},
        {R"("+4")", 4},   {R"("abc")", 0},  {"[1]", 0},         {"99999999999999999999", 0},
        {R"("9223372036854775807")", 9223372036854775807},
    };
    for (const Case& c : cases) {
        const Json map = json((std::string(R"({"anime_id":)") + c.value + "}").c_str());
        EXPECT_EQ(DownloadedEpisodeEntry::fromJson(map).animeId, c.expected) << c.value;
        EXPECT_EQ(offlineIntegerOf(map["anime_id"]), c.expected) << c.value;
    }
}

TEST(DownloadedEpisodeEntryTest, AlternateKeysCountOnlyWithoutThePrimary) {
    const auto read = [](const char* text) { return DownloadedEpisodeEntry::fromJson(json(text)); };
    EXPECT_EQ(read(R"({"posterUrl":" /p.jpg "})").posterUrl, "/p.jpg");
    EXPECT_EQ(read(R"({"poster_url":"/a.jpg","posterUrl":"/b.jpg"})").posterUrl, "/a.jpg");
    EXPECT_EQ(read(R"({"poster_url":null,"posterUrl":"/b.jpg"})").posterUrl, "/b.jpg");
    EXPECT_EQ(read(R"({"duration_seconds":null,"durationSeconds":"90"})").durationSeconds, 90);
    EXPECT_EQ(read(R"({"duration_seconds":30,"durationSeconds":90})").durationSeconds, 30);

    EXPECT_TRUE(read(R"({"cache_schema_version":104})").isLegacyDownload());
    EXPECT_FALSE(read(R"({"cache_schema_version":105})").isLegacyDownload());
    EXPECT_FALSE(read(R"({"download_schema_version":105,"cache_schema_version":104})").isLegacyDownload());
    EXPECT_TRUE(read(R"({})").isLegacyDownload());
}

TEST(DownloadedEpisodeEntryTest, UsabilityTextFieldsAndKey) {
    const auto read = [](const char* text) { return DownloadedEpisodeEntry::fromJson(json(text)); };
    EXPECT_FALSE(read(R"({"anime_id":"42","episode_index":0,"local_path":" "})").isUsable());
    EXPECT_FALSE(read(R"({"anime_id":42.0,"episode_index":0,"local_path":"/d/v.mp4"})").isUsable());
    EXPECT_FALSE(read(R"({"anime_id":42,"episode_index":-1,"local_path":"/d/v.mp4"})").isUsable());
    const DownloadedEpisodeEntry entry = read(R"({"anime_id":"42","episode_index":3,"local_path":"/d/v.mp4",
                                                  "anime_title":7,"episode_title":null})");
    EXPECT_TRUE(entry.isUsable());
    EXPECT_EQ(entry.animeTitle, "7");
    EXPECT_EQ(entry.episodeTitle, "");
    EXPECT_EQ(entry.key(), "42:3");
    EXPECT_EQ(offlineEpisodeKey(42, 3), "42:3");
}

TEST(DownloadedEpisodeEntryTest, RecordsWriteTheirKeysInOrderAndReadThemBack) {
    DownloadedEpisodeEntry entry;
    entry.animeId = 9;
    entry.animeTitle = QStringLiteral("Тест");
    entry.posterUrl = "/p.jpg";
    entry.episodeIndex = 2;
    entry.episodeTitle = "Ep 3";
    entry.localPath = "/c/a/e/index.m3u8";
    entry.sourceUrl = "https://media.invalid/e.m3u8";
    entry.bytes = 1234;
    entry.durationSeconds = 1440;
    entry.downloadedAtMs = 1700000000000;
    entry.downloadSchemaVersion = 105;
    const Json map = entry.toJson();
    EXPECT_EQ(keysOf(map), QStringList({"anime_id", "anime_title", "poster_url", "episode_index", "episode_title",
                                        "local_path", "source_url", "bytes", "duration_seconds", "downloaded_at_ms",
                                        "download_schema_version"}));
    EXPECT_TRUE(map["bytes"].is_number_integer());
    EXPECT_EQ(DownloadedEpisodeEntry::fromJson(map), entry);

    OfflineEpisodeProgress progress;
    progress.animeId = 9;
    progress.episodeIndex = 2;
    progress.positionSeconds = 300;
    progress.updatedAtMs = 5;
    EXPECT_EQ(keysOf(progress.toJson()),
              QStringList({"anime_id", "anime_title", "poster_url", "episode_index", "episode_title",
                           "position_seconds", "duration_seconds", "updated_at_ms"}));
    EXPECT_EQ(OfflineEpisodeProgress::fromJson(progress.toJson()), progress);
    EXPECT_FALSE(OfflineEpisodeProgress::fromJson(json(R"({"anime_id":0,"episode_index":1})")).isUsable());

    OfflinePlaylist playlist;
    playlist.id = "p1";
    playlist.title = "Mine";
    playlist.animeIds = {5, 7};
    playlist.createdAtMs = 1;
    playlist.updatedAtMs = 2;
    EXPECT_EQ(keysOf(playlist.toJson()), QStringList({"id", "title", "anime_ids", "created_at_ms", "updated_at_ms"}));
    EXPECT_EQ(OfflinePlaylist::fromJson(playlist.toJson()), playlist);
}

TEST(DownloadedEpisodeEntryTest, PlaylistIdsAreUniquePositiveInFirstOrder) {
    const OfflinePlaylist read =
        OfflinePlaylist::fromJson(json(R"({"id":" p ","title":" T ","anime_ids":[5,5,"7",0,-3,null,7,2.5]})"));
    EXPECT_EQ(read.id, "p");
    EXPECT_EQ(read.title, "T");
    EXPECT_EQ(read.animeIds, QList<qint64>({5, 7}));
    EXPECT_EQ(OfflinePlaylist::fromJson(json(R"({"animeIds":[3]})")).animeIds, QList<qint64>({3}));
    EXPECT_TRUE(OfflinePlaylist::fromJson(json(R"({"anime_ids":"5"})")).animeIds.isEmpty());
}

TEST(DownloadedEpisodeEntryTest, GroupTotals) {
    DownloadedAnimeGroup group;
    group.episodes = {DownloadedEpisodeEntry{.bytes = 10}, DownloadedEpisodeEntry{.bytes = 32}};
    DownloadedAnimeGroup other;
    other.episodes = {DownloadedEpisodeEntry{.bytes = 8}};
    EXPECT_EQ(group.totalBytes(), 42);
    EXPECT_EQ(totalDownloadedBytes({group, other}), 50);
}

}  // namespace
}  // namespace quorvinel
