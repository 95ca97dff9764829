#include "core/json.h"

#include "core/errors.h"

namespace quorvinel {

Json parseJson(const QByteArray& text) {
    try {
        return Json::parse(text.constBegin(), text.constEnd());
    } catch (const Json::exception& e) {
        throw FormatException(QString::fromUtf8(e.what()));
    }
}

Json parseJson(const QString& text) { return parseJson(text.toUtf8()); }

}  // namespace quorvinel
