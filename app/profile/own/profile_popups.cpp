#include "profile/own/profile_popups.h"

#include "core/composer/composer_context_menu.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcProfilePopups, "quorvinel.profile.popups")

}  // namespace

QUrl loginHistorySheetUrl() { return QUrl(QStringLiteral("qrc:/Quorvinel/Profile/LoginHistorySheet.qml")); }
QUrl loginChangeDialogUrl() { return QUrl(QStringLiteral("qrc:/Quorvinel/Profile/LoginChangeDialog.qml")); }
QUrl profileVisibilitySheetUrl() {
    return QUrl(QStringLiteral("qrc:/Quorvinel/Shell/ProfileVisibilitySheet.qml"));
}

ProfilePopupWatcher::ProfilePopupWatcher(QObject* popup, QString resultProperty)
    : QObject(popup), property_(std::move(resultProperty)) {
    QObject::connect(popup, SIGNAL(closed()), this, SLOT(onClosed()));
}

ProfilePopupWatcher::~ProfilePopupWatcher() {
    if (!completer_.isCompleted()) completer_.complete(QVariant());
}

void ProfilePopupWatcher::onClosed() {
    if (completer_.isCompleted()) return;
    QObject* popup = parent();
    completer_.complete(property_.isEmpty() || !popup ? QVariant() : popup->property(property_.toUtf8().constData()));
    if (popup) popup->deleteLater();
}

Task<std::optional<QVariant>> showProfilePopup(QQuickItem* view, QUrl url, QVariantMap properties,
                                               QString resultProperty, QObject* owned) {
    QPointer<QObject> state(owned);
    const auto fail = [&state] {
        if (state) state->deleteLater();
    };
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    if (!engine || !view->window()) {
        fail();
        co_return std::nullopt;
    }
    QQmlComponent component(engine, url);
    if (!component.isReady()) {
        qCWarning(lcProfilePopups) << "popup failed:" << component.errorString();
        fail();
        co_return std::nullopt;
    }
    QObject* popup = component.createWithInitialProperties(properties, qmlContext(view));
    if (!popup) {
        qCWarning(lcProfilePopups) << "popup failed:" << component.errorString();
        fail();
        co_return std::nullopt;
    }
    // A child made last goes after the popup's own items and their bindings.
    if (state) state->setParent(popup);
    placePopupOnOverlay(popup, view);
    auto* watcher = new ProfilePopupWatcher(popup, resultProperty);
    Task<QVariant> result = watcher->result();
    QMetaObject::invokeMethod(popup, "open");
    co_return co_await result;
}

}  // namespace quorvinel

#include "moc_profile_popups.cpp"
