#pragma once

// One decoration of the catalogue, as the server publishes it, and the
// readers of the catalogue's sections.

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace quorvinel {

enum class DecorBrightness { Light, Dark };

struct DecorAssetItem {
    QString key;
    QString path;  // "assets/..." or an http(s) address
    QString kind;  // "header", "frame", "rank_frame", "avatar", "background"
    std::optional<QString> lightPath;
    std::optional<QString> darkPath;
    QString title;
    qint64 sortOrder = 0;

    bool operator==(const DecorAssetItem&) const = default;

    // None for a non-object, an item without a usable key, or a hidden one.
    static std::optional<DecorAssetItem> fromJson(const Json& json, const QString& folder, const QString& kind);
    // The variant of the brightness, else the other variant, else the
    // default path; always the default path without a brightness.
    QString pathFor(std::optional<DecorBrightness> brightness = std::nullopt) const;
};

// Key to default path; a later item with the same key wins.
QHash<QString, QString> decorAssetPathMap(const QList<DecorAssetItem>& items);

// The first key of `keys` that the object holds decides, null included; else
// the same search in its "theme", "themes", "variants", ... objects.
Json findDecorVariant(const Json& object, const std::vector<std::string_view>& keys);
// The seventeen keys of each brightness's variant.
const std::vector<std::string_view>& decorLightVariantKeys();
const std::vector<std::string_view>& decorDarkVariantKeys();
// An object's first non-null file field; anything else unchanged.
Json decorFileValue(const Json& value);

// The items of one section value (a list of names or objects, or an object
// from keys to files or objects).
QList<DecorAssetItem> parseDecorSectionValue(const Json& value, const QString& folder, const QString& kind);
// A profile section: every name's value, then the matching entries of
// "items"; later duplicates win; sorted by sort order, then naturally by key.
QList<DecorAssetItem> parseDecorSection(const Json& document, std::initializer_list<std::string_view> names,
                                        const QString& folder, const QString& kind);
// The prize sections of the wheel and the carousel, sorted the same way.
QList<DecorAssetItem> parseDecorPrizeSection(const Json& document, std::initializer_list<std::string_view> names,
                                             const QString& folder, const QString& kind);
// Whether an "items" entry's type names the kind (header, frame, avatar,
// background).
bool decorItemMatchesKind(const Json& object, const QString& kind);

}  // namespace quorvinel
