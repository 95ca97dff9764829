#include "core/titles/site_post_episodes.h"

#include "core/texts/translate.h"
#include "core/titles/anime_details.h"
#include "core/titles/episode_semantics.h"
#include "core/titles/site_post_values.h"
#include "core/titles/title_values.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvinel {

using namespace titles;

namespace {

int numberedRank(EpisodeSemanticKind kind) {
    switch (kind) {
    case EpisodeSemanticKind::RegularSingle: return 0;
    case EpisodeSemanticKind::RegularRange: return 1;
    case EpisodeSemanticKind::RegularDecimal: return 2;
    case EpisodeSemanticKind::RegularSubEpisode: return 3;
    case EpisodeSemanticKind::Unknown: return 4;
    default: return 9;
    }
}

int unnumberedRank(EpisodeSemanticKind kind) {
    switch (kind) {
    case EpisodeSemanticKind::Film: return 0;
    case EpisodeSemanticKind::Ova: return 1;
    case EpisodeSemanticKind::Ona: return 2;
    case EpisodeSemanticKind::Special: return 3;
    case EpisodeSemanticKind::OtherSpecial: return 4;
    case EpisodeSemanticKind::Trailer: return 5;
    default: return 9;
    }
}

std::optional<qint64> integerOfText(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return parseIntegerText(*text);
}

// A number element's integer value (a fraction cut off).
std::optional<qint64> numberValue(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<quint64>();
        if (u > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(u);
    }
    if (value.is_number_integer()) return value.get<qint64>();
    const double d = std::trunc(value.get<double>());
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
    return qint64(d);
}

std::optional<QString> nameOf(const Json& map) {
    if (hasValue(map, "name")) return valueText(member(map, "name"));
    return valueText(member(map, "title"));
}

}  // namespace

QList<AnimeEpisodeLink> parseEpisodePlayerField(const Json& raw) {
    QList<AnimeEpisodeLink> episodes;
    if (raw.is_null()) return episodes;
    QString q = trimmedText(decodeHtmlEntities(jsonTextForm(raw)));
    if (q.isEmpty()) return episodes;
    if (q.startsWith(u"[video=") && q.endsWith(u']')) {
        q = q.size() > 8 ? q.mid(7, q.size() - 8) : QString();
        if (q.isEmpty()) return episodes;
    }
    for (const QString& part : q.split(u',')) {
        const QString piece = trimmedText(decodeHtmlEntities(part));
        if (piece.isEmpty()) continue;
        const QStringList fields = piece.split(QStringLiteral("||"));
        const QString link = trimmedText(fields.constFirst());
        if (link.isEmpty()) continue;
        QString title = fields.size() > 1 ? trimmedText(decodeHtmlEntities(fields[1])) : QString();
        if (title.isEmpty()) {
            title = translateTextWith(QStringLiteral("{number} серия"),
                                      {{QStringLiteral("number"), qsizetype(episodes.size() + 1)}});
        }
        title = trimmedText(title.remove(u']'));
        episodes.append(AnimeEpisodeLink{title, normalizeSitePostUrl(link)});
    }
    return episodes;
}

bool isTrailerEpisode(const AnimeEpisodeLink& episode) {
    return extractVideoEmbedUrl(episode.link).toLower().contains(u"/trailers/") ||
           AnimeDetails::episodeSemanticsAt(episode, -1).kind == EpisodeSemanticKind::Trailer;
}

QList<AnimeEpisodeLink> sortEpisodeLinks(const QList<AnimeEpisodeLink>& links) {
    if (links.size() < 2) return links;
    struct Entry {
        int position;
        EpisodeSemantics semantics;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(links.size()));
    for (int i = 0; i < links.size(); ++i) entries.push_back({i, AnimeDetails::episodeSemanticsAt(links[i], i)});
    const auto before = [](const Entry& a, const Entry& b) {
        const bool aNumbered = !a.semantics.numberTexts.isEmpty();
        const bool bNumbered = !b.semantics.numberTexts.isEmpty();
        if (aNumbered != bNumbered) return aNumbered;
        const int aNumber = a.semantics.number.value_or(a.position);
        const int bNumber = b.semantics.number.value_or(b.position);
        if (aNumbered) {
            if (aNumber != bNumber) return aNumber < bNumber;
            const int aRank = numberedRank(a.semantics.kind), bRank = numberedRank(b.semantics.kind);
            if (aRank != bRank) return aRank < bRank;
            const int aSecond = a.semantics.secondNumber.value_or(0), bSecond = b.semantics.secondNumber.value_or(0);
            if (aSecond != bSecond) return aSecond < bSecond;
            const int aEnd = a.semantics.rangeEnd.value_or(0), bEnd = b.semantics.rangeEnd.value_or(0);
            if (aEnd != bEnd) return aEnd < bEnd;
        } else {
            const int aRank = unnumberedRank(a.semantics.kind), bRank = unnumberedRank(b.semantics.kind);
            if (aRank != bRank) return aRank < bRank;
            if (aNumber != bNumber) return aNumber < bNumber;
        }
        return a.position < b.position;
    };
    std::stable_sort(entries.begin(), entries.end(), before);
    QList<AnimeEpisodeLink> sorted;
    sorted.reserve(links.size());
    for (const Entry& entry : entries) sorted.append(links[entry.position]);
    return sorted;
}

void addCategory(QList<AnimeCategory>& list, std::optional<qint64> id, const std::optional<QString>& name) {
    if (!id || *id < 1) return;
    const QString trimmed = trimmedText(name.value_or(QString()));
    for (AnimeCategory& category : list) {
        if (category.id != *id) continue;
        if (!trimmed.isEmpty() && trimmedText(category.name).isEmpty()) category = AnimeCategory{*id, trimmed};
        return;
    }
    list.append(AnimeCategory{*id, trimmed});
}

void collectCategories(const Json& raw,
                       const std::function<void(std::optional<qint64>, const std::optional<QString>&)>& add) {
    if (raw.is_null()) return;
    if (raw.is_array()) {
        for (const Json& item : raw) {
            if (item.is_object()) {
                add(integerOfText(valueText(member(item, "id"))), nameOf(item));
            } else if (item.is_number()) {
                add(numberValue(item), std::nullopt);
            } else if (const auto id = parseIntegerText(trimmedValueText(item))) {
                add(id, std::nullopt);
            }
        }
        return;
    }
    if (raw.is_object()) {
        for (auto it = raw.begin(); it != raw.end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            const Json& value = it.value();
            if (value.is_object()) {
                const auto idText = hasValue(value, "id") ? valueText(member(value, "id")) : std::optional<QString>(key);
                add(integerOfText(idText), nameOf(value));
                continue;
            }
            const auto keyId = parseIntegerText(key);
            const auto id = keyId ? keyId : integerOfText(valueText(value));
            add(id, keyId ? valueText(value) : std::optional<QString>(key));
        }
        return;
    }
    static const QRegularExpression digits = ecmaRegex(u"\\d+");
    const QString text = trimmedText(jsonTextForm(raw));
    for (auto it = digits.globalMatch(text); it.hasNext();) add(parseIntegerText(it.next().capturedView(0)), std::nullopt);
}

}  // namespace quorvinel
