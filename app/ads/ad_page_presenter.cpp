#include "ads/ad_page_presenter.h"

#include "ads/ad_page_arguments.h"
#include "core/startup/start_routines.h"
#include "shell/rootview/root_view_rules.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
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
    QPointer<QQuickItem> stack = navigator;
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) co_return std::nullopt;
    QPointer<QQmlComponent> component = new QQmlComponent(engine, source, QQmlComponent::PreferSynchronous, stack);
    if (component->isError()) {
        qWarning("An ad page could not be made: %s", qPrintable(component->errorString()));
        component->deleteLater();
        co_return std::nullopt;
    }
    QJSValue stackValue = engine->toScriptValue(stack.data());
    const QJSValue pushed = stackValue.property(QStringLiteral("push")).callWithInstance(
        stackValue, {engine->toScriptValue(component.data()), engine->toScriptValue(properties)});
    QObject* page = pushed.toQObject();
    if (!page) {
        if (component) component->deleteLater();
        co_return std::nullopt;
    }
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
    if (component) component->deleteLater();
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
