#include "core/titles/episode_semantics.h"

#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <array>
#include <limits>
#include <list>
#include <utility>

namespace quorvinel {
namespace {

const std::array<QStringView, 14> kTrailerWords = {
    u"трейлер", u"трейлер серия", u"трейлер серии", u"тизер", u"тизер серия", u"тизер серии", u"teaser",
    u"trailer", u"preview",  u"promo",         u"promotional",   u"анонс",  u"промо",       u"pv"};
const std::array<QStringView, 4> kFilmWords = {u"фильм", u"movie", u"film", u"полнометраж"};
const std::array<QStringView, 4> kSpecialWords = {u"sp", u"special", u"спецвыпуск", u"специальный выпуск"};

// «, », ", “, ”, „, ‟, `, ´
bool isLabelQuote(QChar c) {
    switch (c.unicode()) {
    case 0x00AB: case 0x00BB: case 0x0022: case 0x201C: case 0x201D:
    case 0x201E: case 0x201F: case 0x0060: case 0x00B4: return true;
    default: return false;
    }
}

QString lowerWithoutQuotes(const QString& label) {
    QString text = decodeHtmlEntities(label).toLower();
    for (QChar& c : text) {
        if (isLabelQuote(c)) c = u' ';
    }
    return text;
}

QString collapseSpaces(QString text) {
    static const QRegularExpression spaces = ecmaRegex(u"\\s+");
    return trimmedText(text.replace(spaces, QStringLiteral(" ")));
}

// Patterns are escaped the way the ECMAScript engine expects.
QString escapePattern(const QString& text) {
    static const QString special = QStringLiteral("\\^$.*+?()[]{}|/-");
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (special.contains(c)) out += u'\\';
        out += c;
    }
    return out;
}

std::optional<int> smallInteger(QStringView digits) {
    const auto value = parseIntegerText(digits);
    if (!value || *value > std::numeric_limits<int>::max() || *value < std::numeric_limits<int>::min()) return std::nullopt;
    return int(*value);
}

template <size_t N>
std::optional<QStringView> firstWholeWord(const QString& words, const std::array<QStringView, N>& list) {
    for (QStringView word : list) {
        if (containsWholeWord(words, word.toString())) return word;
    }
    return std::nullopt;
}

EpisodeSemantics single(int n) {
    const QString text = QString::number(n);
    return {EpisodeSemanticKind::RegularSingle, text, {text}, n, std::nullopt, std::nullopt};
}

std::optional<EpisodeSemantics> readRange(const QString& clean) {
    static const QRegularExpression range =
        ecmaRegex(u"(?<!\\d)(\\d{1,5})\\s*[-\u2013\u2014\u2212]\\s*(\\d{1,5})(?!\\d)", EcmaRegexFlag::IgnoreCase);
    const QRegularExpressionMatch m = range.match(clean);
    if (!m.hasMatch()) return std::nullopt;
    const int a = smallInteger(m.capturedView(1)).value_or(0);
    const int b = smallInteger(m.capturedView(2)).value_or(0);
    const QString label = QString::number(a) + u'-' + QString::number(b);
    if (a < b && b - a <= 500) {
        QStringList numbers;
        numbers.reserve(b - a + 1);
        for (int n = a; n <= b; ++n) numbers.append(QString::number(n));
        return EpisodeSemantics{EpisodeSemanticKind::RegularRange, label, numbers, a, b, b};
    }
    if (b < a) return EpisodeSemantics{EpisodeSemanticKind::RegularSubEpisode, label, {label}, a, b, std::nullopt};
    return std::nullopt;
}

std::optional<EpisodeSemantics> readDecimal(const QString& clean) {
    static const QRegularExpression decimal =
        ecmaRegex(u"(?<!\\d)(\\d{1,5})\\s*[,.]\\s*(\\d{1,3})(?!\\d)", EcmaRegexFlag::IgnoreCase);
    const QRegularExpressionMatch m = decimal.match(clean);
    if (!m.hasMatch()) return std::nullopt;
    const int a = smallInteger(m.capturedView(1)).value_or(0);
    const int b = smallInteger(m.capturedView(2)).value_or(0);
    const QString label = QString::number(a) + u'.' + QString::number(b);
    return EpisodeSemantics{EpisodeSemanticKind::RegularDecimal, label, {label}, a, b, std::nullopt};
}

std::optional<EpisodeSemantics> readSingle(const QString& clean) {
    static const std::array<QRegularExpression, 4> patterns = {
        ecmaRegex(u"^\\s*0*(\\d{1,5})\\s*$"),
        ecmaRegex(u"(?:^|\\b)(?:episode|ep\\.?|сер(?:ія|ия|ії|ий)?|сер\\.)\\s*0*(\\d{1,5})(?:\\b|$)",
                  EcmaRegexFlag::IgnoreCase),
        ecmaRegex(u"(?:^|\\b)0*(\\d{1,5})\\s*(?:episode|ep\\.?|сер(?:ія|ия|ії|ий)?|сер\\.)(?:\\b|$)",
                  EcmaRegexFlag::IgnoreCase),
        ecmaRegex(u"(?<!\\d)(\\d{1,5})(?!\\d)"),
    };
    for (const QRegularExpression& pattern : patterns) {
        const QRegularExpressionMatch m = pattern.match(clean);
        if (!m.hasMatch()) continue;
        const auto n = smallInteger(m.capturedView(1));
        if (n && *n >= 0) return single(*n);
    }
    return std::nullopt;
}

// A named kind with an optional number: "Фильм-2", "OVA-2", "SP-3".
EpisodeSemantics numberedKind(EpisodeSemanticKind kind, const QString& label, std::optional<int> n) {
    return {kind, label, {}, n, std::nullopt, std::nullopt};
}

}  // namespace

