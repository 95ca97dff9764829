#include "core/net/server_mirrors.h"
#include "core/net/site_url_normalisation.h"
#include "net_test_support.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::ScopedEnv;

// The built-in placeholders: the default base is the primary API mirror,
// "api." on the API domain; five site domains beside it.
const QString B = QStringLiteral("https://api.quorvinel.invalid");

class SiteUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The primary stays built in; mirror 1 is a host outside the site set.
        env.set("QUORVINEL_API_MIRRORS", ",https://mirror-a.test");
        ServerMirrors::instance().resetForTesting();
        ASSERT_EQ(defaultApiBaseUrl(), B);
    }
    void TearDown() override { ServerMirrors::instance().resetForTesting(); }

    static QString site(const QString& text) { return ServerMirrors::instance().normalizeSiteUrl(text); }

    ScopedEnv env;
};

struct Case {
    const char* input;
    QString expected;
};

TEST_F(SiteUrlTest, NormalizeSiteUrl) {
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"/uploads/posts/2024/a.jpg", B + "/uploads/posts/2024/a.jpg"},
        {"uploads/a.jpg", B + "/uploads/a.jpg"},
        // A bare dotted name reads as a host.
        {"photo.jpg", "https://photo.jpg"},
        {"10.0.0.7/x", "https://10.0.0.7/x"},
        {"//i.example.test/a.png", "https://i.example.test/a.png"},
        // Site domains: service paths and the bare root move, pages stay.
        {"https://quorvinel-site.invalid/uploads/fotos/x.png?v=2#top", B + "/uploads/fotos/x.png?v=2#top"},
        {"https://WWW.quorvinel-old.invalid/app_assets/profile_decor.json", B + "/app_assets/profile_decor.json"},
        {"https://cdn.quorvinel-club.invalid/engine/ajax.php", B + "/engine/ajax.php"},
        {"https://quorvinel-site.invalid/", B + "/"},
        {"https://quorvinel-site.invalid", B},
        {"https://quorvinel-tv.invalid/rest?page=2", B + "/rest?page=2"},
        {"https://www.quorvinel-old.invalid/news/123-title.html", "https://www.quorvinel-old.invalid/news/123-title.html"},
        {"https://quorvinel-site.invalid/news/restaurant-review.html",
         "https://quorvinel-site.invalid/news/restaurant-review.html"},
        // The base's own host: only a different scheme or port moves.
        {"http://api.quorvinel.invalid/uploads/x.jpg", B + "/uploads/x.jpg"},
        {"https://api.quorvinel.invalid/anything/else", B + "/anything/else"},
        // Another API mirror: service paths only.
        {"https://mirror-a.test/uploads/fotos/a.png", B + "/uploads/fotos/a.png"},
        {"https://mirror-a.test/", "https://mirror-a.test/"},
        // Foreign hosts stay, scheme included.
        {"http://i.example.test/uploads/a.png", "http://i.example.test/uploads/a.png"},
        {"https://i.example.test/a%20b.png", "https://i.example.test/a%20b.png"},
        // Wrapped links.
        {R"(<img class="poster" src="/uploads/fotos/a.jpg" alt="">)", B + "/uploads/fotos/a.jpg"},
        {"&lt;img src=&quot;/uploads/fotos/a.jpg&quot;&gt;", B + "/uploads/fotos/a.jpg"},
        {"%3Cimg%20src%3D%22%2Fuploads%2Ffotos%2Fa.jpg%22%3E", B + "/uploads/fotos/a.jpg"},
        {"[dle_image_begin:https://quorvinel-site.invalid/uploads/posts/b.webp|--]", B + "/uploads/posts/b.webp"},
        {"смотри https://quorvinel-site.invalid/uploads/posts/c.png и всё", B + "/uploads/posts/c.png"},
        {"&amp;quot;https://i.example.test/a.png&amp;quot;", "https://i.example.test/a.png"},
        {"  \"'https://i.example.test/a.png'\" ", "https://i.example.test/a.png"},
        {"https://i.example.test/a.png||", "https://i.example.test/a.png"},
        // A stray "%" is no encoding: the text is kept as it came.
        {"%3Cb%ZZ", B + "/%253Cb%25ZZ"},
    };
    for (const Case& c : cases) EXPECT_EQ(site(QString::fromUtf8(c.input)), c.expected) << c.input;
}

