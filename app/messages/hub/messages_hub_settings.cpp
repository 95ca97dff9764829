// The messaging and friendship settings of the hub: the friend settings
// saved optimistically, the personal-message mute mirrored in the app's
// settings, the chat order, the settings sheet and the notification test.

#include "core/api/api_failure_texts.h"
#include "core/async/async.h"
#include "core/errors.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "messages/hub/messages_hub_screen_state.h"

namespace quorvinel {

QVariantMap MessagesHubScreenState::friendSettingsValues() const {
    const FriendSettings& s = friendSettings_;
    return {
        {QStringLiteral("allowRequests"), s.allowRequests},
        {QStringLiteral("showInProfile"), s.showInProfile},
        {QStringLiteral("autoPm"), s.autoPm},
        {QStringLiteral("notifyPush"), s.notifyPush},
        {QStringLiteral("showSuggestions"), s.showSuggestions},
        {QStringLiteral("chatInvitePrivacy"), s.chatInvitePrivacy},
        {QStringLiteral("pmPrivacy"), s.pmPrivacy},
        {QStringLiteral("profileFromMessages"), s.profileFromMessages},
    };
}

QString MessagesHubScreenState::friendsErrorLine() const {
    const QString text = friendsError_.value_or(QString());
    return text.trimmed().isEmpty() ? QString() : text;
}

QString MessagesHubScreenState::pmMuteLabel() const {
    return translateText(translateKeyedText(QStringLiteral("pm_mute_except_admin")));
}

Task<void> MessagesHubScreenState::saveFriendSettings(FriendSettings next) {
    const qint64 userId = activeUserId();
    if (userId <= 0 || !isShown() || friendSettingsSaving_ || !friendSettingsLoaded_) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    const FriendSettings previous = friendSettings_;
    friendSettingsSaving_ = true;
    friendSettings_ = next;
    notify();
    std::exception_ptr failure;
    std::optional<FriendSettings> kept;
    try {
        kept = co_await api().setFriendSettings(next, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->isShown()) co_return;
    if (kept) {
        friendSettings_ = *kept;
    } else {
        friendSettings_ = previous;
        toast(apiErrorMessage(failure, QStringLiteral("сохранить настройки друзей")));
    }
    friendSettingsSaving_ = false;
    notify();
}

Task<void> MessagesHubScreenState::togglePmMuteExceptAdmin(bool enabled) {
    const qint64 userId = activeUserId();
    if (userId <= 0) {
        toast(translateText(translateKeyedText(QStringLiteral("guest_login_hint"))));
        co_return;
    }
    if (pmMuteSaving_ || !isShown()) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    AppSettings& settings = AppSettings::instance();
    const bool previous = settings.pmMuteExceptAdmin();
    pmMuteSaving_ = true;
    notify();
    settings.setPmMuteExceptAdmin(enabled);
    std::exception_ptr failure;
    try {
        co_await api().setUserPmGlobalMuteExceptAdmin(enabled, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The local mirror goes back even when the hub has gone.
        AppSettings::instance().setPmMuteExceptAdmin(previous);
        if (self && self->isShown()) self->toast(translateText(stripExceptionPrefix(failure)));
    }
    if (!self || !self->isShown()) co_return;
    pmMuteSaving_ = false;
    notify();
}

Task<void> MessagesHubScreenState::openMessagesSettingsSheet() {
    if (!isShown()) co_return;
    if (const auto show = messagesHubSheets().showMessagesSettingsSheet) co_await show(view_, this);
}

Task<void> MessagesHubScreenState::testNotifications() {
    const QString text = translateText(QStringLiteral("Если вы это видите — уведомления работают ✅"));
    if (const auto test = messagesHubPages().testNotification) co_await test(text);
}

void MessagesHubScreenState::changeFriendSetting(int field, const QVariant& value) {
    if (field < 0 || field > int(FriendSettingsField::ProfileFromMessages)) return;
    const auto which = FriendSettingsField(field);
    const bool isScope = which >= FriendSettingsField::ChatInvitePrivacy;
    if (isScope && value.toString() == friendSettings_.scope(which)) return;
    const Json given = isScope ? Json(value.toString().toStdString()) : Json(value.toBool());
    const QPointer<MessagesHubScreenState> self(this);
    launch([self, next = friendSettings_.withField(which, given)]() -> Task<void> {
        if (self) co_await self->saveFriendSettings(next);
    });
}

void MessagesHubScreenState::setPmMuteExceptAdmin(bool enabled) {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self, enabled]() -> Task<void> {
        if (self) co_await self->togglePmMuteExceptAdmin(enabled);
    });
}

void MessagesHubScreenState::chooseChatMessageOrder(const QString& order) {
    AppSettings::instance().setChatMessageOrder(order);
}

void MessagesHubScreenState::openMessagesSettings() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openMessagesSettingsSheet();
    });
}

void MessagesHubScreenState::runNotificationTest() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->testNotifications();
    });
}

}  // namespace quorvinel
