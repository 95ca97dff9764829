#pragma once

// The notice card dialog's measures: the window classes, the shell's insets
// and limits, and the sizes inside the card.

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

struct NoticeCardWindow {
    bool landscape = false;  // W > H
    bool narrow = false;     // W < 430
    bool shortWindow = false;  // H < 760
    bool compact = false;    // landscape and H < 500
    double sideInset = 16;
    double verticalInset = 24;
    double maxWidth = 280;
    double maxHeight = 280;
    double radius = 28;
};
// W × H the window, T and B the system insets at its top and bottom.
NoticeCardWindow noticeCardWindow(double width, double height, double topInset = 0, double bottomInset = 0);

struct NoticeCardContentSizes {
    bool small = false;
    double titleSize = 24;
    double bodySize = 14;
    double pointSize = 14;
    double pictureWidth = 0;
    double pictureHeight = 0;
    // Kept free at the right of the title, body and footnote.
    double pictureMargin = 0;
    double highlightMaxWidth = 0;
    double labelSize = 14;
    double highlightSize = 14;
    double footnoteSize = 12.5;
    double buttonSize = 15;
    bool showFootnote = true;
};
// w × h the card's content; `hasFootnote` its footnote is not empty.
NoticeCardContentSizes noticeCardContentSizes(const NoticeCardWindow& window, double width, double height,
                                              bool hasFootnote);

class NoticeCardRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static NoticeCardRules* create(QQmlEngine*, QJSEngine*) { return new NoticeCardRules; }
    Q_INVOKABLE QVariantMap window(double width, double height, double topInset, double bottomInset) const;
    Q_INVOKABLE QVariantMap content(double windowWidth, double windowHeight, double width, double height,
                                    bool hasFootnote) const;
};

}  // namespace quorvinel