TEST_F(SiteUrlTest, NormalizeMediaUrl) {
    const Case cases[] = {
        {"", ""},
        {" \t", ""},
        {"mailto:someone@example.test", ""},
        {"MAILTO:x", ""},
        {"someone@example.test", ""},
        {"a.JPG", B + "/uploads/fotos/a.JPG"},
        {"avatar_1-2.webp", B + "/uploads/fotos/avatar_1-2.webp"},
        {"@photo.png", B + "/uploads/fotos/photo.png"},
        {"file.bmp", B + "/file.bmp"},
        {"/uploads/chat_avatars/g.png", B + "/uploads/chat_avatars/g.png"},
        {"/uploads/fotos/uploads/fotos/uploads/fotos/a.jpg", B + "/uploads/fotos/a.jpg"},
        {"/uploads/chat_avatars/uploads/chat_avatars/g.png", B + "/uploads/chat_avatars/g.png"},
        {"//cdn.example.test/x.png", "https://cdn.example.test/x.png"},
        {"http://i.example.test/a.png", "https://i.example.test/a.png"},
        // Any path on one of the fixed site names moves onto the base.
        {"https://www.quorvinel-site.invalid/page.html", B + "/page.html"},
        {"https://quorvinel-site.invalidhttps://quorvinel-site.invalid/uploads/fotos/a.jpg", B + "/uploads/fotos/a.jpg"},
        {"<img src='/uploads/fotos/t.png'>", B + "/uploads/fotos/t.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalizeMediaUrl(QString::fromUtf8(c.input)), c.expected) << c.input;
    EXPECT_EQ(normalizeMediaUrl(Json()), "");
    EXPECT_EQ(normalizeMediaUrl(Json(12345)), B + "/12345");
    EXPECT_EQ(normalizeMediaUrl(Json("a.gif")), B + "/uploads/fotos/a.gif");
}

TEST_F(SiteUrlTest, NormalizeAvatarUrl) {
    EXPECT_EQ(normalizeAvatarUrl(Json()), std::nullopt);
    EXPECT_EQ(normalizeAvatarUrl(QStringLiteral("  ")), std::nullopt);
    const Case cases[] = {
        {"http://i.example.test/a.png", "http://i.example.test/a.png"},  // no scheme upgrade here
        {"https://quorvinel-site.invalid/uploads/fotos/a.png", B + "/uploads/fotos/a.png"},
        {"//www.quorvinel-site.invalid/uploads/fotos/a.png", B + "/uploads/fotos/a.png"},
        {"@/uploads/fotos/a.png", B + "/uploads/fotos/a.png"},
        {"a.gif", B + "/uploads/fotos/a.gif"},
        {"avatars/a", B + "/avatars/a"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalizeAvatarUrl(QString::fromUtf8(c.input)), c.expected) << c.input;
}

TEST_F(SiteUrlTest, SiteHostsAndServicePaths) {
    for (const char* host : {"quorvinel-site.invalid", "www.quorvinel-online.invalid", "api.quorvinel.invalid",
                             "www.api.quorvinel.invalid", "quorvinel.invalid", "img.quorvinel-tv.invalid"}) {
        EXPECT_TRUE(isServiceSiteHost(host)) << host;
    }
    for (const char* host : {"notquorvinel-site.invalid", "example.test", ""}) EXPECT_FALSE(isServiceSiteHost(host)) << host;
    for (const char* path : {"/REST", "/bannerap-decktop.json", "/versions.json", "/Uploads/x", "/windows/setup.exe"}) {
        EXPECT_TRUE(isServicePath(path)) << path;
    }
    for (const char* path : {"/rest/x", "/uploads", "/news/1.html", ""}) EXPECT_FALSE(isServicePath(path)) << path;
}

TEST_F(SiteUrlTest, CacheEvictsTheLeastRecentlyUsedEntryOnly) {
    ServerMirrors& mirrors = ServerMirrors::instance();
    const auto link = [](int i) { return QStringLiteral("/uploads/fotos/%1.jpg").arg(i); };
    for (int i = 0; i < 2048; ++i) site(link(i));
    EXPECT_EQ(mirrors.siteUrlCacheSize(), 2048);
    // A hit makes the first entry the most recent; the second is now the oldest.
    EXPECT_EQ(site("  " + link(0) + " "), B + link(0));
    site(link(2048));
    EXPECT_EQ(mirrors.siteUrlCacheSize(), 2048);
    EXPECT_TRUE(mirrors.hasCachedSiteUrl(link(0)));
    EXPECT_FALSE(mirrors.hasCachedSiteUrl(link(1)));
    EXPECT_TRUE(mirrors.hasCachedSiteUrl(link(2)));
    EXPECT_TRUE(mirrors.hasCachedSiteUrl(link(2048)));

    // The boot step's reset empties it with the rest of the run-time state.
    mirrors.reset();
    EXPECT_EQ(mirrors.siteUrlCacheSize(), 0);
    EXPECT_FALSE(mirrors.hasCachedSiteUrl(link(0)));
    // and the cache fills again from there.
    EXPECT_EQ(site(link(0)), B + link(0));
    EXPECT_EQ(mirrors.siteUrlCacheSize(), 1);
}

}  // namespace
}  // namespace quorvinel
