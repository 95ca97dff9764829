#pragma once

// The incoming side of "anime_app/player". Several screens answer its calls
// (the watch tabs, the TV player); the channel has one handler, so this
// dispatcher owns it and routes each call to the newest registered owner.
// An owner removes only itself: the handler stays while any owner is left.

#include "core/async/task.h"
#include "core/channels/method_channel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace quorvinel::player {

class NativePlayerChannel {
public:
    static inline const QString kChannel = QStringLiteral("anime_app/player");
    static inline const QString kPipSplitCommitted = QStringLiteral("onNativePipSplitCommitted");

    using Handler = std::function<Task<QVariant>(QString method, QVariant arguments)>;

    static NativePlayerChannel& instance();

    // Registers (or moves to the newest place) the owner named `key`; the
    // first owner installs the channel handler.
    void addOwner(const QString& key, Handler handler);
    // The last owner to go removes the channel handler.
    void removeOwner(const QString& key);
    bool hasOwner(const QString& key) const;
    int ownerCount() const { return int(owners_.size()); }

    // The handler: the newest owner answers; with none, the picture-in-
    // picture commit is answered false and every other call fails.
    Task<QVariant> dispatch(QString method, QVariant arguments);

    // The trimmed "handoffId" of a map argument; empty for anything else.
    static QString handoffIdOf(const QVariant& arguments);
    static MethodChannelError noOwner(const QString& method);
    static MethodChannelError notImplemented(const QString& method);

    void resetForTesting();

private:
    struct Owner {
        QString key;
        Handler handler;
    };
    QList<Owner> owners_;
};

}  // namespace quorvinel::player
