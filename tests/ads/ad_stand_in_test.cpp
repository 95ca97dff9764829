// The ad configurations of the stand-in: every placement's file is read, the
// desktop one from its second address, one variant type each.

#include "core/ads/remote_ad_service.h"
#include "support/run_task.h"
#include "tools/stand_in_client_test.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;

class AdStandInTest : public test::StandInClientTest {};

TEST_F(AdStandInTest, EachPlacementHasItsConfiguration) {
    RemoteAdService& ads = RemoteAdService::instance();
    struct Case { RemoteAdPlacement placement; RemoteAdVariantType type; const char* firstId; };
    const Case cases[] = {
        {RemoteAdPlacement::Desktop, RemoteAdVariantType::NativeTeaser, "desktop_promo"},
        {RemoteAdPlacement::Mobile, RemoteAdVariantType::GameTeaser, "mobile_game"},
        {RemoteAdPlacement::Tv, RemoteAdVariantType::TvNative, "tv_page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enums::remoteAdPlacementKey(c.placement).toStdString());
        const auto config = runTask(ads.configFor(c.placement));
        ASSERT_TRUE(config);
        const QList<RemoteAdVariant> active = config->activeVariantsFor(false);
        ASSERT_FALSE(active.isEmpty());
        EXPECT_EQ(active[0].id, c.firstId);
        EXPECT_EQ(active[0].type, c.type);
    }
    const auto desktop = runTask(ads.configFor(RemoteAdPlacement::Desktop));
    ASSERT_EQ(desktop->variants.size(), 2);
    EXPECT_TRUE(desktop->variants[1].url.endsWith("/ad_pages/interstitial.html")) << "a relative page on the base";
    EXPECT_EQ(desktop->variants[0].visibleItemsFor(true).size(), 3) << "the guests' card is hidden once signed in";
}

}  // namespace
}  // namespace quorvinel
