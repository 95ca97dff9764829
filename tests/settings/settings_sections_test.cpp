// The settings sections: the extra tabs picker and its options, the
// notification replies, the layout rules, and the views.
#include "core/app_language.h"
#include "core/build_settings.h"
#include "core/texts/translate.h"
#include "core/settings/app_settings.h"
#include "core/session/in_memory_secure_store.h"
#include "core/ui/quick_test_window.h"
#include "settings/extra_tab_options.h"
#include "settings/extra_tabs_picker_state.h"
#include "settings/notification_settings_api.h"
#include "settings/settings_screen_state.h"
#include "settings/settings_section_layout.h"
#include "support/rounded_clip.h"
#include "support/fresh_services.h"
#include "support/local_mirrors.h"
#include "support/qml_test_loader.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"
#include "sync/device_sync_controller.h"

#include <QFont>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

QList<ExtraTabCategoryOption> options(std::initializer_list<std::pair<int, const char*>> list) {
    QList<ExtraTabCategoryOption> out;
    for (const auto& [id, name] : list) out.append({id, QString::fromUtf8(name), id});
    return out;
}

TEST(ExtraTabsPicker, StartKeepsOfferedIdsInOrderUpToTheMaximum) {
    const struct {
        QList<int> initial;
        QList<int> selected;
    } cases[] = {
        {{9, 999, 10}, {9, 10}},
        {{1, 2, 3, 4, 404, 5, 6}, {1, 2, 3, 4, 5}},  // seven current ids, one not offered
        {{3, 3, 1, 3}, {3, 1}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        ExtraTabsPickerState picker;
        picker.start(options({{10, "Овы"}, {9, "Фильмы"}, {1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}}),
                     c.initial);
        EXPECT_EQ(picker.selectedIds(), c.selected);
    }
    // The result follows the options' order, not the ticking order.
    ExtraTabsPickerState picker;
    picker.start(options({{10, "Овы"}, {9, "Фильмы"}}), {9, 999, 10});
    EXPECT_EQ(picker.result().ids, (QList<int>{10, 9}));
}

TEST(ExtraTabsPicker, ASixthTickIsRefusedWithTheLimitToast) {
    ExtraTabsPickerState picker;
    picker.start(options({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}}), {5, 4, 3, 2, 1});
    QSignalSpy limit(&picker, &ExtraTabsPickerState::limitReached);
    picker.toggle(6, true);
    ASSERT_EQ(limit.size(), 1);
    EXPECT_EQ(limit[0][0].toString(), "Можно добавить максимум 5 категорий.");
    EXPECT_FALSE(picker.isSelected(6));
    picker.toggle(2, false);
    picker.toggle(6, true);
    EXPECT_EQ(limit.size(), 1);
    EXPECT_EQ(picker.result().ids, (QList<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(picker.counterText(), "Категории из «Аниме» · выбрано 5/5");

    // Reset empties the selection and the search; applying then gives none.
    picker.setSearchText("zzz");
    picker.reset();
    EXPECT_EQ(picker.searchText(), "");
    QSignalSpy applied(&picker, &ExtraTabsPickerState::applied);
    picker.apply();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_TRUE(applied[0][0].toList().isEmpty());
}

TEST(ExtraTabsPicker, SearchIgnoresCaseAndSpaces) {
    ExtraTabsPickerState picker;
    picker.start(options({{17, "Сериалы"}, {9, "Фильмы"}, {200, "3D"}}), {17});
    const auto shown = [&](const char* query) {
        picker.setSearchText(QString::fromUtf8(query));
        QList<int> ids;
        for (const auto& o : picker.visibleOptions()) ids << o.id;
        return ids;
    };
    EXPECT_EQ(shown("ФИЛЬ"), (QList<int>{9}));
    EXPECT_EQ(shown("   "), (QList<int>{17, 9, 200}));
    EXPECT_EQ(shown(" 3d "), (QList<int>{200}));
    EXPECT_TRUE(shown("нет такой").isEmpty());
    EXPECT_EQ(picker.selectedCount(), 1);  // the hidden selection still counts
}

TEST(ExtraTabOptions, TheAnimeSectionSortedElseTheFallback) {
    const QList<SiteCategory> site{{30, 4, 2, "Сёнэн"},   {31, 4, 1, "  Меха "}, {84, 4, 0, "Анонсы"},
                                   {277, 4, 0, "Скрыто"}, {4, 4, 0, "Аниме"},   {32, 5, 0, "Другое"},
                                   {33, 4, 2, "Драма"},   {34, 4, 3, "   "}};
    QList<QPair<int, QString>> got;
    for (const auto& o : extraTabOptionsFrom(site)) got << qMakePair(o.id, o.name);
    EXPECT_EQ(got, (QList<QPair<int, QString>>{{31, "Меха"}, {33, "Драма"}, {30, "Сёнэн"}}));

    EXPECT_TRUE(extraTabOptionsFrom({{84, 4, 0, "Анонсы"}, {9, 1, 0, "Фильмы"}}).isEmpty());
    QStringList fallback;
    for (const auto& o : fallbackExtraTabOptions()) fallback << o.name;
    EXPECT_EQ(fallback, (QStringList{"3D", "Герои", "Овы", "Онгоинги", "Сериалы", "Фильмы"}));
}

TEST(ExtraTabOptions, SummaryTexts) {
    const QHash<int, QString> names{{1, "А"}, {2, "Б"}, {3, "В"}, {4, "Г"}, {5, "Д"}};
    const struct {
        QList<int> ids;
        const char* text;
    } cases[] = {{{}, "Не добавлены"},
                 {{2}, "Б"},
                 {{1, 2, 3}, "А, Б, В"},
                 {{1, 2, 3, 4, 5}, "А, Б, В +2"},
                 {{77, 1}, "Категория 77, А"}};
    for (const auto& c : cases) EXPECT_EQ(extraTabsSummaryText(c.ids, names), QString::fromUtf8(c.text));
}

TEST(NotificationReplies, OnlySuccessCountsAndItemsMustBeMaps) {
    const auto items = [](const char* reply) { return readReleaseSubscriptionsReply(Json::parse(reply)).size(); };
    EXPECT_EQ(items(R"({"status":"success","result":{"items":[{"post_id":1},{"post_id":"2"}]}})"), 2);
    EXPECT_EQ(items(R"({"status":"success","items":[{"post_id":1}]})"), 1);  // no result map: the reply itself
    EXPECT_EQ(items(R"({"status":"success","result":{"items":"none"}})"), 0);
    EXPECT_EQ(items(R"({"status":"success"})"), 0);
    const struct {
        const char* reply;
        const char* message;
    } failures[] = {{R"({"status":"ok","result":{"items":[]}})", "Не удалось получить подписки"},
                    {R"({"status":"error","message":"Нет доступа"})", "Нет доступа"},
                    {R"({"result":{"items":[]}})", "Не удалось получить подписки"},
                    {R"({"status":"success","result":{"items":[{"post_id":1}, 5]}})", "Не удалось получить подписки"}};
    for (const auto& f : failures) {
        try {
            readReleaseSubscriptionsReply(Json::parse(f.reply));
            ADD_FAILURE() << f.reply;
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(f.message))) << e.what();
        }
    }
}

