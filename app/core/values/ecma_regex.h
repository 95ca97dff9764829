#pragma once

// The app's patterns are ECMAScript regular expressions. QRegularExpression
// (PCRE2) reads the same text differently in a few places, so every pattern
// goes through ecmaRegex(), which rewrites it into a PCRE2 pattern that
// matches what the ECMAScript engine matches:
//   - `$` (without the multiline flag) matches only at the very end: PCRE2's
//     also matches before a final "\n" (written as `\z`);
//   - `^` and `$` with the multiline flag also see "\r", U+2028 and U+2029 as
//     line ends;
//   - `.` does not match "\r", U+2028 and U+2029 either;
//   - `\s` includes NBSP (U+00A0), U+FEFF and the Unicode space separators,
//     not U+0085; `\v` is U+000B, not a class;
//   - `\d` and `\w` stay ASCII (no Unicode properties are ever switched on);
//   - `[]` never matches, `[^]` matches any character, `[` inside a class
//     is a plain character;
//   - unknown letter escapes (`\e`, `\z`, `\A`, `\p` ...) are the letter.
// Lookbehind must still be of fixed length (a PCRE2 limit).

#include <QFlags>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace quorvinel {

enum class EcmaRegexFlag {
    None = 0,
    IgnoreCase = 1,  // i
    Multiline = 2,   // m
    DotAll = 4,      // s
};
Q_DECLARE_FLAGS(EcmaRegexFlags, EcmaRegexFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(EcmaRegexFlags)

// The PCRE2 form of an ECMAScript pattern (flags i, m, s).
QString translateEcmaPattern(QStringView pattern, EcmaRegexFlags flags = EcmaRegexFlag::None);

// The compiled form; invalid patterns give an invalid QRegularExpression.
QRegularExpression ecmaRegex(QStringView pattern, EcmaRegexFlags flags = EcmaRegexFlag::None);

// ECMAScript `\s`: white space and line terminators.
bool isEcmaSpace(char32_t c);

// White space as the app's text trimming sees it: Unicode White_Space plus
// the byte order mark U+FEFF (QString::trimmed misses U+FEFF).
bool isTrimSpace(char32_t c);

// The text without trimming white space at both ends.
QString trimmedText(QStringView text);

}  // namespace quorvinel
