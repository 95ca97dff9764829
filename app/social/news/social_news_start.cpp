// The home screen's news tab shows the site news list; a notice opens the
// material it names: a title or news post, a user post, a profile, a group
// chat or the users' feed.

#include "core/errors.h"
#include "core/startup/start_routines.h"
#include "shell/home/catalog_screen_hooks.h"
#include "shell/notices/notice_presenter.h"
#include "shell/root/root_pages.h"
#include "shell/rootview/root_view_rules.h"
#include "shell/title/title_opener.h"
#include "social/news/site_news_services.h"

namespace quorvinel {

void registerSiteNewsHooks() {
    home::CatalogScreenHooks::instance().siteNewsListSource =
        QUrl(QStringLiteral("qrc:/Quorvinel/Social/News/SiteNewsList.qml"));
    // By value: the route outlives the caller's reference across the awaits.
    NoticeScreenHooks::instance().openRoute = [](NoticeTargetRoute route) -> Task<void> {
        using Screen = NoticeTargetRoute::Screen;
        QQuickItem* navigator = RootViewRules::instance().navigator();
        switch (route.screen) {
        case Screen::SitePost:
            co_await pushPageUntilClosed(SiteNewsServices::postByIdScreenUrl(),
                                         {{QStringLiteral("postId"), double(route.id)}});
            co_return;
        case Screen::UserPost:
            co_await pushRootPage(navigator, QStringLiteral("userPostScreen"), QString(),
                                  {{QStringLiteral("postId"), double(route.id)}});
            co_return;
        case Screen::PublicProfile:
            co_await pushPublicProfilePage(route.id, false);
            co_return;
        case Screen::GroupChat:
            co_await pushGroupChatPage(route.id, route.title, QString());
            co_return;
        case Screen::UsersFeed:
            // The friends' news: no author, no title, no hashtag.
            co_await pushRootPage(navigator, QStringLiteral("userPostsFeedScreen"), QString(), {});
            co_return;
        }
        throw StateException(QStringLiteral("No screen opens this material yet"));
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
