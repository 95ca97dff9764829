// The home screen embeds the site-wide feed and the friends' news strip
// through its hooks.

#include "core/startup/start_routines.h"
#include "shell/home/catalog_screen_hooks.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration feedHooks{
    {QStringLiteral("UserPostsFeed.registerHomeHooks"), StartPhase::BeforeFirstFrame, 0, [] {
         auto& hooks = home::CatalogScreenHooks::instance();
         hooks.userPostsFeedSource = QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/HomeUserPostsFeed.qml"));
         hooks.friendsNewsStripSource = QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/FriendNewsStrip.qml"));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
