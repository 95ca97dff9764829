#include "core/auth/auth_api.h"
#include "core/auth/current_profile_refresher.h"
#include "core/auth/sign_in_device.h"
#include "core/boot/app_lifecycle.h"
#include "core/catalog/anime_top_list.h"
#include "core/catalog/catalog_requests.h"
#include "core/catalog/site_categories.h"
#include "core/voiceover/kodik_catalog_request.h"
#include "support/fake_clock.h"
#include "shell/app_boot_state.h"
#include "shell/legacy_root_screen_state.h"
#include "catalog_replies.h"
#include "stand_in_client_test.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace quorvinel {
namespace {

using test::failureMessage;
using test::runTask;
using test::spinUntil;

constexpr const char* kKey = test::kStandInKey;
// Any port apart from the service's: the stand-in only writes it into its links.
constexpr int kPlayerPort = 47311;

using StandInTest = test::StandInClientTest;

test::TestHttpRequest signedRequest(const QByteArray& path, const QByteArray& body) {
    const HttpHeaders headers = runTask(signRequestHeaders(QString::fromUtf8(body), QUrl("http://127.0.0.1" + path)));
    test::TestHttpRequest request;
    request.method = "POST";
    request.path = path;
    request.target = path;
    request.body = body;
    for (const auto& [name, value] : headers) request.headers.insert(QByteArray(name).toLower(), value);
    return request;
}

TEST_F(StandInTest, TheVerifierAcceptsTheClientsSignatureAndNothingElse) {
    standin::RequestVerifier verifier(kKey);
    const QByteArray body = R"({"method":"getUsersListById","user_id":1})";
    test::TestHttpRequest good = signedRequest("/rest", body);
    EXPECT_EQ(verifier.verify(good), std::nullopt);
    EXPECT_EQ(verifier.verify(good), QString("nonce replayed"));

    struct Case {
        const char* name;
        std::function<void(test::TestHttpRequest&)> tamper;
        const char* why;
    };
    const Case cases[] = {
        {"body", [](auto& r) { r.body = R"({"method":"getUsersListById","user_id":2})"; }, "body digest mismatch"},
        {"path", [](auto& r) { r.path = "/engine/apiController.php"; }, "signature mismatch"},
        {"kid", [](auto& r) { r.headers["x-app-auth-kid"] = QByteArray(32, 'a'); }, "unknown key id"},
        {"time", [](auto& r) { r.headers["x-app-auth-timestamp"] = "1000"; }, "stale timestamp"},
        {"install", [](auto& r) { r.headers["x-app-install-id"] = "short"; }, "bad install id"},
        {"signature", [](auto& r) { r.headers["x-app-auth-signature"] = QByteArray(64, '0'); }, "signature mismatch"},
        {"version", [](auto& r) { r.headers["x-app-auth-version"] = "1"; }, "unknown signature version"},
    };
    for (const Case& c : cases) {
        test::TestHttpRequest request = signedRequest("/rest", body);
        c.tamper(request);
        EXPECT_EQ(verifier.verify(request), QString(c.why)) << c.name;
    }
    EXPECT_EQ(standin::RequestVerifier(QByteArray("another key")).verify(signedRequest("/rest", body)),
              QString("unknown key id"));
}

TEST_F(StandInTest, TheDemoAccountSignsInOverBothForms) {
    const UserAccount account = runTask(AuthApi::externalAuth("demo", "demo"));
    EXPECT_EQ(account.id, 1);
    EXPECT_EQ(account.userHash, "stand-in-session-1");
    EXPECT_EQ(account.city, "Stand-in");
    EXPECT_EQ(service.bodiesOf("externalAuth").size(), 1);

    // The e-mail sign-in answers with a session only: the user comes by id.
    const UserAccount byMail = runTask(AuthApi::externalAuth("demo@stand-in.invalid", "demo"));
    EXPECT_EQ(byMail.id, 1);
    EXPECT_EQ(service.bodiesOf("getUsersListById").size(), 1);
    EXPECT_EQ(failureMessage(AuthApi::externalAuth("demo", "wrong")), "Неверный логин или пароль");
    EXPECT_EQ(runTask(AuthApi::checkLoginAvailability("demo"))["available"], false);
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(StandInTest, AClientWithAnotherKeyIsRefused) {
    env.set("QUORVINEL_SIGNING_KEY", "not the key");
    resetSigningKeyForTesting();
    EXPECT_FALSE(failureMessage(AuthApi::externalAuth("demo", "demo")).isEmpty());
    EXPECT_GE(service.rejectedCount(), 1);
    EXPECT_TRUE(service.bodiesOf("externalAuth").isEmpty());
}

// The boot restores the stored session; the next return to the foreground
// reads the profile with a signed request, and the changed account is saved.
TEST_F(StandInTest, TheBootRestoresAStoredSessionAndTheResumeReadsItsProfile) {
    auto store = runTask(PreferencesStore::instance());
    runTask(store->setInt("user_id", 1));
    runTask(store->setString("user_name", "demo"));
    keyring->values.insert("user_hash", "stand-in-session-1");

    AppBootState boot;
    boot.start();
    ASSERT_TRUE(spinUntil([&] { return boot.finished() || boot.failed(); }));
    ASSERT_TRUE(boot.finished()) << boot.errorText().toStdString();
    ASSERT_TRUE(UserSession::instance().isSignedIn());
    EXPECT_EQ(UserSession::instance().current()->achievementPoints, 0);

    // The view starts its root at once; the resume reaches a started root.
    LegacyRootScreenState root;
    root.start();
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    ASSERT_TRUE(spinUntil([&] { return UserSession::instance().current()->achievementPoints == 120; }));
    const QList<standin::Json> reads = service.bodiesOf("getUsersListById");
    ASSERT_EQ(reads.size(), 1);
    EXPECT_EQ(reads[0]["user_hash"], "stand-in-session-1");
    EXPECT_EQ(service.rejectedCount(), 0);
}

// The voice-over catalog and its switches, as the client reads them.
TEST_F(StandInTest, TheVoiceOverCatalogAndItsSwitches) {
    // The links lead to the stand-in player, which speaks plain http on a port of its own.
    service.setPlayerPort(kPlayerPort);
    const KodikCatalog catalog = runTask(fetchKodikCatalog(1, 0, "", 14));
    const QString host = QStringLiteral("player.kodik-standin.localhost:%1").arg(kPlayerPort);
    ASSERT_EQ(catalog.translations.size(), 2);
    const KodikTranslation& voice = catalog.translations[0];
    EXPECT_EQ(voice.numericId(), 610);
    EXPECT_FALSE(voice.isSubtitleType());
    EXPECT_TRUE(voice.isDefault);
    ASSERT_EQ(voice.seasons.size(), 1);
    const KodikSeason& season = voice.seasons[0];
    ASSERT_EQ(season.episodes.size(), 3);
    EXPECT_EQ(season.episodes[1].playerUrl, "http://" + host + "/seria/2/demo-2/720p");
    EXPECT_EQ(season.episodes[2].rangeLabel(), "12-14");
    EXPECT_EQ(season.episodeContaining(13), &season.episodes[2]);
    EXPECT_EQ(catalog.translations[1].displayTitle(), "Субтитры #611");
    EXPECT_EQ(catalog.playerLink, "http://" + host + "/serial/1/demo/720p");
    EXPECT_EQ(service.bodiesOf("getKodikCatalog").back()["episode_count_hint"], "14");

    // Every player link of the demo's catalogs, the titles' own and the generic one.
    for (const qint64 postId : {qint64(1), qint64(1001), qint64(1002), qint64(9010), qint64(9301)}) {
        const KodikCatalog demo = runTask(fetchKodikCatalog(postId, 0, "", 0));
        QStringList links{demo.playerLink};
        for (const KodikTranslation& translation : demo.translations) {
            links << translation.playerUrl;
            for (const KodikSeason& s : translation.seasons) {
                for (const KodikEpisode& episode : s.episodes) links << episode.playerUrl;
            }
        }
        ASSERT_GT(links.size(), 3) << postId;
        for (const QString& link : links) {
            const QUrl url(link);
            EXPECT_EQ(url.scheme(), "http") << postId << " " << link.toStdString();
            EXPECT_EQ(url.port(), kPlayerPort) << postId << " " << link.toStdString();
        }
    }

    struct Case {
        qint64 postId;
        const char* message;
    };
    const Case cases[] = {
        {9003, "Плеер на обслуживании"},
        {9004, "Не удалось загрузить серии плеера озвучек"},
        {9005, "Для этого тайтла не найдены серии и озвучки"},
        {9006, "Для этого тайтла не найдены серии и озвучки"},
        {9007, "Для этого тайтла не найдены серии и озвучки"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureMessage(fetchKodikCatalog(c.postId, 0, "", 0)), QString::fromUtf8(c.message)) << c.postId;
    }
    try {
        runTask(fetchKodikCatalog(9002, 0, "", 0));
        ADD_FAILURE() << "no failure";
    } catch (const std::exception&) {
        EXPECT_TRUE(errorTextForm(std::current_exception()).contains(QStringLiteral("временно недоступен")));
    }
    EXPECT_EQ(service.rejectedCount(), 0);
}

// The slow switch answers after the catalog's 14 s deadline has passed.
TEST_F(StandInTest, TheSlowVoiceOverCatalogRunsIntoTheDeadline) {
    test::FakeClock clock;
    clock.setNow(std::chrono::system_clock::now());  // signatures carry the time
    Task<KodikCatalog> slow = fetchKodikCatalog(9008, 0, "", 0);
    ASSERT_TRUE(spinUntil([&] { return !service.bodiesOf("getKodikCatalog").isEmpty(); }));
    clock.advance(std::chrono::seconds(15));
    ASSERT_TRUE(spinUntil([&] { return slow.isReady(); }, std::chrono::seconds(5)));
    EXPECT_THROW(slow.result(), std::exception);
}

// A method with a switch that leaves its reply alone still gets the
// service's own port written into the fixture's links.
TEST_F(StandInTest, ASwitchedFixtureReplyCarriesTheOwnPort) {
    service.setMethodSwitch("getKodikCatalog", "repeat-ids");
    const KodikCatalog catalog = runTask(fetchKodikCatalog(1, 0, "", 0));
    EXPECT_EQ(catalog.playerLink,
              QStringLiteral("http://player.kodik-standin.localhost:%1/serial/1/demo/720p").arg(service.port()));
}

TEST_F(StandInTest, TheCatalogMethodsAnswerFromTheTitleList) {
    resetSiteCategoriesForTesting();
    const auto ids = [](const QList<AnimeDetails>& titles) {
        QList<qint64> list;
        for (const AnimeDetails& title : titles) list << title.id();
        return list;
    };
    // The home tab without China: 40 titles of category 4, pages of 20.
    const QList<AnimeDetails> first = runTask(searchAnimeCatalog(QString("4"), 20, 1));
    const QList<AnimeDetails> second = runTask(searchAnimeCatalog(QString("4"), 20, 2));
    const QList<AnimeDetails> third = runTask(searchAnimeCatalog(QString("4"), 20, 3));
    ASSERT_EQ(first.size(), 20);
    EXPECT_EQ(second.size(), 20);
    EXPECT_TRUE(third.isEmpty());
    EXPECT_FALSE(ids(second).contains(first.front().id()));
    ASSERT_TRUE(first.front().poster());
    EXPECT_TRUE(first.front().poster()->endsWith(".png"));
    CatalogSearchOptions china;
    china.includeChina = true;
    EXPECT_EQ(runTask(searchAnimeCatalog(QString("4"), 100, 1, china)).size(), 45);
    CatalogSearchOptions search;
    search.query = "дракон";
    EXPECT_EQ(runTask(searchAnimeCatalog(std::nullopt, 20, 1, search)).size(), 1);

    GroupedSearchOptions grouped;
    grouped.query = "дракона";
    const QList<CatalogSearchSection> sections = runTask(searchAnimeGroupedCatalog(grouped));
    ASSERT_EQ(sections.size(), 2);
    QList<qint64> seen, twice;
    for (const CatalogSearchSection& section : sections) {
        for (const AnimeDetails& title : section.items) (seen.contains(title.id()) ? twice : seen) << title.id();
    }
    EXPECT_FALSE(twice.isEmpty());  // an ongoing series in two sections

    const QList<SiteCategory> categories = runTask(loadSiteCategories());
    const auto named = [&](qint64 id) {
        for (const SiteCategory& c : categories) if (c.id == id) return c.name;
        return QString();
    };
    EXPECT_EQ(named(17), "Сериалы");
    EXPECT_EQ(named(105), "Гурман");
    EXPECT_EQ(named(277), "Китай");
    // Every theme and genre a demo title carries has its name there.
    int carried = 0;
    for (const AnimeDetails& title : runTask(searchAnimeCatalog(QString("4"), 100, 1, china))) {
        for (const AnimeCategory& category : title.categories()) {
            ++carried;
            EXPECT_FALSE(named(category.id).isEmpty()) << title.id() << " carries " << category.id;
        }
    }
    EXPECT_GT(carried, 45);

    AnimeTopListRequest top;
    top.listData = "rating";
    EXPECT_EQ(runTask(fetchAnimeTopList(top))["items"].size(), 30u);

    // Switches bend one method at a time.
    service.setMethodSwitch("searchAnimeCatalog", "repeat-ids");
    const QList<AnimeDetails> repeated = runTask(searchAnimeCatalog(QString("17"), 5, 1));
    ASSERT_EQ(repeated.size(), 10);
    EXPECT_EQ(repeated[0].id(), repeated[1].id());
    service.setMethodSwitch("searchAnimeCatalog", "repeat-ids", false);
    service.setMethodSwitch("searchAnimeCatalog", "wrong-result");
    EXPECT_TRUE(runTask(searchAnimeCatalog(QString("17"), 6, 1)).isEmpty());
    service.setMethodSwitch("searchAnimeCatalog", "wrong-result", false);
    service.setMethodSwitch("getAnimeTopList", "ok");
    EXPECT_EQ(failureMessage(fetchAnimeTopList(top)), "Не удалось получить топ");
    service.setMethodSwitch("getCategoryList", "error-silent");
    EXPECT_FALSE(failureMessage(loadSiteCategories(true)).isEmpty());
    EXPECT_EQ(runTask(loadSiteCategories()).size(), categories.size());
    service.setMethodSwitch("searchAnimeGroupedCatalog", "error");
    EXPECT_FALSE(runTask(searchAnimeGroupedCatalog(grouped)).isEmpty());  // the six sections stand in
    EXPECT_EQ(service.rejectedCount(), 0);

    QNetworkAccessManager network;
    QNetworkReply* poster = network.get(QNetworkRequest(QUrl(service.baseUrl() + "/uploads/fotos/poster-1.png")));
    ASSERT_TRUE(spinUntil([&] { return poster->isFinished(); }));
    EXPECT_EQ(poster->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_TRUE(poster->readAll().startsWith("\x89PNG"));
    delete poster;
}

// The catalogue answers from its files as they are now: a list or category
// names written since the last page are read again, also at the same size.
TEST(StandInCatalogFilesTest, APageFollowsItsRewrittenFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath("catalog"));
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    const auto list = [](const char* title, const char* category) {
        return QByteArray(R"({"titles": [{"id": 7, "title": ")") + title + R"(", "category": ")" + category +
               R"(", "year": 2001}]})";
    };
    const auto categories = [](const char* genre) {
        return QByteArray(R"({"status": "success", "result": {"30": {"name": ")") + genre +
               R"(", "parentid": "2"}}})";
    };
    write("searchAnimeCatalog.json", R"({"catalog": "titles.json"})");
    const Json request{{"method", "searchAnimeCatalog"}, {"start", 0}, {"limit", 20}};
    const auto page = [&] {
        const std::optional<Json> reply = standin::catalogReplyFor(request, folder.path(), {});
        return reply && (*reply)["result"].size() == 1 ? (*reply)["result"][0] : Json();
    };
    struct Step {
        const char* what;
        QByteArray list, categories;
        const char* title;
        const char* genre;
    };
    const Step steps[] = {
        {"the first page", list("Первый", "4,30"), categories("Драма"), "Первый", "Драма"},
        {"the list rewritten at the same size", list("Второй", "4,30"), categories("Драма"), "Второй", "Драма"},
        {"the category names rewritten", list("Второй", "4,30"), categories("Комедия"), "Второй", "Комедия"},
        {"the list longer", list("Третий тайтл", "4,30"), categories("Комедия"), "Третий тайтл", "Комедия"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        write("catalog/titles.json", step.list);
        write("getCategoryList.json", step.categories);
        const Json title = page();
        ASSERT_TRUE(title.is_object());
        EXPECT_EQ(title.value("title", ""), step.title);
        EXPECT_NE(title.dump().find(step.genre), std::string::npos) << title.dump();
    }
}

