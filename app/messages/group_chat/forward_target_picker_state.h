#pragma once

// The forward target picker: the user's own saved messages, the first 50
// group chats and the first 50 personal dialogs, loaded once at start and
// again on refresh.

#include "core/async/task.h"
#include "core/messages/chat_records.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

struct ForwardTargetLoaders {
    std::function<Task<QList<PmDialog>>(int limit, int start, qint64 userId)> dialogs;
    std::function<Task<QList<GroupChat>>(int limit, int start, qint64 userId)> chats;
    static ForwardTargetLoaders server();
};

class ForwardTargetPickerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ qmlError NOTIFY changed)
    Q_PROPERTY(bool hasOwnEntry READ hasOwnEntry NOTIFY changed)
    Q_PROPERTY(QVariantMap ownRow READ ownRow NOTIFY changed)
    Q_PROPERTY(QVariantList chatRows READ chatRows NOTIFY changed)
    Q_PROPERTY(QVariantList dialogRows READ dialogRows NOTIFY changed)

public:
    static constexpr int kLimit = 50;

    explicit ForwardTargetPickerState(QObject* parent = nullptr);
    ~ForwardTargetPickerState() override;
    static void setLoadersForTesting(ForwardTargetLoaders loaders);

    Task<void> loadForwardTargets();
    Q_INVOKABLE void refresh();
    void start();

    bool loading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    const QList<PmDialog>& dialogs() const { return dialogs_; }
    const QList<GroupChat>& chats() const { return chats_; }
    bool hasOwnEntry() const;
    QVariantMap ownRow() const;
    QVariantList chatRows() const;
    QVariantList dialogRows() const;

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void changed();

private:
    QString qmlError() const { return error_.value_or(QString()); }

    ForwardTargetLoaders loaders_;
    bool started_ = false;
    bool alive_ = true;
    bool loading_ = true;
    std::optional<QString> error_;
    QList<PmDialog> dialogs_;
    QList<GroupChat> chats_;
};

}  // namespace quorvinel
