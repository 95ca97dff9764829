#include "core/ui/text_shadow.h"

#include "core/ui/soft_shadow.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace quorvinel {

double textShadowMargin(const TextShadowFields& fields) {
    const double offset = std::max(std::abs(finiteOr(fields.horizontalOffset, 0)), std::abs(finiteOr(fields.verticalOffset, 0)));
    return std::ceil(3 * shadowSigmaForBlur(fields.blur) + offset + 1);
}

void paintTextShadow(QPainter& painter, const TextShadowFields& fields, double textWidth, QPointF origin) {
    const double width = finiteOr(textWidth, 0);
    if (fields.text.isEmpty() || width <= 0 || !fields.color.isValid() || fields.color.alpha() == 0) return;
    // The text item's layout: its wrap mode, alignment and line count.
    QTextLayout layout(fields.text, fields.font);
    QTextOption option(Qt::Alignment(fields.horizontalAlignment) & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (int count = 0; fields.maximumLineCount <= 0 || count < fields.maximumLineCount; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    QPainterPath glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            glyphs.addPath(font.pathForGlyph(indexes.at(i)).translated(positions.at(i)));
    }
    const QPointF at = origin + QPointF(finiteOr(fields.horizontalOffset, 0), finiteOr(fields.verticalOffset, 0));
    painter.setRenderHint(QPainter::Antialiasing);
    fillBlurred(painter, glyphs.translated(at), fields.color, shadowSigmaForBlur(fields.blur));
}

TextShadow::TextShadow(QQuickItem* parent) : CountedPainter(parent) {}

void TextShadow::paint(QPainter* painter) {
    if (!painter || !paintableBox(box())) return;
    const double m = margin();
    paintTextShadow(*painter, fields_, width() - 2 * m, QPointF(m, m));
}

}  // namespace quorvinel

#include "moc_text_shadow.cpp"
