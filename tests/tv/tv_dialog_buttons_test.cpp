// The TV dialogs' buttons as the remote meets them: their order, their kind
// (filled, text button, tinted), the control focused on opening, and a focus
// mark on each one the arrows bring the focus to.
#include "core/settings/app_theme_controller.h"
#include "desktop/updater/update_prompt_flow.h"
#include "support/mouse_clicks.h"
#include "support/run_task.h"
#include "tv_view_fixture.h"

#include <QColor>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace quorvinel::tv {
namespace {

enum class Kind { Filled, Text, Tinted };

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Filled: return "filled";
    case Kind::Text: return "text button";
    case Kind::Tinted: return "tinted";
    }
    return "?";
}

struct ButtonCase {
    const char* name;
    Kind kind;
    // From the focus on opening to this button.
    std::vector<Qt::Key> keys;
};

struct DialogCase {
    const char* what;
    // A dialog type and its properties, made anew for every probe.
    const char* dialog;
    // Null: no control of the dialog.
    const char* focusedFirst;
    // Left to right.
    std::vector<ButtonCase> buttons;
};

const std::vector<DialogCase>& dialogCases() {
    static const std::vector<DialogCase> cases = {
        {"microphone access",
         "TvMicrophoneAccessDialog {}",
         "tvMicrophoneContinue",
         {{"tvMicrophoneCancel", Kind::Text, {Qt::Key_Left}}, {"tvMicrophoneContinue", Kind::Filled, {}}}},
        {"home search",
         "TvSearchDialog { query: \"Наруто\" }",
         "tvSearchField",
         {{"tvSearchApply", Kind::Filled, {Qt::Key_Down}},
          {"tvSearchClear", Kind::Text, {Qt::Key_Down, Qt::Key_Right}},
          {"tvSearchClose", Kind::Text, {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right}}}},
        {"update offer",
         "TvUpdateAvailableDialog { tvTitleText: \"Доступно обновление: 1.2.0\"; notes: \"Новый плеер.\";"
         " downloadText: \"Скачать обновление\" }",
         "tvUpdateDownloadButton",
         {{"tvUpdateLaterButton", Kind::Text, {Qt::Key_Left}}, {"tvUpdateDownloadButton", Kind::Filled, {}}}},
        // The download's dialog, shared with the desktop: nothing is focused
        // on opening, the first arrow reaches "Отмена".
        {"update download",
         "UpdateProgressDialog { downloadState: root.downloadState }",
         nullptr,
         {{"updateCancelButton", Kind::Text, {Qt::Key_Down}}}},
        {"my list search",
         "MyListTvSearchDialog { initialText: \"Ван Пис\" }",
         "tvMyListSearchField",
         {{"tvMyListSearchApply", Kind::Tinted, {Qt::Key_Down}},
          {"tvMyListSearchClear", Kind::Tinted, {Qt::Key_Down, Qt::Key_Right}},
          {"tvMyListSearchClose", Kind::Tinted, {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right}}}},
        {"bug report",
         "TvSupportReportDialog { email: \"support@quorvinel.invalid\" }",
         "tvReportBack",
         {{"tvReportClose", Kind::Tinted, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}}}},
        {"donation",
         "TvDonationDialog { login: \"demo\" }",
         "tvDonationRow0",
         {{"tvDonationClose", Kind::Tinted,
           {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}}}},
    };
    return cases;
}

QByteArray windowQml(const DialogCase& c) {
    return QByteArray(R"(import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList
import Quorvinel.Desktop.Updater
import Quorvinel.Settings
import Quorvinel.Tv
Item {
    id: root
    anchors.fill: parent
    readonly property color primary: AppColors.primary
    property var downloadState: null
    Component { id: kind; )") +
           c.dialog + R"( }
    function make() { const d = kind.createObject(root); d.open(); return d; }
})";
}

QQuickItem* named(QQuickItem* under, const QString& name) {
    if (!under) return nullptr;
    if (under->objectName() == name && under->isVisible()) return under;
    for (QQuickItem* child : under->childItems()) {
        if (QQuickItem* found = named(child, name)) return found;
    }
    return nullptr;
}

int distance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

