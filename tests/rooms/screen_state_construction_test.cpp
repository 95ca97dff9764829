// The watch room's states as their views make them: nothing loads before the
// room shows, the first frame's values, and the embedded player's name.

#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "rooms/screen/watch_room_invite_dialog_state.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;

class RoomScreenStates : public ::testing::Test {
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

using RoomsScreenScreenStateConstruction = RoomScreenStates;

TEST_F(RoomsScreenScreenStateConstruction, Rooms) {
    test::ScreenStateProbe probe;
    WatchRoomScreenState areaState;
    probe.checkAll({
        {"WatchRoomScreen", make<WatchRoomScreenState>,
         {{"memberCount", 0}, {"volume", 1.0}, {"playerVolume", 1.0}, {"chatVisible", true},
          {"controlsVisible", true}, {"presentationReady", true}, {"composerText", QString()},
          {"roomTitle", QString()}, {"sending", false}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/WatchRoomPlayerArea.qml")),
          {{"roomState", QVariant::fromValue<QObject*>(&areaState)}}},
         {"watch-room-kodik-view"}},
        {"Invite-friends dialog of a room", make<WatchRoomInviteDialogState>,
         {{"friendsLoading", true}, {"friends", QVariantList()}, {"selectedIds", QVariantList()}, {"canSend", false}}},
    });
}

}  // namespace
}  // namespace quorvinel
