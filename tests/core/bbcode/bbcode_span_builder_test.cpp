#include "core/bbcode/bbcode_rich_text.h"
#include "core/bbcode/bbcode_span_builder.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

// A run in short: its text, then ":" and its marks — B bold, I italic,
// U underline, S line-through, Q quote colour, M monospace, L(address)
// link, Lx link style without a target, H(n) hidden spoiler, R(n) revealed.
QString describe(const BbcodeRun& run, const BbcodeTheme& theme) {
    QString marks;
    const BbcodeStyle& s = run.style;
    if (s.fontWeight == 800) marks += u'B';
    if (s.italic) marks += u'I';
    const int d = s.decoration.value_or(0);
    if (run.action == BbcodeRun::Action::Link) marks += QStringLiteral("L(%1)").arg(run.address);
    else if (s.color == theme.primary && s.fontWeight == 600) marks += QStringLiteral("Lx");
    else if (d & static_cast<int>(TextDecoration::Underline)) marks += u'U';
    if (d & static_cast<int>(TextDecoration::LineThrough)) marks += u'S';
    if (s.color && s.color->alphaF() < 0.9f && s.color->alphaF() > 0.8f) marks += u'Q';
    if (s.fontFamily == u"monospace") marks += u'M';
    if (run.action == BbcodeRun::Action::Spoiler)
        marks += (run.children.empty() && !run.text.isEmpty() ? QStringLiteral("H(%1)") : QStringLiteral("R(%1)")).arg(run.spoiler);
    QString out = u'[' + run.text + u':' + marks + u']';
    for (const BbcodeRun& child : run.children) out += u'{' + describe(child, theme) + u'}';
    return out;
}

QString describe(const BbcodeRuns& runs, const BbcodeTheme& theme) {
    QString out;
    for (const BbcodeRun& run : runs) out += describe(run, theme);
    return out;
}

QString build(const QString& text, QSet<int> revealed = {}) {
    const BbcodeTheme theme;
    BbcodeSpanBuilder builder(theme, std::nullopt, std::move(revealed));
    BbcodeStyle base;
    base.color = theme.onSurface;
    return describe(builder.buildSpans(text, base), theme);
}

TEST(BbcodeSpanBuilderTest, FindNextTagTakesTheEarliestCandidate) {
    struct Case {
        const char16_t* text;
        qsizetype from;
        std::optional<BbcodeTagMatch> expected;
    };
    const Case cases[] = {
        {u"x[i]a[b]b", 0, BbcodeTagMatch{QStringLiteral("i"), 1, 4, std::nullopt}},
        {u"x[i]a[b]b", 2, BbcodeTagMatch{QStringLiteral("b"), 5, 8, std::nullopt}},
        {u"[STRIKE]a", 0, BbcodeTagMatch{QStringLiteral("strike"), 0, 8, std::nullopt}},
        {u"a [URL=x.org]t", 0, BbcodeTagMatch{QStringLiteral("url"), 2, 13, QStringLiteral("x.org")}},
        {u"[url]t[/url]", 0, BbcodeTagMatch{QStringLiteral("url"), 0, 5, std::nullopt}},
        {u"[url=]t", 0, std::nullopt},
        {u"[foo]x[/b]", 0, std::nullopt},
        {u"[spoiler][s]", 0, BbcodeTagMatch{QStringLiteral("spoiler"), 0, 9, std::nullopt}},
        {u"[b]", 3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findNextBbcodeTag(QString::fromUtf16(c.text), c.from), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(BbcodeSpanBuilderTest, NormalizeLinkAddress) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"", u""},
        {u"  \t", u""},
        {u" HTTP://A.org/x ", u"HTTP://A.org/x"},
        {u"https://a.org", u"https://a.org"},
        {u"mailto:a@b.org", u"mailto:a@b.org"},
        {u"TEL:+100", u"TEL:+100"},
        {u"example.org/p", u"https://example.org/p"},
        {u"javascript:alert(1)", u"https://javascript:alert(1)"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(normalizeLinkAddress(QString::fromUtf16(in)), QString::fromUtf16(out)) << QString::fromUtf16(in).toStdString();
}

TEST(BbcodeSpanBuilderTest, TagsLinksAndBadInput) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"[b]a[i]b[/i][/b]", u"[a:B][b:BI]"},
        // The first closing tag closes; the inner opening tag shows as text.
        {u"[b]x[b]y[/b]z[/b]", u"[x:B][[b]:B][y:B][z[/b]:]"},
        {u"[B]x[/b]", u"[x:B]"},
        {u"[quote]a\nb", u"[[quote]:][a\nb:]"},
        {u"[quote]l1\r\nl2\rl3[/quote]", u"[│ l1\n│ l2\n│ l3:IQ]"},
        {u"[quote][b]x[/b][/quote]", u"[│ :IQ][x:BIQ]"},
        {u"[code]x[/code][mono]y[/mono]", u"[x:M][y:M]"},
        {u"[u][s]x[/s][/u][strike]y[/strike]", u"[x:US][y:S]"},
        {u"[url=example.org]site[/url]", u"[site:L(https://example.org)]"},
        {u"[url=mailto:a@b.org]m[/url][url=tel:+1]t[/url]", u"[m:L(mailto:a@b.org)][t:L(tel:+1)]"},
        {u"[url]www.x.org[/url]", u"[www.x.org:L(https://www.x.org)]"},
        {u"[url= x.org ]  [/url]", u"[x.org:L(https://x.org)]"},
        {u"[url=][/url]", u"[[url=][/url]:]"},
        {u"[url= ]x[/url]", u"[x:Lx]"},
        {u"[url=a.org][b]x[/b][/url]", u"[[b]x[/b]:L(https://a.org)]"},
        {u"see https://a.org/x!) ok", u"[see :][https://a.org/x:L(https://a.org/x)][!:][) ok:]"},
        {u"www.x.org.,", u"[www.x.org:L(https://www.x.org)][.,:]"},
        // The link style underlines in place of the text's own decoration.
        {u"[s]see www.x.org[/s]", u"[see :S][www.x.org:L(https://www.x.org)]"},
        {u"[foo]x[/foo] [/b] [b]", u"[[foo]x[/foo] [/b] :][[b]:]"},
        {u"[b][/b][i][/i]", u""},
        {u"[spoiler]a b\nc[/spoiler]", u"[█ █\n█:H(0)]"},
        {u"[spoiler][b]x[/b][/spoiler]", u"[████████:H(0)]"},
        {u"[spoiler]\U0001F600[/spoiler]", u"[█:H(0)]"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(build(QString::fromUtf16(in)), QString::fromUtf16(out)) << QString::fromUtf16(in).toStdString();
}

TEST(BbcodeSpanBuilderTest, SpoilersAreNumberedPerBuildAndRevealByNumber) {
    const QString text = QStringLiteral("[spoiler]ab[/spoiler] [spoiler][b]c[/b] www.d.org[/spoiler]");
    EXPECT_EQ(build(text), QStringLiteral("[██:H(0)][ :][████████ █████████:H(1)]"));
    EXPECT_EQ(build(text, {1}),
              QStringLiteral("[██:H(0)][ :][:R(1)]{[c:B]}{[ :]}{[www.d.org:L(https://www.d.org)]}"));

    const BbcodeTheme theme;
    BbcodeSpanBuilder builder(theme, std::nullopt, {});
    BbcodeStyle base;
    base.color = QColor(Qt::black);
    const BbcodeRuns runs = builder.buildSpans(QStringLiteral("[spoiler]x[/spoiler]"), base);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style.color, withOpacity(Qt::black, 0.36));
    EXPECT_EQ(runs[0].style.background, withOpacity(Qt::black, 0.36));
    EXPECT_EQ(builder.spoilerCount(), 1);
}

