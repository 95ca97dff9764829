#include "shell/signin/sign_in_sheet_opener.h"

#include "shell/signin/sign_in_screen_state.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtDebug>

#include <memory>

namespace quorvinel {

bool openSignInSheet(QQuickItem* host, std::function<void()> signedIn, bool startInRegistration) {
    QQmlEngine* engine = host ? qmlEngine(host) : nullptr;
    QQuickWindow* window = host ? host->window() : nullptr;
    if (!engine || !window) return false;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Quorvinel/Shell/SignIn/SignInScreen.qml")));
    // Made outside any item, the sheet finds no overlay of its own: it opens
    // over the host's window.
    QObject* sheet = component.createWithInitialProperties(
        {{QStringLiteral("startInRegistration"), startInRegistration},
         {QStringLiteral("parent"), QVariant::fromValue<QQuickItem*>(window->contentItem())}},
        qmlContext(host));
    if (!sheet) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    // The sheet destroys itself when it closes; until then the host keeps it.
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::JavaScriptOwnership);
    sheet->setParent(host);
    if (auto* state = qobject_cast<SignInScreenState*>(sheet->property("screenState").value<QObject*>())) {
        auto pending = std::make_shared<std::function<void()>>(std::move(signedIn));
        state->setOnSignedIn([pending] {
            // Once, whatever the sheet does after.
            const std::function<void()> run = std::exchange(*pending, {});
            if (run) run();
        });
    }
    QMetaObject::invokeMethod(sheet, "open");
    return true;
}

}  // namespace quorvinel
