#pragma once

#include "core/progress/scoped_store_test_base.h"
#include "core/recent/recently_viewed_entry.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"
#include "support/json_text.h"

namespace quorvinel::test {

inline RecentlyViewedEntry entry(const char* text) { return RecentlyViewedEntry::fromJson(json(text)); }

// A title record with the given episode titles (each with a link).
inline AnimeDetails anime(qint64 id, const QString& title, const QStringList& episodes = {},
                          const QString& poster = {}) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = title;
    if (!poster.isEmpty()) f.poster = poster;
    for (int i = 0; i < episodes.size(); ++i) {
        f.episodes.append(AnimeEpisodeLink{episodes[i], QStringLiteral("https://cdn.example.invalid/%1.m3u8").arg(i)});
    }
    return AnimeDetails(std::move(f));
}

class RecentStoreTest : public ScopedStoreTestBase<RecentlyViewedStore> {
protected:
    RecentlyViewedStore& recent() { return store(); }
    Json jsonAt(const QString& key) { return parseJson(text(key)); }
    qint64 nowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
    }
};

}  // namespace quorvinel::test
