#include "core/service_reset.h"
#include "core/ui/app_layout_scope.h"
#include "core/ui/app_text_scale.h"
#include "core/ui/icon_font_face.h"
#include "quick_test_window.h"

#include <QFont>

#include <cmath>

namespace quorvinel {
namespace {

class AppTextScaleTest : public ::testing::Test {
protected:
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override { resetServicesForTesting(); }
};

int pixelSizeOf(QQuickItem* root, const char* name) {
    QQuickItem* item = test::findItem(root, QString::fromLatin1(name));
    if (!item) {
        ADD_FAILURE() << "no item " << name;
        return -1;
    }
    return item->property("font").value<QFont>().pixelSize();
}

// Views give their texts plain sizes; the layout scope's font scale
// reaches every text, label and field of the window, in popups and in
// items made later too, and follows a size a binding changes. A part of a
// view that sizes its texts itself, or caps the scale, keeps to that;
// icons keep their size.
TEST_F(AppTextScaleTest, EveryTextOfTheWindowFollowsTheFontScale) {
    test::UiTestWindow ui({640, 480}, R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Item {
    id: root
    anchors.fill: parent
    property alias scope: scope
    property alias sheet: sheet
    property int bound: 12
    property bool late: false
    AppLayoutScope {
        id: scope
        anchors.fill: parent
        fontScale: 1.5
        Column {
            Text { id: plain; objectName: "plain"; text: "a"; font.pixelSize: 12 }
            // A view that copies a text's font gets it at the same size.
            Text { objectName: "copy"; text: "a"; font: plain.font }
            TextField { objectName: "withPlaceholder"; placeholderText: "h"; font.pixelSize: 10 }
            Text { objectName: "bound"; text: "b"; font.pixelSize: root.bound }
            Text { objectName: "weighted"; text: "w"; font.pixelSize: 12; font.bold: root.late }
            Label { objectName: "label"; text: "c"; font.pixelSize: 16 }
            TextField { objectName: "field"; font.pixelSize: 14 }
            AppIcon { objectName: "icon"; name: "close"; size: 20 }
            Item {
                width: 10; height: 10
                AppTextScale.factor: 1
                Text { objectName: "own"; text: "d"; font.pixelSize: 12 }
            }
            Item {
                width: 10; height: 10
                AppTextScale.maximum: 1.25
                Text { objectName: "capped"; text: "e"; font.pixelSize: 20 }
            }
            Item {
                width: 10; height: 10
                AppTextScale.multiplier: 0.5
                Text { objectName: "multiplied"; text: "m"; font.pixelSize: 20 }
                Item {
                    width: 10; height: 10
                    AppTextScale.factor: 1
                    AppTextScale.multiplier: 0.75
                    Text { objectName: "ownMultiplied"; text: "n"; font.pixelSize: 20 }
                }
            }
            Loader {
                active: root.late
                sourceComponent: Text { objectName: "late"; text: "f"; font.pixelSize: 10 }
            }
        }
        Popup {
            id: sheet
            parent: Overlay.overlay
            width: 100; height: 100
            Text { objectName: "inPopup"; text: "g"; font.pixelSize: 12 }
        }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* content = ui.window.contentItem();
    auto* scope = ui.root->property("scope").value<AppLayoutScope*>();
    auto* sheet = ui.root->property("sheet").value<QObject*>();
    ASSERT_TRUE(scope && sheet);

    const struct {
        const char* name;
        int at150;
        int at200;
    } cases[] = {
        {"plain", 18, 24}, {"label", 24, 32}, {"field", 21, 28}, {"own", 12, 12}, {"capped", 25, 25},
        {"icon", 20, 20}, {"copy", 18, 24}, {"multiplied", 15, 20}, {"ownMultiplied", 15, 15},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(test::spinUntil([&] { return pixelSizeOf(content, c.name) == c.at150; }))
            << c.name << " shows " << pixelSizeOf(content, c.name);
    EXPECT_EQ(pixelSizeOf(content, "bound"), 18);
    // The field's placeholder copies the field's font.
    QQuickItem* withPlaceholder = test::findItem(content, QStringLiteral("withPlaceholder"));
    ASSERT_TRUE(withPlaceholder);
    const auto placeholderSize = [&] {
        for (QQuickItem* child : withPlaceholder->childItems())
            if (child->inherits("QQuickText") && child->property("text").toString() == u"h")
                return child->property("font").value<QFont>().pixelSize();
        return -1;
    };
    EXPECT_TRUE(test::spinUntil([&] { return placeholderSize() == 15; })) << placeholderSize();

    ui.root->setProperty("bound", 20);  // the view's size changes
    EXPECT_EQ(pixelSizeOf(content, "bound"), 30);

    scope->setFontScale(2);
    for (const auto& c : cases) EXPECT_EQ(pixelSizeOf(content, c.name), c.at200) << c.name;
    EXPECT_EQ(pixelSizeOf(content, "bound"), 40);

    ui.root->setProperty("late", true);
    EXPECT_TRUE(test::spinUntil([&] {
        QQuickItem* late = test::findItem(content, QStringLiteral("late"));
        return late && late->property("font").value<QFont>().pixelSize() == 20;
    }));
    EXPECT_EQ(pixelSizeOf(content, "weighted"), 24) << "a change of the weight alone keeps the size";
    QMetaObject::invokeMethod(sheet, "open");
    EXPECT_TRUE(test::spinUntil([&] {
        QQuickItem* text = test::findItem(content, QStringLiteral("inPopup"));
        return text && text->property("font").value<QFont>().pixelSize() == 24;
    }));

    scope->setFontScale(1);
    EXPECT_EQ(pixelSizeOf(content, "plain"), 12);
    EXPECT_EQ(pixelSizeOf(content, "bound"), 20);
    EXPECT_EQ(pixelSizeOf(content, "inPopup"), 12);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// Which of the icon family's files the app registers, so that its texts are
// drawn from the plain face rather than a web font the system also lists.
TEST(IconFontFace, PlainFileChosenOnlyBesideAWebFont) {
    const QString ttf = QStringLiteral("/usr/share/fonts/truetype/icons/MaterialIcons-Regular.ttf");
    const QString otf = QStringLiteral("/fonts/Icons.OTF");
    const QString woff = QStringLiteral("/usr/share/fonts/woff/icons/MaterialIcons-Regular.woff");
    const QString woff2 = QStringLiteral("/usr/share/fonts/woff/icons/MaterialIcons-Regular.WOFF2");
    const QString eot = QStringLiteral("/usr/share/fonts/eot/icons/MaterialIcons-Regular.eot");
    struct Row {
        QStringList files;
        std::optional<QString> chosen;
    } rows[] = {
        {{woff, ttf, woff2}, ttf},  // the system lists all three: the plain one
        {{woff2, otf}, otf},        // OpenType, suffix in capitals
        {{woff2, ttf, otf}, ttf},   // the first plain file
        {{ttf}, std::nullopt},      // nothing to correct
        {{woff, woff2}, std::nullopt},  // no plain file to prefer
        {{eot, ttf}, std::nullopt},     // not a web font the toolkit reads
        {{}, std::nullopt},
        {{QStringLiteral("/fonts/woff2"), ttf}, std::nullopt},  // a name, not a suffix
    };
    for (const Row& row : rows)
        EXPECT_EQ(plainFaceFileOverWebFont(row.files), row.chosen) << row.files.join(' ').toStdString();
}

}  // namespace
}  // namespace quorvinel
