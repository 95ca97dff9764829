// The TV settings screen: its labels and rows read from the settings, the
// choice dialog's outcomes, the dark theme rule, the update row while a check
// runs, the support actions over a fake launcher and clipboard, and the view
// walked with the remote's keys.

#include "settings/tv/tv_settings_screen_state.h"

#include "core/app_language.h"
#include "core/build_settings.h"
#include "core/external_url_launcher.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/quick_test_window.h"
#include "core/users/user_account.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

// Stands in for a dialog: visible until closed, counting the closes.
class FakeDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible MEMBER visible)
public:
    bool visible = true;
    int closes = 0;
    Q_INVOKABLE void close() {
        visible = false;
        ++closes;
    }
};

class TvSettingsScreenTest : public ::testing::Test {
protected:
    // Each test's own stored settings, also when tests run side by side.
    test::TempAppData appData;
    void SetUp() override {
        test::resetServicesWithKeyring(std::make_shared<InMemorySecureStore>());
        runTask(AppSettings::instance().load());
        connectAppLanguage();
    }
    void TearDown() override {
        TvSettingsScreenState::setSeamsForTesting({});
        setExternalUrlLauncherForTesting(nullptr);
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        test::resetServicesWithKeyring(std::make_shared<InMemorySecureStore>());
    }
    void signIn(qint64 id, const char* name) {
        Json map = Json::object();
        map["user_id"] = id;
        map["name"] = name;
        map["hash"] = "hash";
        ASSERT_TRUE(runTask(UserSession::instance().save(UserAccount::fromJson(map))));
    }
    static QVariantMap rowOf(const TvSettingsScreenState& state, const QString& action) {
        for (const QVariant& section : state.sections()) {
            for (const QVariant& row : section.toMap().value("rows").toList()) {
                if (row.toMap().value("action") == action) return row.toMap();
            }
        }
        return {};
    }
    static QStringList titles(const TvSettingsScreenState& state) {
        QStringList out;
        for (const QVariant& section : state.sections()) {
            out << "# " + section.toMap().value("title").toString();
            for (const QVariant& row : section.toMap().value("rows").toList()) out << row.toMap().value("title").toString();
        }
        return out;
    }
};

