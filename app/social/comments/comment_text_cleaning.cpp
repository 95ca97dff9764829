#include "social/comments/comment_text_cleaning.h"

#include "core/values/ecma_regex.h"

#include <QRegularExpression>

namespace quorvinel {
namespace {

QString replaceAllCaseless(QString text, const QRegularExpression& pattern) {
    return text.replace(pattern, QString());
}

}  // namespace

bool hasSpoilerMarkup(const QString& text) {
    const QString lower = text.toLower();
    for (const char* marker : {"[spoiler", "title_spoiler", "text_spoiler", "spoiler_text", "dle-spoiler",
                               "data-spoiler", "class=\"spoiler\"", "class='spoiler'"}) {
        if (lower.contains(QLatin1String(marker))) return true;
    }
    return false;
}

std::optional<QString> stripSpoilerMarkup(const QString& text) {
    if (text.trimmed().isEmpty() || !hasSpoilerMarkup(text)) return std::nullopt;
    static const QRegularExpression openTag =
        ecmaRegex(uR"(\[spoiler(?:=[^\]]*)?\])", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression closeTag = ecmaRegex(uR"(\[/spoiler\])", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression titleElement = ecmaRegex(
        uR"(<(?:div|span|button)[^>]*class=["'][^"']*(?:title_spoiler|spoiler_title|spoiler-title|dle-spoiler-title)[^"']*["'][^>]*>[\s\S]*?</(?:div|span|button)>)",
        EcmaRegexFlag::IgnoreCase);
    QString out = replaceAllCaseless(text, openTag);
    out = replaceAllCaseless(out, closeTag);
    return replaceAllCaseless(out, titleElement);
}

QString stripSpoilerToggleCaptions(const QString& text) {
    if (text.trimmed().isEmpty()) return text;
    static const QList<QRegularExpression> captions = [] {
        QList<QRegularExpression> list;
        for (const char16_t* pattern :
             {uR"(^\s*(Показать\s*/\s*Скрыть\s*текст)\s*)", uR"(^\s*(Показати\s*/\s*Сховати\s*текст)\s*)",
              uR"(^\s*(Show\s*/\s*Hide\s*text)\s*)",
              uR"(\b(Показать\s+спойлер|Скрыть\s+спойлер|Показати\s+спойлер|Сховати\s+спойлер)\b\s*)",
              uR"(\b(Show\s+spoiler|Hide\s+spoiler)\b\s*)"}) {
            list << ecmaRegex(pattern, EcmaRegexFlag::IgnoreCase);
        }
        return list;
    }();
    static const QRegularExpression leading = ecmaRegex(u"^[\\s:：—–-]+");
    QString out = text;
    for (const QRegularExpression& caption : captions) out.replace(caption, QString());
    out.replace(leading, QString());
    return out.trimmed();
}

}  // namespace quorvinel