TEST(NotificationReplies, FlagsPostIdsAndEpisodeTexts) {
    for (const char* on : {R"("1")", R"("true")", R"(1)", R"("yes")", R"(" ON ")", R"(true)", R"(2.5)"})
        EXPECT_TRUE(readNotificationFlag(Json::parse(on))) << on;
    for (const char* off : {R"("no")", R"(0)", R"("")", R"(null)", R"("0")", R"(false)", R"([1])"})
        EXPECT_FALSE(readNotificationFlag(Json::parse(off))) << off;

    const struct {
        const char* entry;
        qint64 id;
        const char* episode;
    } rows[] = {{R"({"post_id":7,"next_episode_label":" 5 серия ","current_episode_label":"4"})", 7, "Следующая: 5 серия"},
                {R"({"post_id":"8","current_episode_label":"12 серия"})", 8, "Текущая: 12 серия"},
                {R"({"post_id":9.9})", 9, "Ожидается новая серия"},
                {R"({"post_id":"x"})", 0, "Ожидается новая серия"},
                {R"({"post_id":[1]})", 0, "Ожидается новая серия"}};
    for (const auto& r : rows) {
        const Json entry = Json::parse(r.entry);
        EXPECT_EQ(subscriptionPostId(entry), r.id) << r.entry;
        EXPECT_EQ(subscriptionEpisodeText(entry), QString::fromUtf8(r.episode)) << r.entry;
    }
    EXPECT_EQ(subscriptionTitle(Json::parse(R"({"title":"  "})")), "Без названия");
}

