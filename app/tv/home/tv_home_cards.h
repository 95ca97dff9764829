#pragma once

// What the TV home's cards show, as pure rules: the carousel kinds, a wide
// card's badge, and the watch history card's texts, picture, progress and
// stage geometry.

#include "core/enums/app_enums.h"
#include "core/recent/recently_viewed_entry.h"
#include "core/titles/anime_details.h"

#include <QString>

#include <array>
#include <optional>

namespace quorvinel::tv {

using TvHomeCarouselKind = enums::TvHomeCarouselKind;

struct TvHomeCarouselInfo {
    TvHomeCarouselKind kind;
    const char* name;  // in focus labels and keys
    const char* title;
    const char* subtitle;
    const char* icon;
    const char* categoryId;
    const char* buttonLabel;
};

// The four kinds in their order on screen.
const std::array<TvHomeCarouselInfo, 4>& tvHomeCarousels();
const TvHomeCarouselInfo& tvHomeCarousel(TvHomeCarouselKind kind);

// The play chip's text (untranslated): the episode label, else the badge
// code's word, else the type's, else "Смотреть".
QString tvCarouselCardBadge(const AnimeDetails& title);
// A rating with one decimal (8.46 is "8.5").
QString tvRatingText(double rating);

// 425 s is "7:05", 3723 s "1:02:03"; a negative position counts as 0.
QString tvResumeTimeText(qint64 seconds);

struct TvHistoryCard {
    QString title;
    std::optional<QString> picture;
    QString episodeLabel;  // translated
    QString resumeLabel;   // translated
    double progress = 0;
};

// Whether an address looks like a screenshot rather than a poster.
bool tvLooksLikeScreenshot(const QString& url);
TvHistoryCard tvHistoryCard(const RecentlyViewedEntry& entry);

struct TvHistoryStage {
    double cardWidth = 0;
    double sideWidth = 0;
    double sideInset = 0;
};

// The stage's cards for an available width (`scaled` is the form factor's
// tvScaled); a width that is not a positive finite number stands for the
// media width.
template <class Scaled>
TvHistoryStage tvHistoryStage(double width, double mediaWidth, Scaled scaled);

}  // namespace quorvinel::tv

#include "tv/home/tv_home_cards_impl.h"
