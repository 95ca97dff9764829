#include "player/kodik/screen/kodik_player_screen_push.h"


#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace quorvinel {
namespace {

const QString kPushedScreenUrl = QStringLiteral("qrc:/Quorvinel/Player/Kodik/KodikPlayerScreen.qml");

}  // namespace

Task<void> pushKodikPlayerScreen(KodikPlayerScreenArguments arguments, QQuickItem* navigator) {
    QPointer<QQuickItem> stack = navigator;
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) co_return;
    // The plain values too, for readers of the map; the screen takes the whole.
    const QVariantMap screenArguments{
        {QString::fromLatin1(kKodikScreenArgumentsKey), QVariant::fromValue(arguments)},
        {QStringLiteral("playerUrl"), arguments.playerUrl},
        {QStringLiteral("title"), arguments.title},
        {QStringLiteral("animeId"), arguments.animeId},
    };
    QJSValue stackValue = engine->toScriptValue(stack.data());
    const QJSValue pushed = stackValue.property(QStringLiteral("push")).callWithInstance(
        stackValue, {QJSValue(kPushedScreenUrl),
                     engine->toScriptValue(QVariantMap{{QStringLiteral("arguments"), screenArguments}})});
    if (pushed.isError()) qWarning("Voice-over screen push failed: %s", qPrintable(pushed.toString()));
    QObject* screen = pushed.toQObject();
    if (!screen) co_return;
    // The screen's close button asks; the navigator takes it off while it is on top.
    const QJSValue closeOnRequest = engine->evaluate(QStringLiteral(
        "(function(stack, screen) { screen.closeRequested.connect(function() {"
        " if (stack.currentItem === screen) stack.pop(); }); })"));
    const QJSValue connected = closeOnRequest.call({stackValue, pushed});
    if (connected.isError()) qWarning("Voice-over screen close not connected: %s", qPrintable(connected.toString()));
    Completer<void> closed;
    QObject::connect(screen, &QObject::destroyed, screen, [closed]() mutable { closed.complete(); });
    co_await closed.task();
}

}  // namespace quorvinel
