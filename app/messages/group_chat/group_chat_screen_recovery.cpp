// Failed loads and their automatic recovery (up to 5 retries, 2 s apart,
// for passing failures), and the evening chat's session: the key on
// display, the switch to a new one, and the checks every reply passes.
#include "messages/group_chat/group_chat_load_rules.h"
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/async/async.h"
#include "core/messages/conversation_mutes.h"
#include "core/texts/translate.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {

void GroupChatScreenState::resetRecovery() {
    retryTimer_.stop();
    recoveryAttempts_ = 0;
    recovering_ = false;
    recoveryGaveUp_ = false;
    lastRecoverableError_.reset();
}

void GroupChatScreenState::handleLoadFailure(const QString& text, bool initial) {
    if (!isRecoverableLoadError(text)) {
        resetRecovery();
        rebuild();
        return;
    }
    lastRecoverableError_ = text;
    if (recoveryAttempts_ < kMaxRecoveryAttempts) {
        recovering_ = true;
        recoveryGaveUp_ = false;
        retryTimer_.start(kRetryDelay, [this, initial] { onRetryTimer(initial); });
    } else {
        retryTimer_.stop();
        recovering_ = false;
        recoveryGaveUp_ = true;
    }
    rebuild();
}

void GroupChatScreenState::onRetryTimer(bool initial) {
    if (!mounted()) return;
    if (recoveryAttempts_ >= kMaxRecoveryAttempts) {
        recovering_ = false;
        recoveryGaveUp_ = true;
        rebuild();
        return;
    }
    recoveryAttempts_ += 1;
    recovering_ = true;
    recoveryGaveUp_ = false;
    rebuild();
    LoadOptions options;
    options.showProgress = false;
    options.recoveryAttempt = true;
    launch([self = QPointer(this), initial, options]() -> Task<void> {
        if (self) co_await self->loadChat(initial, options);
    });
}

void GroupChatScreenState::serverAnswersAgain() {
    if (!loadError_ && !retryTimer_.isActive() && !recovering_ && !recoveryGaveUp_) return;
    loadError_.reset();
    resetRecovery();
    rebuild();
    // After a failed first load the poll fills the list, but the chat's
    // record (title line, roles, management) comes only with a load: without
    // it the header and the management button stay dead for good.
    if (chat_ || !mounted()) return;
    LoadOptions silent;
    silent.showProgress = false;
    // As a retry: when it ends, `recovering` stays only with a new retry.
    silent.recoveryAttempt = true;
    launch([self = QPointer(this), silent]() -> Task<void> {
        if (self) co_await self->loadChat(true, silent);
    });
}

void GroupChatScreenState::refreshManually() {
    if (!mounted()) return;
    resetRecovery();
    loadError_.reset();
    loading_ = list_.messages().isEmpty();
    rebuild();
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadChat(true);
    });
}

bool GroupChatScreenState::showsErrorView() const {
    return loadError_ && (!isRecoverableLoadError(*loadError_) || list_.messages().isEmpty());
}

bool GroupChatScreenState::showsRecoveryBanner() const {
    return loadError_ && isRecoverableLoadError(*loadError_) && !list_.messages().isEmpty();
}

QString GroupChatScreenState::recoveryBannerText() const {
    if (recoveryGaveUp_) return translateText(QStringLiteral("Автовосстановление не помогло. Можно обновить вручную."));
    const int n = std::clamp(recoveryAttempts_, 0, kMaxRecoveryAttempts);
    const int shown = n < kMaxRecoveryAttempts ? n + 1 : kMaxRecoveryAttempts;
    return translateText(QStringLiteral("Проблема с загрузкой. Восстанавливаю чат: попытка ")) +
           QStringLiteral("%1/%2").arg(shown).arg(kMaxRecoveryAttempts);
}

QString GroupChatScreenState::errorViewTitle() const {
    QString title = lastRecoverableError_.value_or(loadError_.value_or(QStringLiteral("Ошибка сервера"))).trimmed();
    if (title.isEmpty()) title = QStringLiteral("Ошибка сервера");
    return title;
}

bool GroupChatScreenState::errorViewActive() const {
    return isRecoverableLoadError(errorViewTitle()) && recovering_ && !recoveryGaveUp_;
}

