#include "core/catalog/anime_lookup.h"

#include "core/apiclient/api_client.h"
#include "core/downloads/offline_title_store.h"
#include "core/errors.h"
#include "core/titles/site_post_reader.h"

namespace quorvinel {
namespace {

AnimeByIdLookup& lookup() {
    static AnimeByIdLookup instance;
    return instance;
}

}  // namespace

Task<std::optional<AnimeDetails>> fetchAnimeById(qint64 id) {
    const AnimeByIdLookup current = lookup();
    if (!current) throw StateException(QStringLiteral("No title lookup is registered"));
    co_return co_await current(id);
}

void setAnimeByIdLookup(AnimeByIdLookup lookup_) { lookup() = std::move(lookup_); }

Json animeByIdRequest(qint64 id, bool withFields) {
    Json map = Json::object();
    map["method"] = "getPostList";
    map["start"] = 0;
    map["limit"] = 1;
    if (withFields) {
        // Every column of the post and its read flag from the extras table.
        map["fields"] = "p.*, COALESCE((SELECT e.news_read FROM dle_post_extras e WHERE e.news_id = p.id LIMIT 1), 0) "
                        "AS news_read";
    }
    // The offline reply cache finds the title by "id = <digits>" in here.
    map["where"] = Json::array({"id = " + std::to_string(id), "approve = 1"});
    return map;
}

Task<std::optional<AnimeDetails>> lookupAnimeByIdOnServer(qint64 id) {
    // No post has such an id; nothing is asked.
    if (id < 1) co_return std::nullopt;
    Json reply;
    std::exception_ptr failure;
    try {
        reply = co_await ApiClient::requestRest(animeByIdRequest(id, true));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!isMissingColumnError(failure)) std::rethrow_exception(failure);
        reply = co_await ApiClient::requestRest(animeByIdRequest(id, false));
    }
    const Json result = reply.is_object() && reply.contains("result") ? reply["result"] : Json();
    Json post;
    if (result.is_array() && !result.empty()) post = result.front();
    else if (result.is_object()) post = result;
    if (post.is_null()) co_return std::nullopt;
    // Something other than a post is a broken reply, not a missing title.
    if (!post.is_object()) throw FormatException(QStringLiteral("the title lookup's result is not a post"));
    AnimeDetails title = AnimeDetails::fromSitePost(post);
    co_await OfflineTitleStore::putIfDownloaded(title);
    co_return title;
}

}  // namespace quorvinel
