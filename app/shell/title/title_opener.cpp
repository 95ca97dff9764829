#include "shell/title/title_opener.h"

#include "core/ui/hidden_incubator.h"
#include "shell/rootview/root_view_rules.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace quorvinel {
namespace {

const QUrl kRouteUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTitleRoute.qml"));

QVariant optionalValue(const auto& value) { return value ? QVariant::fromValue(*value) : QVariant(); }

Task<void> pushUntilClosed(QPointer<QQuickItem> stack, QQmlComponent* component, QVariantMap properties) {
    QQmlEngine* engine = qmlEngine(stack);
    // StackView.push is a script method; it takes the component and the properties.
    QJSValue stackValue = engine->toScriptValue(stack.data());
    const QJSValue pushed = stackValue.property(QStringLiteral("push")).callWithInstance(
        stackValue, {engine->toScriptValue(component), engine->toScriptValue(properties)});
    QObject* page = pushed.toQObject();
    if (!page) {
        component->deleteLater();
        co_return;
    }
    QPointer<QQmlComponent> made(component);
    Completer<void> closed;
    QObject::connect(page, &QObject::destroyed, page, [closed]() mutable { closed.complete(); });
    co_await closed.task();
    if (made) made->deleteLater();
}

}  // namespace

Task<void> pushPageUntilClosed(QUrl url, QVariantMap properties, QQuickItem* navigator) {
    QPointer<QQuickItem> stack = navigator ? navigator : RootViewRules::instance().navigator();
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) co_return;
    co_await pushUntilClosed(stack, new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, stack),
                             std::move(properties));
}

Task<void> pushAnimeTitleRoute(TitleRouteArgs args, QQuickItem* navigator, TitleRoutePage page) {
    QVariantMap properties{
        {QStringLiteral("anime"), QVariant::fromValue(args.anime)},
        {QStringLiteral("initialTab"), args.initialTab},
        {QStringLiteral("initialEpisodeIndex"), optionalValue(args.initialEpisodeIndex)},
        {QStringLiteral("startPositionSeconds"), optionalValue(args.startPositionSeconds)},
        {QStringLiteral("startWatching"), args.startWatching},
        {QStringLiteral("playDownloaded"), args.playDownloaded},
        {QStringLiteral("fromTitleCache"), args.fromTitleCache},
        {QStringLiteral("offlineMode"), args.offlineMode},
    };
    if (page == TitleRoutePage::DetailsPage) properties.insert(QStringLiteral("detailsPageOnly"), true);
    QPointer<QQuickItem> stack = navigator ? navigator : RootViewRules::instance().navigator();
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) co_return;
    // The route's types (the page, its tabs and sheets) load on the engine's
    // loader thread; loaded in the push, they held the interface thread
    // longer than making the page did. A tap meanwhile opens nothing more,
    // as it met the new page when the push came at once.
    static QPointer<QQuickItem> loading;
    if (loading == stack) co_return;
    loading = stack;
    const QPointer<QQmlComponent> component = co_await compileComponent(*engine, kRouteUrl, stack.data());
    if (loading == stack) loading = nullptr;
    if (!component || !stack) co_return;
    if (!component->isReady()) {
        qWarning("The title route could not be made: %s", qPrintable(component->errorString()));
        component->deleteLater();
        co_return;
    }
    co_await pushUntilClosed(stack, component, std::move(properties));
}

}  // namespace quorvinel
