// Outside links that pass the link warning open on the in-app web page.

#include "core/posts/external_link_opener.h"
#include "core/startup/start_routines.h"
#include "messages/shared/chat_pages.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration inAppWebPageOpener{
    {QStringLiteral("InAppWebViewScreen.registerOpener"), StartPhase::BeforeFirstFrame, 0, [] {
         setInAppWebPageOpener([](QQuickItem*, const QUrl& url) {
             pushPageOnNavigator(QUrl(QStringLiteral("qrc:/Quorvinel/Messages/WebPage/InAppWebViewScreen.qml")),
                                 {{QStringLiteral("url"), url.toString()}});
         });
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