TEST(SettingsSectionLayout, PreviewsTilesAndThresholds) {
    const struct {
        const char* mode;
        const char* kind;
        int columns;
        double aspect;
        double gap;
    } shapes[] = {{"grid2", "grid", 2, 0.72, 8}, {"grid3", "grid", 3, 0.72, 8}, {"grid4", "grid", 4, 0.62, 6},
                  {"grid6", "grid", 6, 0.54, 5}, {"list", "list", 0, 0, 0},     {"description", "description", 0, 0, 0},
                  {"mosaic", "grid", 2, 0.72, 8}};
    for (const auto& s : shapes) {
        const settings::LayoutPreviewShape shape = settings::layoutPreviewShape(s.mode);
        EXPECT_EQ(shape.kind, s.kind) << s.mode;
        EXPECT_EQ(shape.columns, s.columns) << s.mode;
        EXPECT_DOUBLE_EQ(shape.aspect, s.aspect) << s.mode;
        EXPECT_DOUBLE_EQ(shape.gap, s.gap) << s.mode;
    }
    EXPECT_DOUBLE_EQ(settings::layoutPreviewTileAlpha(0), 0.13);
    EXPECT_DOUBLE_EQ(settings::layoutPreviewTileAlpha(5), 0.19);
    EXPECT_DOUBLE_EQ(settings::layoutPreviewTileAlpha(3), 0.13);

    EXPECT_FALSE(settings::chinaTileUsesSwitch(329));
    EXPECT_TRUE(settings::chinaTileUsesSwitch(330));
    EXPECT_FALSE(settings::landscapeRowIsWide(359));
    EXPECT_TRUE(settings::landscapeRowIsWide(360));
    EXPECT_DOUBLE_EQ(settings::launcherIconTileWidth(559), 559);
    EXPECT_DOUBLE_EQ(settings::launcherIconTileWidth(560), 274);

    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double available;
        double width;
    } bubbles[] = {{100, 100}, {120, 120}, {140, 120}, {400, 312}, {inf, 249.6}, {NAN, 249.6}, {-5, 249.6}};
    for (const auto& b : bubbles) EXPECT_NEAR(settings::interfacePreviewBubbleWidth(b.available), b.width, 1e-9) << b.available;

    EXPECT_EQ(settings::scalePercentText(1.234), "123%");
    EXPECT_EQ(settings::scalePercentText(4.0), "300%");
    EXPECT_EQ(settings::scalePercentText(0.1), "50%");
    EXPECT_DOUBLE_EQ(settings::displayedScale(4.0), 3.0);
}

// The playback and general sections' keyed texts, in the three languages.
// The keyed entries the sections show, in every language.
TEST(SettingsSectionTexts, KeyedEntriesInEveryLanguage) {
    const struct {
        const char* key;
        const char* ru;
        const char* uk;
        const char* en;
    } cases[] = {
        {"auto_theme", "Автоматически переключать тему днём/ночью", "Автоматично перемикати тему вдень/вночі",
         "Switch the theme for day and night automatically"},
        {"auto_theme_sub", "Если включено, ручной переключатель останется доступным, но авто-режим будет приоритетным.",
         "Якщо ввімкнено, ручний перемикач залишиться доступним, але авторежим матиме пріоритет.",
         "When on, the manual switch stays available, but the automatic mode takes priority."},
        {"player_internal", "Внутренний", "Внутрішній", "Internal"},
        {"player_voice", "Озвучка / внешний", "Озвучення / зовнішній", "Voice-over / external"},
        {"traffic_saver_sub", "Не загружать тяжёлые превью и скриншоты в списках.",
         "Не завантажувати важкі прев’ю та скриншоти у списках.", "Don't load heavy previews and screenshots in lists."},
        {"appearance", "Оформление", "Оформлення", "Appearance"},
        {"anime_block_screenshots", "Скриншоты", "Скриншоти", "Screenshots"},
        {"pm_mute_except_admin", "Выключить все уведомления ЛС, кроме администрации",
         "Вимкнути всі сповіщення ОП, крім адміністрації",
         "Turn off all private message notifications except from the administration"},
    };
    test::resetServicesWithKeyring(std::make_shared<InMemorySecureStore>());
    runTask(AppSettings::instance().load());
    connectAppLanguage();
    for (const auto& c : cases) {
        const struct {
            const char* locale;
            const char* text;
        } languages[] = {{"ru", c.ru}, {"uk", c.uk}, {"en", c.en}};
        for (const auto& l : languages) {
            runTask(AppSettings::instance().setLocaleCode(QString::fromLatin1(l.locale)));
            EXPECT_EQ(translateKeyedText(QString::fromLatin1(c.key)), QString::fromUtf8(l.text)) << c.key << " " << l.locale;
        }
    }
    runTask(AppSettings::instance().setLocaleCode(QStringLiteral("ru")));
}

