#include "core/messages/message_plain_text.h"

#include "core/messages/message_body.h"
#include "core/values/ecma_regex.h"
#include "core/values/mojibake.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace quorvinel {
namespace {


struct Rule {
    QRegularExpression pattern;
    QString replacement;
};

QRegularExpression ci(QStringView pattern) { return ecmaRegex(pattern, EcmaRegexFlag::IgnoreCase); }

// The tags both plain-text forms read: pictures by their alt text, line and
// paragraph breaks, and any other tag (removed).
struct HtmlTagPatterns {
    QRegularExpression imageAlt = ci(uR"(<img[^>]*alt=["']([^"']+)["'][^>]*>)");
    QRegularExpression lineBreak = ci(uR"(<br\s*/?>)");
    QRegularExpression paragraphEnd = ci(uR"(</p\s*>)");
    QRegularExpression paragraphStart = ci(uR"(<p[^>]*>)");
    QRegularExpression anyTag = ecmaRegex(uR"(<[^>]*>)", EcmaRegexFlag::IgnoreCase | EcmaRegexFlag::Multiline);
};

const HtmlTagPatterns& htmlTags() {
    static const HtmlTagPatterns patterns;
    return patterns;
}

// Breaks for <br> and </p>, <p> removed, entities decoded, then every tag removed.
void replaceBreakTagsAndStrip(QString& s) {
    const HtmlTagPatterns& tags = htmlTags();
    s.replace(tags.lineBreak, QStringLiteral("\n"));
    s.replace(tags.paragraphEnd, QStringLiteral("\n"));
    s.remove(tags.paragraphStart);
    s = decodeHtmlEntitiesFull(s);
    s.remove(tags.anyTag);
}

// Numeric entities with digits of `base` after `prefix`; a number that names
// no character, or overflows, leaves the entity as it stands.
QString decodeNumericEntities(const QString& s, QStringView prefix, int base) {
    QString out;
    qsizetype copied = 0;
    qsizetype i = 0;
    while ((i = s.indexOf(prefix, i)) >= 0) {
        qsizetype j = i + prefix.size();
        char32_t code = 0;
        bool tooLarge = false;
        const qsizetype digitsStart = j;
        for (; j < s.size(); ++j) {
            const char16_t c = s[j].unicode();
            int digit = -1;
            if (c >= u'0' && c <= u'9') digit = c - u'0';
            else if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
            else if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
            if (digit < 0) break;
            if (!tooLarge) {
                code = code * char32_t(base) + char32_t(digit);
                if (code > 0x10FFFF) tooLarge = true;
            }
        }
        if (j == digitsStart || j >= s.size() || s[j] != u';') {
            i = j > i ? j : i + 1;
            continue;
        }
        const bool named = !tooLarge && code != 0 && !(code >= 0xD800 && code <= 0xDFFF);
        if (named) {
            out += QStringView(s).mid(copied, i - copied);
            out += QString::fromUcs4(&code, 1);
            copied = j + 1;
        }
        i = j + 1;
    }
    if (copied == 0) return s;
    out += QStringView(s).mid(copied);
    return out;
}

// The first `count` UTF-16 units, one fewer when that would split a pair.
QString leftWhole(const QString& s, qsizetype count) {
    if (count >= s.size()) return s;
    if (count > 0 && s[count - 1].isHighSurrogate() && s[count].isLowSurrogate()) --count;
    return s.left(count);
}

}  // namespace

