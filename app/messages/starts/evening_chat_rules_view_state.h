#pragma once

// The evening chat's rules view: the reminder bell shows the user's opt-in
// for the chat from the first frame, and switches it on the server and in
// the registry; nothing is loaded.

#include "core/async/task.h"
#include "core/messages/chat_records.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quorvinel {

// The evening chat's state line from the server's fields alone: "Закрыт ·
// откроется в 21:00 (МСК)" while closed, "Открыт до 01:00 (МСК)" while open,
// with those defaults for missing times and zone; translated.
QString eveningChatHoursText(const GroupChat& chat);

class EveningChatRulesViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sheet's opener")
    Q_PROPERTY(bool reminderOn READ reminderOn NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString hoursText READ hoursText CONSTANT)

public:
    // Sends the chat's push mute ("1" mutes).
    using MuteSender = std::function<Task<void>(qint64 chatId, bool muted)>;
    explicit EveningChatRulesViewState(qint64 chatId, QObject* parent = nullptr);
    EveningChatRulesViewState(GroupChat chat, MuteSender sendMute, std::function<void(QString)> toast,
                              QObject* parent = nullptr);

    Q_INVOKABLE void onStart();
    bool reminderOn() const { return reminderOn_; }
    bool busy() const { return busy_; }
    qint64 chatId() const { return chatId_; }
    QString title() const { return chat_.title; }
    QString hoursText() const { return eveningChatHoursText(chat_); }

    // The bell: the server first (muted = not the new opt-in), then the
    // registry, then the notice. A refused server call changes nothing.
    Task<void> toggleReminder();
    Q_INVOKABLE void toggleReminderNow();

signals:
    void changed();

private:
    qint64 chatId_ = 0;
    GroupChat chat_;
    MuteSender sendMute_;
    std::function<void(QString)> toast_;
    bool reminderOn_ = false;
    bool busy_ = false;
};

}  // namespace quorvinel
