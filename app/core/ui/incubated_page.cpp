#include "core/ui/incubated_page.h"

#include "core/ui/hidden_incubator.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <qqml.h>

#include <memory>

namespace quorvinel {
namespace {

// The stack's attached object on `page` (its removed() says the stack has
// let the page go), found through the stack's own type: the control's
// class is private to Qt.
QObject* stackAttachedOf(QObject* page, QQuickItem* stack) {
    for (const QMetaObject* type = stack->metaObject(); type; type = type->superClass()) {
        if (qstrcmp(type->className(), "QQuickStackView") != 0) continue;
        const QQmlAttachedPropertiesFunc attached = qmlAttachedPropertiesFunction(stack, type);
        return attached ? qmlAttachedPropertiesObject(page, attached, true) : nullptr;
    }
    return nullptr;
}

void logErrors(const QUrl& source, const QList<QQmlError>& errors) {
    for (const QQmlError& error : errors)
        qWarning("A page could not be made from %s: %s", qPrintable(source.toString()), qPrintable(error.toString()));
}

}  // namespace

Task<QObject*> pushIncubatedPage(QPointer<QQuickItem> stack, QUrl source, QVariantMap properties) {
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!engine) co_return nullptr;
    QPointer<QQmlComponent> component = co_await compileComponent(*engine, source, stack.data());
    if (!component) co_return nullptr;
    if (!component->isReady()) {
        logErrors(source, component->errors());
        component->deleteLater();
        co_return nullptr;
    }

    // As the stack's own pages: a context of their own under the stack's,
    // with the stack as its object.
    QQmlContext* outer = component->creationContext() ? component->creationContext() : qmlContext(stack);
    QPointer<QQmlContext> context = new QQmlContext(outer, stack.data());
    context->setContextObject(stack);
    // Made where the stack makes its own pages, in its tree and of its size
    // (bindings that read the size settle while the page is made, not once
    // it shows), hidden until it is pushed; implicitly sized, so the stack
    // still sizes the page with itself.
    auto incubator = std::make_unique<HiddenItemIncubator>(stack, [](QQuickItem& item, QQuickItem& parent) {
        item.setImplicitWidth(parent.width());
        item.setImplicitHeight(parent.height());
    });
    incubator->setInitialProperties(properties);
    component->create(*incubator, context);
    co_await incubator->finished();

    // The stack may have gone meanwhile, and its children with it.
    QPointer<QObject> page = incubator->object();
    const auto dropAll = [&]() {
        delete page.data();
        delete context.data();
        if (component) component->deleteLater();
    };
    if (!incubator->isReady() || !page) {
        logErrors(source, incubator->errors());
        dropAll();
        co_return nullptr;
    }
    if (!stack || !component) {
        dropAll();
        co_return nullptr;
    }
    engine = qmlEngine(stack);
    QJSValue stackValue = engine->toScriptValue(stack.data());
    const QJSValue pushed =
        stackValue.property(QStringLiteral("push")).callWithInstance(stackValue, {engine->toScriptValue(page.data())});
    QObject* attached = pushed.toQObject() == page ? stackAttachedOf(page, stack) : nullptr;
    if (!attached) {
        dropAll();
        co_return nullptr;
    }
    QObject::connect(attached, SIGNAL(removed()), page.data(), SLOT(deleteLater()));
    QObject::connect(page.data(), &QObject::destroyed, context.data(), [context, component]() {
        if (context) context->deleteLater();
        if (component) component->deleteLater();
    });
    co_return page.data();
}

}  // namespace quorvinel
