#include "core/widgets/support_board_hook.h"

#include <QQmlEngine>

namespace quorvinel {

SupportBoardHook& SupportBoardHook::instance() {
    static SupportBoardHook* const hook = new SupportBoardHook;
    return *hook;
}

SupportBoardHook* SupportBoardHook::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void SupportBoardHook::setBoardSource(const QUrl& source) {
    if (source == boardSource_) return;
    boardSource_ = source;
    emit boardSourceChanged();
}

}  // namespace quorvinel

#include "moc_support_board_hook.cpp"
