#pragma once

// One page of the service's top list ("getAnimeTopList").

#include "core/async/task.h"
#include "core/json.h"

#include <QString>

#include <optional>

namespace quorvinel {

struct AnimeTopListRequest {
    int limit = 30;
    QString listData;
    int listType = 0;
    int page = 1;
    QString title;
    std::optional<QString> year;
    std::optional<QString> originFilter;
};

Json fetchAnimeTopListRequest(const AnimeTopListRequest& request);
// The reply's "result" when a map, else the reply; a status other than
// exactly "success" fails with the reply's message or "Не удалось получить топ".
Json readAnimeTopListReply(const Json& reply);
Task<Json> fetchAnimeTopList(AnimeTopListRequest request);

}  // namespace quorvinel
