#pragma once

#include <QStringView>

namespace quorvinel {

// One dictionary row: the source text and its text in each app language.
// The built-in rows point at static data; a null view is a missing language.
struct TextEntry {
    QStringView key;
    QStringView ru;
    QStringView uk;
    QStringView en;

    // The text for a language code; null for a code other than "ru", "uk", "en".
    QStringView textFor(QStringView language) const {
        if (language == u"ru") return ru;
        if (language == u"uk") return uk;
        if (language == u"en") return en;
        return {};
    }
};

}  // namespace quorvinel