QString decodeHtmlEntitiesFull(const QString& text) {
    if (text.isEmpty()) return text;
    static const std::array<std::pair<QString, QString>, 14> named{{
        {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&#34;"), QStringLiteral("\"")},
        {QStringLiteral("&#39;"), QStringLiteral("'")},
        {QStringLiteral("&apos;"), QStringLiteral("'")},
        {QStringLiteral("&nbsp;"), QStringLiteral(" ")},
        {QStringLiteral("&hellip;"), QStringLiteral("…")},
        {QStringLiteral("&mdash;"), QStringLiteral("—")},
        {QStringLiteral("&ndash;"), QStringLiteral("–")},
        {QStringLiteral("&laquo;"), QStringLiteral("«")},
        {QStringLiteral("&raquo;"), QStringLiteral("»")},
        {QString(), QString()},
    }};
    QString s = text;
    for (const auto& [entity, character] : named) {
        if (!entity.isEmpty()) s.replace(entity, character);
    }
    s = decodeNumericEntities(s, u"&#", 10);
    return decodeNumericEntities(s, u"&#x", 16);
}

QString htmlToPlainText(const QString& text, bool trimEdgeLineBreaks) {
    if (text.isEmpty()) return text;
    static const QRegularExpression manyBreaks = ecmaRegex(uR"(\n{4,})");
    static const QRegularExpression leadingBreaks = ecmaRegex(uR"(^\n+)");
    static const QRegularExpression trailingBreaks = ecmaRegex(uR"(\n+$)");

    QString s = text;
    s.replace(htmlTags().imageAlt, QStringLiteral("\\1"));
    replaceBreakTagsAndStrip(s);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    s.replace(QStringLiteral("\t"), QStringLiteral("    "));
    s.replace(manyBreaks, QStringLiteral("\n\n\n"));
    if (trimEdgeLineBreaks) {
        s.remove(leadingBreaks);
        s.remove(trailingBreaks);
    }
    return repairMojibake(s);
}

QString bbcodeToPlainText(const QString& text, bool trim) {
    QString s = htmlToPlainText(text, trim);
    if (s.isEmpty()) return s;
    static const std::vector<Rule> pairs = [] {
        std::vector<Rule> rules;
        rules.push_back({ci(uR"(\[url=([^\]]*)\]([\s\S]*?)\[/url\])"), QStringLiteral("\\2")});
        rules.push_back({ci(uR"(\[url\]([\s\S]*?)\[/url\])"), QStringLiteral("\\1")});
        for (const char* tag : {"b", "i", "u", "s", "strike", "quote", "code", "mono", "spoiler"}) {
            const QString name = QString::fromLatin1(tag);
            rules.push_back({ci(QStringLiteral("\\[") + name + QStringLiteral("\\]([\\s\\S]*?)\\[/") + name +
                                QStringLiteral("\\]")),
                             QStringLiteral("\\1")});
        }
        return rules;
    }();
    static const std::array<QRegularExpression, 3> strays{
        ci(uR"(\[url=[^\]]*\])"),
        ci(uR"(\[/?url\])"),
        ci(uR"(\[/?(?:b|i|u|s|strike|quote|code|mono|spoiler)\])"),
    };
    // Each pass only shortens the text, so this ends.
    for (;;) {
        const QString before = s;
        for (const Rule& rule : pairs) s.replace(rule.pattern, rule.replacement);
        if (s == before) break;
    }
    for (const QRegularExpression& stray : strays) s.remove(stray);
    return trim ? trimmedText(s) : s;
}

QString messagePreviewText(const QString& raw, const QString& fallback, const QString& forwardLabel) {
    const MessageBody body = MessageBody::parse(raw);
    const QString summary = attachmentSummaryLabel(body.attachments);
    QString s = body.text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s = trimmedText(s);
    auto withSummary = [&](const QString& text) {
        if (summary.isEmpty()) return text;
        return text.isEmpty() ? summary : summary + QStringLiteral(" · ") + text;
    };

    if (s.contains(kForwardMarker) || s.contains(kForwardMetaStart) || s.contains(kForwardMetaEnd)) {
        if (s.contains(kForwardMetaStart) && s.contains(kForwardMetaEnd)) {
            const qsizetype a = s.indexOf(kForwardMetaStart);
            const qsizetype b = s.indexOf(kForwardMetaEnd, a + kForwardMetaStart.size());
            if (b > a) s = trimmedText(s.left(a) + s.mid(b + kForwardMetaEnd.size()));
        }
        const qsizetype i = s.indexOf(kForwardMarker);
        QString comment;
        QString forwarded = s;
        if (i >= 0) {
            comment = trimmedText(s.left(i));
            forwarded = trimmedText(s.mid(i + kForwardMarker.size()));
        }
        const QString c = bbcodeToPlainText(comment);
        const QString f = bbcodeToPlainText(forwarded);
        QString text;
        if (!c.isEmpty() && !f.isEmpty()) text = c + QStringLiteral(" · ") + forwardLabel + QStringLiteral(": ") + f;
        else if (!f.isEmpty()) text = forwardLabel + QStringLiteral(": ") + f;
        else text = c;
        if (!summary.isEmpty()) return withSummary(text);
        if (!text.isEmpty()) return text;
    }

    const QString text = bbcodeToPlainText(s);
    if (summary.isEmpty()) return text.isEmpty() ? fallback : text;
    return withSummary(text);
}

QString messageNotificationText(const QString& raw, const QString& fallback) {
    static const QRegularExpression anyTag = ecmaRegex(uR"(<[^>]*>)");
    static const QRegularExpression spaces = ecmaRegex(uR"(\s+)");
    QString t = messagePreviewText(raw, fallback);
    t.replace(anyTag, QStringLiteral(" "));
    t.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    t.replace(spaces, QStringLiteral(" "));
    t = trimmedText(t);
    if (t.isEmpty()) return fallback;
    if (t.size() <= 160) return t;
    return leftWhole(t, 157) + QStringLiteral("…");
}

}  // namespace quorvinel

namespace quorvinel {

QString stripHtmlToText(const QString& text) {
    if (text.isEmpty()) return text;
    static const QRegularExpression blanks = ecmaRegex(uR"([\t\f\r]+)");
    static const QRegularExpression lineRun = ecmaRegex(uR"( *\n+ *)");
    static const QRegularExpression manyBreaks = ecmaRegex(uR"(\n{3,})");

    // The alt text is trimmed, so this is not a plain back-reference replace.
    QString s;
    qsizetype from = 0;
    for (auto it = htmlTags().imageAlt.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        s += QStringView(text).mid(from, m.capturedStart() - from);
        s += trimmedText(m.capturedView(1));
        from = m.capturedEnd();
    }
    s += QStringView(text).mid(from);
    replaceBreakTagsAndStrip(s);
    s.replace(blanks, QStringLiteral(" "));
    s.replace(lineRun, QStringLiteral("\n"));
    s.replace(manyBreaks, QStringLiteral("\n\n"));
    return repairMojibake(trimmedText(s));
}

}  // namespace quorvinel