class SettingsSectionsViewTest : public ::testing::Test {
protected:
    // No service here: a closed loopback port refuses at once, where the
    // real hosts' lookups waited out a busy machine's resolver and the
    // category picker's fallback came after the test's patience.
    test::LocalMirrors mirrors_{QStringLiteral("http://127.0.0.1:1")};
    void SetUp() override {
        test::resetServicesWithKeyring(std::make_shared<InMemorySecureStore>());
        DeviceSyncController::resetForTesting();
        runTask(AppSettings::instance().load());
        connectAppLanguage();
        test::useSoftwareRendering();
    }
    void TearDown() override { DeviceSyncController::resetForTesting(); }
    // Two panes keep every section's view; the shown one is the visible match.
    static QQuickItem* visibleNamed(QQuickItem* root, const QString& name) {
        if (!root) return nullptr;
        if (root->objectName() == name && root->isVisible()) return root;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = visibleNamed(child, name)) return found;
        }
        return nullptr;
    }
    static QQuickItem* item(test::UiTestWindow& ui, const QString& name) {
        QQuickItem* shown = visibleNamed(ui.window.contentItem(), name);
        return shown ? shown : test::findItem(ui.window.contentItem(), name);
    }
    static QByteArray screen(const char* section) {
        return QByteArray("import QtQuick\nimport Quorvinel.Settings\nSettingsScreen { anchors.fill: parent; initialSection: \"") +
               section + "\" }";
    }
    test::TempAppData appData;
};

