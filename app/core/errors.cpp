#include "core/errors.h"

namespace quorvinel {

QString errorTextForm(std::exception_ptr error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const AppException& e) {
        return e.textForm();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString stripExceptionPrefix(const QString& textForm) {
    static const QString prefix = QStringLiteral("Exception: ");
    QString text = textForm;
    const qsizetype at = text.indexOf(prefix);
    if (at >= 0) text.remove(at, prefix.size());
    return text;
}

QString stripExceptionPrefix(std::exception_ptr error) { return stripExceptionPrefix(errorTextForm(error)); }

bool isTimeoutError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TimeoutException&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isConnectivityError(std::exception_ptr error) {
    if (!error) return false;
    const QString text = errorTextForm(error).toLower();
    // The mirror failover hands on a connection failure as the user sentence
    // in the app language, so its Russian and Ukrainian word counts too.
    static const char16_t* const kMarks[] = {u"socket", u"connection", u"host lookup", u"dns", u"network",
                                             u"tls",    u"certificate", u"handshake", u"соединени", u"з'єднан"};
    for (const char16_t* mark : kMarks) {
        if (text.contains(QStringView(mark))) return true;
    }
    return false;
}

}  // namespace quorvinel
