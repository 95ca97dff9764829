#include "shell/title/title_rating_state.h"

#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

// "as text parsed as a double": numbers as they are, texts parsed; anything
// else, and what is not finite, is 0.
double readRate(const Json& value) {
    if (value.is_null()) return 0;
    double d = 0;
    if (value.is_number()) {
        d = value.get<double>();
    } else {
        bool ok = false;
        d = jsonTextForm(value).trimmed().toDouble(&ok);
        if (!ok) return 0;
    }
    return std::isfinite(d) ? d : 0;
}

std::optional<qint64> readInteger(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return parseIntegerText(jsonTextForm(value));
}

qint64 readCount(const Json& value) { return readInteger(value).value_or(0); }

TitleRatingArea readArea(const std::string& key, const Json& map) {
    TitleRatingArea area;
    area.key = QString::fromStdString(key);
    const Json& label = jsonValueAt(map, "label");
    area.label = label.is_null() ? area.key : jsonTextForm(label);
    area.rate = readRate(jsonValueAt(map, "rate"));
    area.votes = readCount(jsonValueAt(map, "votes"));
    return area;
}

QString oneDecimal(double value) { return QString::number(value, 'f', 1); }

}  // namespace

bool serverFlagOn(const Json& value) {
    if (value.is_null()) return false;
    return parseIntegerText(jsonTextForm(value)) == std::optional<qint64>(1);
}

AnimeTopPosition AnimeTopPosition::fromJson(const Json& map) {
    AnimeTopPosition p;
    p.title = readJsonString(jsonValueAt(map, "title"));
    p.position = readCount(jsonValueAt(map, "position"));
    // A list type that is no integer cannot open its top.
    if (map.is_object() && map.contains("list_type")) p.listType = readInteger(map["list_type"]);
    p.listData = nonEmptyText(jsonValueAt(map, "list_data"));
    p.year = nonEmptyText(jsonValueAt(map, "year"));
    return p;
}

QVariantMap AnimeTopPosition::toVariant() const {
    return {{QStringLiteral("title"), title},
            {QStringLiteral("position"), double(position)},
            {QStringLiteral("listType"), listType ? QVariant(double(*listType)) : QVariant()},
            {QStringLiteral("listData"), listData ? QVariant(*listData) : QVariant()},
            {QStringLiteral("year"), year ? QVariant(*year) : QVariant()}};
}

AnimeTopPosition AnimeTopPosition::fromVariant(const QVariantMap& map) {
    AnimeTopPosition p;
    p.title = map.value(QStringLiteral("title")).toString();
    p.position = qint64(map.value(QStringLiteral("position")).toDouble());
    const QVariant type = map.value(QStringLiteral("listType"));
    if (type.isValid() && !type.isNull()) p.listType = qint64(type.toDouble());
    const QString data = map.value(QStringLiteral("listData")).toString();
    if (!data.isEmpty()) p.listData = data;
    const QString year = map.value(QStringLiteral("year")).toString();
    if (!year.isEmpty()) p.year = year;
    return p;
}

TitleRatingState TitleRatingState::fromJson(const Json& result) {
    TitleRatingState s;
    s.totalRate = readRate(jsonValueAt(result, "total_rate"));
    s.totalVotes = readCount(jsonValueAt(result, "total_votes"));
    s.canRate = serverFlagOn(jsonValueAt(result, "can_rate"));
    if (const Json& areas = jsonValueAt(result, "areas"); areas.is_object()) {
        static const char* const kFirst[] = {"video", "gameplay", "sound"};
        for (const char* key : kFirst) {
            const Json& area = jsonValueAt(areas, key);
            if (area.is_object()) s.areas << readArea(key, area);
        }
        for (const auto& [key, area] : areas.items()) {
            if (key == "video" || key == "gameplay" || key == "sound" || !area.is_object()) continue;
            s.areas << readArea(key, area);
        }
    }
    if (const Json& voted = jsonValueAt(result, "voted_areas"); voted.is_array()) {
        for (const Json& item : voted) {
            const QString key = readJsonString(item);
            if (!key.isEmpty() && !s.votedAreas.contains(key)) s.votedAreas << key;
        }
    }
    if (const Json& scores = jsonValueAt(result, "user_scores"); scores.is_object()) {
        for (const auto& [key, value] : scores.items()) {
            const std::optional<qint64> score = readInteger(value);
            if (score && *score > 0 && *score <= std::numeric_limits<int>::max()) {
                s.userScores.insert(QString::fromStdString(key), int(*score));
            }
        }
    }
    if (const Json& tops = jsonValueAt(result, "top_positions"); tops.is_array()) {
        for (const Json& item : tops) {
            if (!item.is_object()) continue;
            AnimeTopPosition p = AnimeTopPosition::fromJson(item);
            if (!p.title.isEmpty() && p.position > 0) s.topPositions << std::move(p);
        }
    }
    s.userRateAverage = readRate(jsonValueAt(result, "user_rate_avg"));
    s.userRateCount = readCount(jsonValueAt(result, "user_rate_count"));
    return s;
}

QString ratingTotalText(const TitleRatingState& state) {
    return state.totalVotes < 1 ? QStringLiteral("—") : oneDecimal(state.totalRate);
}

QList<RatingScaleRowModel> ratingScaleRows(const TitleRatingState& state, const QHash<QString, int>& pickedScores,
                                           bool signedIn, bool busy) {
    const bool interactive = signedIn && state.canRate && !busy;
    QList<RatingScaleRowModel> rows;
    for (const TitleRatingArea& area : state.areas) {
        RatingScaleRowModel row;
        row.key = area.key;
        row.label = translateText(area.label);
        row.badgeText = area.votes < 1 ? QStringLiteral("—") : oneDecimal(area.rate);
        row.filledCells = int(std::clamp<double>(std::round(area.rate), 0, 10));
        row.voted = state.votedAreas.contains(area.key);
        const auto server = state.userScores.constFind(area.key);
        const bool hasServerScore = server != state.userScores.constEnd();
        // A vote from the web site may carry no number: that scale can be scored once more.
        row.canPick = interactive && (!row.voted || !hasServerScore);
        if (const auto picked = pickedScores.constFind(area.key); picked != pickedScores.constEnd()) {
            row.shownScore = *picked;
        } else if (hasServerScore) {
            row.shownScore = *server;
        }
        if (row.voted) {
            row.ownScoreLine =
                row.shownScore
                    ? translateText(QStringLiteral("Ваша оценка: {score}/10"))
                          .replace(QStringLiteral("{score}"), QString::number(*row.shownScore))
                    : translateText(QStringLiteral(
                          "Оценка с сайта сохранена без цифры. Можно выбрать оценку ещё раз — рейтинг не изменится."));
        }
        rows << row;
    }
    return rows;
}

}  // namespace quorvinel
