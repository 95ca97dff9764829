#include "social/support_board/support_board_card_rules.h"

#include "core/media_view/app_media_sources.h"

#include <QStringList>

#include <algorithm>

namespace quorvinel {
namespace {

bool isHexDigits(const QString& text) {
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
    }
    return true;
}

// Packaged pictures are looked up among the app's resources only: no
// climbing out of the assets folder, no Windows separators.
bool isConfinedAssetPath(const QString& path) {
    if (path.contains(u'\\') || path.contains(u'\0')) return false;
    const QStringList segments = path.split(u'/');
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == u"." || segment == u"..") return false;
    }
    return segments.size() >= 2;
}

}  // namespace

std::optional<QColor> supportBoardAccentColor(const QString& text) {
    QString hex = text.trimmed();
    if (hex.startsWith(u'#')) hex = hex.mid(1);
    if (hex.size() == 6) hex.prepend(QStringLiteral("FF"));
    if (hex.size() != 8 || !isHexDigits(hex)) return std::nullopt;
    bool ok = false;
    const uint argb = hex.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return QColor::fromRgba(argb);
}

SupportBoardCardLayout supportBoardCardLayout(const QString& style, const QString& layout, double width) {
    SupportBoardCardLayout out;
    const QString s = style.toLower();
    const QString l = layout.toLower();
    out.compact = s == u"compact";
    out.highlight = s == u"highlight";
    out.imageRight = l == u"image_right" || l == u"image-right" || l == u"right" || l == u"imageright";
    out.row = width >= kSupportBoardRowFromWidth;
    const double side = out.compact ? kSupportBoardCompactPicture : kSupportBoardPicture;
    out.pictureWidth = out.row ? side : std::max(0.0, width);
    out.pictureHeight = out.row ? side : kSupportBoardColumnPictureHeight;
    return out;
}

std::optional<SupportBoardPicture> resolveSupportBoardPicture(const QString& reference) {
    const QString source = reference.trimmed();
    if (source.isEmpty()) return std::nullopt;
    if (source.startsWith(QLatin1String("assets/"))) {
        if (!isConfinedAssetPath(source)) return std::nullopt;
        return SupportBoardPicture{QStringLiteral("qrc:/") + source, true};
    }
    if (source.startsWith(QLatin1String("http://")) || source.startsWith(QLatin1String("https://")))
        return SupportBoardPicture{source, false};
    const QString address = resolveAppAssetUrl(source);
    if (address.isEmpty()) return std::nullopt;
    return SupportBoardPicture{address, false};
}

QStringList supportBoardPictureSources(const QStringList& references) {
    QStringList sources;
    for (const QString& reference : references) {
        if (const auto picture = resolveSupportBoardPicture(reference)) sources << picture->source;
    }
    return sources;
}

QVariant SupportBoardRules::accent(const QString& text) const {
    const std::optional<QColor> color = supportBoardAccentColor(text);
    return color ? QVariant::fromValue(*color) : QVariant();
}

QVariantMap SupportBoardRules::layout(const QString& style, const QString& layout, double width) const {
    const SupportBoardCardLayout l = supportBoardCardLayout(style, layout, width);
    return {{QStringLiteral("compact"), l.compact},       {QStringLiteral("highlight"), l.highlight},
            {QStringLiteral("imageRight"), l.imageRight}, {QStringLiteral("row"), l.row},
            {QStringLiteral("pictureWidth"), l.pictureWidth}, {QStringLiteral("pictureHeight"), l.pictureHeight}};
}

QVariantMap SupportBoardRules::picture(const QString& reference) const {
    const auto picture = resolveSupportBoardPicture(reference);
    return {{QStringLiteral("source"), picture ? picture->source : QString()},
            {QStringLiteral("asset"), picture && picture->asset}};
}

}  // namespace quorvinel

#include "moc_support_board_card_rules.cpp"
