#include "core/catalog/anime_lookup.h"

#include "core/errors.h"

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

}  // namespace quorvinel
