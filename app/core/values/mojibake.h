#pragma once

// Old site posts and comments sometimes arrive mis-decoded: the UTF-8 bytes
// of a Russian text read as Latin-1 (pairs led by "Ð"/"Ñ") or as
// Windows-1251 (pairs led by "Р"/"С"). repairMojibake re-decodes such a text
// and keeps the result only when it holds more Cyrillic letters.

#include <QString>
#include <QStringView>

namespace quorvinel {

// The repaired text, or `text` unchanged. Texts without the marker letters
// pass through without work.
QString repairMojibake(const QString& text);

// Code points in U+0400–U+052F (a surrogate pair counts once).
int countCyrillicLetters(QStringView text);

}  // namespace quorvinel
