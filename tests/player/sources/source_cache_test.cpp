#include "player/sources/source_cache.h"

#include "mirror_env.h"

#include "core/async/clock.h"
#include "core/errors.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvinel::Task;
using quorvinel::player::isRecentWithin25s;
using quorvinel::player::PlayerSourceCache;
using quorvinel::player::PreparedSource;
using quorvinel::player::QualityVariant;
using quorvinel::player::sourceCacheSignature;
using quorvinel::player::SourceResolution;
using quorvinel::test::FakeClock;
using quorvinel::test::PlayerMirrorsEnv;
using quorvinel::test::spinUntil;

namespace {

// A resolution whose probe takes `probeTime` of clock time and answers the
// link moved to "/probed"; the variants and failures are set by the test.
class ScriptedResolution final : public SourceResolution {
public:
    std::chrono::milliseconds probeTime{0};
    bool probeFails = false;
    bool variantsFail = false;
    QList<QualityVariant> variants;
    QStringList probed;
    QStringList warmed;

    Task<QString> probe(QString url, QList<int>, std::optional<int>) override {
        probed << url;
        if (probeTime > 0ms) co_await quorvinel::clock::delay(probeTime);
        if (probeFails) throw quorvinel::MessageException(QStringLiteral("probe failed"));
        co_return url + QStringLiteral("?probed");
    }
    Task<QList<QualityVariant>> readVariants(QString) override {
        if (variantsFail) throw quorvinel::MessageException(QStringLiteral("no playlist"));
        co_return variants;
    }
    Task<void> warmUp(QString url) override {
        warmed << url;
        co_return;
    }
};

const QString kLink = QStringLiteral("//cdn.example/e1.m3u8");
const QString kOnMirror0 = QStringLiteral("https://p0.test/e1.m3u8");

class PlayerSourceCacheTest : public ::testing::Test {
protected:
    PlayerSourceCacheTest() : cache(resolution) {
        cache.setDefaultQualitySource([] { return QStringLiteral("720"); });
        cache.setSourceNoter([this](const QString& url) { noted << url; });
    }

    PlayerMirrorsEnv env;
    FakeClock clock;
    std::shared_ptr<ScriptedResolution> resolution = std::make_shared<ScriptedResolution>();
    PlayerSourceCache cache;
    QStringList noted;
};

}  // namespace

TEST(SourceCacheSignatureTest, UrlPreferredAndSortedExcludedMirrors) {
    struct Case {
        const char* url;
        QList<int> excluded;
        std::optional<int> preferred;
        const char* expected;
    };
    const Case cases[] = {
        {" https://h/x.m3u8 ", {2, 0}, 1, "https://h/x.m3u8|p:1|x:0,2"},
        {"https://h/x.m3u8", {}, std::nullopt, "https://h/x.m3u8|p:-1|x:"},
        {"https://h/x.m3u8", {1}, 0, "https://h/x.m3u8|p:0|x:1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sourceCacheSignature(QString::fromUtf8(c.url), c.excluded, c.preferred),
                  QString::fromUtf8(c.expected));
    }
    EXPECT_NE(sourceCacheSignature(QStringLiteral("u"), {}, 1), sourceCacheSignature(QStringLiteral("u"), {}, 2));
}

TEST(IsRecentWithin25sTest, TwentyFiveSecondsIsStillFresh) {
    FakeClock clock;
    const PreparedSource entry{QStringLiteral("u"), {}, quorvinel::clock::steadyNow()};
    EXPECT_TRUE(isRecentWithin25s(entry));
    clock.advance(25s);
    EXPECT_TRUE(isRecentWithin25s(entry));
    EXPECT_TRUE(isRecentWithin25s(entry, entry.preparedAt + std::chrono::microseconds(25'000'000)));
    EXPECT_FALSE(isRecentWithin25s(entry, entry.preparedAt + std::chrono::microseconds(25'000'001)));
    clock.advance(1ms);
    EXPECT_FALSE(isRecentWithin25s(entry));
}

TEST_F(PlayerSourceCacheTest, TwoPrefetchesOfOneLinkMakeOneResolution) {
    resolution->probeTime = 300ms;
    auto first = cache.prepareSource(kLink, QString());
    auto second = cache.prepareSource(kLink, QString());
    EXPECT_EQ(resolution->probed, QStringList{kOnMirror0});
    EXPECT_EQ(cache.sourcesInFlight().size(), 1);
    clock.advance(300ms);
    ASSERT_TRUE(spinUntil([&] { return first.isReady() && second.isReady(); }));
    EXPECT_EQ(first.result()->url, kOnMirror0 + QStringLiteral("?probed"));
    EXPECT_EQ(*first.result(), *second.result());
    EXPECT_TRUE(cache.sourcesInFlight().isEmpty());
    EXPECT_EQ(cache.sourceCache().size(), 1);
    EXPECT_EQ(noted, QStringList{kOnMirror0 + QStringLiteral("?probed")});
}