TEST_F(TvSettingsScreenTest, ValueLabelsFallBackForUnknownValues) {
    struct Case {
        QString (*label)(const QString&);
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {&TvSettingsScreenState::languageLabel, "uk", "Українська"},
        {&TvSettingsScreenState::languageLabel, "de", "Русский"},
        {&TvSettingsScreenState::playerModeLabel, "native", "Нативный"},
        {&TvSettingsScreenState::playerModeLabel, "internal", "Основной"},
        {&TvSettingsScreenState::playerModeLabel, "odd", "Авто"},
        {&TvSettingsScreenState::qualityLabel, "720", "720p"},
        {&TvSettingsScreenState::qualityLabel, "auto", "Авто"},
        {&TvSettingsScreenState::sidebarModeLabel, "icons_only", "Только иконки"},
        {&TvSettingsScreenState::sidebarModeLabel, "wide", "С иконками"},
        {&TvSettingsScreenState::chatOrderLabel, "top", "Вверху"},
        {&TvSettingsScreenState::chatOrderLabel, "", "Внизу"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.label(c.value), QString::fromUtf8(c.shown)) << c.value;
}

TEST_F(TvSettingsScreenTest, TabsListTheirRowsInOrderAndFollowTheSettings) {
    TvSettingsScreenState::Seams seams;
    seams.readVersion = [] { return std::optional<QString>(); };
    TvSettingsScreenState::setSeamsForTesting(seams);
    TvSettingsScreenState state;
    state.start();
    EXPECT_EQ(state.selectedTab(), "main");
    EXPECT_EQ(titles(state),
              (QStringList{"# Общие", "Язык приложения", "Автотема", "Тёмная тема", "Новые сообщения в чатах",
                           "# TV-плеер", "Режим плеера", "Качество по умолчанию", "Автопереход к следующей серии",
                           "# Информация и обновления", "Сборка", "Версия", "Проверить обновления", "# Поддержка",
                           "Поддержка TV-сборки", "Сообщить об ошибке", "Мы в Telegram", "Поблагодарить"}));
    EXPECT_EQ(state.versionText(), "—") << "no version read";
    EXPECT_EQ(rowOf(state, "pick:quality").value("value"), "Авто");

    QSignalSpy changed(&state, &TvSettingsScreenState::changed);
    AppSettings::instance().setTvDefaultQuality(" 1080 ");
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(rowOf(state, "pick:quality").value("value"), "1080p");

    state.selectTab("customization");
    EXPECT_EQ(titles(state), (QStringList{"# Оформление", "Второй основной цвет", "# Боковое меню", "Вид бокового меню",
                                          "# Главная", "Показывать «Недавно просмотренные»", "# Страница аниме",
                                          "Показывать описание", "Показывать героев", "Показывать скриншоты"}));
    EXPECT_EQ(rowOf(state, "pick:sidebar").value("value"), "С иконками");
    const QVariantList swatches = state.accentSwatches();
    ASSERT_EQ(swatches.size(), 12);
    EXPECT_TRUE(swatches[0].toMap().value("selected").toBool());
    state.pickAccent(quint32(swatches[5].toMap().value("argb").toDouble()));
    EXPECT_FALSE(state.accentSwatches()[0].toMap().value("selected").toBool());
    EXPECT_TRUE(state.accentSwatches()[5].toMap().value("selected").toBool());

    state.activate("switch:screenshots");
    EXPECT_FALSE(AppSettings::instance().showAnimeScreenshotsBlock());
    EXPECT_EQ(rowOf(state, "switch:screenshots").value("value"), "Выкл");
}

TEST_F(TvSettingsScreenTest, PickerWritesOnlyAChosenValue) {
    std::optional<QString> answer;
    QStringList asked;
    TvSettingsScreenState::Seams seams;
    seams.pickOption = [&](QString title, QVariantList options, QString current) -> Task<std::optional<QString>> {
        asked << title + " " + QString::number(options.size()) + " " + current;
        co_return answer;
    };
    TvSettingsScreenState::setSeamsForTesting(seams);
    TvSettingsScreenState state;
    QSignalSpy sidebar(&AppSettings::instance(), &AppSettings::tvSidebarModeChanged);

    answer.reset();  // dismissed
    state.activate("pick:sidebar");
    answer = "icons";  // the current one
    state.activate("pick:sidebar");
    EXPECT_EQ(sidebar.count(), 0);
    answer = "icons_only";
    state.activate("pick:sidebar");
    EXPECT_EQ(sidebar.count(), 1);
    EXPECT_EQ(AppSettings::instance().tvSidebarMode(), "icons_only");
    EXPECT_EQ(asked.value(0), "Вид бокового меню 3 icons");

    answer = "480";
    state.activate("pick:quality");
    EXPECT_EQ(AppSettings::instance().tvDefaultQuality(), "480");
    EXPECT_EQ(asked.value(3), "Качество TV-плеера 5 auto");
}

TEST_F(TvSettingsScreenTest, DarkThemeTurnsAutoByTimeOffFirst) {
    AppThemeController& theme = AppThemeController::instance();
    theme.setDark(false);
    theme.setAutoByTime(true);
    TvSettingsScreenState state;
    EXPECT_EQ(rowOf(state, "switch:darkTheme").value("subtitle"), "Отключите автотему, чтобы переключать вручную.");
    const bool wasDark = theme.isDark();
    state.activate("switch:darkTheme");
    EXPECT_FALSE(theme.autoByTime());
    EXPECT_EQ(theme.isDark(), !wasDark);
    EXPECT_EQ(rowOf(state, "switch:darkTheme").value("subtitle"), "Переключает светлую и тёмную тему вручную.");
}

TEST_F(TvSettingsScreenTest, UpdateRowTakesNoActionWhileACheckRuns) {
    Completer<void> release;
    int checks = 0;
    TvSettingsScreenState::Seams seams;
    seams.checkForUpdate = [&](QPointer<QQuickItem>, std::function<void(QString)>) -> Task<void> {
        ++checks;
        co_await release.task();
    };
    TvSettingsScreenState::setSeamsForTesting(seams);
    TvSettingsScreenState state;
    state.activate("update");
    EXPECT_TRUE(state.updateCheckRunning());
    EXPECT_TRUE(rowOf(state, "update").isEmpty()) << "the running row has no action";
    runTask(state.checkForUpdate());  // a second check does nothing
    EXPECT_EQ(checks, 1);
    release.complete();
    ASSERT_TRUE(spinUntil([&] { return !state.updateCheckRunning(); }));
    EXPECT_EQ(rowOf(state, "update").value("value"), "Проверить");
}

TEST_F(TvSettingsScreenTest, SupportMailTriesTheAppThenWebMailThenCopiesTheAddress) {
    const QString email = BuildSettings::supportEmail();
    const QString subject = "Quorvinel TV — сообщение об ошибке";
    EXPECT_EQ(TvSettingsScreenState::supportMailtoUrl("a@b.invalid", subject),
              "mailto:a@b.invalid?subject=Quorvinel+TV+%E2%80%94+%D1%81%D0%BE%D0%BE%D0%B1%D1%89%D0%B5%D0%BD%D0%B8%D0%B5+"
              "%D0%BE%D0%B1+%D0%BE%D1%88%D0%B8%D0%B1%D0%BA%D0%B5");
    EXPECT_EQ(TvSettingsScreenState::webMailComposeUrl("https://mail.invalid/c", "a+b@c.invalid", "A b"),
              "https://mail.invalid/c?view=cm&fs=1&to=a%2Bb%40c.invalid&su=A%20b");

    struct Case {
        int opensAccepted;  // how many launches answer true, from the first
        int launches;
        bool copied;
    };
    for (const Case c : {Case{1, 1, false}, Case{0, 2, false}, Case{-1, 2, true}}) {
        QStringList opened;
        setExternalUrlLauncherForTesting([&](const QUrl& url) {
            opened << url.toString(QUrl::FullyEncoded);
            if (c.opensAccepted == 1) return opened.size() == 1;
            if (c.opensAccepted == 0) return opened.size() == 2;
            return false;
        });
        QGuiApplication::clipboard()->setText("before");
        TvSettingsScreenState state;
        QSignalSpy toasts(&state, &TvSettingsScreenState::noticeRequested);
        FakeDialog dialog;
        state.writeSupportMail(&dialog);
        ASSERT_TRUE(spinUntil([&] { return opened.size() == c.launches && (!c.copied || toasts.count() == 1); }));
        EXPECT_EQ(dialog.closes, 1);
        EXPECT_TRUE(opened[0].startsWith("mailto:" + email + "?subject=Quorvinel+TV+")) << opened[0].toStdString();
        if (c.launches == 2) {
            EXPECT_EQ(opened[1], BuildSettings::webMailComposePage() + "?view=cm&fs=1&to=" +
                                     QUrl::toPercentEncoding(email) + "&su=" + QUrl::toPercentEncoding(subject));
        }
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied ? email : "before");
        if (c.copied) EXPECT_EQ(toasts.at(0).at(0).toString(), "Не удалось открыть почту. Адрес скопирован: " + email);
        state.writeSupportMail(&dialog);  // already closed: not closed again
        EXPECT_EQ(dialog.closes, 1);
        spinUntil([&] { return opened.size() > c.launches; });
    }
}

