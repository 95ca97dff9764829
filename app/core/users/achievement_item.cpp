#include "core/users/achievement_item.h"

#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

// Texts are kept as sent, untrimmed.
QString text(const Json& map, std::string_view key) {
    const Json& value = jsonValueAt(map, key);
    return value.is_null() ? QString() : jsonTextForm(value);
}

}  // namespace

AchievementItem AchievementItem::fromJson(const Json& map) {
    AchievementItem item;
    item.id = parseIntOrZero(jsonValueAt(map, "id"));
    item.name = text(map, "name");
    item.points = parseIntOrZero(jsonValueAt(map, "points"));
    const QString image = text(map, "image_url");
    const QString open = text(map, "image_open_url");
    item.imageUrl = !image.isEmpty() ? image : open;
    item.openImageUrl = !open.isEmpty() ? open : image;
    item.closedImageUrl = text(map, "image_closed_url");
    item.description = text(map, "descr");
    return item;
}

QList<AchievementItem> AchievementItem::listFromJson(const Json& value) {
    QList<AchievementItem> items;
    if (!value.is_array()) return items;
    for (const Json& element : value) {
        if (element.is_object()) items << fromJson(element);
    }
    return items;
}

QString achievementImageUrl(const AchievementItem& item, bool earned) {
    const QList<const QString*> candidates =
        earned ? QList<const QString*>{&item.openImageUrl, &item.imageUrl, &item.closedImageUrl}
               : QList<const QString*>{&item.closedImageUrl, &item.openImageUrl, &item.imageUrl};
    for (const QString* candidate : candidates) {
        const QString trimmed = candidate->trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return {};
}

}  // namespace quorvinel

#include "moc_achievement_item.cpp"
