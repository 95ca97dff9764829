#include "core/composer/format_menu_state.h"

#include "core/composer/composer_context_menu.h"
#include "core/service_reset.h"

#include <QJSEngine>

namespace quorvinel {
namespace {

const ServiceReset formatMenuReset([] { FormatMenuState::instance().resetForTesting(); });

}  // namespace

FormatMenuState& FormatMenuState::instance() {
    static FormatMenuState* const state = new FormatMenuState;
    return *state;
}

FormatMenuState* FormatMenuState::create(QQmlEngine*, QJSEngine*) {
    FormatMenuState* state = &instance();
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

void FormatMenuState::setFormatMenuOpen(bool open) {
    if (formatMenuOpen_ == open) return;
    formatMenuOpen_ = open;
    emit changed();
}

void FormatMenuState::addOpenMenu() {
    ++openCount_;
    emit changed();
}

void FormatMenuState::removeOpenMenu() {
    if (openCount_ == 0) return;
    --openCount_;
    emit changed();
}

bool FormatMenuState::buildComposerContextMenu(QQuickItem* field, QPointF pointer, bool formattingOffered) {
    return quorvinel::buildComposerContextMenu(field, pointer, formattingOffered);
}

void FormatMenuState::resetForTesting() {
    formatMenuOpen_ = false;
    openCount_ = 0;
    emit changed();
}

bool isSoftKeyboardSuppressed() { return FormatMenuState::instance().isSoftKeyboardSuppressed(); }

}  // namespace quorvinel

#include "moc_format_menu_state.cpp"