TEST_F(TvSettingsScreenTest, SupportConversationNeedsASignedInUser) {
    QList<QPair<qint64, QString>> conversations;
    TvSettingsScreenState::Seams seams;
    seams.openConversation = [&](qint64 id, QString name) -> Task<void> {
        conversations << qMakePair(id, name);
        co_return;
    };
    TvSettingsScreenState::setSeamsForTesting(seams);
    TvSettingsScreenState state;
    QSignalSpy toasts(&state, &TvSettingsScreenState::noticeRequested);
    FakeDialog guestDialog;
    state.writeToSupportAccount(&guestDialog);
    EXPECT_EQ(guestDialog.closes, 0) << "the dialog stays open for a guest";
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts.at(0).at(0).toString(), translateKeyedText("guest_login_hint"));
    EXPECT_TRUE(conversations.isEmpty());

    signIn(7, "viewer");
    FakeDialog dialog;
    state.writeToSupportAccount(&dialog);
    ASSERT_TRUE(spinUntil([&] { return conversations.size() == 1; }));
    EXPECT_EQ(dialog.closes, 1);
    EXPECT_EQ(conversations[0], qMakePair(BuildSettings::supportAccountId(), QString("Поддержка Quorvinel")));
}

TEST_F(TvSettingsScreenTest, LoginCopyAndLinksCloseTheDialogFirst) {
    QStringList opened;
    setExternalUrlLauncherForTesting([&](const QUrl& url) {
        opened << url.toString();
        return false;
    });
    TvSettingsScreenState state;
    QSignalSpy toasts(&state, &TvSettingsScreenState::noticeRequested);
    FakeDialog empty;
    state.copyLogin(&empty, "");
    EXPECT_EQ(empty.closes, 0);
    EXPECT_EQ(toasts.count(), 0) << "an empty login copies nothing";

    FakeDialog dialog;
    state.copyLogin(&dialog, "viewer");
    EXPECT_EQ(dialog.closes, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "viewer");
    EXPECT_EQ(toasts.at(0).at(0).toString(), "Скопировано");

    FakeDialog donation;
    state.openLinkFromDialog(&donation, BuildSettings::donateBoostyLink());
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 2; }));
    EXPECT_EQ(donation.closes, 1);
    EXPECT_EQ(opened, QStringList{BuildSettings::donateBoostyLink()});
    EXPECT_EQ(toasts.at(1).at(0).toString(), "Не удалось открыть ссылку.");
    runTask(state.openLink("javascript:alert(1)"));
    EXPECT_EQ(opened.size(), 1) << "only web links leave the app";
}

