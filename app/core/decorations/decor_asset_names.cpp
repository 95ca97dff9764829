#include "core/decorations/decor_asset_names.h"

#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QStringList>
#include <QUrl>

#include <array>

namespace quorvinel {
namespace {

constexpr std::array kDecorFolders{"profile_headers/", "profile_frames/", "profile_avatars/", "profile_backgrounds/",
                                   "avatar_users/",    "backgrounds_users/", "daily_carousel/", "daily_wheel/",
                                   "wheel/",           "carousel/"};

const QRegularExpression& mediaExtension() {
    static const QRegularExpression re =
        ecmaRegex(u"\\.(jpe?g|png|gif|webp|apng|webm|mp4|m4v|mov)$", EcmaRegexFlag::IgnoreCase);
    return re;
}

bool startsWithDecorFolder(const QString& text) {
    for (const char* folder : kDecorFolders) {
        if (text.startsWith(QLatin1String(folder))) return true;
    }
    return false;
}

bool isHttp(const QString& text) {
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

// The text up to the first "?" and then up to the first "#".
QString withoutQueryAndFragment(const QString& text) {
    return text.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Compares two runs of ASCII digits by value without converting them.
int compareDigitRuns(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() - 1 && a[i] == QLatin1Char('0')) ++i;
    while (j < b.size() - 1 && b[j] == QLatin1Char('0')) ++j;
    const QStringView va = a.mid(i);
    const QStringView vb = b.mid(j);
    if (va.size() != vb.size()) return va.size() < vb.size() ? -1 : 1;
    for (qsizetype k = 0; k < va.size(); ++k) {
        if (va[k] != vb[k]) return va[k] < vb[k] ? -1 : 1;
    }
    // Equal values: the shorter run first.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

QList<QStringView> runsOf(QStringView text) {
    QList<QStringView> runs;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (i == text.size() || isAsciiDigit(text[i]) != isAsciiDigit(text[i - 1])) {
            if (i > start) runs << text.mid(start, i - start);
            start = i;
        }
    }
    return runs;
}

int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

bool startsWithAny(const QString& text, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix))) return true;
    }
    return false;
}

bool isDecorHeaderKey(const QString& key) {
    return startsWithAny(key, {"wheel_header_", "daily_header_", "carousel_header_", "exclusive_header_"});
}

bool isDecorBackgroundKey(const QString& key) {
    return startsWithAny(key, {"wheel_bg_", "wheel_background_", "daily_bg_", "daily_background_", "carousel_bg_",
                               "carousel_background_", "exclusive_bg_", "exclusive_background_"});
}

QString decorAssetFileName(const QString& key, const QString& kind) {
    const bool animated = (kind == QLatin1String("header") && isDecorHeaderKey(key)) ||
                          (kind == QLatin1String("background") && isDecorBackgroundKey(key));
    return key + (animated ? QLatin1String(".webm") : QLatin1String(".webp"));
}

QString withoutDotSegments(const QString& path) {
    QStringList kept;
    for (const QString& segment : path.split(QLatin1Char('/'))) {
        if (segment != QLatin1String(".") && segment != QLatin1String("..")) kept << segment;
    }
    return kept.join(QLatin1Char('/'));
}

std::optional<QString> normalizeDecorAssetPath(const QString& value, const QString& folder) {
    const QString text = trimmedText(value);
    if (text.isEmpty()) return std::nullopt;
    if (isHttp(text)) return text;
    QString path;
    if (text.startsWith(QLatin1String("assets/"))) {
        path = text;
    } else if (startsWithDecorFolder(text)) {
        path = QLatin1String("assets/") + text;
    } else if (!text.startsWith(QLatin1Char('/'))) {
        path = QLatin1String("assets/") + folder + QLatin1Char('/') + text;
    } else {
        const QString rest = text.mid(1);
        path = rest.startsWith(QLatin1String("assets/")) ? rest : QLatin1String("assets/") + rest;
    }
    // Outside input: "assets/../../engine/x" must stay below "assets/".
    return withoutDotSegments(path);
}

bool isDirectDecorAssetRef(const QString& value) {
    const QString text = trimmedText(value);
    if (text.isEmpty()) return false;
    if (isHttp(text)) return true;
    const QString path = withoutQueryAndFragment(text).toLower();
    if (path.startsWith(QLatin1String("assets/")) || path.startsWith(QLatin1String("/assets/")) ||
        startsWithDecorFolder(path)) {
        return true;
    }
    return mediaExtension().match(path).hasMatch() &&
           (path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\')));
}

bool isBareDecorName(const QString& text) {
    return !isHttp(text) && !text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\')) &&
           !text.contains(QLatin1Char('.'));
}

std::optional<QString> normalizeDecorKey(const QString& value) {
    static const QRegularExpression keyPattern = ecmaRegex(u"^[a-zA-Z0-9_-]{1,80}$");
    const QString text = trimmedText(value);
    if (text.isEmpty()) return std::nullopt;
    if (keyPattern.match(text).hasMatch()) return text;
    return decorKeyFromFileName(text);
}

std::optional<QString> decorKeyFromFileName(const QString& text) {
    static const QRegularExpression notKeyChars = ecmaRegex(u"[^a-zA-Z0-9_-]+");
    const QString trimmed = trimmedText(text);
    if (trimmed.isEmpty()) return std::nullopt;
    QString path;
    const QUrl url(trimmed);
    if (url.isValid() && !url.path().isEmpty()) {
        path = url.path();
    } else {
        path = withoutQueryAndFragment(trimmed);
    }
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty()) return std::nullopt;
    QString last = segments.last();
    last.remove(mediaExtension());
    last.remove(notKeyChars);
    last = trimmedText(last);
    if (last.isEmpty()) return std::nullopt;
    return last;
}

int naturalCompare(QStringView a, QStringView b) {
    const QString left = trimmedText(a);
    const QString right = trimmedText(b);
    if (left == right) return 0;
    const QList<QStringView> ra = runsOf(left);
    const QList<QStringView> rb = runsOf(right);
    for (qsizetype i = 0; i < ra.size() || i < rb.size(); ++i) {
        if (i >= ra.size()) return -1;
        if (i >= rb.size()) return 1;
        const QStringView x = ra[i];
        const QStringView y = rb[i];
        int order = 0;
        if (isAsciiDigit(x[0]) && isAsciiDigit(y[0])) {
            order = compareDigitRuns(x, y);
        } else {
            order = sign(x.toString().toLower().compare(y.toString().toLower()));
        }
        if (order != 0) return order;
    }
    return sign(left.compare(right));
}

bool parseDecorFlag(const Json& value) {
    if (value.is_null()) return false;
    if (value.is_boolean()) return value.get<bool>();
    const QString text = readJsonString(value).toLower();
    return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes");
}

}  // namespace quorvinel
