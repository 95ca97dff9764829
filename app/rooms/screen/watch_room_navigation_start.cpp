// A room member's "Профиль" and "Написать" open the member's public profile
// and the personal dialog over the room; the room gets its controls back
// once the page is gone.

#include "core/startup/start_routines.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "shell/root/root_pages.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration watchRoomNavigationRoutine{
    {QStringLiteral("WatchRoomScreen.navigation"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         WatchRoomScreenState::Navigation& navigation = WatchRoomScreenState::navigation();
         if (!navigation.openProfile) {
             navigation.openProfile = [](QQuickItem*, qint64 userId, std::function<void()> returned) {
                 launch([userId, returned]() -> Task<void> {
                     co_await pushPublicProfilePage(userId, false);
                     if (returned) returned();
                 });
             };
         }
         if (!navigation.openPersonalMessage) {
             navigation.openPersonalMessage = [](QQuickItem*, const WatchRoomMember& member,
                                                 std::function<void()> returned) {
                 PmDialogPageArgs page;
                 page.peerId = member.userId;
                 page.peerName = member.name;
                 page.peerAvatarUrl = member.avatar;
                 if (member.userGroup > 0) page.peerGroupId = member.userGroup;
                 launch([page, returned]() -> Task<void> {
                     co_await pushPmDialogPage(page);
                     if (returned) returned();
                 });
             };
         }
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
