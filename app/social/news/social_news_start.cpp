// The home screen's news tab shows the site news list.

#include "core/startup/start_routines.h"
#include "shell/home/catalog_screen_hooks.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration newsHooks{
    {QStringLiteral("SiteNewsList.registerHomeHook"), StartPhase::BeforeFirstFrame, 0, [] {
         home::CatalogScreenHooks::instance().siteNewsListSource =
             QUrl(QStringLiteral("qrc:/Quorvinel/Social/News/SiteNewsList.qml"));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
