#include "messages/starts/evening_chat_rules_view_state.h"

#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/texts/translate.h"

#include <QPointer>

namespace quorvinel {

QString eveningChatHoursText(const GroupChat& chat) {
    const auto orDefault = [](const QString& text, const char* fallback) {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? QString::fromUtf8(fallback) : trimmed;
    };
    const QString zone = orDefault(chat.timeZone, "МСК");
    if (chat.timeIsOpen) {
        return translateTextWith(QStringLiteral("Открыт до {time} ({tz})"),
                                 {{QStringLiteral("time"), orDefault(chat.timeOpenTo, "01:00")},
                                  {QStringLiteral("tz"), zone}});
    }
    return translateTextWith(QStringLiteral("Закрыт · откроется в {time} ({tz})"),
                             {{QStringLiteral("time"), orDefault(chat.timeOpenFrom, "21:00")},
                              {QStringLiteral("tz"), zone}});
}

EveningChatRulesViewState::EveningChatRulesViewState(qint64 chatId, QObject* parent)
    : QObject(parent), chatId_(chatId) {
    chat_.id = chatId;
}

EveningChatRulesViewState::EveningChatRulesViewState(GroupChat chat, MuteSender sendMute,
                                                     std::function<void(QString)> toast, QObject* parent)
    : QObject(parent), chatId_(chat.id), chat_(std::move(chat)), sendMute_(std::move(sendMute)),
      toast_(std::move(toast)) {}

void EveningChatRulesViewState::onStart() {
    reminderOn_ = EveningChatRegistry::isOptedIn(chatId_);
    emit changed();
}

Task<void> EveningChatRulesViewState::toggleReminder() {
    if (busy_ || chatId_ < 1) co_return;
    const QPointer<EveningChatRulesViewState> self(this);
    const bool optIn = !reminderOn_;
    busy_ = true;
    emit changed();
    try {
        if (sendMute_) co_await sendMute_(chatId_, !optIn);
        co_await EveningChatRegistry::setOptIn(chatId_, optIn);
    } catch (...) {
        const QString failure = stripExceptionPrefix(std::current_exception());
        if (!self) co_return;
        self->busy_ = false;
        emit self->changed();
        if (self->toast_) self->toast_(failure);
        co_return;
    }
    if (!self) co_return;
    self->busy_ = false;
    self->reminderOn_ = optIn;
    emit self->changed();
    if (self->toast_) {
        self->toast_(optIn ? translateText(QStringLiteral("Напоминание в 21:00 включено"))
                           : translateText(QStringLiteral("Напоминание в 21:00 выключено")));
    }
}

void EveningChatRulesViewState::toggleReminderNow() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->toggleReminder();
    });
}

}  // namespace quorvinel
