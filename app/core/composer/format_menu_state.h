#pragma once

// The process-wide state of the composers' format menu: at most one menu is
// scheduled or shown in the whole app, and while a menu's content exists the
// composers leave the focus and the on-screen keyboard alone.

#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;
class QQuickItem;

namespace quorvinel {

class FormatMenuState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool formatMenuOpen READ formatMenuOpen NOTIFY changed)
    Q_PROPERTY(int openFormatMenuCount READ openFormatMenuCount NOTIFY changed)
    Q_PROPERTY(bool softKeyboardSuppressed READ isSoftKeyboardSuppressed NOTIFY changed)

public:
    static FormatMenuState& instance();
    // QML gets the process object, owned by C++.
    static FormatMenuState* create(QQmlEngine*, QJSEngine*);

    bool formatMenuOpen() const { return formatMenuOpen_; }
    void setFormatMenuOpen(bool open);
    int openFormatMenuCount() const { return openCount_; }
    void addOpenMenu();
    // Never below 0.
    void removeOpenMenu();
    Q_INVOKABLE bool isSoftKeyboardSuppressed() const { return openCount_ > 0; }

    // The selection menu a composer field asks for at `pointer` (the field's
    // coordinates): with formatting the app's format menu, else the standard
    // menu of the field's own items. False when nothing opened.
    Q_INVOKABLE bool buildComposerContextMenu(QQuickItem* field, QPointF pointer, bool formattingOffered = true);

    void resetForTesting();

signals:
    void changed();

private:
    FormatMenuState() = default;
    bool formatMenuOpen_ = false;
    int openCount_ = 0;
};

bool isSoftKeyboardSuppressed();

}  // namespace quorvinel
