#pragma once

// The screens of the root tabs, and of the pages the root pushes, that live
// in areas above the shell: each area registers its screen's QML file under
// the tab page's or page's name at start-up, and the tab page or pushed page
// loads it in place of its stand-in.

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

class RootTabScreens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static RootTabScreens& instance();
    static RootTabScreens* create(QQmlEngine*, QJSEngine*);

    void registerScreen(const QString& pageName, const QUrl& source);
    void resetForTesting();

    // The registered file, or an empty address.
    Q_INVOKABLE QUrl sourceFor(const QString& pageName) const { return screens_.value(pageName); }

private:
    // Private, so QML takes the process object through create().
    RootTabScreens() = default;
    QHash<QString, QUrl> screens_;
};

}  // namespace quorvinel
