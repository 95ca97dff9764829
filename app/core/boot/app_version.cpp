#include "core/boot/app_version.h"

#include "core/values/ecma_regex.h"

#include <QList>
#include <QStringList>

namespace quorvinel {
namespace {

QList<qint64> versionParts(const QString& text) {
    QString core = trimmedText(text);
    const qsizetype plus = core.indexOf(u'+');
    if (plus >= 0) core.truncate(plus);
    const qsizetype minus = core.indexOf(u'-');
    if (minus >= 0) core.truncate(minus);
    QList<qint64> parts;
    for (const QString& part : core.split(u'.')) {
        QString digits;
        for (const QChar c : part) {
            if (c >= u'0' && c <= u'9') digits += c;
        }
        bool ok = false;
        const qint64 value = digits.left(18).toLongLong(&ok);
        parts << (ok ? value : 0);
    }
    return parts;
}

}  // namespace

int compareAppVersions(const QString& a, const QString& b) { return compareVersionParts(versionParts(a), versionParts(b)); }

int compareVersionParts(const QList<qint64>& left, const QList<qint64>& right) {
    const qsizetype length = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 x = left.value(i, 0);
        const qint64 y = right.value(i, 0);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool isBeforeLegacyCutoff(const QString& versionName, qint64 versionCode) {
    if (versionCode > 0) return versionCode < 5;
    const QString name = trimmedText(versionName);
    return !name.isEmpty() && compareAppVersions(name, QStringLiteral("1.0.5")) < 0;
}

}  // namespace quorvinel
