#include "core/voiceover/kodik_json_readers.h"

#include "core/values/json_value_readers.h"

#include <QSet>

#include <cmath>

namespace quorvinel {
namespace {

// A double rounded half away from zero, none when it does not fit 64 bits.
std::optional<qint64> roundedDouble(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = std::round(value);
    // 2^63 itself does not fit; every double below it does.
    if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0) return std::nullopt;
    return static_cast<qint64>(rounded);
}

QString textOf(const Json& value) { return value.is_null() ? QString() : jsonTextForm(value); }

// Each maximal run of ASCII digits; runs past 64 bits give none.
QList<std::optional<qint64>> digitRuns(const QString& text) {
    QList<std::optional<qint64>> runs;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!(text[i] >= u'0' && text[i] <= u'9')) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
        bool ok = false;
        const qint64 number = QStringView(text).mid(i, end - i).toLongLong(&ok);
        runs << (ok ? std::optional<qint64>(number) : std::nullopt);
        i = end;
    }
    return runs;
}

}  // namespace

qint64 readKodikInt(const Json& value, qint64 fallback) {
    // Integers as they are, other numbers rounded: the shared reader's rule.
    if (value.is_number()) return parseIntOrRound(value, fallback);
    const QString text = textOf(value).trimmed();
    if (const std::optional<qint64> parsed = parseIntegerText(text)) return *parsed;
    const auto runs = digitRuns(text);
    if (runs.isEmpty()) return fallback;
    return runs.first().value_or(fallback);
}

bool readKodikBool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0.0;
    const QString text = textOf(value).trimmed().toLower();
    return text == u"1" || text == u"true" || text == u"yes";
}

QStringList readKodikStringList(const Json& value, qsizetype limit) {
    QStringList result;
    if (!value.is_array()) return result;
    QSet<QString> seen;
    for (const Json& element : value) {
        if (result.size() >= limit) break;
        const QString text = readJsonString(element);
        if (text.isEmpty() || seen.contains(text)) continue;
        seen.insert(text);
        result << text;
    }
    return result;
}

QList<qint64> positiveNumbersIn(const Json& value) {
    QList<qint64> result;
    for (const std::optional<qint64>& run : digitRuns(textOf(value))) {
        if (run && *run >= 1) result << *run;
    }
    return result;
}

std::optional<qint64> toIntOrNull(const Json& value) {
    if (value.is_number_integer()) return parseNullableInt(value);
    if (value.is_number_float()) return roundedDouble(value.get<double>());
    if (value.is_string()) return parseIntegerText(QString::fromStdString(value.get<std::string>()).trimmed());
    return std::nullopt;
}

QString readKodikEpisodeLabel(const Json& map, qint64 first, qint64 end) {
    const QString own = readJsonString(firstNonNullValue(map, {"episode_label", "label"}));
    if (!own.isEmpty()) return own;
    if (first >= end) return QString::number(first);
    return QString::number(first) + u'-' + QString::number(end);
}

qint64 readKodikEpisodeEnd(const Json& map, qint64 first) {
    constexpr qint64 kMaxEpisode = 10'000;
    for (const char* key : {"episode_end", "end_episode", "episode_to", "to_episode", "last_episode"}) {
        const qint64 value = readKodikInt(jsonValueAt(map, key), 0);
        if (value >= first) return std::min(value, kMaxEpisode);
    }
    qint64 end = first;
    for (const char* key : {"episode_label", "label", "title", "name", "episode_title", "episode", "number", "num"}) {
        const QList<qint64> numbers = positiveNumbersIn(jsonValueAt(map, key));
        if (numbers.isEmpty() || !numbers.contains(first)) continue;
        for (const qint64 number : numbers) {
            if (number >= first && number > end) end = number;
        }
    }
    return std::clamp(end, first, std::max(first, kMaxEpisode));
}

}  // namespace quorvinel
