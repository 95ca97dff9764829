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

}  // namespace quorvinel
