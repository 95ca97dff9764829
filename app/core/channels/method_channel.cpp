#include "core/channels/method_channel.h"

namespace quorvinel {
namespace {

QHash<QString, MethodChannel::Handler>& handlers() {
    static QHash<QString, MethodChannel::Handler> registry;
    return registry;
}

}  // namespace

MethodChannelError methodNotImplemented(const QString& channel, const QString& method) {
    return MethodChannelError(MethodChannelError::kNotImplemented,
                              QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel));
}

Task<QVariant> MethodChannel::invokeMethod(const QString& method, const QVariant& arguments) const {
    // Copy the handler: it may be replaced while the call is suspended.
    const Handler handler = handlers().value(name_);
    if (!handler) {
        throw MethodChannelError(MethodChannelError::kNoHandler,
                                 QStringLiteral("No handler registered for channel %1").arg(name_));
    }
    co_return co_await handler(method, arguments);
}

void MethodChannel::setHandler(const QString& channel, Handler handler) { handlers().insert(channel, std::move(handler)); }
void MethodChannel::removeHandler(const QString& channel) { handlers().remove(channel); }
bool MethodChannel::hasHandler(const QString& channel) { return handlers().contains(channel); }

}  // namespace quorvinel
