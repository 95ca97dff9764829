#pragma once

// The check every painted item passes: hidden by itself or by a parent it
// paints nothing, whatever it is asked meanwhile, and paints its latest
// picture once when it shows. A typed test runs it on each painter.

#include "core/ui/quick_test_window.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <atomic>

namespace quorvinel::test {

// The painter with its paints counted (painted on the render thread where
// the window has one).
template <class Painter>
class PaintCounted : public Painter {
public:
    void paint(QPainter* painter) override {
        ++paints;
        Painter::paint(painter);
    }
    std::atomic<int> paints{0};
};

template <class Painter>
void expectPaintsOnlyWhileShown(bool hideTheParent) {
    SCOPED_TRACE(hideTheParent ? "hidden by its parent" : "hidden itself");
    UiTestWindow ui(QSize(120, 120));
    ASSERT_TRUE(ui.root);
    QQuickItem holder(ui.root.get());
    holder.setSize(QSizeF(120, 120));
    PaintCounted<Painter> painter;
    painter.setParentItem(&holder);
    painter.setSize(QSizeF(120, 120));
    QQuickItem& hidden = hideTheParent ? holder : static_cast<QQuickItem&>(painter);
    hidden.setVisible(false);
    ASSERT_TRUE(ui.show());

    ASSERT_FALSE(ui.window.grabWindow().isNull());
    // A new size asks for a new picture.
    painter.setSize(QSizeF(100, 100));
    ASSERT_FALSE(ui.window.grabWindow().isNull());
    EXPECT_EQ(painter.paints, 0) << "hidden, nothing is painted";

    hidden.setVisible(true);
    ASSERT_FALSE(ui.window.grabWindow().isNull());
    EXPECT_EQ(painter.paints, 1) << "shown, the picture is painted once";
    ASSERT_FALSE(ui.window.grabWindow().isNull());
    EXPECT_EQ(painter.paints, 1) << "a still picture is not painted again";
}

template <class Painter>
class HiddenPainterCheck : public ::testing::Test {};

}  // namespace quorvinel::test

// The check as a typed test named `Suite` over the painters listed after it.
#define QUORVINEL_HIDDEN_PAINTERS_TEST(Suite, ...)                                          \
    template <class Painter>                                                                \
    class Suite : public ::quorvinel::test::HiddenPainterCheck<Painter> {};                 \
    using Suite##Painters = ::testing::Types<__VA_ARGS__>;                                  \
    TYPED_TEST_SUITE(Suite, Suite##Painters);                                               \
    TYPED_TEST(Suite, PaintsNothingWhileHiddenThenItsPictureOnce) {                         \
        for (bool hideTheParent : {false, true})                                            \
            ::quorvinel::test::expectPaintsOnlyWhileShown<TypeParam>(hideTheParent);        \
    }
