#pragma once

// What the notice dialog shows for one notice, every text chosen and
// translated.

#include "core/json.h"

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace quorvinel {

struct NoticeDialogContent {
    Q_GADGET
    Q_PROPERTY(QString kicker MEMBER kicker CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString body MEMBER body CONSTANT)
    Q_PROPERTY(QString highlight MEMBER highlight CONSTANT)
    Q_PROPERTY(QStringList bullets MEMBER bullets CONSTANT)
    Q_PROPERTY(QString buttonLabel MEMBER buttonLabel CONSTANT)
    Q_PROPERTY(QString footer MEMBER footer CONSTANT)
    Q_PROPERTY(QString pictureAsset MEMBER pictureAsset CONSTANT)
    Q_PROPERTY(QColor gradientStart MEMBER gradientStart CONSTANT)
    Q_PROPERTY(QColor gradientEnd MEMBER gradientEnd CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)

public:
    QString kicker;
    QString title;
    QString body;
    QString highlight;  // empty: none
    QStringList bullets;
    QString buttonLabel;
    QString footer;  // empty: none
    QString pictureAsset;
    QColor gradientStart;
    QColor gradientEnd;
    QColor accent;
    QString icon;  // "bell" or "trophy"

    bool operator==(const NoticeDialogContent&) const = default;
};

// The month-rank result, or the general content for every other type.
NoticeDialogContent buildNoticeDialog(const Json& notice);
NoticeDialogContent buildMonthRankNoticeContent(qint64 position, const QString& title = {}, const QString& body = {});

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::NoticeDialogContent)
