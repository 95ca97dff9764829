#pragma once

// Tolerant readers of the values of the site's posts: loose integers and
// reals, the rating, the view count, the packed extra fields, site links and
// the poster. Pure functions; odd values give none, an empty text or an
// empty list, never a failure.

#include "core/json.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace quorvinel {

// An integer from a number (a fraction rounded), a counter map ("value",
// "count", "total", "views", "news_read") or a text with separators or noise
// ("1 234", "views: 56").
std::optional<qint64> parseLooseInt(const Json& value);
std::optional<qint64> firstLooseInt(const Json& map, std::initializer_list<std::string_view> keys);

// A real from a number, a rating map ("total_rate", "totalRate", "rate",
// "avg", "average", "value") or a text with "," or "." as the decimal sign.
std::optional<double> parseLooseDouble(const Json& value);
std::optional<double> firstLooseDouble(const Json& map, std::initializer_list<std::string_view> keys);

// The post's rating, one decimal.
std::optional<double> readSitePostRating(const Json& post);

// The first view counter found anywhere in a map or list, in order.
std::optional<qint64> findViewCountDeep(const Json& value);

// The "xfields" value: a map as it is, or the packed "name|value||..." text.
std::optional<Json> parseExtraFields(const Json& raw);

// An absolute site link from a field value; the empty text for e-mail
// addresses and junk.
QString normalizeSitePostUrl(const QString& raw);
bool looksLikeHostAddress(const QString& text);

// The poster of a post: 22 poster fields of the post and its extra fields,
// else the first picture of the short story, else the thumbnail fields,
// else the first picture of the full story.
std::optional<QString> readSitePostPoster(const Json& post, const std::optional<Json>& extra,
                                          const QString& shortStory, const QString& fullStory);

}  // namespace quorvinel