QString decodeHtmlEntities(const QString& text) {
    static const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 11> entities = {{
        {QLatin1StringView("&quot;"), QLatin1StringView("\"")}, {QLatin1StringView("&#34;"), QLatin1StringView("\"")},
        {QLatin1StringView("&apos;"), QLatin1StringView("'")},  {QLatin1StringView("&#39;"), QLatin1StringView("'")},
        {QLatin1StringView("&amp;"), QLatin1StringView("&")},   {QLatin1StringView("&lt;"), QLatin1StringView("<")},
        {QLatin1StringView("&gt;"), QLatin1StringView(">")},    {QLatin1StringView("&nbsp;"), QLatin1StringView(" ")},
        {QLatin1StringView("&#91;"), QLatin1StringView("[")},   {QLatin1StringView("&#93;"), QLatin1StringView("]")},
        {QLatin1StringView("&#124;"), QLatin1StringView("|")},
    }};
    QString current = text;
    for (int pass = 0; pass < 3; ++pass) {
        if (!current.contains(u'&')) break;
        QString next = current;
        for (const auto& [entity, character] : entities) next.replace(entity, character);
        if (next == current) break;
        current = std::move(next);
    }
    return current;
}

QString extractVideoEmbedUrl(const QString& value) {
    QString text = trimmedText(decodeHtmlEntities(value));
    if (text.isEmpty()) return text;
    if (text.startsWith(u"[video=")) {
        text.remove(0, 7);
        if (text.endsWith(u']')) text.chop(1);
    }
    const qsizetype video = text.indexOf(u"video=");
    if (video >= 0) text = text.mid(video + 6);
    text.remove(u'"');
    const qsizetype bars = text.indexOf(u"||");
    if (bars >= 0) text.truncate(bars);
    const qsizetype bracket = text.indexOf(u']');
    if (bracket >= 0) text.truncate(bracket);
    return trimmedText(text);
}

QString episodeLabelWords(const QString& label) {
    static const QRegularExpression other = ecmaRegex(u"[^a-z0-9а-яёіїєґ]+");
    QString text = lowerWithoutQuotes(label);
    return collapseSpaces(text.replace(other, QStringLiteral(" ")));
}

QString episodeLabelNumberText(const QString& label) {
    static const QRegularExpression brackets = ecmaRegex(u"[()\\[\\]{}<>|/:;!?+*_#№]+");
    QString text = lowerWithoutQuotes(label);
    return collapseSpaces(text.replace(brackets, QStringLiteral(" ")));
}

bool containsWholeWord(const QString& words, const QString& word) {
    if (words.isEmpty() || word.isEmpty()) return false;
    const QString needle = trimmedText(word).toLower();
    return (u' ' + words + u' ').contains(u' ' + needle + u' ');
}

std::optional<int> numberNearKeyword(const QString& numberText, const QString& keyword) {
    // The keywords are a handful of fixed words: each pair of patterns is
    // compiled once.
    static QMutex mutex;
    static QHash<QString, std::pair<QRegularExpression, QRegularExpression>> compiled;
    const QString key = keyword.toLower();
    std::pair<QRegularExpression, QRegularExpression> patterns;
    {
        QMutexLocker locker(&mutex);
        auto it = compiled.find(key);
        if (it == compiled.end()) {
            const QString k = escapePattern(key);
            it = compiled.insert(
                key, {ecmaRegex(QStringLiteral("(?:^|\\b)") + k + QStringLiteral("\\s*[-.]?\\s*(\\d{1,4})(?:\\b|$)"),
                                EcmaRegexFlag::IgnoreCase),
                      ecmaRegex(QStringLiteral("(?<!\\d)(\\d{1,4})\\s*[-.]?\\s*") + k + QStringLiteral("(?:\\b|$)"),
                                EcmaRegexFlag::IgnoreCase)});
        }
        patterns = *it;
    }
    for (const QRegularExpression* pattern : {&patterns.first, &patterns.second}) {
        const QRegularExpressionMatch m = pattern->match(numberText);
        if (!m.hasMatch()) continue;
        const auto n = smallInteger(m.capturedView(1));
        if (n && *n > 0) return n;
    }
    return std::nullopt;
}

