// The settings screen's notifications section: the push switches kept both
// locally and on the server, and the release subscriptions.
#include "settings/settings_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/errors.h"
#include "core/messages/messages_api.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"
#include "settings/notification_settings_api.h"
#include "shell/title/title_action_requests.h"

#include <QDebug>
#include <QPointer>

namespace quorvinel {

QVariantList SettingsScreenState::releaseSubscriptionRows() const {
    QVariantList rows;
    for (const Json& entry : releaseSubscriptions_) {
        const qint64 postId = subscriptionPostId(entry);
        rows << QVariantMap{{QStringLiteral("postId"), postId},
                            {QStringLiteral("title"), subscriptionTitle(entry)},
                            {QStringLiteral("posterUrl"), subscriptionPosterUrl(entry)},
                            {QStringLiteral("episode"), subscriptionEpisodeText(entry)},
                            {QStringLiteral("removing"), subscriptionsBeingRemoved_.contains(postId)}};
    }
    return rows;
}

// A sign-in or sign-out while the screen stays open: what was loaded for
// the guest (or the other account) is no longer the user's.
void SettingsScreenState::userMaybeChanged() {
    const qint64 user = UserSession::instance().currentUserId();
    if (user != notificationsUserId_) {
        notificationsUserId_ = user;
        ++notificationsGeneration_;
        notificationsLoading_ = false;
        notificationsLoaded_ = false;
        notificationsError_.reset();
        releaseSubscriptions_.clear();
        subscriptionsBeingRemoved_.clear();
    }
    notify();
}

Task<void> SettingsScreenState::loadNotifications(bool force) {
    if (notificationsLoading_) co_return;
    QPointer<SettingsScreenState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) {
        releaseSubscriptions_.clear();
        notificationsLoaded_ = true;
        notificationsLoading_ = false;
        notificationsError_.reset();
        notify();
        co_return;
    }
    if (notificationsLoaded_ && !force) co_return;
    const int generation = ++notificationsGeneration_;
    notificationsLoading_ = true;
    notificationsError_.reset();
    notify();
    // Both reads start before either is awaited; the first failure fails the load.
    Task<Json> quietHours = fetchPushQuietHours(userId);
    Task<QList<Json>> subscriptions = listReleaseSubscriptions(userId);
    std::exception_ptr failure;
    Json hours;
    QList<Json> entries;
    try {
        hours = co_await quietHours;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        entries = co_await subscriptions;
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (!self || generation != notificationsGeneration_) co_return;
    notificationsLoading_ = false;
    notificationsLoaded_ = true;
    if (failure) {
        notificationsError_ = apiErrorMessage(failure, QStringLiteral("получить подписки"));
    } else {
        AppSettings::instance().setPushQuietHoursEnabled(readNotificationFlag(jsonValueAt(hours, "enabled")));
        releaseSubscriptions_ = std::move(entries);
        notificationsError_.reset();
    }
    notify();
}

Task<void> SettingsScreenState::setQuietHours(bool on) {
    if (quietHoursSaving_) co_return;
    QPointer<SettingsScreenState> self(this);
    AppSettings& settings = AppSettings::instance();
    const bool previous = settings.pushQuietHoursEnabled();
    quietHoursSaving_ = true;
    notify();
    settings.setPushQuietHoursEnabled(on);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId >= 1) {
        try {
            co_await setPushQuietHours(on, userId);
        } catch (...) {
            const QString message = apiErrorMessage(std::current_exception(), QStringLiteral("изменить тихие часы"));
            AppSettings::instance().setPushQuietHoursEnabled(previous);
            if (self) emit self->toastRequested(message);
        }
    }
    if (!self) co_return;
    quietHoursSaving_ = false;
    notify();
}

Task<void> SettingsScreenState::setPmAdminOnly(bool on) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (adminOnlyMessagesSaving_ || userId < 1) co_return;
    QPointer<SettingsScreenState> self(this);
    AppSettings& settings = AppSettings::instance();
    const bool previous = settings.pmMuteExceptAdmin();
    adminOnlyMessagesSaving_ = true;
    notify();
    settings.setPmMuteExceptAdmin(on);
    try {
        co_await MessagesApi::setUserPmGlobalMuteExceptAdmin(on, userId);
    } catch (...) {
        // A user sentence, not the exception's raw text.
        const QString message = apiErrorMessage(std::current_exception(), QStringLiteral("изменить настройки уведомлений"));
        AppSettings::instance().setPmMuteExceptAdmin(previous);
        if (self) emit self->toastRequested(message);
    }
    if (!self) co_return;
    adminOnlyMessagesSaving_ = false;
    notify();
}

void SettingsScreenState::disableReleaseSubscriptionAt(int index) {
    if (index < 0 || index >= releaseSubscriptions_.size()) return;
    launch([this, entry = releaseSubscriptions_[index]] { return disableReleaseSubscription(entry); });
}

Task<void> SettingsScreenState::disableReleaseSubscription(Json entry) {
    const qint64 postId = subscriptionPostId(entry);
    const qint64 userId = UserSession::instance().currentUserId();
    if (postId <= 0 || userId < 1 || subscriptionsBeingRemoved_.contains(postId)) co_return;
    QPointer<SettingsScreenState> self(this);
    const int generation = notificationsGeneration_;
    subscriptionsBeingRemoved_.insert(postId);
    notify();
    try {
        co_await setReleaseSubscription(false, postId, userId);
        if (!self) co_return;
        if (generation == notificationsGeneration_) {
            releaseSubscriptions_.removeIf([postId](const Json& e) { return subscriptionPostId(e) == postId; });
        }
        emit toastRequested(translateText(QStringLiteral("Подписка отключена")));
    } catch (...) {
        const QString message = apiErrorMessage(std::current_exception(), QStringLiteral("отключить подписку"));
        if (!self) co_return;
        emit toastRequested(message);
    }
    subscriptionsBeingRemoved_.remove(postId);
    notify();
}

}  // namespace quorvinel
