#include "tournament_standings.h"

#include "tournament_duel.h"
#include "tournament_rounds.h"

#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

qint64 rankKey(qint64 rank) { return rank >= 1 ? rank : 999999; }

template <typename T>
int cmp(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

const QRegularExpression& tagPattern() {
    static const QRegularExpression re = ecmaRegex(u"<[^>]+>");
    return re;
}
const QRegularExpression& spacePattern() {
    static const QRegularExpression re = ecmaRegex(u"\\s+");
    return re;
}

QString collapsed(QString text) { return text.replace(spacePattern(), QStringLiteral(" ")).trimmed(); }

// One value's labels; false once the list is full.
bool addLabels(const QString& raw, QStringList& out, QSet<QString>& seen) {
    static const QRegularExpression separators = ecmaRegex(u"[,;|•\\n\\r]+");
    QString text = raw;
    text = text.replace(tagPattern(), QStringLiteral(" ")).trimmed();
    if (text.isEmpty()) return out.size() < 8;
    for (const QString& part : text.split(separators)) {
        const QString label = collapsed(part);
        if (label.isEmpty()) continue;
        const QString key = label.toLower();
        if (seen.contains(key)) continue;
        seen.insert(key);
        out.append(label);
        if (out.size() >= 8) return false;
    }
    return true;
}

bool addValue(const Json& value, QStringList& out, QSet<QString>& seen) {
    if (value.is_null()) return out.size() < 8;
    if (value.is_array() || value.is_object()) {
        for (const Json& v : value) {
            if (out.size() >= 8) return false;
            if (!addLabels(readJsonString(v), out, seen)) return false;
        }
        return out.size() < 8;
    }
    return addLabels(readJsonString(value), out, seen);
}

QVariantList stringList(const QStringList& list) {
    QVariantList out;
    for (const QString& s : list) out.append(s);
    return out;
}

}  // namespace

int compareFinalStandings(const TournamentEntry& a, const TournamentEntry& b) {
    if (int c = cmp(rankKey(a.rankPos), rankKey(b.rankPos))) return c;
    if (int c = cmp(b.score, a.score)) return c;
    if (int c = cmp(b.buchholz, a.buchholz)) return c;
    if (int c = cmp(a.seed, b.seed)) return c;
    return cmp(a.id, b.id);
}

QList<TournamentEntry> sortedFinalStandings(QList<TournamentEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TournamentEntry& a, const TournamentEntry& b) { return compareFinalStandings(a, b) < 0; });
    return entries;
}

TournamentFinalPlaces tournamentFinalPlaces(const QList<TournamentEntry>& entries, std::optional<int> stored) {
    TournamentFinalPlaces p;
    const QList<TournamentEntry> sorted = sortedFinalStandings(entries);
    p.n = int(sorted.size());
    p.top = std::min(3, p.n);
    p.shown = std::clamp(stored.value_or(3), 3, std::max(3, p.n));
    p.restTotal = p.n - p.top;
    p.restShown = std::min(p.restTotal, std::max(0, p.shown - p.top));
    p.hidden = p.restTotal - p.restShown;
    p.nextStep = std::min(5, p.hidden);
    p.podium = sorted.mid(0, p.top);
    p.rest = sorted.mid(p.top, p.restShown);
    return p;
}

QColor tournamentPlaceColor(qint64 place, bool dark, const QColor& primary) {
    switch (place) {
    case 1:
        return QColor(dark ? "#FACC15" : "#D97706");
    case 2:
        return QColor(dark ? "#94A3B8" : "#64748B");
    case 3:
        return QColor(dark ? "#FB923C" : "#EA580C");
    default:
        return primary;
    }
}

QList<TournamentPodiumPage> tournamentPodiumPagesInOrder(const QList<TournamentEntry>& places) {
    if (places.size() >= 3) return {{places[2], 3}, {places[0], 1}, {places[1], 2}};
    QList<TournamentPodiumPage> out;
    for (int i = 0; i < places.size(); ++i) out.append({places[i], i + 1});
    return out;
}

QString tournamentStandingsSignature(const QList<TournamentEntry>& places) {
    QStringList parts;
    for (const TournamentEntry& e : places)
        parts.append(QStringLiteral("%1:%2:%3").arg(e.id).arg(e.rankPos).arg(e.sourcePostId));
    return parts.join(u'|');
}

namespace tournament_podium {

bool compact(double windowWidth, double width) {
    const double w = std::isfinite(width) ? width : windowWidth;
    return windowWidth < 600 || w < 520;
}

double wideViewportHeight(double width) { return width >= 860 ? 352 : 382; }

int swipeStep(QPointF start, QPointF end) {
    const double dx = end.x() - start.x();
    const double dy = end.y() - start.y();
    if (!std::isfinite(dx) || !std::isfinite(dy)) return 0;
    if (std::abs(dx) < kSwipeMin || std::abs(dx) <= std::abs(dy)) return 0;
    return dx < 0 ? 1 : -1;
}

int stepTarget(int index, int delta, int pages) {
    if (pages <= 1) return index;
    return std::clamp(index + delta, 0, pages - 1);
}

QString measureKey(double width, double textScale) {
    return QString::number(std::llround(std::isfinite(width) ? width : 0)) + u':' +
           QString::number(std::isfinite(textScale) ? textScale : 1.0, 'f', 2);
}

bool heightsChanged(const QVariantMap& stored, const QVariantMap& measured) {
    for (auto it = measured.cbegin(); it != measured.cend(); ++it) {
        if (!stored.contains(it.key())) return true;
        if (std::abs(stored.value(it.key()).toDouble() - it.value().toDouble()) > 0.5) return true;
    }
    return false;
}

}  // namespace tournament_podium

