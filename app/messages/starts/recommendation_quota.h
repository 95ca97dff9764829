#pragma once

// The weekly recommendation allowance as the server answers it.

#include "core/json.h"
#include "messages/starts/recommend_anime_sheet_state.h"

#include <QDateTime>

#include <optional>

namespace quorvinel {

// A "getAnimeRecommendationQuota" reply; throws the server's refusal, or a
// format error when "result" is no map.
AnimeRecommendationQuota readAnimeRecommendationQuota(const Json& reply);

// Unix seconds (a number or digits) or a date-time text, as local time; none
// for an empty text, a count below 1 or a text that does not parse.
std::optional<QDateTime> readQuotaDate(const Json& value);

}  // namespace quorvinel
