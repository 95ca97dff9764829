#include "messages/starts/evening_chat_rules_view_state.h"

#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/messages_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/awaited_dialog.h"

#include <QPointer>
#include <QQuickItem>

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

QString eveningChatOpeningTime(const GroupChat& chat) {
    const QString from = chat.timeOpenFrom.trimmed();
    return from.isEmpty() ? QStringLiteral("21:00") : from;
}

QString eveningChatRulesStatusText(const GroupChat& chat) {
    const QString to = chat.timeOpenTo.trimmed().isEmpty() ? QStringLiteral("01:00") : chat.timeOpenTo.trimmed();
    const QString zone = translateText(chat.timeZone.trimmed().isEmpty() ? QStringLiteral("МСК") : chat.timeZone.trimmed());
    if (chat.timeIsOpen) {
        return translateTextWith(QStringLiteral("Сейчас чат открыт до {closeAt} ({tz}). Ниже — правила, а колокольчик справа "
                                                "напомнит завтра в {nextOpen}, когда чат снова откроется."),
                                 {{QStringLiteral("closeAt"), to},
                                  {QStringLiteral("tz"), zone},
                                  {QStringLiteral("nextOpen"), eveningChatOpeningTime(chat)}});
    }
    return translateTextWith(QStringLiteral("До {nextOpen} ({tz}) вход в чат закрыт. Нажми на колокольчик справа, и мы "
                                            "пришлём одно уведомление, когда чат откроется."),
                             {{QStringLiteral("nextOpen"), eveningChatOpeningTime(chat)}, {QStringLiteral("tz"), zone}});
}

Task<void> showEveningChatRulesSheet(QQuickItem* view, GroupChat chat) {
    QPointer<QQuickItem> held(view);
    if (!held) co_return;
    // The state outlives the sheet by its own deleteLater below: a switch
    // still under way finishes against it.
    auto* state = new EveningChatRulesViewState(
        std::move(chat),
        [](qint64 chatId, bool muted) -> Task<void> {
            co_await MessagesApi::setGroupChatPushMute(chatId, muted, UserSession::instance().currentUserId());
        },
        [held](QString text) {
            if (held) showAppToast(held, AppToastData{.message = text});
        });
    state->setSignedInCheck([] { return UserSession::instance().currentUserId() > 0; });
    co_await runAwaitedDialog(held, QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Starts/EveningChatRulesSheet.qml")),
                              {{QStringLiteral("state"), QVariant::fromValue<QObject*>(state)}});
    state->deleteLater();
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
    if (busy_ || chatId_ < 1 || (signedIn_ && !signedIn_())) co_return;
    const QPointer<EveningChatRulesViewState> self(this);
    const bool optIn = !reminderOn_;
    busy_ = true;
    emit changed();
    std::exception_ptr failure;
    // The sheet may close (and this state go) while the server answers; the
    // local save still runs, so it must not read the state after the wait.
    const qint64 chatId = chatId_;
    const auto send = sendMute_;
    const auto writer = optInWriter_;
    try {
        if (send) co_await send(chatId, !optIn);
        if (writer) co_await writer(chatId, optIn);
        else co_await EveningChatRegistry::setOptIn(chatId, optIn);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    // The bell changes only once both the server and the device took the switch.
    if (!failure) self->reminderOn_ = optIn;
    self->busy_ = false;
    emit self->changed();
    if (!self->toast_) co_return;
    if (failure) {
        self->toast_(translateText(stripExceptionPrefix(failure)));
        co_return;
    }
    // The reminder is named by the chat's usual hour, not the record's.
    self->toast_(optIn ? translateText(QStringLiteral("Напоминание в 21:00 включено"))
                       : translateText(QStringLiteral("Напоминание в 21:00 выключено")));
}

void EveningChatRulesViewState::toggleReminderNow() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->toggleReminder();
    });
}

}  // namespace quorvinel

#include "moc_evening_chat_rules_view_state.cpp"
