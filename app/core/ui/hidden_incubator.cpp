#include "core/ui/hidden_incubator.h"

#include <QQmlEngine>

namespace quorvinel {

Task<QPointer<QQmlComponent>> compileComponent(QQmlEngine& engine, QUrl source, QPointer<QObject> parent) {
    QPointer<QQmlComponent> component = new QQmlComponent(&engine, source, QQmlComponent::Asynchronous, parent);
    if (component->isLoading()) {
        Completer<void> loaded;
        QObject::connect(component, &QQmlComponent::statusChanged, component, [loaded](QQmlComponent::Status status) {
            if (status != QQmlComponent::Loading) loaded.complete();
        });
        try {
            co_await loaded.task();
        } catch (const std::exception&) {
            // The component went with its parent.
        }
    }
    if (!component || !parent) co_return nullptr;
    co_return component;
}

HiddenItemIncubator::HiddenItemIncubator(QPointer<QQuickItem> parent, Place place)
    : QQmlIncubator(Asynchronous), parent_(std::move(parent)), place_(std::move(place)) {}

void HiddenItemIncubator::setInitialState(QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !parent_) return;
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(parent_);
    item->setVisible(false);
    item->setParentItem(parent_);
    if (place_) place_(*item, *parent_);
}

void HiddenItemIncubator::statusChanged(Status status) {
    if (status != Loading) finished_.complete();
}

}  // namespace quorvinel