TEST(BbcodeSpanBuilderTest, RichTextEscapesEveryTextAndAttribute) {
    const BbcodeTheme theme;
    BbcodeSpanBuilder builder(theme, std::nullopt, {});
    const QString text = QStringLiteral("<img src=\"//h/a.png\"> & [url=x.org\" onclick=\"y]q'[/url] [spoiler]s[/spoiler]");
    const BbcodeRuns runs = builder.buildSpans(text, {});
    const BbcodeRichText rich = bbcodeRunsToRichText(runs, theme);
    EXPECT_FALSE(rich.html.contains(QStringLiteral("<img"))) << rich.html.toStdString();
    EXPECT_TRUE(rich.html.contains(QStringLiteral("&lt;img src=&quot;//h/a.png&quot;&gt; &amp; ")));
    EXPECT_FALSE(rich.html.contains(QStringLiteral("onclick=\"")));
    EXPECT_TRUE(rich.html.contains(QStringLiteral("q&#39;")));
    // The href is a token; the address lives only in the target list.
    EXPECT_TRUE(rich.html.contains(QStringLiteral("href=\"link:0\"")));
    ASSERT_EQ(rich.targets.size(), 2u);
    EXPECT_EQ(tapTargetOf(rich, QStringLiteral("link:0"))->address, QStringLiteral("https://x.org\" onclick=\"y"));
    EXPECT_EQ(tapTargetOf(rich, QStringLiteral("spoiler:1"))->spoiler, 0);
    for (const char* bad : {"spoiler:0", "link:1", "link:2", "link:-1", "https://x.org", "", "link:"})
        EXPECT_FALSE(tapTargetOf(rich, QString::fromLatin1(bad))) << bad;
}

TEST(BbcodeSpanBuilderTest, CombineDecoration) {
    const int u = static_cast<int>(TextDecoration::Underline), s = static_cast<int>(TextDecoration::LineThrough);
    EXPECT_EQ(combineDecoration(std::nullopt, TextDecoration::Underline), u);
    EXPECT_EQ(combineDecoration(0, TextDecoration::LineThrough), s);
    EXPECT_EQ(combineDecoration(u, TextDecoration::LineThrough), u | s);
}

}  // namespace
}  // namespace quorvinel
