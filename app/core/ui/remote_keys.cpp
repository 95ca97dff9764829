#include "core/ui/remote_keys.h"

#include <Qt>

namespace quorvinel {

bool isRemoteSelectKey(int key) {
    switch (key) {
    case Qt::Key_Select:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause:
        return true;
    default:
        return false;
    }
}

bool isBackKey(int key) { return key == Qt::Key_Escape || key == Qt::Key_Back; }

bool isArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace quorvinel
