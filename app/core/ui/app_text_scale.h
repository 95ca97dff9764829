#pragma once

// The app's text scale applied to every text of a window: each text, label
// and field is drawn at the size its view gives it times the scale in
// effect, as views never multiply their sizes themselves; glyphs of the
// icon font keep their size. The layout scope sets the window's scale (the
// font scale, on TV the TV one); a part of a view may replace it
// (`AppTextScale.factor`), multiply it (`AppTextScale.multiplier`) or cap
// it (`AppTextScale.maximum`) for everything inside it.

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>
#include <QVector>

class QQuickItem;
class QQuickWindow;

namespace quorvinel {

class AppTextScale : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppTextScale is an attached property")
    QML_ATTACHED(quorvinel::AppTextScale)
    // Replaces the scale inherited from above; below 0: inherit it.
    Q_PROPERTY(double factor READ factor WRITE setFactor NOTIFY changed)
    // Multiplies the scale in effect (inherited or replaced) for everything
    // inside; 1: unchanged.
    Q_PROPERTY(double multiplier READ multiplier WRITE setMultiplier NOTIFY changed)
    // Caps the scale for everything inside; 0 or below: no cap.
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY changed)

public:
    explicit AppTextScale(QObject* owner = nullptr);
    static AppTextScale* qmlAttachedProperties(QObject* owner);

    double factor() const { return factor_; }
    void setFactor(double factor);
    double multiplier() const { return multiplier_; }
    void setMultiplier(double multiplier);
    double maximum() const { return maximum_; }
    void setMaximum(double maximum);

signals:
    void changed();

private:
    double factor_ = -1;
    double multiplier_ = 1;
    double maximum_ = 0;
};

class WindowTextScaler;

// Tells the scaler of a font change of the text it belongs to (its parent):
// the scaler asking sender() would walk every connection made to it, one
// or more for each item in the window, once per change.
class TextFontRelay : public QObject {
    Q_OBJECT
public:
    TextFontRelay(QQuickItem* text, WindowTextScaler* scaler);
public slots:
    void changed();

private:
    QPointer<WindowTextScaler> scaler_;
};

// Watches one window's item tree and keeps each text's font at its view's
// size times the scale in effect for it. Painted items that draw texts of
// their own (those declaring Q_CLASSINFO("paintsText", "true")) read the
// scale in effect for them with `scaleOf` while painting, and are asked for
// a new frame whenever it changes.
class WindowTextScaler : public QObject {
    Q_OBJECT
public:
    // The window's scaler, made on first use (a child of the window).
    static WindowTextScaler* of(QQuickWindow* window);
    // The existing scaler of a window, or null.
    static WindowTextScaler* find(const QQuickWindow* window);
    // The scale in effect for an item in its window; 1 outside a window or
    // in a window without a scaler.
    static double scaleOf(const QQuickItem* item);

    double scale() const { return scale_; }
    void setScale(double scale);
    // The scale in effect for an item: the window's, replaced, multiplied
    // or capped by the item's or its ancestors' AppTextScale.
    double scaleFor(const QQuickItem* item) const;
    // The size the item's view gave its text (its font's pixel size, or the
    // point size when it has none); -1 for an item that is not a watched text.
    double baseSizeOf(const QQuickItem* item) const;

    // Applies every change asked so far at once (tests; otherwise it runs
    // from the event loop).
    void flush();
    // Re-applies the scale to every text in an item's subtree.
    void rescale(QQuickItem* root);

private slots:
    void forget(QObject* object);

private:
    friend class TextFontRelay;
    explicit WindowTextScaler(QQuickWindow* window);
    void fontChangedOf(QQuickItem* item);
    void watch(QQuickItem* item);
    void queue(QQuickItem* item);
    void apply(QQuickItem* text);
    void readBase(QQuickItem* text);

    struct Base {
        int pixelSize = -1;
        double pointSize = -1;
    };

    QPointer<QQuickWindow> window_;
    double scale_ = 1;
    bool writing_ = false;
    bool flushQueued_ = false;
    QSet<QObject*> watched_;
    // The watched painted items that draw texts.
    QSet<QObject*> painters_;
    QHash<QObject*, Base> texts_;
    // The fonts this scaler made, with the sizes they were made from.
    QHash<QFont, Base> produced_;
    // The font each text was given last.
    QHash<QObject*, QFont> written_;
    QVector<QPointer<QQuickItem>> pending_;
};

}  // namespace quorvinel