class TvDialogButtonsTest : public TvViewFixture<::testing::TestWithParam<bool>> {
protected:
    void SetUp() override {
        TvViewFixture::SetUp();
        AppThemeController::instance().setAutoByTime(false);
        AppThemeController::instance().setDark(GetParam());
    }
    // The window's picture once two frames in a row are the same (a focus
    // change runs a short scale animation).
    static QImage settled(test::UiTestWindow& ui) {
        QImage last;
        QImage now;
        test::spinUntil([&] {
            test::nextFrame(ui.window);
            last = std::exchange(now, ui.window.grabWindow());
            return !last.isNull() && test::largestDifference(last, now) == 0;
        });
        return now;
    }
    // A fresh dialog, open, its first focus taken.
    static QObject* opened(test::UiTestWindow& ui, const DialogCase& c) {
        QVariant made;
        QMetaObject::invokeMethod(ui.root.get(), "make", Q_RETURN_ARG(QVariant, made));
        QObject* dialog = made.value<QObject*>();
        EXPECT_TRUE(dialog) << c.what;
        if (c.focusedFirst) {
            EXPECT_TRUE(test::spinUntil([&] { return focused(ui) == QLatin1String(c.focusedFirst); }))
                << c.what << ": focus on opening is on \"" << focused(ui).toStdString() << "\", not \""
                << c.focusedFirst << "\"";
        } else {
            EXPECT_TRUE(test::spinUntil([&] { return dialog && dialog->property("opened").toBool(); }));
            for (const ButtonCase& b : c.buttons)
                EXPECT_NE(focused(ui), QLatin1String(b.name)) << c.what << ": focused on opening";
        }
        return dialog;
    }
};

TEST_P(TvDialogButtonsTest, EveryDialogLaysItsButtonsInOrderKindAndFocus) {
    for (const DialogCase& c : dialogCases()) {
        SCOPED_TRACE(c.what);
        test::UiTestWindow ui(QSize(1920, 1080), windowQml(c));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        ui.window.requestActivate();
        const QColor primary = ui.root->property("primary").value<QColor>();
        // A share known, so its bar stands still.
        UpdateDownloadState download(ReleaseManifestEntry{});
        download.setProgress(0.42);
        ui.root->setProperty("downloadState", QVariant::fromValue<QObject*>(&download));

        // Left to right on one line.
        {
            QObject* dialog = opened(ui, c);
            settled(ui);
            double lastRight = -1;
            for (const ButtonCase& b : c.buttons) {
                QQuickItem* button = named(ui.window.contentItem(), QLatin1String(b.name));
                ASSERT_TRUE(button) << b.name;
                const QRectF place = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
                EXPECT_GT(place.left(), lastRight) << b.name << " comes after the button before it";
                lastRight = place.right();
            }
            QMetaObject::invokeMethod(dialog, "close");
            delete dialog;
        }

        for (const ButtonCase& b : c.buttons) {
            QObject* dialog = opened(ui, c);
            for (Qt::Key key : b.keys) QTest::keyClick(&ui.window, key);
            QQuickItem* button = ui.window.activeFocusItem();
            if (focused(ui) != QLatin1String(b.name)) {
                ADD_FAILURE() << "the arrows from the first focus reach \"" << focused(ui).toStdString()
                              << "\", not " << b.name;
                QMetaObject::invokeMethod(dialog, "close");
                delete dialog;
                continue;
            }
            const QRect place = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))
                                    .toAlignedRect()
                                    .adjusted(-6, -6, 6, 6);
            const QImage focusedLook = settled(ui).copy(place);
            test::saveViewShot(ui.window, QStringLiteral("tv-dialog-focus-%1-%2")
                                              .arg(QLatin1String(b.name), GetParam() ? u"dark" : u"light"));

            // Its look at rest, while another control of the dialog holds
            // the focus (or, where it is the only one, the dialog itself).
            QQuickItem* other = button->nextItemInFocusChain(true);
            if (!other || other == button) other = dialog->property("contentItem").value<QQuickItem*>();
            ASSERT_TRUE(other && other != button);
            other->forceActiveFocus();
            const QImage rest = settled(ui);
            EXPECT_GT(test::largestDifference(focusedLook, rest.copy(place)), 40)
                << b.name << " shows no mark while it holds the focus";

            const QPointF inside = button->mapToScene(QPointF(8, button->height() / 2));
            const QColor ground = rest.pixelColor(inside.toPoint());
            QQuickItem* background = dialog->property("background").value<QQuickItem*>();
            ASSERT_TRUE(background);
            const QColor dialogGround =
                rest.pixelColor(background->mapToScene(QPointF(background->width() / 2, 4)).toPoint());
            const Kind kind = distance(ground, primary) <= 6        ? Kind::Filled
                              : distance(ground, dialogGround) <= 4 ? Kind::Text
                                                                    : Kind::Tinted;
            EXPECT_STREQ(kindName(kind), kindName(b.kind)) << b.name;
            QMetaObject::invokeMethod(dialog, "close");
            delete dialog;
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothThemes, TvDialogButtonsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace quorvinel::tv
