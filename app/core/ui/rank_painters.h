#pragma once

// The painted parts of the rank and level badges: the badge's diagonal
// gradient surface, the emblem's halo and the daily wheel's level badge.
// Each draws through a pure function so tests can paint into an image.

#include "core/ui/shown_painter.h"

#include <QColor>
#include <QString>
#include <QtQml/qqml.h>

class QPainter;

namespace quorvinel {

// A rounded box filled from the top-left to the bottom-right corner, with a
// 1-pixel border.
void paintRankBadgeSurface(QPainter& painter, const QSizeF& size, const QColor& start, const QColor& end,
                           const QColor& border, double radius);

// The halo disc of diameter `diameter` centred in `size`, at strength k
// (0..1): a radial gradient from the accent over the glow to transparent,
// and a soft glow around it reaching 0.4 × the diameter.
void paintRankHalo(QPainter& painter, const QSizeF& size, double diameter, const QColor& accent, const QColor& glow,
                   double strength, bool compact);

struct WheelLevelBadgeLook {
    int level = 0;
    double progress = 0;  // drawn clamped to 0..1; NaN counts as 0
    QString caption;
    bool dark = true;
};
// Everything inside the d × d square, clipped to it. The texts follow
// `textScale` (the window's text scale in effect for the badge) as far as
// the inner ring holds them.
void paintWheelLevelBadge(QPainter& painter, double d, const WheelLevelBadgeLook& look, double textScale = 1);
// "0" for a level that is not positive.
QString wheelLevelText(int level);

// A ladder row's icon (1..20) in `color`, centred in a square of `size`: a
// glyph of the icon font for the rows that have one, else the app's own
// picture tinted. False when nothing could be drawn.
bool paintRankIcon(QPainter& painter, double size, int row, const QColor& color);

class RankIcon : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int row MEMBER row_ NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY changed)

public:
    explicit RankIcon(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    int row_ = 1;
    QColor color_ = Qt::white;
};

class RankBadgeSurface : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor gradientStart MEMBER start_ NOTIFY changed)
    Q_PROPERTY(QColor gradientEnd MEMBER end_ NOTIFY changed)
    Q_PROPERTY(QColor borderColor MEMBER border_ NOTIFY changed)
    Q_PROPERTY(double radius MEMBER radius_ NOTIFY changed)

public:
    explicit RankBadgeSurface(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QColor start_, end_, border_;
    double radius_ = 0;
};

// Sized by the caller to the halo's reach (1.8 × the disc); the disc is
// `diameter` across in its centre.
class RankEmblemHalo : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor accent MEMBER accent_ NOTIFY changed)
    Q_PROPERTY(QColor glow MEMBER glow_ NOTIFY changed)
    Q_PROPERTY(double diameter MEMBER diameter_ NOTIFY changed)
    Q_PROPERTY(double strength MEMBER strength_ NOTIFY changed)
    Q_PROPERTY(bool compact MEMBER compact_ NOTIFY changed)

public:
    explicit RankEmblemHalo(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QColor accent_, glow_;
    double diameter_ = 0;
    double strength_ = 0;
    bool compact_ = false;
};

// The round "LVL" badge of the daily wheel's level; d is its width.
class WheelLevelBadge : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("paintsText", "true")
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY changed)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)

public:
    explicit WheelLevelBadge(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    int level() const { return look_.level; }
    void setLevel(int level);
    double progress() const { return look_.progress; }
    void setProgress(double progress);
    QString caption() const { return look_.caption; }
    void setCaption(const QString& caption);
    bool dark() const { return look_.dark; }
    void setDark(bool dark);

signals:
    void changed();

private:
    WheelLevelBadgeLook look_;
};

}  // namespace quorvinel
