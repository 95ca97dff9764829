#include "player/channel/native_player_channel.h"

#include <QVariantMap>

namespace quorvinel::player {

NativePlayerChannel& NativePlayerChannel::instance() {
    static NativePlayerChannel channel;
    return channel;
}

void NativePlayerChannel::addOwner(const QString& key, Handler handler) {
    removeOwner(key);
    const bool first = owners_.isEmpty();
    owners_.append(Owner{key, std::move(handler)});
    if (first || !MethodChannel::hasHandler(kChannel)) {
        MethodChannel::setHandler(kChannel, [](const QString& method, const QVariant& arguments) {
            return NativePlayerChannel::instance().dispatch(method, arguments);
        });
    }
}

void NativePlayerChannel::removeOwner(const QString& key) {
    const qsizetype before = owners_.size();
    owners_.removeIf([&](const Owner& owner) { return owner.key == key; });
    if (before > 0 && owners_.isEmpty()) MethodChannel::removeHandler(kChannel);
}

bool NativePlayerChannel::hasOwner(const QString& key) const {
    for (const Owner& owner : owners_) {
        if (owner.key == key) return true;
    }
    return false;
}

Task<QVariant> NativePlayerChannel::dispatch(QString method, QVariant arguments) {
    if (owners_.isEmpty()) {
        if (method == kPipSplitCommitted) co_return QVariant(false);
        throw noOwner(method);
    }
    // Copied: the owner may go while its answer is awaited.
    const Handler handler = owners_.last().handler;
    co_return co_await handler(std::move(method), std::move(arguments));
}

QString NativePlayerChannel::handoffIdOf(const QVariant& arguments) {
    if (arguments.typeId() != QMetaType::QVariantMap) return QString();
    const QVariant id = arguments.toMap().value(QStringLiteral("handoffId"));
    if (id.typeId() != QMetaType::QString) return QString();
    return id.toString().trimmed();
}

MethodChannelError NativePlayerChannel::noOwner(const QString& method) {
    return MethodChannelError(MethodChannelError::kNotImplemented,
                              QStringLiteral("Method %1 has no mounted player owner").arg(method));
}

MethodChannelError NativePlayerChannel::notImplemented(const QString& method) {
    return MethodChannelError(MethodChannelError::kNotImplemented,
                              QStringLiteral("Method %1 is not implemented").arg(method));
}

void NativePlayerChannel::resetForTesting() {
    if (!owners_.isEmpty()) MethodChannel::removeHandler(kChannel);
    owners_.clear();
}

}  // namespace quorvinel::player
