#include "profile/own/profile_text_edit_dialog.h"

#include "core/composer/composer_context_menu.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcProfileTextDialog, "quorvinel.profile.text")

}  // namespace

ProfileTextEditRequest::ProfileTextEditRequest(ProfileTextEditRequestData data, QObject* parent)
    : QObject(parent), data_(std::move(data)) {}

ProfileTextEditRequest::~ProfileTextEditRequest() {
    if (!completer_.isCompleted()) completer_.complete(std::nullopt);
}

void ProfileTextEditRequest::finish(bool saved, const QString& text) {
    if (completer_.isCompleted()) return;
    completer_.complete(saved ? std::optional<QString>(text.trimmed()) : std::nullopt);
    if (QObject* dialog = parent()) dialog->deleteLater();
}

QUrl profileTextEditDialogUrl() { return QUrl(QStringLiteral("qrc:/Quorvinel/Profile/ProfileTextEditDialog.qml")); }

Task<std::optional<QString>> askProfileText(QQuickItem* view, ProfileTextEditRequestData data) {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    if (!engine || !view->window()) co_return std::nullopt;
    QQmlComponent component(engine, profileTextEditDialogUrl());
    if (!component.isReady()) {
        qCWarning(lcProfileTextDialog) << "text dialog failed:" << component.errorString();
        co_return std::nullopt;
    }
    auto* request = new ProfileTextEditRequest(std::move(data));
    Task<std::optional<QString>> result = request->result();
    QObject* dialog = component.createWithInitialProperties(
        {{QStringLiteral("request"), QVariant::fromValue(request)}}, qmlContext(view));
    if (!dialog) {
        qCWarning(lcProfileTextDialog) << "text dialog failed:" << component.errorString();
        delete request;
        co_return std::nullopt;
    }
    request->setParent(dialog);
    placePopupOnOverlay(dialog, view);
    QMetaObject::invokeMethod(dialog, "open");
    co_return co_await result;
}

}  // namespace quorvinel

#include "moc_profile_text_edit_dialog.cpp"
