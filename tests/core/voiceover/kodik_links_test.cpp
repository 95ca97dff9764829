#include "core/voiceover/kodik_links.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

constexpr const char* kBase = "https://kodik-standin.localhost/serial/1/abc/720p";

TEST(KodikLinksCleaning, NormalizeTable) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"[video=//kodik-standin.localhost/serial/1/abc/720p||poster]", "https://kodik-standin.localhost/serial/1/abc/720p"},
        {"  \"https://kodik-standin.localhost/seria/2\"  ", "https://kodik-standin.localhost/seria/2"},
        {"'//kodik-standin.localhost/x'", "https://kodik-standin.localhost/x"},
        {"kodik-standin.localhost/serial/3", "https://kodik-standin.localhost/serial/3"},
        {"KODIK-Standin.localhost:8443", "https://KODIK-Standin.localhost:8443"},
        {"127.0.0.1:9000/video/1", "https://127.0.0.1:9000/video/1"},
        {"text [video=https://kodik-standin.localhost/a] more", "https://kodik-standin.localhost/a"},
        {"nodotnoscheme", "nodotnoscheme"},
        {"javascript:alert(1)", "javascript:alert(1)"},
        {"", ""},
        {"  [video=]  ", ""},
        {"https://kodik-standin.localhost/a]tail", "https://kodik-standin.localhost/a"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalizeKodikLink(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(KodikLinksCleaning, InspectionTable) {
    EXPECT_EQ(kodikLinkHostKey("//Player.Kodik-Standin.localhost/x"), QString("player.kodik-standin.localhost"));
    EXPECT_EQ(kodikLinkHostKey("javascript:alert(1)"), std::nullopt);
    EXPECT_EQ(kodikLinkHostKey("nodot"), std::nullopt);
    EXPECT_FALSE(parseKodikLinkUri("javascript:alert(1)").has_value());
    EXPECT_TRUE(parseKodikLinkUri("https://127.0.0.1/serial/1").has_value());

    EXPECT_EQ(kodikLinkUid(QString(kBase) + "?a=1&UID= abc12 &uid=zzz"), "abc12");
    EXPECT_EQ(kodikLinkUid(QString(kBase) + "?UID="), "");
    EXPECT_EQ(kodikLinkUid("not a link"), "");

    EXPECT_EQ(onlyTranslationsOf(" [video=//kodik-standin.localhost/s?only_translations= 610 &x=1||p] "), "610");
    EXPECT_EQ(onlyTranslationsOf("/serial/1?only_translations=611"), "611");
    EXPECT_EQ(onlyTranslationsOf(QString(kBase)), "");

    EXPECT_TRUE(isPlayerLinkPath(""));
    EXPECT_TRUE(isPlayerLinkPath("/"));
    EXPECT_TRUE(isPlayerLinkPath(" /Serial/1 "));
    EXPECT_TRUE(isPlayerLinkPath("/x/player/1"));
    EXPECT_FALSE(isPlayerLinkPath("/serials"));
    EXPECT_FALSE(isPlayerLinkPath("/news/1"));

    EXPECT_TRUE(isSameHostFamily("kodik-standin.localhost", "www.kodik-standin.localhost"));
    EXPECT_TRUE(isSameHostFamily("player.kodik-standin.localhost", "Kodik-Standin.localhost "));
    EXPECT_FALSE(isSameHostFamily("a.kodik-standin.localhost", "b.kodik-standin.localhost"));
    EXPECT_FALSE(isSameHostFamily("", "kodik-standin.localhost"));
    EXPECT_FALSE(isSameHostFamily("evilkodik-standin.localhost", "kodik-standin.localhost"));

    EXPECT_EQ(sanitizeKodikParam(" ab c!d_-é9 "), "abcd_-9");
}

TEST(KodikLinksHosts, WholeDomainSuffixesOnly) {
    qputenv("QUORVINEL_KODIK_HOST_FRAGMENTS", " Kodik-Standin.localhost ,other.invalid,");
    struct Case {
        const char* host;
        bool player;
    };
    const Case cases[] = {
        {"kodik-standin.localhost", true},  {"player.kodik-standin.localhost", true},
        {"PLAYER.Kodik-Standin.localhost.", true}, {"x.other.invalid", true},
        {"kodik-standin.localhost.attacker.example", false}, {"evilkodik-standin.localhost", false},
        {"127.0.0.1", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isKodikPlayerHost(c.host), c.player) << c.host;
    qunsetenv("QUORVINEL_KODIK_HOST_FRAGMENTS");
}

TEST(KodikLinksSettings, EnvironmentOverrides) {
    qputenv("QUORVINEL_KODIK_DEFAULT_DOMAIN", "kodik-standin.localhost");
    qputenv("QUORVINEL_KODIK_WRAPPER_LABEL", "wrapper");
    qputenv("QUORVINEL_KODIK_PARTNER_ID", "ptn123");
    EXPECT_EQ(kodikServiceDefaultDomain(), "kodik-standin.localhost");
    EXPECT_EQ(kodikWrapperHostLabel(), "wrapper");
    EXPECT_EQ(kodikPartnerId(), "ptn123");
    qunsetenv("QUORVINEL_KODIK_DEFAULT_DOMAIN");
    qunsetenv("QUORVINEL_KODIK_WRAPPER_LABEL");
    qunsetenv("QUORVINEL_KODIK_PARTNER_ID");
    EXPECT_TRUE(kodikServiceDefaultDomain().endsWith(".invalid"));
    EXPECT_TRUE(kodikWrapperHostLabel().endsWith(".invalid"));
    for (const QString& fragment : kodikHostFragments()) EXPECT_TRUE(fragment.endsWith(".invalid")) << fragment.toStdString();
    EXPECT_EQ(kodikManagedParamKeys().size(), 26);
    EXPECT_EQ(kodikResumeParamKeys().size(), 14);
}

TEST(KodikLinksQuery, EncodesByHand) {
    const QUrl url("https://kodik-standin.localhost:8443/serial/1?old=1#frag");
    const QString text = replaceKodikQuery(url, {{"k y", "a b/ü&=~+*"}, {"uid", ""}, {"x", "1"}, {"x", "2"}});
    EXPECT_EQ(text, "https://kodik-standin.localhost:8443/serial/1?k+y=a+b%2F%C3%BC%26%3D~%2B%2A&uid=&x=1&x=2#frag");
    EXPECT_EQ(QUrl(text).toString(QUrl::FullyEncoded), text);

    // Decoded pairs keep order and repeats; "+" reads as a space.
    const KodikQueryPairs pairs = kodikQueryPairs(QUrl(QString(kBase) + "?a=1&a=2&b=x+y%26z&&c"));
    ASSERT_EQ(pairs.size(), 4);
    EXPECT_EQ(pairs[1], (QPair<QString, QString>("a", "2")));
    EXPECT_EQ(pairs[2].second, "x y&z");
    EXPECT_EQ(pairs[3], (QPair<QString, QString>("c", "")));
}

TEST(KodikLinksQuery, WithPartnerUid) {
    EXPECT_EQ(withKodikPartnerUid(QString(kBase) + "?a=1&UID=old&a=2", "new id!"),
              QString(kBase) + "?uid=newid&a=1&a=2");
    EXPECT_EQ(withKodikPartnerUid("'nodot'", "x"), "nodot");
    EXPECT_EQ(withKodikPartnerUid("javascript:alert(1)", "x"), "javascript:alert(1)");
}

TEST(KodikLinksCompose, GoldenUrls) {
    const QString link = QString(kBase) + "?uid=old&season=3&episode=4&time=55&Only_Episode=false&extra=x%20y";
    struct Case {
        qint64 episode;
        qint64 season;
        const char* translation;
        qint64 start;
        const char* query;
    };
    const Case cases[] = {
        {20000, 0, "6 1,0", 100000,
         "uid=ptn12&only_translations=610&season=1&episode=10000&only_episode=true&translations=false"
         "&hide_selectors=true&hide_resume_button=true&start_from=86400&extra=x+y"},
        {3, 2, "", 2,
         "uid=ptn12&season=2&episode=3&only_episode=true&translations=false&hide_selectors=true"
         "&hide_resume_button=true&extra=x+y"},
        {3, 2000, "", 3,
         "uid=ptn12&season=1000&episode=3&only_episode=true&translations=false&hide_selectors=true"
         "&hide_resume_button=true&start_from=3&extra=x+y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(composeKodikPlayerUrl(link, c.episode, c.season, c.translation, " p tn1!2 ", c.start),
                  QString(kBase) + "?" + c.query);
    }
    EXPECT_EQ(composeKodikPlayerUrl(QString(kBase), 1, 1, "", "", 0),
              QString(kBase) + "?uid=&season=1&episode=1&only_episode=true&translations=false&hide_selectors=true"
                               "&hide_resume_button=true");
    EXPECT_EQ(composeKodikPlayerUrl("[video=nodot]", 1, 1, "", "x"), "nodot");
    EXPECT_EQ(composeKodikPlayerUrl("javascript:alert(1)", 1, 1, "", "x"), "javascript:alert(1)");
    // Non-ASCII paths stay percent-encoded; the query is the composed one.
    EXPECT_EQ(composeKodikPlayerUrl("https://kodik-standin.localhost/видео", 1, 1, "", "x"),
              "https://kodik-standin.localhost/%D0%B2%D0%B8%D0%B4%D0%B5%D0%BE?uid=x&season=1&episode=1&only_episode=true"
              "&translations=false&hide_selectors=true&hide_resume_button=true");
}

TEST(KodikLinksCompose, BuildFromCandidates) {
    const QString composed = buildKodikPlayerUrl(
        {"", "nodot", "\"//kodik-standin.localhost/serial/1?k=1\"", "[video=//kodik-standin.localhost/serial/1?k=1]",
         "https://kodik-standin.localhost/serial/2"},
        1, 1, "610", "ptn12");
    EXPECT_EQ(composed,
              "https://kodik-standin.localhost/serial/1?uid=ptn12&only_translations=610&season=1&episode=1"
              "&only_episode=true&translations=false&hide_selectors=true&hide_resume_button=true&k=1");
    EXPECT_EQ(buildKodikPlayerUrl({"  ", "'nodot'", "other"}, 1, 1, "", "x"), "nodot");
    EXPECT_EQ(buildKodikPlayerUrl({"", "[video=]"}, 1, 1, "", "x"), "");
    EXPECT_EQ(buildKodikPlayerUrl({}, 1, 1, "", "x"), "");
}

TEST(KodikLinksCatalogs, PartnerAndLocalFallback) {
    qputenv("QUORVINEL_KODIK_PARTNER_ID", "ptn123");
    KodikCatalog withUid;
    withUid.uid = " srv01 ";
    EXPECT_EQ(effectiveKodikPartnerUid(&withUid), "srv01");
    EXPECT_EQ(effectiveKodikPartnerUid(nullptr), "ptn123");
    const KodikCatalog blank;
    EXPECT_EQ(effectiveKodikPartnerUid(&blank), "ptn123");

    const KodikCatalog bare = buildLocalFallbackCatalog(7, "[video=//kodik-standin.localhost/serial/1?only_translations=611]", 0,
                                                        nullptr, "local_fallback");
    EXPECT_EQ(bare.postId, 7);
    EXPECT_EQ(bare.source, "local_fallback");
    EXPECT_EQ(bare.uid, "ptn123");
    EXPECT_EQ(bare.playerLink, "https://kodik-standin.localhost/serial/1?only_translations=611");
    ASSERT_EQ(bare.translations.size(), 1);
    const KodikTranslation& only = bare.translations[0];
    EXPECT_EQ(only.id, "611");
    EXPECT_EQ(only.title, "Kodik");
    EXPECT_TRUE(only.isDefault);
    ASSERT_EQ(only.seasons.size(), 1);
    EXPECT_EQ(only.seasons[0].number, 1);
    ASSERT_EQ(only.seasons[0].episodes.size(), 1);
    EXPECT_EQ(only.seasons[0].episodes[0].playerUrl,
              "https://kodik-standin.localhost/serial/1?uid=ptn123&only_translations=611&season=1&episode=1"
              "&only_episode=true&translations=false&hide_selectors=true&hide_resume_button=true");

    KodikWatchProgress progress;
    progress.episode = 30;
    progress.season = 2;
    progress.translationId = 610;
    progress.translationTitle = " Студия ";
    const KodikCatalog tv = buildLocalFallbackCatalog(8, "kodik-standin.localhost/serial/9", 12, &progress, "local_fallback_tv");
    const KodikTranslation& t = tv.translations[0];
    EXPECT_EQ(t.id, "610");
    EXPECT_EQ(t.title, "Студия");
    EXPECT_EQ(t.lastSeason, 2);
    EXPECT_EQ(t.episodeCount, 30);
    ASSERT_EQ(t.seasons[0].episodes.size(), 30);
    EXPECT_EQ(t.seasons[0].number, 2);
    EXPECT_TRUE(t.seasons[0].episodes[29].playerUrl.contains("season=2&episode=30&"));
    EXPECT_NE(t.seasons[0].episodes[0].playerUrl, t.seasons[0].episodes[1].playerUrl);
    qunsetenv("QUORVINEL_KODIK_PARTNER_ID");
}

TEST(KodikLinksCatalogs, FillMissingEpisodes) {
    const KodikCatalog full = KodikCatalog::fromJson(Json::parse(R"({"player_link": "https://kodik-standin.localhost/serial/1",
        "translations": [{"id": 1, "seasons": [{"season": 1, "episodes": [{"episode": 1}]}]}]})"));
    EXPECT_EQ(fillMissingKodikEpisodes(full, nullptr, "", 24), full);
    EXPECT_EQ(fillMissingKodikEpisodes(KodikCatalog(), nullptr, "https://kodik-standin.localhost/x", 24), KodikCatalog());

    const KodikCatalog gaps = KodikCatalog::fromJson(Json::parse(R"({"uid": "srv01",
        "translations": [
          {"id": 610, "episode_count": 0, "seasons": [{"season": 2, "episode_count": 3}]},
          {"id": 611, "player_url": "https://kodik-standin.localhost/serial/5", "last_season": 3},
          {"id": 612, "player_url": "https://kodik-standin.localhost/serial/6", "seasons": [{"season": 1, "episodes": [{"episode": 1}]}]}
        ]})"));
    const KodikCatalog filled = fillMissingKodikEpisodes(gaps, nullptr, "https://kodik-standin.localhost/serial/1", 12);
    ASSERT_EQ(filled.translations.size(), 3);
    const KodikSeason& season = filled.translations[0].seasons[0];
    EXPECT_EQ(season.number, 2);
    EXPECT_EQ(season.episodeCount, 12);  // the title's count beats the season's own
    ASSERT_EQ(season.episodes.size(), 12);
    EXPECT_EQ(season.episodes[0].lastNumber, 0);
    EXPECT_EQ(season.episodes[11].playerUrl,
              "https://kodik-standin.localhost/serial/1?uid=srv01&only_translations=610&season=2&episode=12"
              "&only_episode=true&translations=false&hide_selectors=true&hide_resume_button=true");
    EXPECT_EQ(filled.translations[0].episodeCount, 12);
    const KodikTranslation& made = filled.translations[1];
    ASSERT_EQ(made.seasons.size(), 1);
    EXPECT_EQ(made.seasons[0].number, 3);
    EXPECT_TRUE(made.seasons[0].episodes[0].playerUrl.startsWith("https://kodik-standin.localhost/serial/5?"));
    EXPECT_EQ(filled.translations[2], gaps.translations[2]);
}

}  // namespace
}  // namespace quorvinel