TEST_F(SettingsSectionsViewTest, AppearanceWritesThroughTheSettersAndKeepsTheLastSection) {
    test::UiTestWindow ui(QSize(1280, 1600), screen("appearance"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-home-card") != nullptr; }));
    for (const char* key : {"settings-accent-card", "settings-title-page-card", "settings-china-mix-tile",
                            "settings-china-mix-content", "settings-china-mix-copy", "settings-extra-tabs",
                            "settings-layout-preview"})
        EXPECT_TRUE(item(ui, key)) << key;
    EXPECT_TRUE(item(ui, "settings-layout-mode-description")->isVisible());  // a desktop
    for (const char* heading : {"settings-accent-heading", "settings-hide-heading"})
        EXPECT_EQ(item(ui, heading)->property("font").value<QFont>().weight(), QFont::ExtraBold) << heading;
    ASSERT_TRUE(spinUntil([&] { return !ui.root->property("settings").value<SettingsScreenState*>()->extraTabsPickerBusy(); }));
    EXPECT_TRUE(item(ui, "settings-extra-tabs-summary-text")->property("text").toString().contains("Не добавлены"));
    EXPECT_FALSE(item(ui, "settings-extra-tabs-reset")->isEnabled());
    test::saveViewShot(ui.window, "settings-appearance");

    QMetaObject::invokeMethod(item(ui, "settings-accent-3"), "clicked");
    EXPECT_EQ(AppThemeController::instance().accentColor(), QColor::fromRgba(0xFF17BEBB));
    QMetaObject::invokeMethod(item(ui, "settings-layout-mode-grid6"), "clicked");
    EXPECT_EQ(AppSettings::instance().homeLayoutMode(), "grid6");

    // Only Главная left: its switch cannot hide it.
    AppSettings& s = AppSettings::instance();
    s.setShowHomeSectionChina(false);
    s.setShowHomeUserFeedTab(false);
    s.setShowHomeSectionNews(false);
    s.setShowHomeSectionAnnouncements(false);
    s.setShowHomeSectionPreview(false);
    QQuickItem* home = item(ui, "settings-hide-home");
    home->setProperty("checked", true);
    QMetaObject::invokeMethod(home, "toggled");
    EXPECT_TRUE(s.showHomeSectionHome());
    EXPECT_FALSE(home->property("checked").toBool());

    // The picker, offering the built-in list (no server here).
    QMetaObject::invokeMethod(item(ui, "settings-extra-tabs-choose"), "clicked");
    QQuickItem* overlay = ui.window.contentItem()->parentItem() ? ui.window.contentItem()->parentItem() : ui.window.contentItem();
    ASSERT_TRUE(spinUntil([&] { return test::findItem(overlay, "extra-tabs-option-9") != nullptr; }));
    QQuickItem* films = test::findItem(overlay, "extra-tabs-option-9");
    films->setProperty("checked", true);
    QMetaObject::invokeMethod(films, "toggled");
    EXPECT_EQ(test::findItem(overlay, "extra-tabs-picker-counter")->property("text").toString(),
              "Категории из «Аниме» · выбрано 1/5");
    test::saveViewShot(ui.window, "settings-extra-tabs-picker");
    QMetaObject::invokeMethod(test::findItem(overlay, "extra-tabs-picker-apply"), "clicked");
    EXPECT_EQ(s.homeExtraCategoryTabs(), (QList<int>{9}));
    ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-extra-tabs-summary-text")->property("text").toString().contains("Фильмы"); }));
    EXPECT_TRUE(item(ui, "settings-extra-tabs-reset")->isEnabled());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The two panes keep each section's scroll place: choosing the extra home
// tabs (the button turns busy while the categories load, the sheet opens and
// closes) or clearing them leaves the appearance section where the person was,
// and the choose button has the focus again once the sheet is gone.
TEST_F(SettingsSectionsViewTest, TheAppearancePaneKeepsItsScrollPlaceWhenTheExtraTabsChange) {
    test::UiTestWindow ui(QSize(1280, 700), screen("appearance"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* settings = ui.root->property("settings").value<SettingsScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-extra-tabs") != nullptr && !settings->extraTabsPickerBusy(); }));
    QQuickItem* scroll = item(ui, "windows-settings-scroll-appearance");
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(test::nextFrame(ui.window));
    const double room = scroll->property("contentHeight").toDouble() - scroll->height();
    ASSERT_GT(room, 200);
    scroll->setProperty("contentY", room);
    QQuickItem* choose = item(ui, "settings-extra-tabs-choose");
    ASSERT_TRUE(test::click(ui.window, choose));
    QQuickItem* overlay = ui.window.contentItem()->parentItem() ? ui.window.contentItem()->parentItem() : ui.window.contentItem();
    ASSERT_TRUE(spinUntil([&] { return test::findItem(overlay, "extra-tabs-option-9") != nullptr; }));
    EXPECT_DOUBLE_EQ(scroll->property("contentY").toDouble(), room) << "picker open";
    ASSERT_TRUE(test::click(ui.window, test::findItem(overlay, "extra-tabs-option-9")));
    ASSERT_TRUE(test::click(ui.window, test::findItem(overlay, "extra-tabs-picker-apply")));
    ASSERT_TRUE(spinUntil([&] { return AppSettings::instance().homeExtraCategoryTabs() == QList<int>{9}; }));
    ASSERT_TRUE(spinUntil([&] { return !settings->extraTabsPickerBusy(); }));
    ASSERT_TRUE(test::nextFrame(ui.window));
    EXPECT_DOUBLE_EQ(scroll->property("contentY").toDouble(), room) << "picked";
    EXPECT_TRUE(choose->hasActiveFocus());
    ASSERT_TRUE(test::click(ui.window, item(ui, "settings-extra-tabs-reset")));
    ASSERT_TRUE(spinUntil([&] { return AppSettings::instance().homeExtraCategoryTabs().isEmpty(); }));
    ASSERT_TRUE(test::nextFrame(ui.window));
    EXPECT_DOUBLE_EQ(scroll->property("contentY").toDouble(), room) << "cleared";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A section's box cuts what it holds round, as its frame: a row's ink or
// picture at its edge stays inside the corners.
TEST_F(SettingsSectionsViewTest, AGroupBoxClipsItsContentRoundAsItsFrame) {
    test::UiTestWindow ui(QSize(400, 300), "import QtQuick\nimport Quorvinel.Settings\n"
                                           "SettingsGroupBox { width: 300; Rectangle { objectName: \"row\"; height: 40 } }");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* row = test::findItem(ui.root.get(), "row");
    ASSERT_TRUE(row);
    double frameRadius = 0;
    for (QQuickItem* child : ui.root->childItems())
        if (child->inherits("QQuickRectangle")) frameRadius = std::max(frameRadius, child->property("radius").toDouble());
    EXPECT_EQ(frameRadius, 28);
    EXPECT_EQ(test::roundClipRadius(row, ui.root.get()), frameRadius);
    EXPECT_EQ(row->width(), 300 - 2 * 18);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The picker's search field and counter head its list: a long list scrolls
// them away with the rows, so the rows get the sheet's whole height.
TEST_F(SettingsSectionsViewTest, ThePickersSearchAndCounterScrollWithItsList) {
    test::UiTestWindow ui(QSize(640, 520), "import QtQuick\nimport Quorvinel.Settings\n"
                                           "Item { anchors.fill: parent; property ExtraTabsPicker sheet: ExtraTabsPicker {} }");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QVariantList offered;
    for (int id = 1; id <= 30; ++id)
        offered << QVariantMap{{"id", id}, {"name", QStringLiteral("Категория %1").arg(id)}, {"order", id}};
    auto* sheet = ui.root->property("sheet").value<QObject*>();
    ASSERT_TRUE(sheet);
    QMetaObject::invokeMethod(sheet, "ask", Q_ARG(QVariant, offered), Q_ARG(QVariant, QVariantList{3}), Q_ARG(QVariant, 5));
    QQuickItem* overlay = ui.window.contentItem()->parentItem() ? ui.window.contentItem()->parentItem() : ui.window.contentItem();
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    auto* list = qobject_cast<QQuickItem*>(test::findItem(overlay, "extra-tabs-picker-options"));
    ASSERT_TRUE(list);
    ui.window.grabWindow();  // lays the sheet out
    ASSERT_GT(list->property("contentHeight").toDouble(), list->height() + 80);  // it scrolls
    const char* heading[] = {"extra-tabs-picker-search", "extra-tabs-picker-counter"};
    QList<double> before;
    for (const char* name : heading) {
        QQuickItem* item = test::findItem(overlay, name);
        ASSERT_TRUE(item) << name;
        before << item->mapToScene({0, 0}).y();
    }
    EXPECT_TRUE(test::findItem(overlay, "extra-tabs-picker-search")->hasActiveFocus());
    const double top = list->property("contentY").toDouble();
    list->setProperty("contentY", top + 80);
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(test::findItem(overlay, heading[i])->mapToScene({0, 0}).y(), before[i] - 80) << heading[i];
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The extra tabs' buttons, the picker's bottom bar and the notifications'
// retry carry their icons; the picker's "Сбросить" is outlined beside the
// filled "Применить"; the guest hint of the subscriptions is weight 800.
TEST_F(SettingsSectionsViewTest, ButtonsCarryTheirIconsAndTheGuestHintItsWeight) {
    const auto iconOf = [](QQuickItem* button) { return QQmlProperty::read(button, "icon.name").toString(); };
    {
        test::UiTestWindow ui(QSize(1280, 1600), screen("notifications"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-subscriptions-guest") != nullptr; }));
        QQuickItem* retry = item(ui, "settings-subscriptions-retry");
        ASSERT_TRUE(retry);
        EXPECT_EQ(iconOf(retry), "refresh");
        QQuickItem* guest = item(ui, "settings-subscriptions-guest");
        ASSERT_TRUE(guest->isVisible());
        QQuickItem* hint = nullptr;
        for (QQuickItem* child : guest->childItems()) {
            if (child->property("text").toString() == qtTrId("guest_login_hint")) hint = child;
        }
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->property("font").value<QFont>().weight(), QFont::ExtraBold);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    test::UiTestWindow ui(QSize(1280, 1600), screen("appearance"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-extra-tabs-choose") != nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return !ui.root->property("settings").value<SettingsScreenState*>()->extraTabsPickerBusy(); }));
    QMetaObject::invokeMethod(item(ui, "settings-extra-tabs-choose"), "clicked");
    QQuickItem* overlay = ui.window.contentItem()->parentItem() ? ui.window.contentItem()->parentItem() : ui.window.contentItem();
    ASSERT_TRUE(spinUntil([&] { return test::findItem(overlay, "extra-tabs-picker-apply") != nullptr; }));
    const struct {
        QQuickItem* button;
        const char* name;
        const char* icon;
    } buttons[] = {{item(ui, "settings-extra-tabs-choose"), "settings-extra-tabs-choose", "playlist_add"},
                   {item(ui, "settings-extra-tabs-reset"), "settings-extra-tabs-reset", "restart_alt"},
                   {test::findItem(overlay, "extra-tabs-picker-reset"), "extra-tabs-picker-reset", "restart_alt"},
                   {test::findItem(overlay, "extra-tabs-picker-apply"), "extra-tabs-picker-apply", "check"}};
    for (const auto& b : buttons) {
        ASSERT_TRUE(b.button) << b.name;
        EXPECT_EQ(iconOf(b.button), b.icon) << b.name;
    }
    EXPECT_TRUE(test::findItem(test::findItem(overlay, "extra-tabs-picker-reset"), "homeOutlinedButtonOutline"));
    // Each row's check box stands in front of its name.
    ASSERT_TRUE(spinUntil([&] { return test::findItem(overlay, "extra-tabs-option-9") != nullptr; }));
    QQuickItem* row = test::findItem(overlay, "extra-tabs-option-9");
    QQuickItem* box = row->property("indicator").value<QQuickItem*>();
    ASSERT_TRUE(box);
    EXPECT_LT(box->x() + box->width(), row->width() / 2);
    EXPECT_EQ(test::findItem(overlay, "extra-tabs-picker-counter")->property("font").value<QFont>().weight(), QFont::ExtraBold);
    test::saveViewShot(ui.window, "settings-extra-tabs-picker-buttons");
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(SettingsSectionsViewTest, TheScaleIsStoredOnceOnRelease) {
    test::UiTestWindow ui(QSize(1280, 1400), screen("screen"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-interface-scale") != nullptr; }));
    for (const char* key : {"settings-landscape-launch-internal", "settings-landscape-launch-voice-switch",
                            "settings-landscape-launch-internal-wide", "settings-font-preview", "settings-interface-preview"})
        EXPECT_TRUE(item(ui, key)) << key;
    EXPECT_FALSE(item(ui, "settings-scale-reset")->isEnabled());

    int writes = 0;
    QObject::connect(&AppSettings::instance(), &AppSettings::interfaceScaleChanged, [&] { ++writes; });
    QQuickItem* slider = item(ui, "settings-interface-scale");
    QQuickItem* percent = item(ui, "settings-interface-scale-percent");
    const std::optional<QPointF> grip = test::settledPoint(ui.window, slider, QPointF(slider->width() * 0.2, slider->height() / 2));
    ASSERT_TRUE(grip);
    const QPointF handle = *grip;
    QTest::mousePress(&ui.window, Qt::LeftButton, Qt::NoModifier, handle.toPoint());
    for (int i = 1; i <= 8; ++i) QTest::mouseMove(&ui.window, (handle + QPointF(slider->width() * 0.05 * i, 0)).toPoint());
    QCoreApplication::processEvents();
    EXPECT_EQ(writes, 0);  // the drag only moves the shown value
    EXPECT_NE(percent->property("text").toString(), "100%");
    const QString shown = percent->property("text").toString();
    QTest::mouseRelease(&ui.window, Qt::LeftButton, Qt::NoModifier, (handle + QPointF(slider->width() * 0.4, 0)).toPoint());
    ASSERT_TRUE(spinUntil([&] { return writes == 1; }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(writes, 1);
    EXPECT_GT(AppSettings::instance().interfaceScale(), 1.0);
    EXPECT_EQ(percent->property("text").toString(), settings::scalePercentText(AppSettings::instance().interfaceScale()));
    EXPECT_FALSE(shown.isEmpty());

    QQuickItem* reset = item(ui, "settings-scale-reset");
    ASSERT_TRUE(spinUntil([&] { return reset->isEnabled(); }));
    QMetaObject::invokeMethod(reset, "clicked");
    ASSERT_TRUE(spinUntil([&] { return AppSettings::instance().interfaceScale() == 1.0; }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(SettingsSectionsViewTest, PlaybackAndGeneralShowTheirValues) {
    test::UiTestWindow ui(QSize(1280, 1200), screen("playback"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("settings").value<SettingsScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-playback-card") != nullptr; }));
    QMetaObject::invokeMethod(item(ui, "settings-segment-1080"), "clicked");
    EXPECT_EQ(AppSettings::instance().defaultQuality(), "1080");
    state->selectSection("general");
    ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-launcher-icon-light") != nullptr; }));
    EXPECT_TRUE(item(ui, "settings-version-check"));  // wide: the button ends the row
    // After the pane's switch.
    ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-launcher-icon-light-status")->isVisible(); }));
    EXPECT_EQ(item(ui, "settings-version-check")->property("text").toString(), "Проверить обновления");
    // The version name and, in brackets, the build number.
    EXPECT_EQ(item(ui, "settings-version-value")->property("text").toString(),
              BuildSettings::version() + " (" + BuildSettings::buildNumber() + ")");
    EXPECT_TRUE(item(ui, "settings-launcher-icon-dark-hint")->isVisible());
    EXPECT_EQ(item(ui, "settings-launcher-icon-dark-hint")->property("font").value<QFont>().weight(), QFont::ExtraBold);
    for (const char* variant : {"light", "dark"}) {  // the packaged pictures, not the tinted fallback
        QQuickItem* preview = item(ui, QStringLiteral("settings-launcher-icon-%1-preview").arg(variant));
        ASSERT_TRUE(preview) << variant;
        EXPECT_TRUE(spinUntil([&] { return preview->property("status").toInt() == 1; })) << variant;  // Image.Ready
        EXPECT_TRUE(preview->isVisible()) << variant;
        EXPECT_DOUBLE_EQ(test::roundClipRadius(preview), 16) << variant << ": cut to its box's corners";
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(SettingsSectionsViewTest, ACompactWindowStacksTheVersionAndItsButton) {
    test::UiTestWindow ui(QSize(900, 1000), screen("general"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-version-compact") != nullptr; }));
    QQuickItem* block = item(ui, "settings-version-compact");
    QQuickItem* button = item(ui, "settings-version-check-compact");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_DOUBLE_EQ(button->width(), block->width());  // the whole width, under the version
    EXPECT_EQ(item(ui, "settings-version-title-compact")->property("font").value<QFont>().weight(), QFont::ExtraBold);
    EXPECT_EQ(item(ui, "settings-version-value-compact")->property("text").toString(),
              BuildSettings::version() + " (" + BuildSettings::buildNumber() + ")");
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The pre-sync check sits inside its insets: 10 (compact, under 520 wide)
// or 24 beside it, 20 above and below from 680 high, else 8; at most 600
// wide, 300..720 high, 300..390 with nothing to change.
TEST_F(SettingsSectionsViewTest, TheSyncCheckDialogKeepsItsInsets) {
    const struct {
        int width, height, rows;
        double dialogWidth, dialogHeight;
    } cases[] = {{1280, 1000, 2, 600, 720}, {1280, 700, 2, 600, 660}, {1280, 600, 2, 600, 584},
                 {1280, 320, 2, 600, 304},  {1280, 600, 0, 600, 390}, {400, 800, 0, 380, 390},
                 {400, 500, 3, 380, 484},   {1280, 200, 0, 600, 300}};
    for (const auto& c : cases) {
        const QByteArray qml = QByteArray("import QtQuick\nimport Quorvinel.Settings\nItem {\n  anchors.fill: parent\n"
                                          "  property var dialog: check\n"
                                          "  DeviceSyncPreviewDialog { id: check; rows: Array.from({ length: ") +
                               QByteArray::number(c.rows) +
                               " }, (_, i) => ({ title: \"t\" + i, account: \"a\", after: \"b\", caption: \"c\", kept: false })) }\n}";
        test::UiTestWindow ui(QSize(c.width, c.height), qml);
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* dialog = ui.root->property("dialog").value<QObject*>();
        ASSERT_TRUE(dialog);
        QMetaObject::invokeMethod(dialog, "open");
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + std::to_string(c.rows);
        EXPECT_DOUBLE_EQ(dialog->property("width").toDouble(), c.dialogWidth) << where;
        EXPECT_DOUBLE_EQ(dialog->property("height").toDouble(), c.dialogHeight) << where;
        if (c.rows > 0) {
            test::saveViewShot(ui.window, QStringLiteral("sync-check-%1x%2").arg(c.width).arg(c.height));
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << where << ui.loader.warnings().join('\n').toStdString();
    }
}

}  // namespace
}  // namespace quorvinel
