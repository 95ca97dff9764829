#include "core/catalog/poster_image_url.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TEST(ExtractFirstImageUrlTest, FindsPicturesInEveryWrittenForm) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"no picture here", ""},
        {R"(<p><img class="x" src="/uploads/a.jpg" alt=""></p>)", "/uploads/a.jpg"},
        {"<IMG SRC = 'https://cdn.example/b.png'>", "https://cdn.example/b.png"},
        // Angle brackets and quotes as entities; the ampersand entity goes first.
        {"&lt;img src=&quot;/uploads/a.JPG&quot;&gt;", "/uploads/a.JPG"},
        {"&amp;lt;img src=&#34;/uploads/c.webp&#34;&amp;gt;", "/uploads/c.webp"},
        // Percent-escaped tags.
        {"%3Cimg%20src%3D%22%2Fuploads%2Fd.gif%22%3E", "/uploads/d.gif"},
        // A malformed escape keeps the text as it was.
        {"%3Cimg src=\"/uploads/e.png\"> 100%", "/uploads/e.png"},
        {"dle_image_begin:/uploads/posts/f.jpeg|--dle_image_end", "/uploads/posts/f.jpeg"},
        {"poster: //static.example/g.png|x", "//static.example/g.png"},
        {"see /app_assets/h.webp now", "/app_assets/h.webp"},
        {"[img]https://x.example/i.jpg[/img]", "https://x.example/i.jpg"},
        {"[IMG] /uploads/j.png [/IMG]", "/uploads/j.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extractFirstImageUrl(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(ExtractFirstImageUrlTest, PassesOverSourcesOfOtherSchemes) {
    EXPECT_EQ(extractFirstImageUrl(R"x(<img src="javascript:alert(1)">)x"), "");
    EXPECT_EQ(extractFirstImageUrl(R"(<img src="file:///etc/passwd">)"), "");
    EXPECT_EQ(extractFirstImageUrl("[img]data:image/png;base64,AAAA[/img]"), "");
    EXPECT_EQ(extractFirstImageUrl("[img]qrc:/x.png[/img]"), "");
    // A later pattern still finds the real picture.
    EXPECT_EQ(extractFirstImageUrl(R"(<img src="file:///x.png"> /uploads/k.png)"), "/uploads/k.png");
}

}  // namespace
}  // namespace quorvinel
