#pragma once

// Escape as the app's back key, and only for what no control took: the key
// goes to the focused item first (a notice, a sheet, a field's own Escape),
// and `triggered` follows only when nobody accepted it. A window-wide
// shortcut would take every Escape before the focused control saw it.

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

class QQuickWindow;

namespace quorvinel {

class EscapeFallback : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit EscapeFallback(QQuickItem* parent = nullptr);
    ~EscapeFallback() override;

signals:
    // Escape without modifiers (repeats included) that no item accepted.
    void triggered();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);

    QPointer<QQuickWindow> window_;
    bool delivering_ = false;
};

}  // namespace quorvinel
