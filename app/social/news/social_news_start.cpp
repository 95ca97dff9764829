// The home screen's news tab shows the site news list; a notice that names a
// title or a news post opens it by its id.

#include "core/errors.h"
#include "core/startup/start_routines.h"
#include "shell/home/catalog_screen_hooks.h"
#include "shell/notices/notice_presenter.h"
#include "shell/title/title_opener.h"
#include "social/news/site_news_services.h"

namespace quorvinel {

void registerSiteNewsHooks() {
    home::CatalogScreenHooks::instance().siteNewsListSource =
        QUrl(QStringLiteral("qrc:/Quorvinel/Social/News/SiteNewsList.qml"));
    // Site posts here; every other screen a notice names stays with whoever
    // opened it before.
    auto& hooks = NoticeScreenHooks::instance();
    hooks.openRoute = [before = hooks.openRoute](const NoticeTargetRoute& route) -> Task<void> {
        if (route.screen == NoticeTargetRoute::Screen::SitePost) {
            return pushPageUntilClosed(SiteNewsServices::postByIdScreenUrl(),
                                       {{QStringLiteral("postId"), double(route.id)}});
        }
        if (before) return before(route);
        return Task<void>::fromError(
            std::make_exception_ptr(StateException(QStringLiteral("No screen opens this material yet"))));
    };
}

namespace {

const StartRoutineRegistration newsHooks{{QStringLiteral("SiteNewsList.registerHomeHook"), StartPhase::BeforeFirstFrame,
                                          0, [] {
                                              registerSiteNewsHooks();
                                              return Task<void>::ready();
                                          }}};

}  // namespace
}  // namespace quorvinel