TEST_F(PlayerSourceCacheTest, AStartWaits600MsThenGoesOnAndALaterStartTakesTheEntry) {
    resolution->probeTime = 900ms;
    (void)cache.prepareSource(kLink, QString());
    auto start = cache.sourceForStart(kLink);
    clock.advance(599ms);
    EXPECT_FALSE(start.isReady());
    clock.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return start.isReady(); }));
    EXPECT_EQ(start.result(), std::nullopt);
    EXPECT_EQ(cache.sourcesInFlight().size(), 1);

    clock.advance(300ms);
    ASSERT_TRUE(spinUntil([&] { return cache.sourcesInFlight().isEmpty(); }));
    auto later = cache.sourceForStart(kLink);
    ASSERT_TRUE(later.isReady());
    ASSERT_TRUE(later.result().has_value());
    EXPECT_EQ(later.result()->url, kOnMirror0 + QStringLiteral("?probed"));
    EXPECT_EQ(resolution->probed.size(), 1);
}

TEST_F(PlayerSourceCacheTest, AStartWithNothingCachedOrRunningGetsNoneAndStartsNothing) {
    auto start = cache.sourceForStart(kLink);
    ASSERT_TRUE(start.isReady());
    EXPECT_EQ(start.result(), std::nullopt);
    EXPECT_TRUE(resolution->probed.isEmpty());
    EXPECT_TRUE(cache.sourcesInFlight().isEmpty());
}

TEST_F(PlayerSourceCacheTest, AStaleEntryIsRemovedAndPreparedAgain) {
    quorvinel::test::runTask(cache.prepareSource(kLink, QString()));
    clock.advance(25s);
    EXPECT_TRUE(cache.cachedSource(kLink).has_value());
    clock.advance(1ms);
    EXPECT_FALSE(cache.cachedSource(kLink).has_value());
    EXPECT_TRUE(cache.sourceCache().isEmpty());
    quorvinel::test::runTask(cache.prepareSource(kLink, QString()));
    EXPECT_EQ(resolution->probed.size(), 2);
}

TEST_F(PlayerSourceCacheTest, MirrorOptionsMakeSeparateEntries) {
    quorvinel::test::runTask(cache.prepareSource(kLink, QString()));
    quorvinel::test::runTask(cache.prepareSource(kLink, QString(), {0}));
    quorvinel::test::runTask(cache.prepareSource(kLink, QString(), {}, 1));
    EXPECT_EQ(cache.sourceCache().size(), 3);
    EXPECT_TRUE(cache.sourceCache().contains(kOnMirror0 + QStringLiteral("|p:-1|x:")));
    EXPECT_TRUE(cache.sourceCache().contains(kOnMirror0 + QStringLiteral("|p:-1|x:0")));
    EXPECT_TRUE(cache.sourceCache().contains(QStringLiteral("https://p1.test:8443/e1.m3u8|p:1|x:")));
}

TEST_F(PlayerSourceCacheTest, VariantsAreKeptAndTheChosenOneIsWarmedUp) {
    resolution->variants = {{QStringLiteral("Авто"), QStringLiteral("https://p0.test/master.m3u8")},
                            {QStringLiteral("1080p"), QStringLiteral("https://p0.test/1080.m3u8")},
                            {QStringLiteral("480p"), QStringLiteral("https://p0.test/480.m3u8")}};
    const auto entry = quorvinel::test::runTask(cache.prepareSource(kLink, QStringLiteral("1080P ")));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->variants, resolution->variants);
    EXPECT_EQ(resolution->warmed,
              (QStringList{kOnMirror0 + QStringLiteral("?probed"), QStringLiteral("https://p0.test/1080.m3u8")}));

    // Without a wanted label the setting picks: 720 falls to 480.
    resolution->warmed.clear();
    (void)quorvinel::test::runTask(cache.prepareSource(kLink, QString(), {2}));
    EXPECT_EQ(resolution->warmed.value(1), QStringLiteral("https://p0.test/480.m3u8"));
}

TEST_F(PlayerSourceCacheTest, FailedProbeAndVariantReadStillGiveAnEntry) {
    resolution->probeFails = true;
    resolution->variantsFail = true;
    const auto entry = quorvinel::test::runTask(cache.prepareSource(kLink, QString()));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->url, kOnMirror0);
    EXPECT_TRUE(entry->variants.isEmpty());
    EXPECT_EQ(noted, QStringList{kOnMirror0});
}

TEST_F(PlayerSourceCacheTest, AnUnexpectedFailureGivesNoneAndLeavesNothingBehind) {
    resolution->probeTime = 10ms;
    cache.setSourceNoter([](const QString&) { throw quorvinel::StateException(QStringLiteral("gone")); });
    auto running = cache.prepareSource(kLink, QString());
    EXPECT_EQ(cache.sourcesInFlight().size(), 1);
    clock.advance(10ms);
    ASSERT_TRUE(spinUntil([&] { return running.isReady(); }));
    EXPECT_EQ(running.result(), std::nullopt);
    EXPECT_TRUE(cache.sourcesInFlight().isEmpty());
    EXPECT_TRUE(cache.sourceCache().isEmpty());
}

TEST(PlayerSourceCachePassThroughTest, AnswersTheNormalisedLinkWithoutVariants) {
    PlayerMirrorsEnv env;
    PlayerSourceCache cache;
    auto prepared = cache.prepareSource(QStringLiteral("[video=//h/x.m3u8||//h2/y]"), QString());
    ASSERT_TRUE(prepared.isReady());
    ASSERT_TRUE(prepared.result().has_value());
    EXPECT_EQ(prepared.result()->url, QStringLiteral("https://p0.test/x.m3u8"));
    EXPECT_TRUE(prepared.result()->variants.isEmpty());
    EXPECT_TRUE(cache.sourcesInFlight().isEmpty());
    EXPECT_EQ(cache.sourceCache().size(), 1);
}
