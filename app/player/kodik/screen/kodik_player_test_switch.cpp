#include "player/kodik/screen/kodik_player_test_switch.h"

#include "core/async/clock.h"

#include <QCoreApplication>
#include <QJSValue>
#include <QQmlEngine>
#include <QQuickItem>

namespace quorvinel {
namespace {

const QString kSwitch = QStringLiteral("--quorvinel-test-open-voice-player=");
const QString kScreenUrl = QStringLiteral("qrc:/Quorvinel/Player/Kodik/KodikPlayerScreen.qml");

void callNavigator(QQuickItem* navigator, const char* method, const QJSValueList& arguments) {
    QQmlEngine* engine = navigator ? qmlEngine(navigator) : nullptr;
    if (!engine) return;
    QJSValue target = engine->newQObject(navigator);
    QJSValue result = target.property(QLatin1String(method)).callWithInstance(target, arguments);
    if (result.isError()) qWarning("Voice-over test switch: %s failed: %s", method, qPrintable(result.toString()));
}

}  // namespace

std::optional<KodikTestOpenSwitch> parseKodikTestOpenSwitch(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (!argument.startsWith(kSwitch)) continue;
        const QString value = argument.mid(kSwitch.size());
        const qsizetype first = value.indexOf(u',');
        const qsizetype second = first < 0 ? -1 : value.indexOf(u',', first + 1);
        if (second < 0) return std::nullopt;
        bool openOk = false, closeOk = false;
        KodikTestOpenSwitch test;
        test.openSeconds = value.left(first).trimmed().toInt(&openOk);
        test.closeSeconds = value.mid(first + 1, second - first - 1).trimmed().toInt(&closeOk);
        test.url = value.mid(second + 1).trimmed();
        if (!openOk || !closeOk || test.openSeconds < 0 || test.closeSeconds <= test.openSeconds || test.url.isEmpty()) {
            return std::nullopt;
        }
        return test;
    }
    return std::nullopt;
}

void scheduleKodikTestOpen(const KodikTestOpenSwitch& test, std::function<QQuickItem*()> navigator) {
    QObject* context = QCoreApplication::instance();
    clock::singleShot(std::chrono::seconds(test.openSeconds), context, [navigator, url = test.url] {
        QQuickItem* nav = navigator();
        QQmlEngine* engine = nav ? qmlEngine(nav) : nullptr;
        if (!engine) return;
        const QVariantMap arguments{{QStringLiteral("playerUrl"), url},
                                    {QStringLiteral("animeId"), 0},
                                    {QStringLiteral("startFromBeginning"), true}};
        callNavigator(nav, "push", {QJSValue(kScreenUrl),
                                    engine->toScriptValue(QVariantMap{{QStringLiteral("arguments"), arguments}})});
    });
    clock::singleShot(std::chrono::seconds(test.closeSeconds), context, [navigator] {
        QQuickItem* nav = navigator();
        if (nav && nav->property("depth").toInt() > 1) callNavigator(nav, "pop", {});
    });
}

}  // namespace quorvinel
