#pragma once

// The process-wide router of push messages and notification clicks: what
// the boot sequence sets up. The routing itself arrives with the shell's
// notifications.

#include <QVariantMap>

#include <optional>

namespace quorvinel {

class PushMessageRouter {
public:
    static PushMessageRouter& instance();

    // The first call stores the navigator, clears the ready flag and the
    // pending message, and drops a pending retry; later calls do nothing.
    void bindNavigator(QObject* navigator);
    void setReady();
    // Forgets the push registration, as signing out does.
    void resetRegistration();

    bool isInstalled() const { return installed_; }
    bool isReady() const { return ready_; }
    QObject* navigator() const { return navigator_; }
    bool isRegistered() const { return registered_; }
    const std::optional<QVariantMap>& pendingMessage() const { return pending_; }

    void resetForTesting();

private:
    QObject* navigator_ = nullptr;
    bool installed_ = false;
    bool ready_ = false;
    std::optional<QVariantMap> pending_;
    int retryTimer_ = 0;  // clock timer id; 0: none
    bool registered_ = false;
};

}  // namespace quorvinel
