#pragma once

// The evening chat's rules view: the reminder bell shows the user's opt-in
// for the chat from the first frame, and switches it on the server and in
// the registry; nothing is loaded.

#include "core/async/task.h"
#include "core/messages/chat_records.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQuickItem;

namespace quorvinel {

// The evening chat's state line from the server's fields alone: "Закрыт ·
// откроется в 21:00 (МСК)" while closed, "Открыт до 01:00 (МСК)" while open,
// with those defaults for missing times and zone; translated.
QString eveningChatHoursText(const GroupChat& chat);

// The rules sheet's status line: when the closed chat opens, or until when
// the open one stays open and when the bell reminds; translated.
QString eveningChatRulesStatusText(const GroupChat& chat);
// The opening time shown (21:00 when the server left it empty).
QString eveningChatOpeningTime(const GroupChat& chat);

// Shows the evening chat's rules sheet for the chat over the view's window,
// its bell switching the reminder on the server for the signed-in user;
// completes when the sheet closes.
Task<void> showEveningChatRulesSheet(QQuickItem* view, GroupChat chat);

class EveningChatRulesViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sheet's opener")
    Q_PROPERTY(bool reminderOn READ reminderOn NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString hoursText READ hoursText CONSTANT)
    Q_PROPERTY(QString statusText READ statusText CONSTANT)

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
    QString statusText() const { return eveningChatRulesStatusText(chat_); }
    // Without a signed-in user the bell does nothing (none: always signed in).
    void setSignedInCheck(std::function<bool()> check) { signedIn_ = std::move(check); }
    // The local opt-in save (none: the registry's).
    void setOptInWriter(std::function<Task<void>(qint64 chatId, bool optedIn)> writer) { optInWriter_ = std::move(writer); }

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
    std::function<bool()> signedIn_;
    std::function<Task<void>(qint64, bool)> optInWriter_;
    bool reminderOn_ = false;
    bool busy_ = false;
};

}  // namespace quorvinel
