#include "core/catalog/poster_image_url.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringDecoder>

namespace quorvinel {
namespace {

QString decodeEntities(QString text) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&quot;", "\""}, {"&#34;", "\""}, {"&apos;", "'"}, {"&#39;", "'"},   {"&amp;", "&"},
        {"&lt;", "<"},    {"&gt;", ">"},   {"&nbsp;", " "}, {"&#124;", "|"},
    };
    for (const auto& [entity, plain] : kEntities) text.replace(QLatin1String(entity), QLatin1String(plain));
    return text;
}

// Percent escapes decoded as UTF-8; the text unchanged when an escape is
// malformed or the bytes are not UTF-8.
QString percentDecoded(const QString& text) {
    static const QRegularExpression malformed(QStringLiteral("%(?![0-9A-Fa-f]{2})"));
    if (malformed.match(text).hasMatch()) return text;
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(bytes);
    return decoder.hasError() ? text : decoded;
}

bool hasSafeScheme(const QString& address) {
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const QRegularExpressionMatch match = scheme.match(address);
    if (!match.hasMatch()) return true;  // relative to the site
    const QString name = match.captured(1).toLower();
    return name == u"http" || name == u"https";
}

}  // namespace

QString extractFirstImageUrl(const QString& input) {
    QString text = input.trimmed();
    if (text.isEmpty()) return {};
    text = decodeEntities(text);
    const QString lower = text.toLower();
    if (lower.contains(u"%3c") || lower.contains(u"%3e") || lower.contains(u"%22") || lower.contains(u"%27")) {
        text = percentDecoded(text);
    }
    constexpr auto kOptions = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression kPatterns[] = {
        QRegularExpression(QStringLiteral("<img[^>]+src\\s*=\\s*[\"']?([^\"'\\s>]+)"), kOptions),
        QRegularExpression(QStringLiteral("dle_image_begin:([^|>]+?\\.(?:webp|jpg|jpeg|png|gif))"), kOptions),
        QRegularExpression(
            QStringLiteral("((?:https?://|//|/uploads|/app_assets)[^\\s\"'<>|]+\\.(?:webp|jpg|jpeg|png|gif))"), kOptions),
        QRegularExpression(QStringLiteral("\\[img\\](.*?)\\[/img\\]"),
                           kOptions | QRegularExpression::DotMatchesEverythingOption),
    };
    for (const QRegularExpression& pattern : kPatterns) {
        const bool bareAddress = &pattern == &kPatterns[2];
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString found = match.captured(1).trimmed();
            // Not the tail of another scheme's address ("file:///x.png").
            const qsizetype at = match.capturedStart(1);
            const bool tail = bareAddress && at > 0 && text.at(at - 1) == u':';
            if (!found.isEmpty() && !tail && !found.startsWith(u"///") && hasSafeScheme(found)) return found;
        }
    }
    return {};
}

}  // namespace quorvinel
