// The title's comments sheet as its view makes it: an empty composer, no
// thread open, and nothing asked before the sheet shows.

#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "social/comments/anime_comments_sheet_state.h"
#include "support/fresh_services.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

class SocialCommentsScreenStateConstruction : public ::testing::Test {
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

TEST_F(SocialCommentsScreenStateConstruction, CommentsSheet) {
    test::ScreenStateProbe probe;
    probe.check({"AnimeCommentsSheet", test::make<AnimeCommentsSheetState>,
                 {{"hasMore", true}, {"loadingMore", false}, {"rows", QVariantList()}, {"anyThreadExpanded", false},
                  {"replyTargetSet", false}, {"composerText", QString()}, {"spoilerChecked", false},
                  {"sending", false}, {"composerFocused", false}, {"composerFocusRequest", 0}}});
}

}  // namespace
}  // namespace quorvinel