QString GroupChatScreenState::errorViewStatus() const {
    const int n = std::clamp(recoveryAttempts_, 0, kMaxRecoveryAttempts);
    const QString of = QStringLiteral("/%1").arg(kMaxRecoveryAttempts);
    if (errorViewActive()) {
        if (retryTimer_.isActive()) {
            const int next = n < kMaxRecoveryAttempts ? n + 1 : kMaxRecoveryAttempts;
            return translateText(QStringLiteral("Пытаюсь восстановить чат… следующая попытка ")) +
                   QString::number(next) + of;
        }
        return translateText(QStringLiteral("Пытаюсь восстановить чат… попытка ")) + QString::number(n) + of;
    }
    if (!recoveryGaveUp_) return translateText(QStringLiteral("Не удалось загрузить беседу."));
    return translateText(QStringLiteral("5 попыток за 10 секунд не помогли. Нажмите «Обновить»."));
}

void GroupChatScreenState::showClosedEveningChat() {
    const auto& show = GroupChatScreenHooks::instance().showEveningRules;
    launch([self = QPointer(this), show, record = eveningChatRecord()]() -> Task<void> {
        if (show) {
            try {
                co_await show(self.data(), record);
            } catch (...) {
            }
        }
        if (self && self->mounted()) emit self->closeRequested();
    });
}

void GroupChatScreenState::switchEveningSession(const QString& key) {
    const QString k = normalizeEveningSessionKey(key);
    if (k != sessionKey_) {
        if (const auto& reset = GroupChatScreenHooks::instance().resetEveningMedia) reset();
    }
    sessionKey_ = k;
    loadGeneration_ += 1;
    list_.clear();
    replyTarget.reset();
    editTarget.reset();
    highlightedMessageId.reset();
    setPositioningToUnread(false);
    historyWindow = false;
    hasMoreOlder_ = false;
    userScrolled = false;
    pins_.clear();
    pinsLoaded_ = false;
}

bool GroupChatScreenState::isReplySessionCurrent(quint64 generation, const QString& keyAtRequest,
                                                 const QString& replyKey) const {
    if (!isEveningScreen()) return true;
    if (generation != loadGeneration_) return false;
    const QString a = normalizeEveningSessionKey(keyAtRequest);
    const QString c = normalizeEveningSessionKey(sessionKey_);
    const QString r = normalizeEveningSessionKey(replyKey);
    if (r.isEmpty()) return false;
    if (!a.isEmpty() && r != a) return false;
    if (c.isEmpty()) return true;
    return r == c;
}

void GroupChatScreenState::adoptReplySessionKey(quint64 generation, const QString& replyKey) {
    if (!mounted() || !isEveningScreen() || generation != loadGeneration_) return;
    const QString k = normalizeEveningSessionKey(replyKey);
    if (k.isEmpty() || k == sessionKey_) return;
    switchEveningSession(k);
    rebuild();
    QPointer<GroupChatScreenState> self(this);
    async::post([self] {
        if (!self || !self->mounted()) return;
        LoadOptions silent;
        silent.showProgress = false;
        launch([self, silent]() -> Task<void> {
            if (self) co_await self->loadChat(false, silent);
        });
    });
}

GroupChat GroupChatScreenState::eveningChatRecord() const {
    const bool optedIn = EveningChatRegistry::isOptedIn(chatId_);
    if (!chat_) {
        GroupChat record;
        record.id = chatId_;
        record.title = title_;
        record.avatar = avatar_;
        record.messageRetentionMonths = 1;
        record.lastMessageAt = clock::localNow();
        record.myRole = -1;
        record.specialType = QStringLiteral("evening");
        record.timeOpenFrom = QStringLiteral("21:00");
        record.timeOpenTo = QStringLiteral("01:00");
        record.timeZone = QStringLiteral("МСК");
        record.eveningOpenAlertEnabled = optedIn;
        return record;
    }
    GroupChat record = *chat_;
    if (record.title.isEmpty()) record.title = title_;
    if (!record.avatar) record.avatar = avatar_;
    if (record.specialType.isEmpty()) record.specialType = QStringLiteral("evening");
    if (record.timeOpenFrom.isEmpty()) record.timeOpenFrom = QStringLiteral("21:00");
    if (record.timeOpenTo.isEmpty()) record.timeOpenTo = QStringLiteral("01:00");
    if (record.timeZone.isEmpty()) record.timeZone = QStringLiteral("МСК");
    record.eveningOpenAlertEnabled = optedIn;
    return record;
}

}  // namespace quorvinel
