#include "messages/shared/chat_pages.h"

#include "shell/rootview/root_view_rules.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace quorvinel {

QObject* pushPageOnNavigator(const QUrl& source, const QVariantMap& properties) {
    QQuickItem* stack = RootViewRules::instance().navigator();
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) return nullptr;
    auto* component = new QQmlComponent(engine, source, QQmlComponent::PreferSynchronous, stack);
    // StackView.push is a script method; it takes the component and the properties.
    QJSValue stackValue = engine->toScriptValue(stack);
    const QJSValue pushed = stackValue.property(QStringLiteral("push")).callWithInstance(
        stackValue, {engine->toScriptValue(component), engine->toScriptValue(properties)});
    QObject* page = pushed.toQObject();
    if (page) QObject::connect(page, &QObject::destroyed, component, &QObject::deleteLater);
    else component->deleteLater();
    return page;
}

QObject* pushWatchRoomPage(const QString& roomId) {
    static const QUrl page(QStringLiteral("qrc:/Quorvinel/Rooms/Lobby/WatchRoomLobbyRoomPage.qml"));
    return pushPageOnNavigator(page, {{QStringLiteral("roomId"), roomId}, {QStringLiteral("autoStart"), false}});
}

}  // namespace quorvinel
