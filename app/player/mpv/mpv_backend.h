#pragma once

// The face of the libmpv module (libquorvinel_mpv). Everything that links
// libmpv lives behind it, in that shared module, which the process loads on
// first need (MpvModuleLoader): libmpv brings about 230 libraries of its own
// whose loading the first frame must not wait for. This header includes no
// libmpv header, and nothing outside the module may.
//
// App and module are built together; the version keeps a stale module file
// from being used by a newer app. Raise kMpvBackendApiVersion on every change
// of the classes here. No exception crosses the module boundary: failures
// come back as texts.

#include <QString>

namespace quorvinel::mpv {

inline constexpr int kMpvBackendApiVersion = 1;

// What the VIDEO log line names.
struct MpvBackendInfo {
    QString clientApiVersion;  // libmpv's client API, "2.0"
    QString mpvVersion;        // "mpv 0.35.1"
    QString ffmpegVersion;     // "5.1.9-0+deb12u1"
};

class MpvBackend {
public:
    virtual int apiVersion() const = 0;
    // Checks that libmpv starts and reads its versions, through a bare handle
    // that is destroyed again. The numeric locale must be "C" already (libmpv
    // refuses any other); the caller sets it on the UI thread. False with
    // `error` set when libmpv does not start.
    virtual bool probe(MpvBackendInfo& info, QString& error) = 0;

protected:
    ~MpvBackend() = default;  // owned by the module, never deleted
};

}  // namespace quorvinel::mpv

// The module's one exported function: the back end for `apiVersion`, or null
// when the module was built for another version.
using QuorvinelMpvBackendEntry = quorvinel::mpv::MpvBackend* (*)(int apiVersion);
inline constexpr char kQuorvinelMpvBackendEntry[] = "quorvinel_mpv_backend";
