#include "shell/title/title_opener.h"

#include "shell/rootview/root_view_rules.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace quorvinel {
namespace {

const QUrl kRouteUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTitleRoute.qml"));

QVariant optionalValue(const auto& value) { return value ? QVariant::fromValue(*value) : QVariant(); }

}  // namespace

Task<void> pushPageUntilClosed(QUrl url, QVariantMap properties, QQuickItem* navigator) {
    QPointer<QQuickItem> stack = navigator ? navigator : RootViewRules::instance().navigator();
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) co_return;
    auto* component = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, stack);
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
    co_await pushPageUntilClosed(kRouteUrl, std::move(properties), navigator);
}

}  // namespace quorvinel
