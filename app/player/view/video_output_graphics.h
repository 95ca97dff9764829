#pragma once

namespace quorvinel::player {

// The libmpv video output renders on a thread of its own into textures that
// Qt Quick draws, so both need OpenGL contexts of one share group: Qt Quick
// on the OpenGL graphics API, and Qt::AA_ShareOpenGLContexts. Both must be
// set before the application object exists; the runner and the view tests
// call this first.
void prepareVideoOutputGraphics();

}  // namespace quorvinel::player
