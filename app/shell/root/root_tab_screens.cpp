#include "shell/root/root_tab_screens.h"

#include <QQmlEngine>

namespace quorvinel {

RootTabScreens& RootTabScreens::instance() {
    static RootTabScreens* screens = new RootTabScreens;
    return *screens;
}

RootTabScreens* RootTabScreens::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void RootTabScreens::registerScreen(const QString& pageName, const QUrl& source) { screens_.insert(pageName, source); }

void RootTabScreens::resetForTesting() { screens_.clear(); }

}  // namespace quorvinel

#include "moc_root_tab_screens.cpp"
