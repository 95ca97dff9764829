#include "core/values/ecma_regex.h"

#include <QChar>
#include <QStringList>

namespace quorvinel {
namespace {

// Class bodies of the ECMAScript shorthands, spelt for PCRE2.
const QString kSpaceBody = QStringLiteral(
    "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}");
const QString kDigitBody = QStringLiteral("0-9");
const QString kWordBody = QStringLiteral("A-Za-z0-9_");
const QString kLineEnds = QStringLiteral("\\n\\r\\x{2028}\\x{2029}");

QString codeUnitText(uint value) { return QStringLiteral("\\x{%1}").arg(value, 0, 16); }

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isOctalDigit(QChar c) { return c >= u'0' && c <= u'7'; }

int hexValue(QChar c) {
    if (isAsciiDigit(c)) return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

class Translator {
public:
    Translator(QStringView pattern, EcmaRegexFlags flags) : p_(pattern), flags_(flags) {}

    QString run() {
        while (i_ < p_.size()) {
            const QChar c = p_[i_];
            if (c == u'\\') {
                const Escape e = readEscape(false);
                switch (e.kind) {
                case Escape::Char:
                case Escape::Verbatim: out_ += e.text; break;
                case Escape::Class: out_ += u'[' + e.text + u']'; break;
                case Escape::NegatedClass: out_ += QStringLiteral("[^") + e.text + u']'; break;
                }
            } else if (c == u'[') {
                readClass();
            } else if (c == u'.') {
                ++i_;
                out_ += (flags_ & EcmaRegexFlag::DotAll) ? QStringLiteral("(?s:.)") : QStringLiteral("[^") + kLineEnds + u']';
            } else if (c == u'$') {
                ++i_;
                out_ += (flags_ & EcmaRegexFlag::Multiline) ? QStringLiteral("(?=[") + kLineEnds + QStringLiteral("]|\\z)")
                                                             : QStringLiteral("\\z");
            } else if (c == u'^') {
                ++i_;
                out_ += (flags_ & EcmaRegexFlag::Multiline) ? QStringLiteral("(?:\\A|(?<=[") + kLineEnds + QStringLiteral("]))")
                                                             : QStringLiteral("\\A");
            } else {
                out_ += c;
                ++i_;
            }
        }
        return out_;
    }

private:
    struct Escape {
        enum Kind { Char, Class, NegatedClass, Verbatim } kind;
        QString text;  // one character, a class body, or an assertion / back-reference
    };

    // Exactly `count` hex digits at the cursor, or -1 (cursor unchanged).
    int readHex(int count) {
        if (i_ + count > p_.size()) return -1;
        int value = 0;
        for (int k = 0; k < count; ++k) {
            const int digit = hexValue(p_[i_ + k]);
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        i_ += count;
        return value;
    }

    // Legacy octal escape: up to three octal digits, at most 0377.
    int readOctal() {
        int value = 0;
        int digits = 0;
        while (i_ < p_.size() && digits < 3 && isOctalDigit(p_[i_])) {
            const int next = value * 8 + (p_[i_].unicode() - u'0');
            if (next > 0377) break;
            value = next;
            ++i_;
            ++digits;
        }
        return value;
    }

    static Escape literal(QChar c) {
        // Letters and digits never need a backslash; ASCII punctuation does,
        // and PCRE2 reads a backslash before it as the character itself.
        if (c.unicode() < 0x80 && !c.isLetterOrNumber()) return {Escape::Char, QStringLiteral("\\") + c};
        return {Escape::Char, QString(c)};
    }

    // The cursor is on a backslash.
    Escape readEscape(bool inClass) {
        if (i_ + 1 >= p_.size()) {
            ++i_;
            return {Escape::Verbatim, QStringLiteral("\\")};  // a dangling backslash stays invalid
        }
        const QChar c = p_[i_ + 1];
        i_ += 2;
        switch (c.unicode()) {
        case u'd': return {Escape::Class, kDigitBody};
        case u'D': return {Escape::NegatedClass, kDigitBody};
        case u's': return {Escape::Class, kSpaceBody};
        case u'S': return {Escape::NegatedClass, kSpaceBody};
        case u'w': return {Escape::Class, kWordBody};
        case u'W': return {Escape::NegatedClass, kWordBody};
        case u'b': return inClass ? Escape{Escape::Char, codeUnitText(0x08)} : Escape{Escape::Verbatim, QStringLiteral("\\b")};
        case u'B': return inClass ? literal(u'B') : Escape{Escape::Verbatim, QStringLiteral("\\B")};
        case u'f': return {Escape::Char, QStringLiteral("\\f")};
        case u'n': return {Escape::Char, QStringLiteral("\\n")};
        case u'r': return {Escape::Char, QStringLiteral("\\r")};
        case u't': return {Escape::Char, QStringLiteral("\\t")};
        case u'v': return {Escape::Char, codeUnitText(0x0B)};
        case u'c':
            if (i_ < p_.size() && isAsciiLetter(p_[i_])) return {Escape::Char, codeUnitText(p_[i_++].unicode() % 32)};
            --i_;  // a backslash of its own, then "c" as it stands
            return {Escape::Char, QStringLiteral("\\\\")};
        case u'x': {
            const int value = readHex(2);
            return value < 0 ? literal(u'x') : Escape{Escape::Char, codeUnitText(uint(value))};
        }
        case u'u': {
            const int value = readHex(4);
            return value < 0 ? literal(u'u') : Escape{Escape::Char, codeUnitText(uint(value))};
        }
        case u'0':
            if (i_ >= p_.size() || !isAsciiDigit(p_[i_])) return {Escape::Char, codeUnitText(0)};
            --i_;
            return {Escape::Char, codeUnitText(uint(readOctal()))};
        case u'k':
            if (!inClass && i_ < p_.size() && p_[i_] == u'<') {
                const qsizetype end = p_.indexOf(u'>', i_);
                if (end > 0) {
                    const QString name = p_.mid(i_, end - i_ + 1).toString();
                    i_ = end + 1;
                    return {Escape::Verbatim, QStringLiteral("\\k") + name};
                }
            }
            return literal(u'k');
        default: break;
        }
        if (isAsciiDigit(c)) {
            if (inClass) {
                if (!isOctalDigit(c)) return literal(c);
                --i_;
                return {Escape::Char, codeUnitText(uint(readOctal()))};
            }
            QString digits(c);
            while (i_ < p_.size() && isAsciiDigit(p_[i_])) digits += p_[i_++];
            return {Escape::Verbatim, QStringLiteral("\\") + digits};  // back-reference
        }
        // Identity escape: any other letter or sign is itself.
        return literal(c);
    }

    bool nextIsShorthand() const {
        return i_ + 1 < p_.size() && p_[i_] == u'\\' && QStringView(u"dDsSwW").contains(p_[i_ + 1]);
    }

    // The cursor is on "[".
    void readClass() {
        ++i_;
        bool negated = false;
        if (i_ < p_.size() && p_[i_] == u'^') {
            negated = true;
            ++i_;
        }
        QString body;
        QStringList negatedBodies;
        bool lastWasChar = false;  // the previous atom can start a range
        bool rangeOpen = false;    // the next atom ends a range
        bool closed = false;
        auto charAtom = [&](const QString& text) {
            body += text;
            lastWasChar = !rangeOpen;
            rangeOpen = false;
        };
        while (i_ < p_.size()) {
            const QChar c = p_[i_];
            if (c == u']') {
                ++i_;
                closed = true;
                break;
            }
            if (c == u'\\') {
                const Escape e = readEscape(true);
                if (e.kind == Escape::Class || e.kind == Escape::NegatedClass) {
                    if (e.kind == Escape::Class) {
                        body += e.text;
                    } else {
                        negatedBodies << e.text;
                    }
                    lastWasChar = false;
                    rangeOpen = false;
                } else {
                    charAtom(e.text);
                }
                continue;
            }
            ++i_;
            if (c == u'-') {
                // A range only between two single characters; otherwise a
                // plain "-" (PCRE2 rejects ranges that touch a class escape).
                const bool range = lastWasChar && i_ < p_.size() && p_[i_] != u']' && !nextIsShorthand();
                if (range) {
                    body += u'-';
                    lastWasChar = false;
                    rangeOpen = true;
                } else {
                    charAtom(QStringLiteral("\\-"));
                }
                continue;
            }
            charAtom((c == u'[' || c == u'^') ? QStringLiteral("\\") + c : QString(c));
        }
        if (!closed) {
            out_ += u'[' + body;  // unterminated: stays invalid
            return;
        }
        if (negatedBodies.isEmpty()) {
            if (body.isEmpty()) {
                out_ += negated ? QStringLiteral("(?s:.)") : QStringLiteral("(?!)");
            } else {
                out_ += (negated ? QStringLiteral("[^") : QStringLiteral("[")) + body + u']';
            }
            return;
        }
        // A negated shorthand inside a class: PCRE2 has no class subtraction,
        // so the class becomes an alternation of classes.
        QStringList alternatives;
        if (!body.isEmpty()) alternatives << u'[' + body + u']';
        for (const QString& n : negatedBodies) alternatives << QStringLiteral("[^") + n + u']';
        const QString any = QStringLiteral("(?:") + alternatives.join(u'|') + u')';
        out_ += negated ? QStringLiteral("(?:(?!") + any + QStringLiteral(")(?s:.))") : any;
    }

    QStringView p_;
    EcmaRegexFlags flags_;
    qsizetype i_ = 0;
    QString out_;
};

}  // namespace

QString translateEcmaPattern(QStringView pattern, EcmaRegexFlags flags) { return Translator(pattern, flags).run(); }

QRegularExpression ecmaRegex(QStringView pattern, EcmaRegexFlags flags) {
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (flags & EcmaRegexFlag::IgnoreCase) options |= QRegularExpression::CaseInsensitiveOption;
    // Never UseUnicodePropertiesOption: it would make \d, \w and \b Unicode.
    return QRegularExpression(translateEcmaPattern(pattern, flags), options);
}

bool isEcmaSpace(char32_t c) {
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

bool isTrimSpace(char32_t c) { return c == 0xFEFF || QChar::isSpace(c); }

QString trimmedText(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimSpace(text[start].unicode())) ++start;
    while (end > start && isTrimSpace(text[end - 1].unicode())) --end;
    return text.mid(start, end - start).toString();
}

}  // namespace quorvinel
