// The watch-room lobby's states as their views make them: nothing loads
// before the tab shows, the list starts loading on the title's rooms, and a
// new room starts with the internal player and public access.

#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "rooms/lobby/watch_room_create_sheet_state.h"
#include "rooms/lobby/watch_rooms_tab_state.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;

class RoomsLobbyStates : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        test::runTask(AppSettings::instance().load());
    }
    void TearDown() override {
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

using RoomsLobbyScreenStateConstruction = RoomsLobbyStates;

TEST_F(RoomsLobbyScreenStateConstruction, RoomsLobby) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        // The tab and its room list are one state here.
        {"WatchRoomsTab and its room list", make<WatchRoomsTabState>,
         {{"loading", true}, {"refreshing", false}, {"loadingMore", false}, {"hasError", false},
          {"scope", int(WatchRoomsScope::Post)}, {"roomCount", 0}, {"rooms", QVariantList()}}},
        {"Create-room sheet", make<WatchRoomCreateSheetState>,
         {{"playerType", int(WatchRoomPlayerType::Internal)}, {"visibility", int(WatchRoomVisibility::Public)},
          {"autoNext", true}, {"creating", false}, {"selectedFriendIds", QVariantList()}}},
        {"Friend picker of a room", make<WatchRoomFriendPickerState>, {{"count", 0}, {"chosenIds", QVariantList()}}},
    });
}

}  // namespace
}  // namespace quorvinel
