#include "shell/title/tv_title_page_rules.h"

#include "core/messages/message_plain_text.h"
#include "core/messages/title_description.h"
#include "core/texts/translate.h"
#include "core/titles/playable_link.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"
#include "shell/title/title_page_rules.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>

namespace quorvinel {
namespace {

// "position" and "list_type" are read from their text form: "3" and 3 alike.
int integerOfTextForm(const Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key) || map[key].is_null()) return 0;
    const std::optional<qint64> n = parseIntegerText(jsonTextForm(map[key]));
    return n && *n >= INT_MIN && *n <= INT_MAX ? int(*n) : 0;
}

QString trimmedTextOf(const Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key) || map[key].is_null()) return {};
    return trimmedText(jsonTextForm(map[key]));
}

QString tvOneDecimal(double value) { return QString::number(value, 'f', 1); }

}  // namespace

TvTopPosition TvTopPosition::fromJson(const Json& map) {
    TvTopPosition p;
    p.title = trimmedTextOf(map, "title");
    p.position = integerOfTextForm(map, "position");
    p.listType = integerOfTextForm(map, "list_type");
    p.listData = trimmedTextOf(map, "list_data");
    const QString year = trimmedTextOf(map, "year");
    if (!year.isEmpty()) p.year = year;
    return p;
}

QVariantMap TvTopPosition::toVariant() const {
    QVariantMap m{{QStringLiteral("title"), title},
                  {QStringLiteral("position"), position},
                  {QStringLiteral("listType"), listType},
                  {QStringLiteral("listData"), listData}};
    m.insert(QStringLiteral("year"), year ? QVariant(*year) : QVariant());
    return m;
}

TvTopPosition TvTopPosition::fromVariant(const QVariantMap& map) {
    TvTopPosition p;
    p.title = map.value(QStringLiteral("title")).toString();
    p.position = map.value(QStringLiteral("position")).toInt();
    p.listType = map.value(QStringLiteral("listType")).toInt();
    p.listData = map.value(QStringLiteral("listData")).toString();
    const QVariant year = map.value(QStringLiteral("year"));
    if (year.isValid() && !year.isNull() && !year.toString().isEmpty()) p.year = year.toString();
    return p;
}

TvTitleTops parseTvTitleTops(const Json& reply) {
    TvTitleTops tops;
    if (!reply.is_object()) return tops;
    if (reply.contains("top_positions") && reply["top_positions"].is_array()) {
        for (const Json& entry : reply["top_positions"]) {
            if (!entry.is_object()) continue;
            TvTopPosition p = TvTopPosition::fromJson(entry);
            if (!p.title.isEmpty() && p.position > 0 && !p.listData.isEmpty()) tops.positions << std::move(p);
        }
    }
    if (reply.contains("total_rate") && !reply["total_rate"].is_null()) {
        bool ok = false;
        const double rate = trimmedText(jsonTextForm(reply["total_rate"])).toDouble(&ok);
        tops.totalRate = ok && std::isfinite(rate) ? rate : 0;
    }
    return tops;
}