// Every episode picture the demo title's voice-over catalogue names is
// served; paths outside the demo catalogue are not.
TEST_F(StandInTest, TheVoiceOverEpisodePicturesAreServed) {
    const KodikCatalog catalog = runTask(fetchKodikCatalog(1001, 0, "", 0));
    QStringList pictures;
    for (const KodikTranslation& translation : catalog.translations) {
        for (const KodikSeason& season : translation.seasons) {
            for (const KodikEpisode& episode : season.episodes) pictures << episode.screenshots;
        }
    }
    pictures.removeDuplicates();
    ASSERT_GE(pictures.size(), 22);
    QNetworkAccessManager network;
    const auto fetch = [&](const QString& address) {
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(address))));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); })) << address.toStdString();
        return std::pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
    };
    QSet<QByteArray> distinct;
    for (const QString& picture : pictures) {
        ASSERT_TRUE(picture.contains(QStringLiteral("/uploads/kodik/1001-"))) << picture.toStdString();
        const auto [status, bytes] = fetch(picture);
        EXPECT_EQ(status, 200) << picture.toStdString();
        EXPECT_TRUE(bytes.startsWith("\x89PNG")) << picture.toStdString();
        distinct.insert(bytes);
    }
    EXPECT_EQ(distinct.size(), 2) << "neighbouring episodes show different pictures";
    for (const char* path : {"/uploads/kodik/9999-1-1.jpg", "/uploads/kodik/1001-1-0.jpg", "/uploads/kodik/1001-1-1.png",
                             "/uploads/kodik/..%2Ffotos%2Fshot-1001-1.png", "/uploads/kodik/1001-1-1.jpg/x"}) {
        EXPECT_EQ(fetch(service.baseUrl() + path).first, 404) << path;
    }
}

TEST(StandInProgramTest, RunsByHandAndAnswersTheProbe) {
    QProcess program;
    program.start(QStringLiteral(QUORVINEL_STAND_IN_BINARY), {"--port", "0", "--key", kKey});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray out;
    ASSERT_TRUE(spinUntil([&] {
        out += program.readAllStandardOutput();
        return out.contains('\n');
    })) << program.readAllStandardError().toStdString();
    const auto match = QRegularExpression("http://127\\.0\\.0\\.1:(\\d+)").match(QString::fromUtf8(out));
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();

    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(match.captured(0) + "/rest")));
    ASSERT_TRUE(spinUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QNetworkRequest post(QUrl(match.captured(0) + "/rest"));
    post.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* unsigned_ = network.post(post, QByteArray(R"({"method":"externalAuth"})"));
    ASSERT_TRUE(spinUntil([&] { return unsigned_->isFinished(); }));
    EXPECT_EQ(unsigned_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
    delete reply;
    delete unsigned_;
    program.kill();
    program.waitForFinished();
}

}  // namespace
}  // namespace quorvinel
