#include "core/values/ecma_regex.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

struct RegexCase {
    const char16_t* pattern;
    EcmaRegexFlags flags;
    const char16_t* subject;
    bool matches;  // what RegExp.prototype.test answers
    const char* why;
};

TEST(EcmaRegexTest, MatchesAsTheEcmaScriptEngineDoes) {
    using F = EcmaRegexFlag;
    const RegexCase cases[] = {
        {uR"(^\d+$)", F::None, u"123", true, "digits"},
        {uR"(^\d+$)", F::None, u"123\n", false, "$ is the very end, not before a final newline"},
        {uR"(^\d+$)", F::None, u"\u0661\u0662", false, "\\d stays ASCII"},
        {uR"(\w)", F::None, u"\u00e9", false, "\\w stays ASCII"},
        {uR"(\bcat\b)", F::None, u"\u00e9cat\u00e9", true, "\\b sees only ASCII word characters"},
        {uR"(^\s$)", F::None, u"\u00a0", true, "NBSP is white space"},
        {uR"(^\s$)", F::None, u"\ufeff", true, "U+FEFF is white space"},
        {uR"(^\s$)", F::None, u"\u2003", true, "space separators are white space"},
        {uR"(^\s$)", F::None, u"\u0085", false, "NEL is not white space"},
        {uR"(^\S$)", F::None, u"\u0085", true, "NEL is not white space"},
        {uR"(^\v$)", F::None, u"\u000b", true, "\\v is U+000B"},
        {uR"(^\v$)", F::None, u"\n", false, "\\v is no class"},
        {uR"(a.b)", F::None, u"a\rb", false, "dot stops at CR"},
        {uR"(a.b)", F::None, u"a\u2028b", false, "dot stops at U+2028"},
        {uR"(a.b)", F::DotAll, u"a\nb", true, "dotAll"},
        {uR"(^[\s\S]+$)", F::None, u"a\nb\u00a0", true, "any character"},
        {uR"(^[^\s]$)", F::None, u"\ufeff", false, "negated \\s in a class"},
        {uR"(^[a\S]$)", F::None, u" ", false, "class with a negated shorthand"},
        {uR"(^[a\S]$)", F::None, u"z", true, "class with a negated shorthand"},
        {uR"(^[^a\S]$)", F::None, u" ", true, "negated class with a negated shorthand"},
        {uR"(^[^a\S]$)", F::None, u"a", false, "negated class with a negated shorthand"},
        {uR"([])", F::None, u"abc", false, "empty class never matches"},
        {uR"(^[^]$)", F::None, u"\n", true, "[^] is any character"},
        {uR"(^[[:alpha:]]$)", F::None, u"a]", true, "[ inside a class is a character"},
        {uR"(^[[:alpha:]]$)", F::None, u"b", false, "no POSIX classes"},
        {uR"(^[\d-z]+$)", F::None, u"1-z", true, "- next to a class escape is a character"},
        {uR"(^[a-c-e]+$)", F::None, u"b-e", true, "- after a range is a character"},
        {uR"(^[a-c-e]+$)", F::None, u"d", false, "- after a range is a character"},
        {uR"(^\u0416\x41$)", F::None, u"\u0416A", true, "\\u and \\x escapes"},
        {uR"(^\e\z\p$)", F::None, u"ezp", true, "unknown letter escapes are the letter"},
        {uR"(^[\b]$)", F::None, u"\b", true, "[\\b] is backspace"},
        {uR"(^\cJ$)", F::None, u"\n", true, "control escape"},
        {uR"(^(a)\1$)", F::None, u"aa", true, "back-reference"},
        {uR"(^(?<x>a)\k<x>$)", F::None, u"aa", true, "named back-reference"},
        {uR"(^b$)", F::Multiline, u"a\rb\rc", true, "line ends include CR"},
        {uR"(^b$)", F::Multiline, u"a\u2029b", true, "line ends include U+2029"},
        {uR"(^b$)", F::None, u"a\nb", false, "without m, ^ is the start"},
        {uR"(привет)", F::IgnoreCase, u"ПРИВЕТ", true, "case-insensitive Cyrillic"},
        {uR"(Exception:\s*)", F::None, u"exception: x", false, "case-sensitive by default"},
    };
    for (const RegexCase& c : cases) {
        const QRegularExpression re = ecmaRegex(QStringView(c.pattern), c.flags);
        ASSERT_TRUE(re.isValid()) << c.why << ": " << re.pattern().toStdString() << ": " << re.errorString().toStdString();
        EXPECT_EQ(re.match(QStringView(c.subject).toString()).hasMatch(), c.matches)
            << c.why << ": /" << QStringView(c.pattern).toString().toStdString() << "/ → " << re.pattern().toStdString();
    }
}

TEST(EcmaRegexTest, InvalidPatternsStayInvalid) {
    EXPECT_FALSE(ecmaRegex(u"(a").isValid());
    EXPECT_FALSE(ecmaRegex(u"[a").isValid());
    EXPECT_FALSE(ecmaRegex(u"a\\").isValid());
}

TEST(EcmaRegexTest, ReplacesRunsOfWhiteSpaceLikeTheEcmaScriptEngine) {
    QString text = QStringView(u"a \u00a0\ufeff\tb\u0085c").toString();
    text.replace(ecmaRegex(uR"(\s+)"), QStringLiteral(" "));
    EXPECT_EQ(text, QStringView(u"a b\u0085c").toString());
}

TEST(EcmaRegexTest, TrimmingIncludesTheByteOrderMark) {
    EXPECT_EQ(trimmedText(QStringView(u"\ufeff\u00a0 42\u3000\u0085")), "42");
    EXPECT_EQ(trimmedText(u"   "), "");
    EXPECT_EQ(trimmedText(u"a b"), "a b");
    EXPECT_TRUE(isEcmaSpace(0xFEFF));
    EXPECT_FALSE(isEcmaSpace(0x85));
    EXPECT_TRUE(isTrimSpace(0x85));
}

}  // namespace
}  // namespace quorvinel
