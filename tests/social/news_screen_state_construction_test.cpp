// The news list, the news article, a news post opened from a notice and the
// support board as their views make them: the first load shows as under
// way, nothing is asked before they show.

#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "social/news/site_news_list_state.h"
#include "social/news/site_news_page_state.h"
#include "social/news/site_post_by_id_screen_state.h"
#include "social/support_board/support_board_screen_state.h"
#include "support/fresh_services.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;
using test::ScreenStateProbe;

class SocialNewsScreenStateConstruction : public ::testing::Test {
protected:
    void SetUp() override { test::resetServicesWithKeyring(keyring); }
    void TearDown() override {
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

TEST_F(SocialNewsScreenStateConstruction, NewsAndSupport) {
    ScreenStateProbe probe;
    probe.checkAll({
        {"Site news list", make<SiteNewsListState>,
         {{"loading", true}, {"hasMore", true}, {"loadingMore", false}, {"refreshing", false},
          {"items", QVariantList()}, {"error", QString()}}},
        {"Site news article", make<SiteNewsPageState>, {{"refreshing", false}}},
        {"NoticeNewsRoute", make<SitePostByIdScreenState>, {{"phase", QStringLiteral("loading")}, {"postId", 0.0}}},
        {"Support board", make<SupportBoardScreenState>,
         {{"loading", true}, {"tab", 0}, {"refreshing", false}, {"hasBoard", false}, {"expandedFaqKey", QString()}}},
    });
}

}  // namespace
}  // namespace quorvinel
