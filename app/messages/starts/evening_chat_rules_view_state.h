#pragma once

// The evening chat's rules view: the reminder bell shows the user's opt-in
// for the chat from the first frame; nothing is loaded.

#include <QObject>

namespace quorvinel {

class EveningChatRulesViewState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reminderOn READ reminderOn NOTIFY changed)

public:
    explicit EveningChatRulesViewState(qint64 chatId, QObject* parent = nullptr);

    void onStart();
    bool reminderOn() const { return reminderOn_; }
    qint64 chatId() const { return chatId_; }

signals:
    void changed();

private:
    qint64 chatId_ = 0;
    bool reminderOn_ = false;
};

}  // namespace quorvinel
