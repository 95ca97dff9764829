#pragma once

// The pieces of a floating part's own window (see SceneFloatLayer): a
// window of the part's size over the main one, the pixels of the main
// window behind it read back in the main window's frame, and the item that
// shows them under the part.
//
// Under a software renderer even one full-window texture copied per frame
// costs more than the rest of the frame together; a part that turns in its
// own 100 px window costs its own pixels, and the main window draws nothing.

#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>

namespace quorvinel {

// Shows a picture at its item's size, pixel for pixel.
class SceneFloatBackdrop : public QQuickItem {
    Q_OBJECT

public:
    explicit SceneFloatBackdrop(QQuickItem* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    QImage picture_;
    bool pictureChanged_ = false;
};

// In the main window's float layer, below the parts: while asked, reads the
// window's pixels in `rects` (device pixels, from the window's top left)
// each frame the window draws, before any part is drawn over them, and
// hands the pictures to `SceneFloatLayer::backdropRead` on the interface
// thread whenever one has changed.
class SceneFloatBackdropReader : public QQuickItem {
    Q_OBJECT

public:
    explicit SceneFloatBackdropReader(QQuickItem* parent = nullptr);
    void read(const QList<QRect>& rects);
    void stop() { read({}); }
    const QList<QRect>& rects() const { return rects_; }
    int request() const { return request_; }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    QList<QRect> rects_;
    // Counts requests so that a picture read for an earlier one is dropped.
    int request_ = 0;
};

// The part's own window: a child of the main window that takes no input
// and no focus (the pointer and keys reach the main window beneath), with
// the backdrop under the parts.
class SceneFloatNativeWindow : public QQuickWindow {
    Q_OBJECT

public:
    explicit SceneFloatNativeWindow(QWindow* parent);
    QQuickItem* floats() const { return floats_; }
    SceneFloatBackdrop* backdrop() const { return backdrop_; }

private:
    SceneFloatBackdrop* backdrop_ = nullptr;
    QQuickItem* floats_ = nullptr;
};

}  // namespace quorvinel
