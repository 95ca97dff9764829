#include "core/composer/format_menu_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvinel {
namespace {

using std::nullopt;

MessageFormatContextMenuLayout inputs(QSizeF overlay, QPointF primary, std::optional<QPointF> secondary,
                                      double keyboard = 0, std::optional<QRectF> field = nullopt,
                                      std::optional<QRectF> composer = nullopt) {
    return formatMenuLayoutInputs(overlay, primary, secondary, QMarginsF(), QMarginsF(), QMarginsF(0, 0, 0, keyboard),
                                  field, composer);
}

struct PlacementCase {
    const char* name;
    MessageFormatContextMenuLayout layout;
    QSizeF panel;
    double maxWidth, maxHeight;
    QPointF position;
};

void expectPlacements(const std::vector<PlacementCase>& cases) {
    for (const PlacementCase& c : cases) {
        const FormatMenuConstraints constraints = formatMenuConstraints(c.layout);
        EXPECT_DOUBLE_EQ(constraints.maxWidth, c.maxWidth) << c.name;
        EXPECT_DOUBLE_EQ(constraints.maxHeight, c.maxHeight) << c.name;
        const QPointF at = formatMenuPosition(c.layout, c.panel);
        EXPECT_DOUBLE_EQ(at.x(), c.position.x()) << c.name;
        EXPECT_DOUBLE_EQ(at.y(), c.position.y()) << c.name;
    }
}

TEST(FormatMenuLayoutTest, DesktopLandscapeWindow) {
    const QSizeF window(1280, 820);
    const QRectF field(300, 700, 500, 40), composer(280, 690, 560, 60);
    expectPlacements({
        // 16 left of the field; above the selection, its bottom on the anchor.
        {"left of the field, above", inputs(window, {400, 705}, QPointF(600, 725), 0, field, composer), {384, 200},
         988, 804, {284, 492}},
        // Too little room above: under the selection.
        {"below when above sticks out", inputs(window, {400, 150}, QPointF(600, 170), 0, field, composer), {384, 200},
         988, 804, {284, 185}},
        {"field at the window edge: from the anchor, clamped to 8", inputs(window, {100, 400}, nullopt, 0,
                                                                            QRectF(4, 380, 300, 40)),
         {384, 200}, 1264, 804, {8, 187}},
        {"field left 20: not closer than 8", inputs(window, {300, 400}, nullopt, 0, QRectF(20, 380, 300, 40)),
         {384, 200}, 1264, 804, {8, 187}},
        // The room right of the field is 88: the width limit stays 176.
        {"field at the right: at least 176 wide", inputs(window, {1250, 400}, nullopt, 0, QRectF(1200, 380, 60, 40)),
         {176, 200}, 176, 804, {1096, 187}},
        {"no field rect: centred on the anchor", inputs(window, {640, 400}, nullopt), {384, 200}, 1264, 804,
         {453, 187}},
    });
}

TEST(FormatMenuLayoutTest, UprightPhone) {
    const QSizeF phone(390, 844);
    // Top limit 8, bottom limit 836; the field rect plays no part upright.
    expectPlacements({
        {"centred, above when it fits", inputs(phone, {100, 500}, QPointF(200, 520), 0, QRectF(20, 600, 350, 40)),
         {370, 300}, 374, 828, {10, 187}},
        {"below when above does not fit", inputs(phone, {100, 200}, QPointF(200, 220)), {370, 300}, 374, 828,
         {10, 235}},
        {"neither: more room below", inputs(phone, {100, 400}, QPointF(200, 420)), {370, 500}, 374, 828, {10, 336}},
        {"neither: a tie goes above", inputs(phone, {100, 421}, QPointF(100, 421)), {370, 500}, 374, 828, {10, 8}},
        {"neither: more room above", inputs(phone, {100, 440}, QPointF(100, 440)), {370, 500}, 374, 828, {10, 8}},
        {"taller than the screen: clamped to the top", inputs(phone, {100, 400}, nullopt), {370, 900}, 374, 828,
         {10, 8}},
        {"wider than the screen: at 8", inputs(phone, {100, 400}, nullopt), {500, 100}, 374, 828, {8, 287}},
    });
}

TEST(FormatMenuLayoutTest, OpenKeyboard) {
    const QSizeF phone(390, 844);
    const QRectF field(20, 480, 350, 40), composer(10, 470, 370, 60);
    // The bottom of the screen less the keyboard is 536; the composer's top
    // less 18 keeps the panel off the composer.
    expectPlacements({
        {"as low as allowed, 18 above the composer", inputs(phone, {100, 200}, nullopt, 300, field, composer),
         {370, 300}, 374, 444, {10, 152}},
        {"the field's top without a composer", inputs(phone, {100, 200}, nullopt, 300, field), {370, 300}, 374, 446,
         {10, 154}},
        {"neither rect: 92 over the keyboard", inputs(phone, {100, 200}, nullopt, 300), {370, 300}, 374, 426,
         {10, 134}},
        {"a composer under the keyboard's 72", inputs(phone, {100, 200}, nullopt, 300, field, QRectF(0, 500, 390, 60)),
         {370, 300}, 374, 446, {10, 154}},
        {"too tall: at the top limit", inputs(phone, {100, 200}, nullopt, 300, field, composer), {370, 600}, 374, 444,
         {10, 8}},
        // A keyboard that covers nearly everything still leaves the top limit.
        {"keyboard over the composer", inputs(phone, {100, 200}, nullopt, 830, field, composer), {370, 100}, 374, 0,
         {10, 8}},
    });
    // Half a pixel is no keyboard.
    EXPECT_DOUBLE_EQ(formatMenuConstraints(inputs(phone, {0, 0}, nullopt, 0.5, field, composer)).bottomLimit, 835.5);
    // The larger inset of the two sides counts, side by side.
    const MessageFormatContextMenuLayout both = formatMenuLayoutInputs(
        phone, {10, 20}, nullopt, QMarginsF(), QMarginsF(1, 2, 3, 300), QMarginsF(4, 1, 2, 100), nullopt, nullopt);
    EXPECT_EQ(both.keyboardInsets, QMarginsF(4, 2, 3, 300));
    EXPECT_EQ(both.anchorAbove, QPointF(15, 7));
    EXPECT_EQ(both.anchorBelow, QPointF(15, 35));
}

TEST(FormatMenuLayoutTest, PanelSize) {
    struct Case {
        const char* name;
        QSizeF screen;
        double allowedWidth, allowedHeight;
        bool hasItems;
        FormatMenuPanelSize size;
    };
    const Case cases[] = {
        {"desktop", {1280, 820}, 988, 804, true, {true, 2, 384, 380, 41, 763}},
        {"upright phone, no items", {390, 844}, 374, INFINITY, false, {false, 5, 370, 360, 0, INFINITY}},
        {"narrow room: inner width at least 176", {1280, 820}, 176, 804, true, {true, 2, 176, 176, 41, 763}},
        {"small compact screen", {300, 600}, 284, 500, true, {true, 2, 284, 280, 41, 459}},
        {"no height left for the panel", {390, 844}, 374, 30, true, {false, 5, 370, 360, 52, 0}},
        {"unbounded width", {390, 844}, INFINITY, INFINITY, true, {false, 5, 370, 360, 52, INFINITY}},
    };
    for (const Case& c : cases) EXPECT_EQ(formatMenuPanelSize(c.screen, c.allowedWidth, c.allowedHeight, c.hasItems), c.size) << c.name;
}

TEST(FormatMenuLayoutTest, FieldAndComposerRects) {
    struct Case {
        const char* name;
        std::vector<QRectF> boxes;
        ComposerRects rects;
    };
    const QRectF field(10, 10, 200, 30);
    const Case cases[] = {
        {"nothing laid out", {}, {}},
        {"only the field: it is the composer too", {field}, {field, field}},
        {"too narrow, too high and too wide boxes lose",
         {field, QRectF(0, 0, 211, 50), QRectF(0, 0, 400, 181), QRectF(0, 0, 1001, 60), QRectF(0, 0, 400, 37)},
         {field, field}},
        {"the widest in range wins, up to 1000",
         {field, QRectF(0, 0, 212, 38), QRectF(5, 0, 212, 100), QRectF(0, 0, 300, 180), QRectF(1, 1, 300, 60),
          QRectF(0, 0, 1000, 40)},
         {field, QRectF(0, 0, 1000, 40)}},
        {"a tie keeps the first", {field, QRectF(0, 0, 212, 38), QRectF(5, 0, 212, 100)}, {field, QRectF(0, 0, 212, 38)}},
    };
    for (const Case& c : cases) EXPECT_EQ(pickComposerRects(c.boxes), c.rects) << c.name;
}

}  // namespace
}  // namespace quorvinel
