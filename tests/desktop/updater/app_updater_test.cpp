// The manifest fetch: one source over loopback HTTP, the race and the full
// query on a scripted fetcher, and the request headers.

#include "core/service_reset.h"
#include "desktop/updater/app_updater.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"
#include "core/prefs/preferences_store.h"

#include <gtest/gtest.h>

#include <sodium.h>

#include <map>

namespace quorvinel {
namespace {

using test::runTask;

struct Signer {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    Signer() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey, secretKey);
    }
    QString keyText() const {
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(publicKey), 32).toBase64());
    }
    Json envelope(const Json& payload) const {
        const QByteArray message = canonicalManifestJson(payload).toUtf8();
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.constData()),
                             quint64(message.size()), secretKey);
        return Json{{"payload", payload},
                    {"signature", QByteArray(reinterpret_cast<const char*>(signature), 64).toBase64().toStdString()}};
    }
};

Json releaseOf(qint64 code) {
    return Json{{"version", "1." + std::to_string(code)},
                {"versionCode", code},
                {"windowsInstallerUrl", "https://dl.invalid/QuorvinelSetup.exe"},
                {"windowsSha256", std::string(64, 'a')}};
}

class ManifestFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        AppUpdater::setPublicKeyForTesting(signer.keyText());
        ASSERT_TRUE(server.listen());
    }
    void TearDown() override { resetServicesForTesting(); }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(QString::fromLatin1(path));
    }
    std::optional<ReleaseManifestEntry> fetch(const char* path) {
        return runTask(AppUpdater::fetchManifestUrl(url(path), std::chrono::seconds(4)));
    }

    Signer signer;
    test::TestHttpServer server;
};

TEST_F(ManifestFetchTest, OnlyA200WithAVerifiedUsableReleaseCounts) {
    const QByteArray good = QByteArray::fromStdString(Json{{"windows", signer.envelope(releaseOf(14))}}.dump());
    Json tampered = signer.envelope(releaseOf(30));
    tampered["payload"]["versionCode"] = 31;
    const QByteArray mixed = QByteArray::fromStdString(
        Json{{"data", Json::array({tampered, signer.envelope(releaseOf(15)), signer.envelope(releaseOf(12))})}}.dump());
    server.route("/good.json", test::TestHttpReply::json(good));
    server.route("/mixed.json", test::TestHttpReply::json(mixed));
    server.route("/203.json", test::TestHttpReply::json(good, 203));
    server.route("/304.json", test::TestHttpReply::json("", 304));
    server.route("/blank.json", test::TestHttpReply::json(" \n\t "));
    server.route("/utf8.json", test::TestHttpReply::json("{\"x\": \"\xff\xfe\"}"));
    server.route("/huge.json", test::TestHttpReply::json("[" + QByteArray(1024 * 1024 + 10, ' ') + "]"));
    server.route("/deep.json", test::TestHttpReply::json(QByteArray(200, '[') + QByteArray(200, ']')));
    server.route("/unsigned.json", test::TestHttpReply::json(QByteArray::fromStdString(releaseOf(50).dump())));

    const auto good14 = fetch("/good.json");
    ASSERT_TRUE(good14);
    EXPECT_EQ(good14->versionCode, 14);
    const auto mixed15 = fetch("/mixed.json");
    ASSERT_TRUE(mixed15);
    EXPECT_EQ(mixed15->versionCode, 15) << "the tampered envelope is dropped, the newer valid one kept";
    for (const char* silent : {"/203.json", "/304.json", "/blank.json", "/utf8.json", "/huge.json", "/deep.json",
                               "/unsigned.json", "/missing.json"}) {
        EXPECT_FALSE(fetch(silent)) << silent;
    }
    EXPECT_FALSE(runTask(AppUpdater::fetchManifestUrl(QStringLiteral("not a url"), std::chrono::seconds(1))));
    const auto sent = server.requests();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first().headers.value("origin"), QStringLiteral("http://127.0.0.1:%1").arg(server.port()).toUtf8());
}

