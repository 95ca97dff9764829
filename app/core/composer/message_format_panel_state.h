#pragma once

// The formatting panel's state: the twelve items, the current page and the
// busy flag that keeps a second tap from running while an action (the link
// dialog included) is still going.

#include "core/composer/message_format_panel_layout.h"
#include "core/composer/message_formatting.h"

#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <array>
#include <cmath>

namespace quorvinel {

struct MessageFormatActionItem {
    MessageFormatAction action;
    QString icon;   // Material icon name
    QString label;  // source text, translated by the view
};

// The items in the panel's order.
const std::array<MessageFormatActionItem, 12>& messageFormatActionItems();

class MessageFormatPanelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double screenWidth MEMBER screenWidth_ NOTIFY inputChanged)
    Q_PROPERTY(double screenHeight MEMBER screenHeight_ NOTIFY inputChanged)
    // Negative or not finite: no limit.
    Q_PROPERTY(double maxHeight MEMBER maxHeight_ NOTIFY inputChanged)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY layoutChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Maps of action (index), icon and label.
    Q_PROPERTY(QVariantList items READ items CONSTANT)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(int rows READ rows NOTIFY layoutChanged)
    Q_PROPERTY(double itemHeight READ itemHeight NOTIFY layoutChanged)
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY layoutChanged)
    Q_PROPERTY(double footerHeight READ footerHeight NOTIFY layoutChanged)
    Q_PROPERTY(int perPage READ perPage NOTIFY layoutChanged)
    Q_PROPERTY(int pages READ pages NOTIFY layoutChanged)
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY layoutChanged)

public:
    explicit MessageFormatPanelState(QObject* parent = nullptr);

    const MessageFormatPanelLayout& layout() const { return layout_; }
    int currentPage() const { return layout_.currentPage; }
    void setCurrentPage(int page);
    bool busy() const { return busy_; }
    QVariantList items() const;
    // The items page `page` shows (a binding that calls it also names perPage).
    Q_INVOKABLE QVariantList pageItems(int page) const;
    bool compact() const { return layout_.compact; }
    int columns() const { return layout_.columns; }
    int rows() const { return layout_.rows; }
    double itemHeight() const { return layout_.itemHeight; }
    double headerHeight() const { return layout_.headerHeight; }
    double footerHeight() const { return layout_.footerHeight; }
    int perPage() const { return layout_.perPage; }
    int pages() const { return layout_.pages; }
    double cardHeight() const { return layout_.cardHeight; }

    // A tap: false (ignored) while an action runs, else the action starts.
    Q_INVOKABLE bool beginAction();
    // The action ended, also on a failure.
    Q_INVOKABLE void endAction();
    // A tap on an action button: ignored while one runs; otherwise `close`
    // (when callable) closes the menu first, then the action runs on the
    // field, the link dialog included, and clears the flag when it ends.
    Q_INVOKABLE void tap(QQuickItem* field, int action, const QJSValue& close = QJSValue());

signals:
    void inputChanged();
    void layoutChanged();
    void busyChanged();

private:
    void relayout();

    double screenWidth_ = 0, screenHeight_ = 0, maxHeight_ = -1;
    int requestedPage_ = 0;
    bool busy_ = false;
    MessageFormatPanelLayout layout_;
};

}  // namespace quorvinel
