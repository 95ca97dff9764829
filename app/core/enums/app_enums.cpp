#include "core/enums/app_enums.h"

namespace quorvinel::enums {

// Positions other areas store or compare.
static_assert(enumIndex(TvAnimeHomeSection::China) == 4);
static_assert(enumIndex(RankTab::Month) == 0);
static_assert(enumIndex(NativePromoScreenMode::Teaser) == 0);
static_assert(enumIndex(RemoteAdVariantType::GameTeaser) == 3);
static_assert(enumIndex(RemoteAdVariantType::TvNative) == 4);
static_assert(enumValueCount<ui::AppUiMode>() == int(ui::AppUiMode::Tv) + 1);

}  // namespace quorvinel::enums

#include "moc_app_enums.cpp"
