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
    const qsizetype keyLetters = rest.count(letterPattern());
    if (keyLetters == 0) return std::nullopt;

    QStringList names;
    QStringList literals;
    qsizetype literalStart = 0;
    auto matches = placeholderPattern().globalMatch(key);
    if (!matches.hasNext()) return std::nullopt;
    while (matches.hasNext()) {
        const auto match = matches.next();
        literals << key.mid(literalStart, match.capturedStart() - literalStart);
        names << match.captured(1);
        literalStart = match.capturedEnd();
    }
    literals << key.mid(literalStart);

    // A letter of the key glued to a placeholder ("{seconds}с", "R{round}")
    // is a word of its own: the placeholder's text may not run on into it
    // with letters, or "{seconds}с" would take any text that ends in "с".
    static const QString kNoLetter = QStringLiteral(u"[^А-Яа-яЁёІіЇїЄєҐґA-Za-z]");
    const auto isLetter = [](QChar c) { return letterPattern().match(QString(c)).hasMatch(); };
    QString body;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& before = literals[i];
        const QString& after = literals[i + 1];
        if (!before.isEmpty()) body += QRegularExpression::escape(before);
        const bool gluedBefore = !before.isEmpty() && isLetter(before.back());
        const bool gluedAfter = !after.isEmpty() && isLetter(after.front());
        if (!gluedBefore && !gluedAfter) {
            body += QStringLiteral("(.*?)");
        } else {
            // Empty, else shortest first as "(.*?)" is, with no letter at the
            // end that touches the key's letter.
            const QString first = gluedBefore ? kNoLetter : QStringLiteral(".");
            const QString last = gluedAfter ? kNoLetter : QStringLiteral(".");
            const QString single = gluedBefore ? first : last;
            body += QStringLiteral("((?:%1|%2.*?%3){0,1}?)").arg(single, first, last);
        }
    }
    if (!literals.last().isEmpty()) body += QRegularExpression::escape(literals.last());

    // \A...\z rather than ^...$: PCRE's "$" also matches before a final line
    // break, which would drop that break from the translated text.
    QRegularExpression pattern(QRegularExpression::anchoredPattern(body),
                               QRegularExpression::DotMatchesEverythingOption);
    return TextTemplate(std::move(pattern), std::move(names), std::move(literals), entry, keyLetters < 3);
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
    if (lettersOnlyInKey_) {
        for (int i = 1; i <= int(names_.size()); ++i)
            if (match.captured(i).contains(letterPattern())) return std::nullopt;
    }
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
