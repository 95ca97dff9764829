#include "messages/pm/pm_dialog_tv_keys.h"

#include <Qt>

namespace quorvinel {

PmTvKeyEffect pmTvKeyEffect(int qtKey, PmTvFocus focus, bool canGoBack) {
    if (focus == PmTvFocus::None) return PmTvKeyEffect::NotHandled;
    switch (qtKey) {
    case Qt::Key_Down:
        return focus == PmTvFocus::Back ? PmTvKeyEffect::FocusComposer : PmTvKeyEffect::NotHandled;
    case Qt::Key_Up:
        return focus != PmTvFocus::Back ? PmTvKeyEffect::FocusBack : PmTvKeyEffect::NotHandled;
    case Qt::Key_Right:
        return focus == PmTvFocus::Composer ? PmTvKeyEffect::FocusSend : PmTvKeyEffect::NotHandled;
    case Qt::Key_Left:
        return focus == PmTvFocus::Send ? PmTvKeyEffect::FocusComposer : PmTvKeyEffect::NotHandled;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        if (focus == PmTvFocus::Composer) return PmTvKeyEffect::FocusBack;
        return canGoBack ? PmTvKeyEffect::CloseScreen : PmTvKeyEffect::NotHandled;
    default:
        return PmTvKeyEffect::NotHandled;
    }
}

}  // namespace quorvinel