QStringList cleanAlternativeTitles(const QString& title, const QStringList& alternativeTitles) {
    static const QRegularExpression barEntity =
        ecmaRegex(uR"(&(?:#0*124|#x0*7c|vertbar|VerticalLine|mid);?)", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression breaks(QStringLiteral("\n+"));
    const QString main = trimmedText(title).toLower();
    QStringList taken;
    QSet<QString> seen;
    for (const QString& raw : alternativeTitles) {
        QString text = raw;
        text.replace(barEntity, QStringLiteral("|"));
        text = stripHtmlToText(text);
        text.replace(u'|', u'\n');
        text.replace(QChar(0xFF0F), u'\n');
        text = trimmedText(text);
        if (text.isEmpty()) continue;
        for (const QString& piece : text.split(breaks)) {
            const QString part = trimmedText(piece);
            const QString lower = part.toLower();
            if (part.isEmpty() || lower == main || seen.contains(lower)) continue;
            seen.insert(lower);
            taken << part;
            if (taken.size() == 5) return taken;
        }
    }
    return taken;
}

double posterColumnWidth(double screenWidth, double screenHeight) {
    double w = std::clamp(0.22 * screenWidth, 280.0, 430.0);
    if (screenHeight < 740) w = std::clamp(w, 257.6, 360.0);
    if (screenWidth < 980) w = std::clamp(w, 246.4, 330.0);
    return w;
}

TvStatsRowFlags statsRowFlags(double width) {
    const double w = std::isfinite(width) ? width : 720;
    TvStatsRowFlags f;
    f.compact = w < 820;
    f.tighter = w < 660;
    f.tightest = w < 520;
    f.gap = f.tightest ? 5 : f.tighter ? 7 : f.compact ? 9 : 12;
    return f;
}

int tvTopsPanelColumns(double width, int positionCount) {
    const double w = std::isfinite(width) ? std::max(width, 0.0) : 0.0;
    int columns = int(std::floor((w + 12) / 292));
    columns = std::clamp(columns, 1, 4);
    if (positionCount > 0) columns = std::min(columns, positionCount);
    return std::max(columns, 1);
}

QString tvRatingValueText(double totalRate, const std::optional<double>& titleRating) {
    if (totalRate > 0) return tvOneDecimal(totalRate);
    if (titleRating) return tvOneDecimal(*titleRating);
    return QStringLiteral("—");
}

QString tvCountText(const std::optional<qint64>& count) {
    return count ? QString::number(*count) : QStringLiteral("—");
}

bool tvHasPlayableLink(const AnimeDetails& title) {
    for (const AnimeEpisodeLink& episode : title.episodes()) {
        if (isPlayableVideoLink(episode.link)) return true;
    }
    return isPlayableVideoLink(trimmedText(title.kodikUrl().value_or(QString())));
}

bool tvHasVoicePlayerLink(const AnimeDetails& title) {
    const QString link = trimmedText(title.kodikUrl().value_or(QString()));
    return !link.isEmpty() && isPlayableVideoLink(link);
}

bool tvNeedsDetailsRefresh(const AnimeDetails& title) {
    return title.episodes().isEmpty() || !tvHasPlayableLink(title) ||
           formatAnimeDescription(title.fullStory(), title.title()).isEmpty() || title.screenshots().isEmpty() ||
           !title.views().has_value() || !title.comments().has_value();
}

QString tvListStatusIcon(int code) {
    switch (code) {
    case 6: return QStringLiteral("play_circle_outline");
    case 5: return QStringLiteral("repeat");
    case 4: return QStringLiteral("schedule");
    case 3: return QStringLiteral("pause_circle_outline");
    case 2: return QStringLiteral("block");
    case 1: return QStringLiteral("check_circle_outline");
    default: return QStringLiteral("playlist_add");
    }
}

QList<TvListStatusRow> tvListStatusRows(int listStatus) {
    static const int kCodes[] = {6, 4, 1, 3, 2, 5};
    QList<TvListStatusRow> rows;
    int index = 0;
    for (const int code : kCodes) {
        rows << TvListStatusRow{code, translateText(listStatusLabelFor(code)), tvListStatusIcon(code),
                                QStringLiteral("tvDetailsStatus") + QString::number(index++), code == listStatus,
                                false};
    }
    if (listStatus != 0) {
        rows << TvListStatusRow{0, translateText(QStringLiteral("Удалить из моего списка")), QStringLiteral("delete"),
                                QStringLiteral("tvDetailsStatusRemove"), false, true};
    }
    return rows;
}

int tvListStatusInitialRow(int listStatus) {
    const QList<TvListStatusRow> rows = tvListStatusRows(listStatus);
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].remove && rows[i].code == listStatus) return i;
    }
    return 0;
}

}  // namespace quorvinel
