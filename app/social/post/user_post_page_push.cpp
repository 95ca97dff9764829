#include "social/post/user_post_page_push.h"

#include "shell/rootview/root_view_rules.h"
#include "social/post/user_post_editor_state.h"
#include "social/post/user_post_quiz_runner_state.h"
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
    // A page taken off some other way still hands back its changed copy.
    QObject::connect(page, &QObject::destroyed, [closed, done, alive = QPointer(state)]() mutable {
        if (*done) return;
        *done = true;
        UserPostPageResult result;
        if (alive && alive->postChanged()) result.changed = alive->post();
        closed.complete(result);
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

namespace quorvinel {
namespace {

// Pushes `file` with `properties` on the navigator and completes with the
// value its state (the page's `stateProperty`) finished with, or none when
// the page went without one.
template <class T, class State>
Task<std::optional<T>> pushPageForResult(QString file, QVariantMap properties, const char* stateProperty,
                                         void (State::*finished)(const QVariant&)) {
    QPointer<QQuickItem> stack = RootViewRules::instance().navigator();
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) co_return std::nullopt;
    QPointer<QQmlComponent> component =
        new QQmlComponent(engine, QUrl(file), QQmlComponent::PreferSynchronous, stack);
    QJSValue stackValue = engine->toScriptValue(stack.data());
    const QJSValue pushed = stackValue.property(QStringLiteral("push")).callWithInstance(
        stackValue, {engine->toScriptValue(component.data()), engine->toScriptValue(properties)});
    QObject* page = pushed.toQObject();
    auto* state = page ? page->property(stateProperty).template value<State*>() : nullptr;
    if (!page || !state) {
        if (component) component->deleteLater();
        co_return std::nullopt;
    }
    Completer<std::optional<T>> closed;
    QObject::connect(state, finished, page, [closed](const QVariant& value) mutable {
        if (!closed.isCompleted() && value.canConvert<T>()) closed.complete(value.value<T>());
    });
    QObject::connect(page, &QObject::destroyed, [closed]() mutable {
        if (!closed.isCompleted()) closed.complete(std::nullopt);
    });
    const Task<std::optional<T>> result = closed.task();
    const std::optional<T> value = co_await result;
    if (component) component->deleteLater();
    co_return value;
}

}  // namespace

Task<std::optional<UserPost>> pushUserPostEditor(QQuickItem* view, std::optional<UserPost> post) {
    Q_UNUSED(view);
    QVariantMap properties;
    if (post) properties.insert(QStringLiteral("post"), QVariant::fromValue(*post));
    return pushPageForResult<UserPost, UserPostEditorState>(
        QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostEditorScreen.qml"), properties, "editorState",
        &UserPostEditorState::finished);
}

Task<std::optional<UserPostQuiz>> pushUserPostQuizRunner(QQuickItem* view, qint64 postId, UserPostQuiz quiz) {
    Q_UNUSED(view);
    return pushPageForResult<UserPostQuiz, UserPostQuizRunnerState>(
        QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostQuizRunnerScreen.qml"),
        {{QStringLiteral("postId"), double(postId)}, {QStringLiteral("quiz"), QVariant::fromValue(quiz)}},
        "runnerState", &UserPostQuizRunnerState::finished);
}

}  // namespace quorvinel