TEST(ManifestHeadersTest, OriginAndRefererCarryOnlyAnOwnPort) {
    const struct {
        const char* url;
        const char* origin;
    } rows[] = {
        {"https://a.invalid/app_update.json", "https://a.invalid"},
        {"https://a.invalid:443/versions.json", "https://a.invalid"},
        {"https://a.invalid:8443/versions.json", "https://a.invalid:8443"},
        {"http://b.invalid:80/x", "http://b.invalid"},
        {"http://b.invalid:8080/x", "http://b.invalid:8080"},
    };
    for (const auto& row : rows) {
        QHash<QByteArray, QByteArray> headers;
        for (const auto& [name, value] : AppUpdater::requestHeaders(QUrl(QString::fromLatin1(row.url)))) {
            headers.insert(name, value);
        }
        EXPECT_EQ(headers.value("Origin"), QByteArray(row.origin)) << row.url;
        EXPECT_EQ(headers.value("Referer"), QByteArray(row.origin) + "/") << row.url;
        EXPECT_EQ(headers.value("Accept"), "*/*");
        EXPECT_TRUE(headers.value("User-Agent").contains("QuorvinelApp"));
    }
    EXPECT_EQ(AppUpdater::uniqueUrls({" a ", "", "b", "a", "  "}), (QStringList{"a", "b"}));
}

class ManifestRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        AppUpdater::setFetcherForTesting([this](QString url, std::chrono::milliseconds limit)
                                             -> Task<std::optional<ReleaseManifestEntry>> {
            asked.append(url + u' ' + QString::number(limit.count()));
            Completer<std::optional<ReleaseManifestEntry>> answer;
            pending[url] = answer;
            co_return co_await answer.task();
        });
    }
    void TearDown() override {
        for (auto& [url, answer] : pending) {
            if (!answer.isCompleted()) answer.complete(std::nullopt);
        }
        resetServicesForTesting();
    }
    void answer(const QString& url, std::optional<qint64> code) {
        std::optional<ReleaseManifestEntry> release;
        if (code) release = ReleaseManifestEntry::fromJson(releaseOf(*code));
        pending.at(url).complete(release);
    }

    test::TempAppData appData;
    QStringList asked;
    std::map<QString, Completer<std::optional<ReleaseManifestEntry>>> pending;
    const InstalledVersion installed = InstalledVersion::fromProductVersion(QStringLiteral("1.13+13"));
};

TEST_F(ManifestRaceTest, TheFirstNewerAnswerWinsTheRace) {
    Task<std::optional<ManifestUrlHit>> race = AppUpdater::raceManifestUrls({"m1", "m2", "c1", "c2"}, installed);
    EXPECT_EQ(asked, (QStringList{"m1 3000", "m2 3000", "c1 3000", "c2 3000"})) << "all asked at once";
    answer("m2", 13);  // not newer
    EXPECT_FALSE(race.isReady());
    answer("c1", 14);
    ASSERT_TRUE(race.isReady());
    answer("m1", 20);  // later and newer: ignored
    const auto hit = runTask(race);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->url, "c1");
    EXPECT_EQ(hit->release.versionCode, 14);
}

TEST_F(ManifestRaceTest, ACurrentProgramAsksEverySourceAndGetsTheNewestWithoutAnUpdate) {
    AppUpdater::setInstalledVersionForTesting(installed);
    Task<UpdateCheckResult> check = AppUpdater::fetchLatestRelease();
    const QStringList first = AppUpdater::firstManifestList();
    ASSERT_TRUE(test::spinUntil([&] { return asked.size() == first.size(); }));
    ASSERT_EQ(asked.size(), first.size());
    for (const QString& url : first) answer(url, 13);
    ASSERT_FALSE(check.isReady());
    const QStringList full = AppUpdater::fullManifestList();
    ASSERT_EQ(asked.size(), first.size() + full.size()) << "the first list is asked again";
    EXPECT_TRUE(asked.last().endsWith(" 4000"));
    for (qsizetype i = 0; i < full.size(); ++i) answer(full[i], i == 1 ? std::optional<qint64>(12) : std::nullopt);
    const UpdateCheckResult result = runTask(check);
    ASSERT_TRUE(result.release);
    EXPECT_EQ(result.release->versionCode, 12);
    EXPECT_FALSE(result.hasNewerRelease());
    EXPECT_EQ(AppUpdater::uniqueUrls(full), full);
}

