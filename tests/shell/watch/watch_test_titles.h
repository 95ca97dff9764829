#pragma once

// The title the watch tab's tests play: `count` episodes "N серия" with
// links of their own.

#include "core/titles/anime_details.h"

namespace quorvinel::watch::test_titles {

inline AnimeDetails plainTitle(int count, qint64 id = 9201) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = QStringLiteral("Сад на крыше");
    for (int n = 1; n <= count; ++n) {
        f.episodes.append({QStringLiteral("%1 серия").arg(n), QStringLiteral("https://video.example.invalid/%1").arg(n)});
    }
    return AnimeDetails(f);
}

}  // namespace quorvinel::watch::test_titles
