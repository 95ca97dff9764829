#include "core/decorations/profile_decor_catalog.h"
#include "core/media_view/app_media_sources.h"
#include "core/net/server_mirrors.h"
#include "core/service_reset.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

class AppMediaViewSourcesTest : public ::testing::Test {
protected:
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override { resetServicesForTesting(); }
};

TEST_F(AppMediaViewSourcesTest, AssetReferencesResolveBelowTheAppAssetsBase) {
    const QString base = appAssetsBaseUrl();
    const QString expected =
        ServerMirrors::instance().normalizeSiteUrl(base + QStringLiteral("/notice_characters/rank.webp"));
    for (const char* reference : {"assets/notice_characters/rank.webp", "/assets/notice_characters/rank.webp",
                                  "./assets/notice_characters/rank.webp", " notice_characters/rank.webp ",
                                  "assets/notice_characters/./rank.webp"}) {
        EXPECT_EQ(resolveAppAssetUrl(QString::fromLatin1(reference)), expected) << reference;
    }
    EXPECT_EQ(resolveAppAssetUrl(QStringLiteral("https://cdn.example/a/../x.webp")), "https://cdn.example/a/../x.webp");
    EXPECT_EQ(resolveAppAssetUrl(QStringLiteral("  ")), "");
}

// A path that may climb out of the assets folder names no asset at all,
// rather than some other file below it.
TEST_F(AppMediaViewSourcesTest, AClimbingPathResolvesToNothing) {
    for (const char* reference :
         {"..", "../engine/x", "assets/../notice_characters/rank.webp", "notice_characters/../../x.webp",
          "./../x.webp", "/assets/a/..", "%2e%2e/engine/x", "a/%2E%2e/%2e%2E/x", "a/.%2e/x", "a%2f..%2fx",
          "%252e%252e/x", "a\\..\\..\\x", "notice_characters\\rank.webp", "a/%5c../x", "a/%00/x"}) {
        EXPECT_EQ(resolveAppAssetUrl(QString::fromLatin1(reference)), "") << reference;
    }
    // Names that only look like dots stay assets.
    for (const char* reference : {"a/..b/x.webp", "a/b../x.webp", "a/.../x.webp", "a/%2e/x.webp"}) {
        EXPECT_TRUE(resolveAppAssetUrl(QString::fromLatin1(reference)).startsWith(appAssetsBaseUrl() + "/"))
            << reference;
    }
}

TEST_F(AppMediaViewSourcesTest, ClipsAndDecorationArt) {
    const struct {
        const char* text;
        bool clip;
        bool decoration;
    } cases[] = {
        {"https://cdn.example/a/clip.MP4?x=1", true, false},
        {"assets/profile_headers/wheel_header_1.webm", true, true},
        {"https://cdn.example/daily_wheel/prize.webp", false, true},
        {"https://cdn.example/Carousel/x.mov", true, true},
        {"clip.m4v", true, false},
        {"https://cdn.example/a.png?as=.mp4", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isVideoFilePath(QString::fromLatin1(c.text)), c.clip) << c.text;
        EXPECT_EQ(isDecorationArtUrl(QString::fromLatin1(c.text)), c.decoration) << c.text;
    }
    EXPECT_EQ(replaceVideoExtension(QStringLiteral("a/b.WEBM?x#y"), QStringLiteral(".jpg")), "a/b.jpg");
    EXPECT_EQ(replaceVideoExtension(QStringLiteral("a/b.gif"), QStringLiteral(".jpg")), "a/b.gif.jpg");
}

TEST_F(AppMediaViewSourcesTest, PosterCandidatesInTheirFullOrder) {
    QStringList expected;
    for (const char* ext : {".webp", ".jpg", ".png"}) {
        for (const char* form : {"_poster", "_preview", "_thumb", "-poster", "-preview", ""})
            expected << QStringLiteral("/media/clip%1%2").arg(QLatin1String(form), QLatin1String(ext));
    }
    EXPECT_EQ(videoPosterCandidates(QStringLiteral("/media/clip.mp4")), expected);
    EXPECT_EQ(videoPosterCandidates(QStringLiteral("/media/clip")), expected) << "no extension: the suffix is added";
    EXPECT_TRUE(videoPosterCandidates(QString()).isEmpty());
    for (const char* folder : {"/profile_backgrounds/", "/Daily_Carousel/", "/daily_wheel/", "/wheel/", "/carousel/"})
        EXPECT_TRUE(videoPosterCandidates(QStringLiteral("https://cdn.example%1a.webm").arg(QLatin1String(folder))).isEmpty())
            << folder;
}

TEST_F(AppMediaViewSourcesTest, PosterCandidates) {
    const QStringList mp4 = videoPosterCandidates(QStringLiteral("https://cdn.example/v/clip.mp4?token=1"));
    ASSERT_EQ(mp4.size(), 18);
    EXPECT_EQ(mp4[0], "https://cdn.example/v/clip_poster.webp?token=1");
    EXPECT_EQ(mp4[5], "https://cdn.example/v/clip.webp?token=1");
    EXPECT_EQ(mp4[11], "https://cdn.example/v/clip.jpg?token=1");
    EXPECT_EQ(mp4[17], "https://cdn.example/v/clip.png?token=1");

    // Not a URI (a space): the text itself, without its query and fragment.
    const QStringList relative = videoPosterCandidates(QStringLiteral("Clips/My Clip.MOV?x=1#t"));
    ASSERT_EQ(relative.size(), 18);
    EXPECT_EQ(relative[0], "Clips/My Clip_poster.webp");

    EXPECT_TRUE(videoPosterCandidates(QStringLiteral("https://cdn.example/profile_headers/h.webm")).isEmpty())
        << "decoration clips have no stills";
    EXPECT_EQ(videoPosterCandidates(QStringLiteral("https://cdn.example/profile_headers/h.mp4")).size(), 18);
    EXPECT_TRUE(videoPosterCandidates(QStringLiteral(" ")).isEmpty());
}

}  // namespace
}  // namespace quorvinel
