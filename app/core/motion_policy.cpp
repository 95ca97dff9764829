#include "motion_policy.h"

#include "core/media/dbus_async_call.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPointer>
#include <QQmlEngine>

namespace quorvinel {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kInterfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimationsKey = QStringLiteral("enable-animations");

}  // namespace

MotionPolicy& MotionPolicy::instance() {
    static MotionPolicy* policy = new MotionPolicy;
    return *policy;
}

MotionPolicy* MotionPolicy::create(QQmlEngine*, QJSEngine*) {
    MotionPolicy* policy = &instance();
    QQmlEngine::setObjectOwnership(policy, QQmlEngine::CppOwnership);
    return policy;
}

MotionPolicy::MotionPolicy() {
    if (environmentOverride()) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QVariant)));
    readDesktopSetting();
}

std::optional<bool> MotionPolicy::environmentOverride() {
    const QString value = qEnvironmentVariable("QUORVINEL_ANIMATIONS").trimmed().toLower();
    if (value == u"0" || value == u"off" || value == u"false") return false;
    if (value == u"1" || value == u"on" || value == u"true") return true;
    return std::nullopt;
}

bool MotionPolicy::animationsEnabled() const {
    if (const std::optional<bool> forced = environmentOverride()) return *forced;
    return desktop_.value_or(true);
}

std::optional<bool> MotionPolicy::readPortalFlag(const QVariant& value) {
    QVariant v = value;
    // Read() answers a variant inside a variant; unwrap a few levels only.
    for (int depth = 0; depth < 4; ++depth) {
        if (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>()) {
            v = qvariant_cast<QDBusVariant>(v).variant();
            continue;
        }
        if (v.userType() == qMetaTypeId<QDBusArgument>()) {
            const QDBusArgument arg = qvariant_cast<QDBusArgument>(v);
            QDBusVariant inner;
            arg >> inner;
            v = inner.variant();
            continue;
        }
        break;
    }
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    return std::nullopt;
}

void MotionPolicy::readDesktopSetting() {
    QDBusMessage message = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface,
                                                          QStringLiteral("Read"));
    message << kInterfaceNamespace << kAnimationsKey;
    QPointer<MotionPolicy> self(this);
    launch([self, message]() -> Task<void> {
        const QDBusMessage reply = co_await callDBusAsync(QDBusConnection::sessionBus(), message);
        if (!self || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) co_return;
        const std::optional<bool> flag = readPortalFlag(reply.arguments().first());
        if (flag && flag != self->desktop_) {
            self->desktop_ = flag;
            emit self->changed();
        }
    });
}

void MotionPolicy::onSettingChanged(const QString& nameSpace, const QString& key, const QVariant& value) {
    if (nameSpace != kInterfaceNamespace || key != kAnimationsKey) return;
    const std::optional<bool> flag = readPortalFlag(value);
    if (flag == desktop_) return;
    desktop_ = flag;
    emit changed();
}

void MotionPolicy::setDesktopAnimationsForTesting(std::optional<bool> enabled) {
    if (enabled == desktop_) return;
    desktop_ = enabled;
    emit changed();
}

}  // namespace quorvinel

#include "moc_motion_policy.cpp"
