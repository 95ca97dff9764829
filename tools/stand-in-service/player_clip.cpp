#include "player_clip.h"

#include <QFile>

#include <stdexcept>

#ifndef QUORVINEL_STAND_IN_CLIP
#error "QUORVINEL_STAND_IN_CLIP must name the clip's file in the build tree"
#endif

namespace standin {

QString PlayerClip::path() {
    const QString file = QStringLiteral(QUORVINEL_STAND_IN_CLIP);
    if (!QFile::exists(file)) {
        throw std::runtime_error("the stand-in player's clip is missing; build the target quorvinel_stand_in_clip");
    }
    return file;
}

}  // namespace standin