TEST_F(ManifestRaceTest, AReleaseBelowTheHighestCodeSeenIsNotOffered) {
    AppUpdater::setInstalledVersionForTesting(installed);
    auto store = runTask(PreferencesStore::instance());
    runTask(store->setInt(AppUpdater::kHighestSeenCodeKey, 20));
    Task<UpdateCheckResult> stale = AppUpdater::fetchLatestRelease();
    ASSERT_TRUE(test::spinUntil([&] { return !asked.isEmpty(); }));
    for (qsizetype i = 1; i < AppUpdater::firstManifestList().size(); ++i) answer(AppUpdater::firstManifestList()[i], {});
    answer(AppUpdater::firstManifestList().first(), 14);
    ASSERT_TRUE(test::spinUntil([&] { return asked.last().endsWith(" 4000"); })) << "the full list is asked";
    for (const QString& url : AppUpdater::fullManifestList()) answer(url, {});
    EXPECT_FALSE(runTask(stale).release) << "an older signed release from a stale mirror";

    pending.clear();
    asked.clear();
    Task<UpdateCheckResult> fresh = AppUpdater::fetchLatestRelease();
    ASSERT_TRUE(test::spinUntil([&] { return !asked.isEmpty(); }));
    answer(AppUpdater::firstManifestList().first(), 25);
    const UpdateCheckResult result = runTask(fresh);
    ASSERT_TRUE(result.release);
    EXPECT_EQ(store->getInt(AppUpdater::kHighestSeenCodeKey), 25);
}

TEST_F(ManifestRaceTest, AStaleRaceWinnerLeavesTheCheckToTheFullList) {
    // The highest code seen is 20; a first-list source answers first with 14
    // (newer than the installed 13, but stale).
    const struct {
        const char* name;
        std::optional<qint64> fullListBest;  // on the last mirror of the full list
        std::optional<qint64> offered;
    } rows[] = {
        {"another mirror holds the highest release", 21, 21},
        {"another mirror holds the highest seen", 20, 20},
        {"every source is stale", 14, std::nullopt},
        {"nothing else answers", std::nullopt, std::nullopt},
    };
    AppUpdater::setInstalledVersionForTesting(installed);
    auto store = runTask(PreferencesStore::instance());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        runTask(store->setInt(AppUpdater::kHighestSeenCodeKey, 20));
        pending.clear();
        asked.clear();
        Task<UpdateCheckResult> check = AppUpdater::fetchLatestRelease();
        const QStringList first = AppUpdater::firstManifestList();
        ASSERT_TRUE(test::spinUntil([&] { return asked.size() == first.size(); }));
        for (qsizetype i = 1; i < first.size(); ++i) answer(first[i], std::nullopt);
        answer(first.first(), 14);
        ASSERT_TRUE(test::spinUntil([&] { return asked.last().endsWith(" 4000"); })) << "the full list is asked";
        const QStringList full = AppUpdater::fullManifestList();
        for (qsizetype i = 0; i < full.size(); ++i) {
            answer(full[i], i == full.size() - 1 ? row.fullListBest : (i == 0 ? std::optional<qint64>(14) : std::nullopt));
        }
        const UpdateCheckResult result = runTask(check);
        ASSERT_EQ(result.release.has_value(), row.offered.has_value());
        if (row.offered) {
            EXPECT_EQ(result.release->versionCode, *row.offered);
            EXPECT_TRUE(result.hasNewerRelease());
        }
    }
}

TEST_F(ManifestRaceTest, TheFullQueryKeepsTheNewestAndTheEarlierOnATie) {
    Task<std::optional<ManifestUrlHit>> all = AppUpdater::queryAllManifestUrls({"a", "b", "c", "d"});
    answer("d", 16);
    answer("a", 15);
    answer("b", 16);
    answer("c", std::nullopt);
    const auto hit = runTask(all);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->url, "b");
    EXPECT_FALSE(runTask(AppUpdater::queryAllManifestUrls({})));
    EXPECT_FALSE(runTask(AppUpdater::raceManifestUrls({}, installed)));
}

}  // namespace
}  // namespace quorvinel
