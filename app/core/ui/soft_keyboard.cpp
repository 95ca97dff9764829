#include "core/ui/soft_keyboard.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace quorvinel {
namespace {

std::function<void()>& hiderForTesting() {
    static std::function<void()> hider;
    return hider;
}

}  // namespace

void hideSoftKeyboard() {
    if (hiderForTesting()) {
        hiderForTesting()();
        return;
    }
    if (QInputMethod* method = QGuiApplication::inputMethod()) method->hide();
}

void setSoftKeyboardHiderForTesting(std::function<void()> hider) { hiderForTesting() = std::move(hider); }

}  // namespace quorvinel
