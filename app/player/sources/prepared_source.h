#pragma once

// What the watch tab knows about the source of an episode before it opens
// the player: the URL that answered and the qualities the menu offers.

#include <QList>
#include <QString>

#include <chrono>

namespace quorvinel::player {

// One entry of the quality menu: "Авто", "720p", "Низкое", ... and its URL.
struct QualityVariant {
    QString label;
    QString url;
    bool operator==(const QualityVariant&) const = default;
};

// A prepared source: the probed URL, its variants (possibly none) and when
// the preparation finished (steady clock).
struct PreparedSource {
    QString url;
    QList<QualityVariant> variants;
    std::chrono::steady_clock::time_point preparedAt{};
    bool operator==(const PreparedSource&) const = default;
};

}  // namespace quorvinel::player
