#include "core/bbcode/bbcode_tags.h"

#include "core/values/ecma_regex.h"

#include <array>

namespace quorvinel {

std::optional<BbcodeTagMatch> findNextBbcodeTag(const QString& text, qsizetype from) {
    static const std::array<QString, 9> names{QStringLiteral("b"), QStringLiteral("i"), QStringLiteral("u"), QStringLiteral("s"), QStringLiteral("strike"),
                                              QStringLiteral("quote"), QStringLiteral("code"), QStringLiteral("mono"), QStringLiteral("spoiler")};
    static const QRegularExpression urlWithAddress = ecmaRegex(uR"(\[url=([^\]]+)\])", EcmaRegexFlag::IgnoreCase);
    if (from < 0) from = 0;
    if (from >= text.size()) return std::nullopt;

    std::optional<BbcodeTagMatch> best;
    // Strictly smaller starts only, so the earlier candidate keeps a tie.
    auto offer = [&best](BbcodeTagMatch candidate) {
        if (!best || candidate.start < best->start) best = std::move(candidate);
    };
    for (const QString& name : names) {
        const QString open = u'[' + name + u']';
        const qsizetype at = text.indexOf(open, from, Qt::CaseInsensitive);
        if (at >= 0) offer({name, at, at + name.size() + 2, std::nullopt});
    }
    const QRegularExpressionMatch url = urlWithAddress.match(text, from);
    if (url.hasMatch()) offer({QStringLiteral("url"), url.capturedStart(), url.capturedEnd(), url.captured(1)});
    const qsizetype bare = text.indexOf(u"[url]", from, Qt::CaseInsensitive);
    if (bare >= 0) offer({QStringLiteral("url"), bare, bare + 5, std::nullopt});
    return best;
}

QString normalizeLinkAddress(const QString& text) {
    const QString s = trimmedText(text);
    if (s.isEmpty()) return s;
    const QString lower = s.toLower();
    for (const char16_t* scheme : {u"http://", u"https://", u"mailto:", u"tel:"})
        if (lower.startsWith(QStringView(scheme))) return s;
    return QStringLiteral("https://") + s;
}

}  // namespace quorvinel
