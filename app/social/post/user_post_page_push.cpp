#include "social/post/user_post_page_push.h"

#include "shell/rootview/root_view_rules.h"
#include "social/post/user_post_screen_state.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace quorvinel {

Task<UserPostPageResult> pushUserPostScreen(QQuickItem* view, UserPost post, bool focusComments) {
    Q_UNUSED(view);
    QPointer<QQuickItem> stack = RootViewRules::instance().navigator();
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) co_return UserPostPageResult{};
    QPointer<QQmlComponent> component = new QQmlComponent(engine, QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostScreen.qml")),
                                        QQmlComponent::PreferSynchronous, stack);
    const QVariantMap properties{{QStringLiteral("post"), QVariant::fromValue(post)},
                                 {QStringLiteral("focusComments"), focusComments}};
    QJSValue stackValue = engine->toScriptValue(stack.data());
    const QJSValue pushed = stackValue.property(QStringLiteral("push")).callWithInstance(
        stackValue, {engine->toScriptValue(component.data()), engine->toScriptValue(properties)});
    QObject* page = pushed.toQObject();
    auto* state = page ? page->property("postState").value<UserPostScreenState*>() : nullptr;
    if (!page || !state) {
        if (component) component->deleteLater();
        co_return UserPostPageResult{};
    }
    Completer<UserPostPageResult> closed;
    auto done = std::make_shared<bool>(false);
    QObject::connect(state, &UserPostScreenState::finished, page, [closed, done](bool deleted, const QVariant& changed) mutable {
        if (*done) return;
        *done = true;
        UserPostPageResult result;
        result.deleted = deleted;
        if (changed.canConvert<UserPost>()) result.changed = changed.value<UserPost>();
        closed.complete(result);
    });
    QObject::connect(page, &QObject::destroyed, [closed, done]() mutable {
        if (*done) return;
        *done = true;
        closed.complete(UserPostPageResult{});
    });
    const Task<UserPostPageResult> result = closed.task();
    const UserPostPageResult value = co_await result;
    if (component) component->deleteLater();
    co_return value;
}

}  // namespace quorvinel

namespace quorvinel {

void pushUserPostImageViewer(QQuickItem* view, QStringList urls, int index) {
    Q_UNUSED(view);
    QQuickItem* stack = RootViewRules::instance().navigator();
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) return;
    auto* component = new QQmlComponent(
        engine, QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostImageViewerScreen.qml")),
        QQmlComponent::PreferSynchronous, stack);
    const QVariantMap properties{{QStringLiteral("urls"), urls}, {QStringLiteral("initialIndex"), index}};
    QJSValue stackValue = engine->toScriptValue(stack);
    const QJSValue pushed = stackValue.property(QStringLiteral("push")).callWithInstance(
        stackValue, {engine->toScriptValue(component), engine->toScriptValue(properties)});
    if (QObject* page = pushed.toQObject()) QObject::connect(page, &QObject::destroyed, component, &QObject::deleteLater);
    else component->deleteLater();
}

}  // namespace quorvinel
