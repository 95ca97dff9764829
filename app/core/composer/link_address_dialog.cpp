#include "core/composer/link_address_dialog.h"

#include "core/composer/composer_context_menu.h"
#include "core/composer/composer_field_edits.h"
#include "core/values/ecma_regex.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcLinkDialog, "quorvinel.composer.link")

}  // namespace

LinkAddressRequest::LinkAddressRequest(QString prefill, QObject* parent)
    : QObject(parent), prefill_(std::move(prefill)) {}

LinkAddressRequest::~LinkAddressRequest() {
    if (!completer_.isCompleted()) completer_.complete(std::nullopt);
}

void LinkAddressRequest::finish(bool confirmed, const QString& text) {
    if (completer_.isCompleted()) return;
    completer_.complete(confirmed ? std::optional<QString>(trimmedText(text)) : std::nullopt);
    if (QObject* dialog = parent()) dialog->deleteLater();
}

QUrl linkAddressDialogUrl() { return QUrl(QStringLiteral("qrc:/Quorvinel/Core/Composer/LinkAddressDialog.qml")); }

Task<std::optional<QString>> askLinkAddress(QQuickItem* field) {
    QQmlEngine* engine = field ? qmlEngine(field) : nullptr;
    if (!engine || !field->window()) co_return std::nullopt;
    QQmlComponent component(engine, linkAddressDialogUrl());
    if (!component.isReady()) {
        qCWarning(lcLinkDialog) << "link dialog failed:" << component.errorString();
        co_return std::nullopt;
    }
    auto* request = new LinkAddressRequest(MessageFormatActions().linkPrefill(field));
    Task<std::optional<QString>> result = request->result();
    QObject* dialog = component.createWithInitialProperties(
        {{QStringLiteral("request"), QVariant::fromValue(request)}}, qmlContext(field));
    if (!dialog) {
        qCWarning(lcLinkDialog) << "link dialog failed:" << component.errorString();
        delete request;
        co_return std::nullopt;
    }
    request->setParent(dialog);
    placePopupOnOverlay(dialog, field);
    QMetaObject::invokeMethod(dialog, "open");
    co_return co_await result;
}

Task<void> applyMessageFormatAction(QQuickItem* field, MessageFormatAction action) {
    const QPointer<QQuickItem> target(field);
    if (action != MessageFormatAction::Link) {
        MessageFormatActions().apply(field, static_cast<int>(action));
        co_return;
    }
    const std::optional<QString> address = co_await askLinkAddress(field);
    if (!target || !address) co_return;
    MessageFormatActions().insertLink(target, *address);
}

}  // namespace quorvinel

#include "moc_link_address_dialog.cpp"
