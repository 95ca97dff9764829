#include "core/notices/new_episode_merge.h"

#include "core/notices/notice_readers.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace quorvinel {
namespace {

void addLabels(const Json& value, QStringList& labels) {
    if (value.is_null()) return;
    if (value.is_array()) {
        for (const Json& element : value) addLabels(element, labels);
        return;
    }
    const QString text = jsonTextForm(value).trimmed();
    if (!text.isEmpty() && !labels.contains(text)) labels.append(text);
}

QString groupKeyOf(const Json& notice) {
    if (!isNewEpisodeMergeCandidate(notice)) return {};
    const qint64 postId = noticeAnimeId(notice);
    if (postId <= 0) return {};
    const QString prefix = QStringLiteral("post:") + QString::number(postId);
    const QStringList labels = noticeEpisodeLabels(notice);
    if (episodeNumbersOf(labels)) return prefix + QStringLiteral(":numeric");
    QStringList distinct;
    for (const QString& label : labels) {
        const QString collapsed = collapseSpaces(label);
        if (!collapsed.isEmpty() && !distinct.contains(collapsed)) distinct.append(collapsed);
    }
    if (distinct.size() != 1) return {};
    return prefix + QStringLiteral(":opaque:") + distinct.first().toLower();
}

}  // namespace

QString collapseSpaces(const QString& text) { return text.simplified(); }

// Unlike the desktop test, the payload counts here also when it came as JSON text.
bool isNewEpisodeMergeCandidate(const Json& notice) {
    const Json payload = noticePayloadMap(notice);
    const Json* type = &jsonValueAt(notice, "type");
    if (type->is_null()) type = &jsonValueAt(payload, "type");
    if (type->is_null()) type = &jsonValueAt(payload, "notice_type");
    if (type->is_null()) return false;
    const QString kind = jsonTextForm(*type).trimmed().toLower();
    return kind == u"anime_release" || kind == u"release" || kind == u"new_episode";
}

QStringList noticeEpisodeLabels(const Json& notice) {
    const Json payload = noticePayloadMap(notice);
    QStringList labels;
    addLabels(jsonValueAt(payload, "episode_labels"), labels);
    addLabels(jsonValueAt(payload, "episode_label"), labels);
    addLabels(jsonValueAt(notice, "episode_labels"), labels);
    addLabels(jsonValueAt(notice, "episode_label"), labels);
    if (labels.isEmpty()) {
        const Json& top = jsonValueAt(notice, "body");
        const QString body = (top.is_null() ? readJsonString(jsonValueAt(payload, "body")) : readJsonString(top));
        const qsizetype colon = body.indexOf(u':');
        if (colon >= 0 && colon + 1 < body.size()) addLabels(Json(body.mid(colon + 1).toStdString()), labels);
    }
    return labels;
}

