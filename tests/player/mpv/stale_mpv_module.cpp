// A libmpv module left over from another version of the app: it answers no
// back end for this one.
#include "player/mpv/mpv_backend.h"

extern "C" Q_DECL_EXPORT quorvinel::mpv::MpvBackend* quorvinel_mpv_backend(int) { return nullptr; }
