#include "core/ui/incubated_page.h"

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

class PageIncubator final : public QQmlIncubator {
public:
    explicit PageIncubator(QPointer<QQuickItem> stack) : QQmlIncubator(Asynchronous), stack_(std::move(stack)) {}
    Task<void> finished() const { return finished_.task(); }

protected:
    // Made where the stack makes its own pages, in its tree and of its size
    // (bindings that read the size settle while the page is made, not once
    // it shows), hidden until it is pushed.
    void setInitialState(QObject* object) override {
        auto* item = qobject_cast<QQuickItem*>(object);
        if (!item || !stack_) return;
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        item->setParent(stack_);
        item->setVisible(false);
        item->setParentItem(stack_);
        // Implicit, so the stack still sizes the page with itself.
        item->setImplicitWidth(stack_->width());
        item->setImplicitHeight(stack_->height());
    }
    void statusChanged(Status status) override {
        // Null: the engine cleared it (it is going).
        if (status != Loading) finished_.complete();
    }

private:
    QPointer<QQuickItem> stack_;
    Completer<void> finished_;
};

void logErrors(const QUrl& source, const QList<QQmlError>& errors) {
    for (const QQmlError& error : errors)
        qWarning("A page could not be made from %s: %s", qPrintable(source.toString()), qPrintable(error.toString()));
}

}  // namespace

Task<QObject*> pushIncubatedPage(QPointer<QQuickItem> stack, QUrl source, QVariantMap properties) {
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!engine) co_return nullptr;
    QPointer<QQmlComponent> component = new QQmlComponent(engine, source, QQmlComponent::Asynchronous, stack);
    if (component->isLoading()) {
        Completer<void> loaded;
        QObject::connect(component, &QQmlComponent::statusChanged, component, [loaded](QQmlComponent::Status status) {
            if (status != QQmlComponent::Loading) loaded.complete();
        });
        try {
            co_await loaded.task();
        } catch (const std::exception&) {
            // The component went with the stack.
        }
    }
    if (!component || !stack) co_return nullptr;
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
    auto incubator = std::make_unique<PageIncubator>(stack);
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
