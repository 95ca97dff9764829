#include "shell/notices/notice_card_layout.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }

}  // namespace

NoticeCardWindow noticeCardWindow(double width, double height, double topInset, double bottomInset) {
    const double w = std::max(0.0, finiteOrZero(width)), h = std::max(0.0, finiteOrZero(height));
    NoticeCardWindow c;
    c.landscape = w > h;
    c.narrow = w < 430;
    c.shortWindow = h < 760;
    c.compact = c.landscape && h < 500;
    c.sideInset = c.narrow ? 10 : 16;
    c.verticalInset = c.compact ? 8 : (c.shortWindow ? 14 : 24);
    c.maxWidth = std::clamp(w - 2 * c.sideInset, 280.0, c.landscape ? 760.0 : 520.0);
    c.maxHeight = std::clamp(h - finiteOrZero(topInset) - finiteOrZero(bottomInset) - 2 * c.verticalInset, 280.0, 720.0);
    c.radius = c.compact ? 22 : 28;
    return c;
}

NoticeCardContentSizes noticeCardContentSizes(const NoticeCardWindow& window, double width, double height,
                                              bool hasFootnote) {
    const double w = std::max(0.0, finiteOrZero(width)), h = std::max(0.0, finiteOrZero(height));
    NoticeCardContentSizes s;
    s.small = window.narrow || window.shortWindow || w < 420;
    if (window.compact) {
        s.titleSize = 17;
        s.bodySize = 12.6;
        s.pointSize = 12.6;
        s.pictureWidth = w * 0.22;
        s.pictureHeight = h * 0.28;
    } else if (s.small) {
        s.titleSize = 19;
        s.bodySize = 13.2;
        s.pointSize = 13;
        s.pictureWidth = w * 0.26;
        s.pictureHeight = h * 0.22;
    } else {
        s.pictureWidth = w * 0.4;
        s.pictureHeight = w * 0.52;
    }
    s.pictureMargin = window.compact ? w * 0.22 : (window.landscape ? w * 0.26 : w * 0.18);
    s.highlightMaxWidth = w * (window.compact ? 0.56 : 0.78);
    s.labelSize = window.compact ? 13.2 : 14;
    s.highlightSize = window.compact ? 12.8 : 14;
    s.footnoteSize = window.compact ? 11.5 : 12.5;
    s.buttonSize = window.compact ? 14 : 15;
    s.showFootnote = hasFootnote && !(window.compact && h <= 420);
    return s;
}

QVariantMap NoticeCardRules::window(double width, double height, double topInset, double bottomInset) const {
    const NoticeCardWindow c = noticeCardWindow(width, height, topInset, bottomInset);
    return {{QStringLiteral("landscape"), c.landscape}, {QStringLiteral("narrow"), c.narrow},
            {QStringLiteral("short"), c.shortWindow},    {QStringLiteral("compact"), c.compact},
            {QStringLiteral("sideInset"), c.sideInset},  {QStringLiteral("verticalInset"), c.verticalInset},
            {QStringLiteral("maxWidth"), c.maxWidth},    {QStringLiteral("maxHeight"), c.maxHeight},
            {QStringLiteral("radius"), c.radius}};
}

QVariantMap NoticeCardRules::content(double windowWidth, double windowHeight, double width, double height,
                                     bool hasFootnote) const {
    const NoticeCardContentSizes s =
        noticeCardContentSizes(noticeCardWindow(windowWidth, windowHeight), width, height, hasFootnote);
    return {{QStringLiteral("small"), s.small},
            {QStringLiteral("titleSize"), s.titleSize},
            {QStringLiteral("bodySize"), s.bodySize},
            {QStringLiteral("pointSize"), s.pointSize},
            {QStringLiteral("pictureWidth"), s.pictureWidth},
            {QStringLiteral("pictureHeight"), s.pictureHeight},
            {QStringLiteral("pictureMargin"), s.pictureMargin},
            {QStringLiteral("highlightMaxWidth"), s.highlightMaxWidth},
            {QStringLiteral("labelSize"), s.labelSize},
            {QStringLiteral("highlightSize"), s.highlightSize},
            {QStringLiteral("footnoteSize"), s.footnoteSize},
            {QStringLiteral("buttonSize"), s.buttonSize},
            {QStringLiteral("showFootnote"), s.showFootnote}};
}

}  // namespace quorvinel

#include "moc_notice_card_layout.cpp"
