#pragma once

// Inside the libmpv module only: application assets (Qt resources) as an
// mpv stream, addressed "qrc:///path".

struct mpv_handle;

namespace quorvinel::mpv {

// Registers the "qrc" protocol on the handle; false when libmpv refuses.
bool addResourceStream(mpv_handle* handle);

}  // namespace quorvinel::mpv
