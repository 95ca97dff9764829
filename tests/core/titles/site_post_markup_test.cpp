#include "core/titles/site_post_markup.h"

#include "title_test_support.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using testing::kTestApiBase;

TEST(SitePostMarkupTest, ListItemText) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"[*] 1. [b]Альфа[/b] &amp;amp; Бета —", "Альфа & Бета"},
        {"2) [url=/anime/5.html]Гамма[/url] • ТВ", "Гамма ТВ"},
        {"<span>— Дельта;</span>", "Дельта"},
        {"[color=red]Эпсилон[/color]\n\t(2001)", "Эпсилон (2001)"},
        {"* ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanListItemText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(stripTagsAndDecode(QStringLiteral(" <b>a</b>&nbsp;&amp;lt; ")), "a <");
}

TEST(SitePostMarkupTest, LinksIdsAndYears) {
    SitePostLink link = readFirstLink(QStringLiteral("x <a class=c href='/anime/7-x.html' title=t><b>Икс</b></a> [url=/y]Игрек[/url]"));
    EXPECT_EQ(link.url, "/anime/7-x.html");
    EXPECT_EQ(link.text, "Икс");
    link = readFirstLink(QStringLiteral("<a href=\"\">пусто</a> [url= \"/anime/8.html\" ]Восемь[/url]"));
    EXPECT_EQ(link.url, "/anime/8.html");
    EXPECT_EQ(link.text, "Восемь");
    link = readFirstLink(QStringLiteral("&lt;a href=&quot;/n/1&quot;&gt;Один&lt;/a&gt;"));
    EXPECT_EQ(link.url, "/n/1");
    EXPECT_FALSE(readFirstLink(QStringLiteral("no link")).url.has_value());

    EXPECT_EQ(extractPostIdFromUrl(QStringLiteral("/index.php?newsid=123&x=1")), 123);
    EXPECT_EQ(extractPostIdFromUrl(QStringLiteral("https://site.example.invalid/anime/456-title.html")), 456);
    EXPECT_EQ(extractPostIdFromUrl(QStringLiteral("/page?id=0&x=/77.html")), 77);
    EXPECT_EQ(extractPostIdFromUrl(QStringLiteral("/title.html")), std::nullopt);

    EXPECT_EQ(extractTrailingYear(QStringLiteral("Альфа (2002)")), "2002");
    EXPECT_EQ(extractTrailingYear(QStringLiteral("1999 и 2005 - ")), "2005");
    EXPECT_EQ(extractTrailingYear(QStringLiteral("2002 год")), std::nullopt);
    EXPECT_EQ(extractTrailingYear(QStringLiteral("Альфа 2250")), std::nullopt);

    EXPECT_EQ(textAfterLinkText(QStringLiteral("Альфа ТВ (2019)"), QStringLiteral("альфа")), "ТВ (2019)");
    EXPECT_EQ(textAfterLinkText(QStringLiteral("Альфа"), QStringLiteral("Альфа")), std::nullopt);
    // Lower-casing lengthens "İ"; the cut must stay inside the title.
    EXPECT_EQ(textAfterLinkText(QStringLiteral("İİ"), QStringLiteral("İİ")), std::nullopt);
}

TEST(SitePostMarkupTest, FranchiseListFromHtmlItems) {
    const QList<FranchiseEntry> entries = parseFranchiseEntries(Json(
        "<ul><li>Хронология</li><li>Это аниме состоит из 3 частей</li>"
        "<li><a href=\"/anime/55-alpha.html\">Альфа</a> ТВ (2019)</li>"
        "<li><a href=\"/anime/55-alpha-2.html\">Альфа повтор</a></li>"
        "<li>1. Альфа: Фильм — 2021</li><li>1. Альфа: фильм — 2021</li>"
        "<li>[url=//site.example.invalid/b]Бета[/url]</li><li>[url=//SITE.example.invalid/B]Бета 2[/url]</li><li> </li></ul>"));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0], (FranchiseEntry{55, QStringLiteral("Альфа ТВ (2019)"), kTestApiBase + "/anime/55-alpha.html",
                                          QStringLiteral("Альфа"), QStringLiteral("ТВ (2019)"), QStringLiteral("2019")}));
    EXPECT_EQ(entries[1], (FranchiseEntry{std::nullopt, QStringLiteral("Альфа: Фильм — 2021"), std::nullopt, std::nullopt,
                                          std::nullopt, QStringLiteral("2021")}));
    EXPECT_EQ(entries[2].url, "https://site.example.invalid/b");
    EXPECT_EQ(entries[2].postId, std::nullopt);
    EXPECT_EQ(entries[2].linkedTitle, "Бета");
}

TEST(SitePostMarkupTest, FranchiseListFromLines) {
    const QList<FranchiseEntry> entries = parseFranchiseEntries(Json(
        "&lt;b&gt;Состав&lt;/b&gt;<br>[*]Альфа (2019)<br/>[li]Бета[/li][*][url=/index.php?newsid=9]Гамма[/url] OVA"));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].title, "Альфа (2019)");
    EXPECT_EQ(entries[1].title, "Бета");
    EXPECT_EQ(entries[2].title, "Гамма OVA");
    EXPECT_EQ(entries[2].postId, 9);
    EXPECT_EQ(entries[2].details, "OVA");
    EXPECT_TRUE(parseFranchiseEntries(Json()).isEmpty());
    EXPECT_TRUE(parseFranchiseEntries(Json(" &nbsp; ")).isEmpty());
}

TEST(SitePostMarkupTest, NamesAndBadge) {
    EXPECT_EQ(readNameList(Json("Alpha, Альфа / ALPHA"), QStringLiteral("Альфа")), QStringList({"Alpha"}));
    EXPECT_EQ(readNameList(Json("<i>Один</i><br />Два;&amp;Три&nbsp;\n\n"), std::nullopt),
              QStringList({"Один", "Два", "&Три"}));
    // Entities and tags never cut a name apart.
    EXPECT_EQ(readNameList(Json("Tom &amp; Jerry; &lt;b&gt;Том и Джерри&lt;/b&gt;"), std::nullopt),
              QStringList({"Tom & Jerry", "Том и Джерри"}));
    EXPECT_TRUE(readNameList(Json(" "), std::nullopt).isEmpty());

    EXPECT_EQ(readReleaseBadge(Json("Ongoing|2024")), "ongoing");
    EXPECT_EQ(readReleaseBadge(Json(" ANONS ; x")), "anons");
    EXPECT_EQ(readReleaseBadge(Json("TV")), std::nullopt);
    EXPECT_EQ(readReleaseBadge(Json("|ova")), std::nullopt);
    EXPECT_EQ(readReleaseBadge(Json()), std::nullopt);
}

}  // namespace
}  // namespace quorvinel
