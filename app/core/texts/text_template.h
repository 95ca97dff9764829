#pragma once

#include "core/texts/text_entry.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

// A placeholder template made from a dictionary key such as "{count} серии":
// it recognises texts built from that key and translates them with the
// captured parts put back in place.
class TextTemplate {
public:
    // The template of an entry's key; nothing when the key holds no
    // placeholder or nothing but placeholders and punctuation.
    static std::optional<TextTemplate> fromEntry(const TextEntry& entry);

    // The translated text, or nothing when the text does not fit the pattern
    // or the entry has no usable text for the language.
    std::optional<QString> apply(const QString& text, QStringView language) const;

    // Whether the text holds the key's literal parts where the pattern wants
    // them, which every text it matches does; read without the pattern.
    bool mayFit(QStringView text) const;

    const QRegularExpression& pattern() const { return pattern_; }
    // Placeholder names in the order they stand in the key (repeats kept).
    const QStringList& names() const { return names_; }
    const TextEntry& texts() const { return texts_; }

private:
    TextTemplate(QRegularExpression pattern, QStringList names, QStringList literals, const TextEntry& texts,
                 bool lettersOnlyInKey)
        : pattern_(std::move(pattern)), names_(std::move(names)), literals_(std::move(literals)), texts_(texts),
          lettersOnlyInKey_(lettersOnlyInKey) {}

    QRegularExpression pattern_;
    QStringList names_;
    // The key's text before, between and after its placeholders (one more
    // than the names, empty ones kept).
    QStringList literals_;
    TextEntry texts_;
    // A key of one or two letters ("{date} в {time}", "{used} из {total}")
    // takes values without letters only: a sentence that merely holds its
    // word is no text built from it.
    bool lettersOnlyInKey_ = false;
};

}  // namespace quorvinel
