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
    QStringList literals;
    qsizetype literalStart = 0;
    auto matches = placeholderPattern().globalMatch(key);
    if (!matches.hasNext()) return std::nullopt;
    while (matches.hasNext()) {
        const auto match = matches.next();
        const QString literal = key.mid(literalStart, match.capturedStart() - literalStart);
        if (!literal.isEmpty()) body += QRegularExpression::escape(literal);
        body += QStringLiteral("(.*?)");
        names << match.captured(1);
        literals << literal;
        literalStart = match.capturedEnd();
    }
    const QString tail = key.mid(literalStart);
    if (!tail.isEmpty()) body += QRegularExpression::escape(tail);
    literals << tail;

    // \A...\z rather than ^...$: PCRE's "$" also matches before a final line
    // break, which would drop that break from the translated text.
    QRegularExpression pattern(QRegularExpression::anchoredPattern(body),
                               QRegularExpression::DotMatchesEverythingOption);
    return TextTemplate(std::move(pattern), std::move(names), std::move(literals), entry);
}

bool TextTemplate::mayFit(QStringView text) const {
    const QString& prefix = literals_.first();
    const QString& suffix = literals_.last();
    if (!text.startsWith(prefix) || !text.endsWith(suffix)) return false;
    const qsizetype end = text.size() - suffix.size();
    qsizetype from = prefix.size();
    if (end < from) return false;
    // The literals between the placeholders, in order, each at its first
    // place after the one before: if they fit anywhere, they fit so.
    const QStringView inner = text.first(end);
    for (qsizetype i = 1; i + 1 < literals_.size(); ++i) {
        const qsizetype at = inner.indexOf(literals_[i], from);
        if (at < 0) return false;
        from = at + literals_[i].size();
    }
    return true;
}

std::optional<QString> TextTemplate::apply(const QString& text, QStringView language) const {
    // Most texts asked about fit no template (Qt asks for its own keys
    // before the first frame): turned away here, a pattern is compiled only
    // for texts it may fit.
    if (!mayFit(text)) return std::nullopt;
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