EpisodeSemantics classifyEpisodeLabel(const AnimeEpisodeLink& episode, int index) {
    const QString clean = trimmedText(decodeHtmlEntities(episode.title));
    const QString words = episodeLabelWords(clean);
    const QString numbers = episodeLabelNumberText(clean);

    if (firstWholeWord(words, kTrailerWords)) {
        return {EpisodeSemanticKind::Trailer, clean.isEmpty() ? translateText(QStringLiteral("Трейлер")) : clean,
                {}, std::nullopt, std::nullopt, std::nullopt};
    }
    if (const auto word = firstWholeWord(words, kFilmWords)) {
        const auto n = numberNearKeyword(numbers, word->toString());
        const QString label = n ? translateTextWith(QStringLiteral("Фильм-{number}"), {{QStringLiteral("number"), *n}})
                                : translateText(QStringLiteral("Фильм"));
        return numberedKind(EpisodeSemanticKind::Film, label, n);
    }
    const auto named = [&](const QString& word, const QString& prefix, EpisodeSemanticKind kind) {
        const auto n = numberNearKeyword(numbers, word);
        return numberedKind(kind, n ? prefix + u'-' + QString::number(*n) : prefix, n);
    };
    if (containsWholeWord(words, QStringLiteral("ova"))) return named(QStringLiteral("ova"), QStringLiteral("OVA"), EpisodeSemanticKind::Ova);
    if (containsWholeWord(words, QStringLiteral("ona"))) return named(QStringLiteral("ona"), QStringLiteral("ONA"), EpisodeSemanticKind::Ona);
    if (const auto word = firstWholeWord(words, kSpecialWords)) {
        return named(word->toString(), QStringLiteral("SP"), EpisodeSemanticKind::Special);
    }
    if (auto range = readRange(clean)) return *range;
    if (auto decimal = readDecimal(clean)) return *decimal;
    if (auto one = readSingle(clean)) return *one;
    const int n = index + 1;
    const QString text = QString::number(n);
    return {EpisodeSemanticKind::Unknown, text, {text}, n, std::nullopt, std::nullopt};
}

bool isTrailerLabel(const QString& title) {
    return EpisodeSemanticsCache::read(AnimeEpisodeLink{title, QString()}, -1).kind == EpisodeSemanticKind::Trailer;
}

namespace {

// Least recently used first; a hit moves its entry to the back.
struct SemanticsMemory {
    QMutex mutex;
    std::list<std::pair<QString, EpisodeSemantics>> order;
    QHash<QString, std::list<std::pair<QString, EpisodeSemantics>>::iterator> byKey;
};

SemanticsMemory& memory() {
    static SemanticsMemory value;
    return value;
}

QString memoryKey(const QString& title, int index) { return QString::number(index) + u'|' + title; }

}  // namespace

EpisodeSemantics EpisodeSemanticsCache::read(const AnimeEpisodeLink& episode, int index) {
    SemanticsMemory& m = memory();
    const QString key = memoryKey(episode.title, index);
    {
        QMutexLocker locker(&m.mutex);
        const auto it = m.byKey.constFind(key);
        if (it != m.byKey.cend()) {
            m.order.splice(m.order.end(), m.order, *it);
            return (*it)->second;
        }
    }
    EpisodeSemantics reading = classifyEpisodeLabel(episode, index);
    QMutexLocker locker(&m.mutex);
    if (!m.byKey.contains(key)) {
        m.order.emplace_back(key, reading);
        m.byKey.insert(key, std::prev(m.order.end()));
        if (m.order.size() > size_t(kCapacity)) {
            m.byKey.remove(m.order.front().first);
            m.order.pop_front();
        }
    }
    return reading;
}

int EpisodeSemanticsCache::size() {
    QMutexLocker locker(&memory().mutex);
    return int(memory().order.size());
}

bool EpisodeSemanticsCache::contains(const QString& title, int index) {
    QMutexLocker locker(&memory().mutex);
    return memory().byKey.contains(memoryKey(title, index));
}

void EpisodeSemanticsCache::clearForTesting() {
    QMutexLocker locker(&memory().mutex);
    memory().byKey.clear();
    memory().order.clear();
}

}  // namespace quorvinel