QString normalizeLabelForCompare(const QString& text) {
    QString out = text.toLower();
    out.replace(u'ё', u'е');
    out.replace(tagPattern(), QStringLiteral(" "));
    return collapsed(out);
}

QStringList collectEntryMetaLabels(const Json& meta, const QStringList& keys) {
    QStringList out;
    QSet<QString> seen;
    if (!meta.is_object()) return out;
    for (const QString& key : keys) {
        const std::string k = key.toStdString();
        if (meta.contains(k)) addValue(meta[k], out, seen);
        if (out.size() >= 8) break;
    }
    return out.mid(0, 8);
}

QStringList tournamentEntryGenreLabels(const TournamentEntry& entry) {
    return collectEntryMetaLabels(entry.meta, {QStringLiteral("genre_labels"), QStringLiteral("genre"),
                                               QStringLiteral("genres_list"), QStringLiteral("anime_genres"),
                                               QStringLiteral("all_genres"), QStringLiteral("genres")});
}

QStringList tournamentEntryThemeLabels(const TournamentEntry& entry) {
    return collectEntryMetaLabels(entry.meta, {QStringLiteral("theme_labels"), QStringLiteral("theme"),
                                               QStringLiteral("themes_list"), QStringLiteral("themes")});
}

QStringList tournamentEntrySourceTitles(const TournamentEntry& entry) {
    QStringList out;
    if (!entry.meta.is_object()) return out;
    const char* key = entry.meta.contains("source_titles") ? "source_titles" : "titles";
    if (!entry.meta.contains(key)) return out;
    const Json& value = entry.meta[key];
    if (!value.is_array() && !value.is_object()) return out;
    for (const Json& v : value) {
        const QString t = readJsonString(v);
        if (!t.isEmpty()) out.append(t);
    }
    return out;
}

QStringList tournamentPodiumLabels(const TournamentEntry& entry, const QStringList& labels) {
    static const QRegularExpression year = ecmaRegex(u"^(19|20)\\d{2}$");
    const QString title = normalizeLabelForCompare(entry.title);
    const QString subtitle = normalizeLabelForCompare(entry.subtitle.trimmed());
    QSet<QString> sources;
    for (const QString& s : tournamentEntrySourceTitles(entry)) sources.insert(normalizeLabelForCompare(s));
    QStringList out;
    for (const QString& label : labels) {
        const QString form = normalizeLabelForCompare(label);
        if (form.isEmpty() || form == title || form == subtitle || sources.contains(form)) continue;
        if (year.match(form).hasMatch()) continue;
        out.append(label);
        if (out.size() >= 5) break;
    }
    return out;
}

QVariantMap tournamentStandingEntryVariant(const TournamentEntry& e, qint64 place) {
    QVariantMap m = tournamentEntryVariant(e);
    const qint64 number = tournamentPlaceNumber(e, place);
    const QString subtitle = e.subtitle.trimmed();
    const QStringList sources = tournamentEntrySourceTitles(e);
    m[QStringLiteral("place")] = number;
    m[QStringLiteral("placeText")] =
        translateTextWith(QStringLiteral("{place} место"), {{QStringLiteral("place"), number}});
    m[QStringLiteral("showsSubtitle")] =
        !subtitle.isEmpty() && normalizeLabelForCompare(subtitle) != normalizeLabelForCompare(e.title);
    m[QStringLiteral("subtitleText")] = subtitle;
    m[QStringLiteral("sourceLine")] = QStringList(sources.mid(0, 2)).join(QStringLiteral(" • "));
    m[QStringLiteral("genreLabels")] = stringList(tournamentPodiumLabels(e, tournamentEntryGenreLabels(e)));
    m[QStringLiteral("themeLabels")] = stringList(tournamentPodiumLabels(e, tournamentEntryThemeLabels(e)));
    m[QStringLiteral("scoreText")] = translateTextWith(QStringLiteral("{count} очков"), {{QStringLiteral("count"), e.score}});
    m[QStringLiteral("recordText")] = QStringLiteral("%1-%2").arg(e.wins).arg(e.losses);
    m[QStringLiteral("buchholzText")] =
        translateTextWith(QStringLiteral("Бухгольц {count}"), {{QStringLiteral("count"), e.buchholz}});
    m[QStringLiteral("votesText")] =
        translateTextWith(QStringLiteral("{count} голосов"), {{QStringLiteral("count"), e.votesFor}});
    m[QStringLiteral("opponents")] = tournamentOpponentResultList(e.opponents);
    return m;
}

QVariantMap tournamentFinalPlacesVariant(qint64 tournamentId, const TournamentFinalPlaces& p) {
    QVariantList pages;
    for (const TournamentPodiumPage& page : tournamentPodiumPagesInOrder(p.podium)) {
        QVariantMap v = tournamentStandingEntryVariant(page.entry, page.place);
        v[QStringLiteral("podiumPlace")] = page.place;
        pages.append(v);
    }
    QVariantList rest;
    for (int i = 0; i < p.rest.size(); ++i) rest.append(tournamentStandingEntryVariant(p.rest[i], p.top + i + 1));
    return {{QStringLiteral("tournamentId"), tournamentId},
            {QStringLiteral("n"), p.n},
            {QStringLiteral("top"), p.top},
            {QStringLiteral("restTotal"), p.restTotal},
            {QStringLiteral("restShown"), p.restShown},
            {QStringLiteral("hidden"), p.hidden},
            {QStringLiteral("nextStep"), p.nextStep},
            {QStringLiteral("signature"), tournamentStandingsSignature(p.podium)},
            {QStringLiteral("initialPage"), tournamentPodiumInitialPage(int(p.podium.size()))},
            {QStringLiteral("pages"), pages},
            {QStringLiteral("rest"), rest}};
}

}  // namespace quorvinel
