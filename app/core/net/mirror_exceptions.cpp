#include "core/net/mirror_exceptions.h"

namespace quorvinel {

bool isRetryableMirrorError(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const TimeoutException&) {
        return true;
    } catch (const FormatException&) {
        return true;
    } catch (const MirrorProbeStatusException&) {
        return true;
    } catch (...) {
    }
    static const char16_t* const kCauses[] = {
        u"timeout", u"timed out", u"handshake", u"ssl", u"connection closed", u"connection reset",
        u"connection refused", u"broken pipe", u"software caused connection abort", u"failed host lookup",
        u"network is unreachable", u"no route to host", u"socketexception", u"clientexception", u"http 5",
        u" 502", u" 503", u" 504", u"не json", u"empty response", u"пустой ответ",
    };
    const QString lower = errorTextForm(error).toLower();
    for (const char16_t* cause : kCauses) {
        if (lower.contains(QStringView(cause))) return true;
    }
    return false;
}

}  // namespace quorvinel