class TvSettingsScreenViewTest : public TvSettingsScreenTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    static QString focused(test::UiTestWindow& ui) {
        QQuickItem* item = ui.window.activeFocusItem();
        return item ? item->objectName() : QString();
    }
    QQuickItem* item(test::UiTestWindow& ui, const QString& name) { return test::findItem(ui.window.contentItem(), name); }
};

TEST_F(TvSettingsScreenViewTest, RemoteMovesThroughTabsRowsAndTheReportDialog) {
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    test::UiTestWindow ui(QSize(1920, 1080),
                          "import QtQuick\nimport Quorvinel.Settings\nTvSettingsScreen { anchors.fill: parent }");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ui.window.requestActivate();
    ASSERT_TRUE(spinUntil([&] { return focused(ui) == "tvSettingsBack"; }));
    EXPECT_TRUE(item(ui, "tvSettingsRow_pick:language"));
    EXPECT_FALSE(item(ui, "tvSettingsRow_pick:sidebar"));
    test::saveViewShot(ui.window, "tv-settings");

    // The arrows move by place: Down from the back button goes to the first
    // row below, Up to the tab over it, Right along the tab row; with nothing
    // that way focus stays.
    const struct Step {
        Qt::Key key;
        const char* lands;
    } steps[] = {
        {Qt::Key_Down, "tvSettingsRow_pick:language"}, {Qt::Key_Left, "tvSettingsRow_pick:language"},
        {Qt::Key_Up, "tvSettingsTabMain"},             {Qt::Key_Left, "tvSettingsBack"},
        {Qt::Key_Right, "tvSettingsTabMain"},          {Qt::Key_Right, "tvSettingsTabCustomization"},
        {Qt::Key_Right, "tvSettingsTabCustomization"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&ui.window, step.key);
        EXPECT_EQ(focused(ui), step.lands) << step.key;
    }
    QTest::keyClick(&ui.window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return item(ui, "tvSettingsRow_pick:sidebar") != nullptr; }));
    EXPECT_TRUE(item(ui, "tvSettingsSwatch11"));
    // The swatches share no column with the right-hand tab: Down reaches the
    // side menu row, Up from there the swatch nearest its middle, and one
    // Down leaves the strip again.
    QTest::keyClick(&ui.window, Qt::Key_Down);
    EXPECT_EQ(focused(ui), "tvSettingsRow_pick:sidebar");
    QTest::keyClick(&ui.window, Qt::Key_Up);
    EXPECT_EQ(focused(ui), "tvSettingsSwatch11");
    QTest::keyClick(&ui.window, Qt::Key_Down);
    EXPECT_EQ(focused(ui), "tvSettingsRow_pick:sidebar");
    QTest::keyClick(&ui.window, Qt::Key_Up);
    test::saveViewShot(ui.window, "tv-settings-customization");
    QTest::keyClick(&ui.window, Qt::Key_Left);
    QTest::keyClick(&ui.window, Qt::Key_Return);
    EXPECT_EQ(AppThemeController::instance().accentArgb(), 0xFF7A581Au);
    EXPECT_EQ(focused(ui), "tvSettingsSwatch10") << "the picked swatch keeps focus";
    // The focus border is drawn around the card: it shows only where the
    // card reaches beyond its colour disc.
    QQuickItem* swatch = item(ui, "tvSettingsSwatch10");
    QQuickItem* disc = test::findItem(swatch, "tvSettingsSwatchDisc");
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->width(), 58);
    EXPECT_GE(swatch->width() - disc->width(), 2 * 3.0) << "the focus border would hide under the disc";

    QTest::keyClick(&ui.window, Qt::Key_Up);
    EXPECT_EQ(focused(ui), "tvSettingsTabMain");
    QTest::keyClick(&ui.window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return item(ui, "tvSettingsRow_report") != nullptr; }));
    // Info rows take no focus: Down from "Автопереход" lands on the update row.
    item(ui, "tvSettingsRow_switch:autoplay")->forceActiveFocus();
    QTest::keyClick(&ui.window, Qt::Key_Down);
    EXPECT_EQ(focused(ui), "tvSettingsRow_update");

    // The quality picker: focus on the current option, a choice writes it,
    // the back key writes nothing.
    item(ui, "tvSettingsRow_pick:quality")->forceActiveFocus();
    QTest::keyClick(&ui.window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return focused(ui) == "tvChoice_auto"; })) << focused(ui).toStdString();
    test::saveViewShot(ui.window, "tv-settings-choice");
    QTest::keyClick(&ui.window, Qt::Key_Down);
    EXPECT_EQ(focused(ui), "tvChoice_1080");
    QTest::keyClick(&ui.window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return AppSettings::instance().tvDefaultQuality() == "1080"; }));
    item(ui, "tvSettingsRow_pick:quality")->forceActiveFocus();
    QTest::keyClick(&ui.window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return focused(ui) == "tvChoice_1080"; }));
    QTest::keyClick(&ui.window, Qt::Key_Down);
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !item(ui, "tvChoice_720") || !item(ui, "tvChoice_720")->isVisible(); }));
    EXPECT_EQ(AppSettings::instance().tvDefaultQuality(), "1080");

    item(ui, "tvSettingsRow_report")->forceActiveFocus();
    QTest::keyClick(&ui.window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return focused(ui) == "tvReportBack"; }));
    QTest::keyClick(&ui.window, Qt::Key_Down);
    EXPECT_EQ(focused(ui), "tvReportPm");
    test::saveViewShot(ui.window, "tv-settings-report");
    // "Скопировать почту" puts the address on the clipboard and leaves the dialog open.
    QGuiApplication::clipboard()->setText("before");
    item(ui, "tvReportCopyMail")->forceActiveFocus();
    QTest::keyClick(&ui.window, Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), BuildSettings::supportEmail());
    EXPECT_EQ(focused(ui), "tvReportCopyMail");
    EXPECT_TRUE(item(ui, "tvReportCopyMail")->isVisible());
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !item(ui, "tvReportPm") || !item(ui, "tvReportPm")->isVisible(); }));

    item(ui, "tvSettingsRow_donate")->forceActiveFocus();
    QTest::keyClick(&ui.window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return focused(ui) == "tvDonationRow0"; }));
    EXPECT_EQ(item(ui, "tvDonationLogin")->property("text").toString(), "Логин: —");
    EXPECT_FALSE(item(ui, "tvDonationCopyLogin")->isEnabled());
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !item(ui, "tvDonationRow0") || !item(ui, "tvDonationRow0")->isVisible(); }));

    // "Тёмная тема" by key: the dark look of the same rows.
    item(ui, "tvSettingsRow_switch:darkTheme")->forceActiveFocus();
    QTest::keyClick(&ui.window, Qt::Key_Return);
    EXPECT_TRUE(AppThemeController::instance().isDark());
    EXPECT_EQ(focused(ui), "tvSettingsRow_switch:darkTheme") << "a toggle keeps the row focused";
    test::saveViewShot(ui.window, "tv-settings-dark");
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// Both support dialogs in a window too low for their content, light and dark:
// the content scrolls under the title line, Down brings every item it reaches
// into sight and ends on the one action "Закрыть", which never scrolls away.
TEST_F(TvSettingsScreenViewTest, SupportDialogsScrollUnderTheirTitleAndKeepTheirCloseActionInSight) {
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    AppThemeController::instance().setAutoByTime(false);
    const struct {
        const char* row;
        const char* body;
        const char* first;
        const char* last;  // the content's last control, out of sight at first
        const char* close;
        const char* shot;
    } dialogs[] = {
        {"tvSettingsRow_report", "tvReportBody", "tvReportBack", "tvReportCopyMail", "tvReportClose",
         "tv-settings-report-low"},
        {"tvSettingsRow_donate", "tvDonationBody", "tvDonationRow0", "tvDonationOpenPage", "tvDonationClose",
         "tv-settings-donate-low"},
    };
    // Where an item lies in the scene, leaving out its own focus zoom.
    const auto place = [](QQuickItem* item) {
        return item->parentItem()->mapRectToScene(QRectF(item->x(), item->y(), item->width(), item->height()));
    };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        test::UiTestWindow ui(QSize(1280, 440),
                              "import QtQuick\nimport Quorvinel.Settings\nTvSettingsScreen { anchors.fill: parent }");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        ui.window.requestActivate();
        ASSERT_TRUE(spinUntil([&] { return item(ui, "tvSettingsRow_report") != nullptr; }));
        for (const auto& d : dialogs) {
            SCOPED_TRACE(d.body);
            item(ui, d.row)->forceActiveFocus();
            QTest::keyClick(&ui.window, Qt::Key_Return);
            ASSERT_TRUE(spinUntil([&] { return focused(ui) == d.first; })) << focused(ui).toStdString();
            QQuickItem* body = item(ui, d.body);
            QQuickItem* close = item(ui, d.close);
            ASSERT_TRUE(body && close);
            const QRectF room = place(body);
            ASSERT_GT(place(item(ui, d.last)).bottom(), room.bottom()) << "the content overflows";
            EXPECT_TRUE(room.contains(place(close))) << "the action is in sight before any scrolling";
            test::saveViewShot(ui.window, QString(d.shot) + (dark ? "-dark" : "-light"));
            for (int steps = 0; focused(ui) != d.close && steps < 12; ++steps) {
                QTest::keyClick(&ui.window, Qt::Key_Down);
                QQuickItem* now = ui.window.activeFocusItem();
                ASSERT_TRUE(now);
                const QRectF at = place(now);
                EXPECT_GE(at.top(), room.top()) << focused(ui).toStdString();
                EXPECT_LE(at.bottom(), room.bottom()) << focused(ui).toStdString();
            }
            ASSERT_EQ(focused(ui), d.close);
            EXPECT_TRUE(room.contains(place(close)));
            QTest::keyClick(&ui.window, Qt::Key_Return);
            ASSERT_TRUE(spinUntil([&] { return !item(ui, d.close) || !item(ui, d.close)->isVisible(); }));
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// A subtitle shows only when it is more than white space.
TEST_F(TvSettingsScreenViewTest, ARowShowsItsSubtitleOnlyWhenItIsNotBlank) {
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    const struct {
        const char* subtitle;
        bool shown;
    } cases[] = {{"", false}, {"   ", false}, {"\\n\\t", false}, {"Открыть", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtitle);
        test::UiTestWindow ui(QSize(600, 200), QStringLiteral("import QtQuick\nimport Quorvinel.Settings\n"
                                                              "TvSettingsRow { width: 500; title: \"Версия\"; subtitle: \"%1\" }")
                                                   .arg(QString::fromUtf8(c.subtitle))
                                                   .toUtf8());
        ASSERT_TRUE(ui.root);
        QQuickItem* subtitle = item(ui, "tvSettingsRowSubtitle");
        ASSERT_TRUE(subtitle);
        EXPECT_EQ(subtitle->isVisible(), c.shown);
    }
}

TEST_F(TvSettingsScreenViewTest, TabLabelsStayInsideTheirButtonsInTwoLinesAtMost) {
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    test::UiTestWindow ui(QSize(400, 700),
                          "import QtQuick\nimport Quorvinel.Settings\nTvSettingsScreen { anchors.fill: parent }");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    for (const char* name : {"tvSettingsTabMain", "tvSettingsTabCustomization"}) {
        QQuickItem* tab = item(ui, name);
        ASSERT_TRUE(tab) << name;
        QQuickItem* label = test::findItem(tab, "tvSettingsTabLabel");
        ASSERT_TRUE(label) << name;
        const QRectF box = label->mapRectToItem(tab, QRectF(0, 0, label->width(), label->height()));
        EXPECT_GE(box.left(), 0) << name;
        EXPECT_LE(box.right(), tab->width()) << name;
        EXPECT_LE(label->property("lineCount").toInt(), 2) << name;
    }
}

// The TV settings screen's state as its view makes it: nothing starts
// before the screen shows, the main tab first, and its back button's name.
TEST_F(TvSettingsScreenTest, ScreenStateConstruction) {
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"TvSettingsScreen", test::make<TvSettingsScreenState>,
         {{"selectedTab", QStringLiteral("main")}, {"updateCheckRunning", false}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Settings/TvSettingsScreen.qml"))},
         {"tvSettingsBack"}},
    });
}

// The TV settings screen starts on its back button, a fresh node each time.
using FocusLabels = TvSettingsScreenViewTest;

TEST_F(FocusLabels, TheTvSettingsScreenStartsOnItsBackButtonEachTimeItOpens) {
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        test::UiTestWindow ui(QSize(1920, 1080),
                              "import QtQuick\nimport Quorvinel.Settings\nTvSettingsScreen { anchors.fill: parent }");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        ui.window.requestActivate();
        EXPECT_TRUE(spinUntil([&] { return focused(ui) == "tvSettingsBack"; })) << focused(ui).toStdString();
        QQuickItem* back = item(ui, "tvSettingsBack");
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->hasActiveFocus());
    }
}

}  // namespace
}  // namespace quorvinel

#include "tv_settings_screen_test.moc"
