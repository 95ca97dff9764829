#include "tournament_readers.h"

#include <cmath>

namespace quorvinel {

bool readTournamentFlag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<qint64>() != 0 || value.get<quint64>() != 0;
    if (value.is_number_float()) return value.get<double>() != 0;
    const QString text = readJsonString(value).toLower();
    return text == u"1" || text == u"true" || text == u"yes" || text == u"on";
}

double readTournamentReal(const Json& value) {
    double number = 0;
    if (value.is_number_float()) {
        number = value.get<double>();
    } else if (value.is_number_unsigned()) {
        number = double(value.get<quint64>());
    } else if (value.is_number_integer()) {
        number = double(value.get<qint64>());
    } else {
        QString text = readJsonString(value);
        text.replace(u',', u'.');
        bool ok = false;
        number = text.toDouble(&ok);  // C locale
        if (!ok) number = 0;
    }
    return std::isfinite(number) ? number : 0;
}

QString normalizeTournamentEntityType(const Json& value) {
    const QString type = readJsonString(value).toLower();
    if (type == u"person" || type == u"character" || type == u"characters") return QStringLiteral("person");
    if (type == u"director" || type == u"directors") return QStringLiteral("director");
    return QStringLiteral("anime");
}

const Json& asJsonObject(const Json& value) {
    static const Json empty = Json::object();
    return value.is_object() ? value : empty;
}

qint64 clampCommentsLimit(const Json& value) {
    const qint64 limit = toIntOrZero(value);
    return limit <= 0 ? 10 : std::min<qint64>(limit, 10);
}

const Json& unwrapTournamentReply(const Json& reply) {
    for (const char* key : {"result", "data", "message"}) {
        const Json& value = jsonValueAt(reply, key);
        if (value.is_object()) return value;
    }
    return reply;
}

}  // namespace quorvinel
