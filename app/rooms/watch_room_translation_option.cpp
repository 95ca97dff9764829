#include "rooms/watch_room_translation_option.h"

#include "core/values/ecma_regex.h"
#include "rooms/watch_room_values.h"

#include <QRegularExpression>

namespace quorvinel {

WatchRoomTranslationOption WatchRoomTranslationOption::fromJson(const Json& map) {
    WatchRoomTranslationOption o;
    o.translationId = trimmedText(readRoomText(roomValueOf(map, {"translation_id", "id"})));
    o.title = trimmedText(readRoomText(roomValueOf(map, {"translation_title", "title", "name"})));
    const QString type = trimmedText(readRoomText(roomValueOf(map, {"translation_type", "type"}))).toLower();
    o.translationType = type.isEmpty() ? QStringLiteral("voice") : type;
    o.episode = readRoomInt(roomValueOf(map, {"episode"}));
    o.episodeCount = readRoomInt(roomValueOf(map, {"episode_count", "episodes_count", "last_episode"}));
    o.sourceUrl = readRoomUrl(roomValueOf(map, {"source_url", "url", "link"}));
    o.qualityLabel = trimmedText(readRoomText(roomValueOf(map, {"quality_label", "quality"})));
    o.isCurrent = readRoomFlag(roomValueOf(map, {"is_current"}));
    o.isProvisional = readRoomFlag(roomValueOf(map, {"is_provisional", "provisional"}));
    return o;
}

QString WatchRoomTranslationOption::displayLabel() const {
    QString label = title.isEmpty() ? QStringLiteral("Kodik") : title;
    if (isSubtitles()) label += QStringLiteral(" · Субтитры");
    return label;
}

QString WatchRoomTranslationOption::selectionKey() const {
    const QString type = trimmedText(translationType).toLower();
    const QString id = trimmedText(translationId);
    if (!id.isEmpty()) return QStringLiteral("id:%1:%2").arg(type, id);
    return QStringLiteral("title:%1:%2").arg(type, normalizeTranslationLabel(displayLabel()));
}

QString normalizeTranslationLabel(const QString& label) {
    static const QRegularExpression subtitlesTail(QStringLiteral("\\s*[•·]\\s*(субтитры|subtitles)\\s*$"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString text = trimmedText(label).toLower();
    text.remove(subtitlesTail);
    return trimmedText(text.replace(blanks, QStringLiteral(" ")));
}

}  // namespace quorvinel
