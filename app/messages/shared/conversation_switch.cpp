#include "messages/shared/conversation_switch.h"

#include "shell/rootview/root_view_rules.h"

#include <QJSEngine>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace quorvinel {

bool composerHoldsDraft(const QString& text, bool replying, bool editing, bool hasAttachments) {
    return !text.trimmed().isEmpty() || replying || editing || hasAttachments;
}

ConversationLeaveTexts conversationLeaveTexts(bool editing, bool groupChat) {
    if (editing) {
        return {QStringLiteral("Перейти без сохранения?"), QStringLiteral("Изменения в текущем сообщении не будут сохранены.")};
    }
    if (groupChat) {
        return {QStringLiteral("Перейти в другую беседу?"),
                QStringLiteral("У вас есть черновик сообщения. При переходе в другую беседу он будет потерян.")};
    }
    return {QStringLiteral("Перейти в другой диалог?"),
            QStringLiteral("У вас есть черновик сообщения. При переходе в другой диалог он будет потерян.")};
}

Task<bool> LeaveQuestion::ask() {
    if (pending_) pending_->complete(false);
    pending_.emplace();
    return pending_->task();
}

Task<bool> LeaveQuestion::askShowing(std::function<void()> show) {
    Task<bool> answer = ask();
    show();
    bool go = false;
    try {
        go = co_await answer;
    } catch (...) {
    }
    co_return go;
}

void LeaveQuestion::answer(bool go) {
    if (!pending_) return;
    Completer<bool> answer = *pending_;
    pending_.reset();
    answer.complete(go);
}

Task<void> untilDestroyed(QObject* page) {
    if (!page) co_return;
    Completer<void> gone;
    QObject::connect(page, &QObject::destroyed, page, [gone]() { gone.complete(); });
    co_await gone.task();
}

ConversationSwitchFade conversationSwitchFade(bool wideLandscape) {
    if (wideLandscape) return {};
    return {kConversationFadeInMs, kConversationFadeOutMs};
}

QObject* replacePageOnNavigator(const QUrl& source, const QVariantMap& properties) {
    QQuickItem* stack = RootViewRules::instance().navigator();
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) return nullptr;
    auto* component = new QQmlComponent(engine, source, QQmlComponent::PreferSynchronous, stack);
    int immediate = 0;
    const int index = stack->metaObject()->indexOfEnumerator("Operation");
    if (index >= 0) immediate = stack->metaObject()->enumerator(index).keyToValue("Immediate");
    // StackView.replace(target, item, properties, operation): the target is
    // the current page, so only it goes; a null target would replace the
    // whole stack, the root screen under the conversation with it.
    QJSValue stackValue = engine->toScriptValue(stack);
    const QJSValue current = stackValue.property(QStringLiteral("currentItem"));
    const QJSValue replaced = stackValue.property(QStringLiteral("replace")).callWithInstance(
        stackValue, {current, engine->toScriptValue(component), engine->toScriptValue(properties), QJSValue(immediate)});
    QObject* page = replaced.toQObject();
    if (page) QObject::connect(page, &QObject::destroyed, component, &QObject::deleteLater);
    else component->deleteLater();
    return page;
}

}  // namespace quorvinel
