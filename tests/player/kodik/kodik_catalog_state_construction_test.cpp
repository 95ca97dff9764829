// The phone and desktop voice-over catalogue's state as its view makes it:
// nothing loads before the page shows, loading from the first frame, on
// season 1 with no episode search.

#include "player/kodik/catalog/kodik_voice_catalog_state.h"
#include "support/screen_state_probe.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TEST(PlayerKodikCatalogScreenStateConstruction, VoiceOverCatalog) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"Voice-over catalog for phone and desktop", test::make<KodikVoiceCatalogState>,
         {{"loading", true}, {"season", 1}, {"searchText", QString()}, {"translations", QVariantList()},
          {"translationKey", QString()}}},
    });
}

}  // namespace
}  // namespace quorvinel
