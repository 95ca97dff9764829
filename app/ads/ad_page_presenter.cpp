#include "ads/ad_page_presenter.h"

#include "ads/ad_page_arguments.h"
#include "core/startup/start_routines.h"
#include "core/ui/incubated_page.h"
#include "shell/rootview/root_view_rules.h"

#include <QPointer>
#include <QQuickItem>

namespace quorvinel {
namespace {

const StartRoutineRegistration adPagesRoutine{
    {QStringLiteral("RemoteAdService.registerAdPages"), StartPhase::BeforeFirstFrame, 0, [] {
         RemoteAdService::setPageFactory(presentAdPage);
         return Task<void>::ready();
     }}};

}  // namespace

Task<std::optional<bool>> pushAdPage(QQuickItem* navigator, QUrl source, QVariantMap properties) {
    // The ad break comes in the step that starts an episode: its page is made
    // between frames and pushed once whole, leaving the window drawing.
    QPointer<QObject> page = co_await pushIncubatedPage(navigator, std::move(source), std::move(properties));
    if (!page) co_return std::nullopt;
    Completer<QVariant> closed;
    auto* catcher = new AdPageResultCatcher(page);
    catcher->onResult = [closed](const QVariant& value) {
        if (!closed.isCompleted()) closed.complete(value);
    };
    QObject::connect(page, SIGNAL(closed(QVariant)), catcher, SLOT(take(QVariant)));
    QObject::connect(page, &QObject::destroyed, [closed]() {
        if (!closed.isCompleted()) closed.complete(QVariant());
    });
    const QVariant value = co_await closed.task();
    if (value.typeId() == QMetaType::Bool) co_return value.toBool();
    co_return std::nullopt;
}

Task<std::optional<bool>> presentAdPage(QObject* context, AdPageRequest request) {
    Q_UNUSED(context);
    co_return co_await pushAdPage(RootViewRules::instance().navigator(), adPageSource(request.kind),
                                  adPageProperties(request));
}

}  // namespace quorvinel

#include "moc_ad_page_presenter.cpp"
