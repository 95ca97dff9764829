#include "downloads_test_support.h"

#include "core/downloads/byte_size_text.h"
#include "core/downloads/offline_title_record.h"
#include "core/texts/translate.h"
#include "core/titles/anime_cache.h"

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::json;
using test::runTask;

TEST(FormatByteSize, Table) {
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 Б"},          {-5, "0 Б"},           {1, "1.00 Б"},          {1023, "1023 Б"},
        {1024, "1.00 КБ"},   {10240, "10.0 КБ"},    {1572864, "1.50 МБ"},   {102400, "100 КБ"},
        {1LL << 30, "1.00 ГБ"}, {1LL << 40, "1024 ГБ"}, {2560, "2.50 КБ"},
        // The decimals follow the value before rounding.
        {102376, "100.0 КБ"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatByteSize(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(ParseStoredDateTime, IsoInLocalTimeElseNone) {
    const auto local = parseStoredDateTime(json(R"(" 2024-03-05T10:20:30 ")"));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(local->time(), QTime(10, 20, 30));
    const auto utc = parseStoredDateTime(json(R"("2024-03-05T10:20:30Z")"));
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->toUTC().time(), QTime(10, 20, 30));
    for (const char* bad : {R"("yesterday")", R"("")", "null", R"("2024-13-40")", "17"}) {
        EXPECT_FALSE(parseStoredDateTime(json(bad))) << bad;
    }
}

TEST(ReadOfflineTitleRecord, TolerantTable) {
    const struct {
        const char* map;
        bool made;
    } cases[] = {
        {R"({"id":"12","title":" T "})", true},
        {R"({"id":12.0,"title":"T"})", false},  // not a whole decimal text
        {R"({"id":0,"title":"T"})", false},
        {R"({"id":"x","title":"T"})", false},
        {R"({"id":3,"title":"   "})", false},
        {R"({"id":3})", false},
        {R"([1,2])", false},
    };
    for (const auto& c : cases) EXPECT_EQ(readOfflineTitleRecord(json(c.map)).has_value(), c.made) << c.map;

    const auto record = readOfflineTitleRecord(json(R"({
        "id":"12","title":" Name ","views":"x","comments":"7","rating":"8.5","poster":"  ",
        "created_at":"garbage","updated_at":"2024-01-02T03:04:05",
        "episodes":[{"title":"","link":"a"},{"title":"Трейлер","link":"https://h/trailers/1.mp4"},5,
                    {"title":"  ","link":"  "},{"title":"","link":"b"},{"title":"Финал","link":""}],
        "characters":[{"name":"A","imageUrl":"i.png"},{"name":" "},{"name":"B","image_url":"j.png"}],
        "categories":[{"id":"4","name":" Drama "},{"id":0},{"id":2},{"id":7,"name":5},"x"],
        "chronology":[{"id":"x","title":"Prev","linkedTitle":"L"},{"title":""}],
        "screenshots":[" s1 ","",3],"alternative_titles":"none"})"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id(), 12);
    EXPECT_EQ(record->title(), "Name");
    EXPECT_FALSE(record->views());
    EXPECT_EQ(record->comments(), 7);
    EXPECT_EQ(record->rating(), 8.5);
    EXPECT_FALSE(record->poster());
    EXPECT_FALSE(record->createdAt());
    ASSERT_TRUE(record->updatedAt());
    QStringList episodes;
    for (const auto& e : record->episodes()) episodes << e.title + "|" + e.link;
    const QString first = translateTextWith(QStringLiteral("Серия {number}"), {{QStringLiteral("number"), 1}});
    const QString second = translateTextWith(QStringLiteral("Серия {number}"), {{QStringLiteral("number"), 2}});
    EXPECT_EQ(episodes, (QStringList{first + "|a", second + "|b", "Финал|"}));
    ASSERT_EQ(record->characters().size(), 2);
    EXPECT_EQ(record->characters()[0].imageUrl, QStringLiteral("i.png"));
    EXPECT_EQ(record->characters()[1].imageUrl, QStringLiteral("j.png"));
    // Category names come back as stored, a number's as its text.
    QStringList categories;
    for (const auto& category : record->categories()) categories << QString::number(category.id) + "|" + category.name;
    EXPECT_EQ(categories, (QStringList{"4| Drama ", "2|", "7|5"}));
    ASSERT_EQ(record->chronology().size(), 1);
    EXPECT_FALSE(record->chronology()[0].postId);
    EXPECT_EQ(record->chronology()[0].linkedTitle, QStringLiteral("L"));
    EXPECT_EQ(record->screenshots(), (QStringList{"s1", "3"}));
    EXPECT_TRUE(record->alternativeTitles().isEmpty());
}

class OfflineTitleRecordTest : public test::DownloadsTestBase {
protected:
    DownloadedAnimeGroup groupOf(qint64 id, const QString& title, QList<qint64> indexes,
                                 const QString& poster = {}) {
        DownloadedAnimeGroup group;
        group.animeId = id;
        group.title = title;
        group.posterUrl = poster;
        for (qint64 i : indexes) {
            DownloadedEpisodeEntry e = makeEpisode(id, i, title);
            e.sourceUrl = QStringLiteral("https://src/%1").arg(i);
            e.episodeTitle = i == 1 ? QStringLiteral(" ") : QStringLiteral("Downloaded %1").arg(i);
            group.episodes.append(e);
        }
        registerEntries(group.episodes);
        return group;
    }
    static QStringList linesOf(const AnimeDetails& record) {
        QStringList lines;
        for (const auto& e : record.episodes()) lines << e.title + "|" + e.link;
        return lines;
    }
};

TEST_F(OfflineTitleRecordTest, BuildsEverySlotFromDownloadsAndTheStoredRecord) {
    const DownloadedAnimeGroup group = groupOf(9, QStringLiteral("Group"), {0, 1, 4}, QStringLiteral("g.jpg"));

    // Without a stored record.
    const AnimeDetails bare = runTask(buildOfflineTitleRecord(group));
    EXPECT_EQ(linesOf(bare), (QStringList{"Downloaded 0|https://src/0", "2 серия|https://src/1", "3 серия|",
                                          "4 серия|", "Downloaded 4|https://src/4"}));
    EXPECT_EQ(bare.poster(), QStringLiteral("g.jpg"));
    EXPECT_EQ(bare.title(), "Group");
    EXPECT_EQ(bare.id(), 9);

    // With one: its episode titles fill the gaps, its poster wins, its
    // other fields stay.
    putText(OfflineTitleStore::kKey, QStringLiteral(R"({"9":{"id":"9","title":"Stored","poster":"s.jpg",
        "full_story":"Story","year":"2020","episodes":[{"title":"E1","link":"l"},{"title":"E2","link":"l"},
        {"title":"E3","link":"l"}]}})"));
    const AnimeDetails full = runTask(buildOfflineTitleRecord(group));
    EXPECT_EQ(linesOf(full), (QStringList{"Downloaded 0|https://src/0", "E2|https://src/1", "E3|", "4 серия|",
                                          "Downloaded 4|https://src/4"}));
    EXPECT_EQ(full.poster(), QStringLiteral("s.jpg"));
    EXPECT_EQ(full.fullStory(), "Story");
    EXPECT_EQ(full.year(), QStringLiteral("2020"));
    EXPECT_EQ(full.title(), "Group");

    DownloadedAnimeGroup blank = group;
    blank.title = QStringLiteral("  ");
    EXPECT_EQ(runTask(buildOfflineTitleRecord(blank)).title(), "Stored");
}

TEST_F(OfflineTitleRecordTest, UnusableOrOrphanedStoredRecordsGiveWayToTheDownloads) {
    const DownloadedAnimeGroup group = groupOf(5, QStringLiteral(" "), {0});
    putText(OfflineTitleStore::kKey,
            QStringLiteral(R"({"5":{"id":0,"title":"Nope","poster":"p.jpg"},"6":{"id":6,"title":"Gone"}})"));
    const AnimeDetails record = runTask(buildOfflineTitleRecord(group));
    EXPECT_EQ(record.title(), "Аниме #5");
    EXPECT_FALSE(record.poster());
    EXPECT_EQ(record.episodes().size(), 1);

    // Reading the record of a title without downloads deletes it.
    EXPECT_FALSE(runTask(loadStoredTitleRecord(6)));
    EXPECT_FALSE(runTask(OfflineTitleStore::load()).contains("6"));
    EXPECT_FALSE(runTask(loadStoredTitleRecord(0)));
}

class OfflinePlaylistsTest : public test::DownloadsTestBase {
protected:
    void SetUp() override {
        DownloadsTestBase::SetUp();
        registerEntries({makeEpisode(1, 0), makeEpisode(2, 0)});
    }
    PreferencesStore::PlatformFactory platformFactory() override {
        return [this] { return platform; };
    }
    QString stored() { return text(OfflineDownloadStore::kPlaylistsKey); }
    // Writes of the playlists key that reached the platform.
    int playlistWrites() const {
        int n = 0;
        for (const auto& call : platform->calls) {
            if (call.key.endsWith(OfflineDownloadStore::kPlaylistsKey)) ++n;
            for (const auto& [key, value] : call.sets) n += key.endsWith(OfflineDownloadStore::kPlaylistsKey);
        }
        return n;
    }
    std::shared_ptr<test::FakePreferencesPlatform> platform = std::make_shared<test::FakePreferencesPlatform>();
};

TEST_F(OfflinePlaylistsTest, CreatesWithIdsAndCleanTitles) {
    const qint64 t = clock::nowMs();
    const OfflinePlaylist first = runTask(OfflineDownloadStore::createPlaylist(QStringLiteral("  Для \t  путешествий ")));
    EXPECT_EQ(first.id, QStringLiteral("offline_%1_1").arg(t));
    EXPECT_EQ(first.title, "Для путешествий");
    EXPECT_EQ(first.createdAtMs, t);
    clock.advance(5ms);
    const OfflinePlaylist second = runTask(OfflineDownloadStore::createPlaylist(QString(70, u'я')));
    EXPECT_EQ(second.id, QStringLiteral("offline_%1_2").arg(t + 5));
    EXPECT_EQ(second.title, QString(64, u'я'));
    const OfflinePlaylist spaced =
        runTask(OfflineDownloadStore::createPlaylist(QString(63, u'a') + QStringLiteral(" b")));
    EXPECT_EQ(spaced.title, QString(63, u'a'));  // cut at 64, trimmed again

    runTask(OfflineDownloadStore::deletePlaylist(first.id));
    clock.advance(5ms);
    const OfflinePlaylist third = runTask(OfflineDownloadStore::createPlaylist(QStringLiteral("x")));
    EXPECT_TRUE(third.id.endsWith("_3"));  // two are stored before it
    EXPECT_EQ(runTask(OfflineDownloadStore::readPlaylists()).size(), 3);
}

TEST_F(OfflinePlaylistsTest, WritesOnlyWhenSomethingChanged) {
    const OfflinePlaylist playlist = runTask(OfflineDownloadStore::createPlaylist(QStringLiteral("P")));
    const int before = playlistWrites();
    const auto writes = [&] { return playlistWrites() - before; };

    clock.advance(10ms);
    runTask(OfflineDownloadStore::addTitleToPlaylist(1, " " + playlist.id + " "));
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(runTask(OfflineDownloadStore::readPlaylists())[0].updatedAtMs, clock::nowMs());
    const QString afterAdd = stored();

    // Nothing to do: no write.
    runTask(OfflineDownloadStore::addTitleToPlaylist(1, playlist.id));       // already in it
    runTask(OfflineDownloadStore::addTitleToPlaylist(3, playlist.id));       // no downloads
    runTask(OfflineDownloadStore::addTitleToPlaylist(0, playlist.id));
    runTask(OfflineDownloadStore::addTitleToPlaylist(2, QStringLiteral("missing")));
    runTask(OfflineDownloadStore::removeTitleFromPlaylist(2, playlist.id));  // not in it
    runTask(OfflineDownloadStore::deletePlaylist(QStringLiteral("  ")));
    runTask(OfflineDownloadStore::deletePlaylist(QStringLiteral("missing")));
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(stored(), afterAdd);

    runTask(OfflineDownloadStore::removeTitleFromPlaylist(1, playlist.id));
    EXPECT_EQ(writes(), 2);
    EXPECT_TRUE(runTask(OfflineDownloadStore::readPlaylists())[0].animeIds.isEmpty());
    runTask(OfflineDownloadStore::deletePlaylist(playlist.id));
    EXPECT_EQ(writes(), 3);
    EXPECT_FALSE(has(OfflineDownloadStore::kPlaylistsKey));
}

TEST_F(OfflinePlaylistsTest, InterleavedWritersLoseNothing) {
    const OfflinePlaylist a = runTask(OfflineDownloadStore::createPlaylist(QStringLiteral("A")));
    // All started before any ends: each runs after the one before on the chain.
    QList<Task<void>> writes{OfflineDownloadStore::addTitleToPlaylist(1, a.id),
                             OfflineDownloadStore::addTitleToPlaylist(2, a.id)};
    Task<OfflinePlaylist> b = OfflineDownloadStore::createPlaylist(QStringLiteral("B"));
    Task<OfflinePlaylist> c = OfflineDownloadStore::createPlaylist(QStringLiteral("C"));
    for (const Task<void>& w : writes) runTask(w);
    const OfflinePlaylist bDone = runTask(b);
    const OfflinePlaylist cDone = runTask(c);
    EXPECT_TRUE(bDone.id.endsWith("_2"));
    EXPECT_TRUE(cDone.id.endsWith("_3"));
    const QList<OfflinePlaylist> all = runTask(OfflineDownloadStore::readPlaylists());
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].animeIds, (QList<qint64>{1, 2}));
}

}  // namespace
}  // namespace quorvinel