std::optional<std::set<qint64>> parseEpisodeRange(const QString& label) {
    static const QRegularExpression numberFirst = ecmaRegex(
        uR"(^([0-9]{1,6})(?:\s*[-–—]\s*([0-9]{1,6}))?\s*(?:(?:сер(?:ия|ии|ий|\.)|эпизод(?:а|ов)?|episodes?|ep\.?))?$)",
        EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression wordFirst = ecmaRegex(
        uR"(^(?:сер(?:ия|ии|ий|\.)|эпизод(?:а|ов)?|episodes?|ep\.?)\s*([0-9]{1,6})(?:\s*[-–—]\s*([0-9]{1,6}))?$)",
        EcmaRegexFlag::IgnoreCase);
    const QString text = collapseSpaces(label).toLower();
    if (text.isEmpty()) return std::nullopt;
    QRegularExpressionMatch match = numberFirst.match(text);
    if (!match.hasMatch()) match = wordFirst.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const qint64 start = match.captured(1).toLongLong();
    const qint64 end = match.captured(2).isEmpty() ? start : match.captured(2).toLongLong();
    if (start <= 0 || end < start || end - start > 500) return std::nullopt;
    std::set<qint64> numbers;
    for (qint64 n = start; n <= end; ++n) numbers.insert(n);
    return numbers;
}

std::optional<std::set<qint64>> episodeNumbersOf(const QStringList& labels) {
    if (labels.isEmpty()) return std::nullopt;
    std::set<qint64> all;
    for (const QString& label : labels) {
        const auto numbers = parseEpisodeRange(label);
        if (!numbers) return std::nullopt;
        all.insert(numbers->begin(), numbers->end());
    }
    return all;
}

QString formatEpisodeRanges(const QList<qint64>& ascending) {
    if (ascending.isEmpty()) return {};
    QStringList runs;
    qsizetype i = 0;
    while (i < ascending.size()) {
        qsizetype j = i;
        while (j + 1 < ascending.size() && ascending[j + 1] == ascending[j] + 1) ++j;
        runs << (i == j ? QString::number(ascending[i])
                        : QString::number(ascending[i]) + QStringLiteral("–") + QString::number(ascending[j]));
        i = j + 1;
    }
    return runs.join(QStringLiteral(", ")) +
           (ascending.size() == 1 ? QStringLiteral(" серия") : QStringLiteral(" серии"));
}

QList<qint64> noticeSourceIds(const Json& notice) {
    const Json payload = noticePayloadMap(notice);
    QList<qint64> ids;
    addNoticeIdsFrom(jsonValueAt(notice, "source_notice_ids"), ids);
    addNoticeIdsFrom(jsonValueAt(notice, "notice_ids"), ids);
    addNoticeIdsFrom(jsonValueAt(payload, "source_notice_ids"), ids);
    addNoticeIdsFrom(jsonValueAt(payload, "notice_ids"), ids);
    addNoticeIdsFrom(jsonValueAt(notice, "id"), ids);
    return ids;
}

Json mergeNewEpisodeGroup(const QList<Json>& group) {
    if (group.isEmpty()) return Json::object();
    Json merged = group.last();
    Json payload = noticePayloadMap(group.last());
    QList<qint64> ids;
    std::set<qint64> episodes;
    for (const Json& notice : group) {
        for (qint64 id : noticeSourceIds(notice)) {
            if (!ids.contains(id)) ids.append(id);
        }
        if (const auto numbers = episodeNumbersOf(noticeEpisodeLabels(notice))) {
            episodes.insert(numbers->begin(), numbers->end());
        }
    }
    if (!ids.isEmpty()) {
        Json list = Json::array();
        for (qint64 id : ids) list.push_back(id);
        merged["id"] = *std::max_element(ids.begin(), ids.end());
        for (Json* target : {&merged, &payload}) {
            (*target)["source_notice_ids"] = list;
            (*target)["aggregated_notice_count"] = ids.size();
        }
    }
    if (!episodes.empty()) {
        const QList<qint64> numbers(episodes.begin(), episodes.end());
        const QString label = formatEpisodeRanges(numbers);
        const QString body = (numbers.size() == 1 ? QStringLiteral("Добавлена новая серия: ")
                                                  : QStringLiteral("Добавлены новые серии: ")) + label;
        for (Json* target : {&merged, &payload}) {
            (*target)["body"] = body.toStdString();
            (*target)["episode_label"] = label.toStdString();
            (*target)["unique_episode_count"] = numbers.size();
        }
        Json list = Json::array();
        for (qint64 n : numbers) list.push_back(n);
        payload["episode_numbers"] = list;
    }
    merged["payload"] = payload;
    return merged;
}

QList<Json> aggregateNewEpisodeNotices(const QList<Json>& notices) {
    QList<QString> keys;
    QHash<QString, QList<Json>> groups;
    keys.reserve(notices.size());
    for (const Json& notice : notices) {
        const QString key = groupKeyOf(notice);
        keys.append(key);
        if (!key.isEmpty()) groups[key].append(notice);
    }
    QList<Json> out;
    QSet<QString> emitted;
    for (qsizetype i = 0; i < notices.size(); ++i) {
        const QString& key = keys[i];
        if (key.isEmpty()) {
            out.append(notices[i]);
        } else if (!emitted.contains(key)) {
            emitted.insert(key);
            out.append(mergeNewEpisodeGroup(groups.value(key)));
        }
    }
    return out;
}

}  // namespace quorvinel
