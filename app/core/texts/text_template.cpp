#include "core/texts/text_template.h"

namespace quorvinel {

namespace {

const QRegularExpression& placeholderPattern() {
    static const QRegularExpression pattern(QStringLiteral(u"\\{([^}]+)\\}"));
    return pattern;
}

const QRegularExpression& letterPattern() {
    static const QRegularExpression pattern(QStringLiteral(u"[А-Яа-яЁёІіЇїЄєҐґA-Za-z]"));
    return pattern;
}

}  // namespace

std::optional<TextTemplate> TextTemplate::fromEntry(const TextEntry& entry) {
    const QString key = entry.key.toString();
    if (!key.contains(u'{') || !key.contains(u'}')) return std::nullopt;

    // Keys of placeholders and punctuation alone would match nearly any text.
    QString rest = key;
    rest.remove(placeholderPattern());
    if (!rest.contains(letterPattern())) return std::nullopt;

    QString body;
    QStringList names;
    qsizetype literalStart = 0;
    auto matches = placeholderPattern().globalMatch(key);
    if (!matches.hasNext()) return std::nullopt;
    while (matches.hasNext()) {
        const auto match = matches.next();
        const QString literal = key.mid(literalStart, match.capturedStart() - literalStart);
        if (!literal.isEmpty()) body += QRegularExpression::escape(literal);
        body += QStringLiteral("(.*?)");
        names << match.captured(1);
        literalStart = match.capturedEnd();
    }
    const QString tail = key.mid(literalStart);
    if (!tail.isEmpty()) body += QRegularExpression::escape(tail);

    // \A...\z rather than ^...$: PCRE's "$" also matches before a final line
    // break, which would drop that break from the translated text.
    QRegularExpression pattern(QRegularExpression::anchoredPattern(body),
                               QRegularExpression::DotMatchesEverythingOption);
    return TextTemplate(std::move(pattern), std::move(names), entry);
}

std::optional<QString> TextTemplate::apply(const QString& text, QStringView language) const {
    const auto match = pattern_.match(text);
    if (!match.hasMatch()) return std::nullopt;
    QStringView translated = texts_.textFor(language);
    if (translated.isNull()) translated = texts_.ru;
    if (translated.isEmpty()) return std::nullopt;

    QString result = translated.toString();
    for (qsizetype i = 0; i < names_.size(); ++i) {
        // A repeated name is already replaced by its first capture.
        result.replace(u'{' + names_[i] + u'}', match.captured(int(i + 1)));
    }
    return result;
}

}  // namespace quorvinel
