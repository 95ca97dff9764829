#include "settings/tv/tv_settings_screen_state.h"

#include "core/boot/cache_version_check.h"
#include "core/build_settings.h"
#include "core/errors.h"
#include "core/external_url_launcher.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/awaited_dialog.h"
#include "settings/settings_screen_hooks.h"
#include "shell/root/root_pages.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QUrl>

namespace quorvinel {
namespace {

const QString kTvLinkFailed = QStringLiteral("Не удалось открыть ссылку.");
const QString kSupportPeerName = QStringLiteral("Поддержка Quorvinel");
const QString kMailSubject = QStringLiteral("Quorvinel TV — сообщение об ошибке");

constexpr quint32 kAccentPalette[] = {0xFF4699DF, 0xFF7C5CFF, 0xFFE76FAD, 0xFF17BEBB, 0xFF2FBF71, 0xFFFFA62B,
                                      0xFFE05D44, 0xFFC4CF19, 0xFF9A0B25, 0xFFCF198F, 0xFF7A581A, 0xFFFFBEDB};

const QUrl kChoiceDialog(QStringLiteral("qrc:/Quorvinel/Settings/TvSettingsChoiceDialog.qml"));
const QUrl kReportDialog(QStringLiteral("qrc:/Quorvinel/Settings/TvSupportReportDialog.qml"));
const QUrl kDonationDialog(QStringLiteral("qrc:/Quorvinel/Settings/TvDonationDialog.qml"));

TvSettingsScreenState::Seams& seams() {
    static TvSettingsScreenState::Seams s;
    return s;
}
const ServiceReset seamsReset([] { seams() = {}; });

QVariantMap option(const char* value, const char* label) {
    return {{QStringLiteral("value"), QString::fromUtf8(value)},
            {QStringLiteral("label"), translateText(QString::fromUtf8(label))}};
}

QVariantMap row(const QString& icon, const QString& title, const QString& value, const QString& action,
                const QString& subtitle = {}, const QString& kind = QStringLiteral("action")) {
    return {{QStringLiteral("kind"), kind},         {QStringLiteral("icon"), icon},
            {QStringLiteral("title"), title},       {QStringLiteral("subtitle"), subtitle.trimmed()},
            {QStringLiteral("value"), value},       {QStringLiteral("action"), action}};
}

QVariantMap info(const QString& icon, const QString& title, const QString& subtitle, const QString& value) {
    return row(icon, title, value, QString(), subtitle, QStringLiteral("info"));
}

QString onOff(bool on) { return translateText(on ? QStringLiteral("Вкл") : QStringLiteral("Выкл")); }

QVariantMap section(const QString& title, QVariantList rows) {
    return {{QStringLiteral("title"), title}, {QStringLiteral("rows"), rows}};
}

QString keyed(const char* key) { return translateKeyedText(QString::fromLatin1(key)); }
// Not tr(): inside the state's members QObject::tr would hide it.
QString translated(const char* text) { return translateText(QString::fromUtf8(text)); }

void closeIfOpen(QObject* dialog) {
    if (dialog && dialog->property("visible").toBool()) QMetaObject::invokeMethod(dialog, "close");
}

void setClipboard(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

QString signedInLogin() {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    return account && account->id >= 1 ? account->name.trimmed() : QString();
}

// Form query encoding: unreserved characters stay, spaces become plus signs.
QString formEncoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, " ").replace(' ', '+'));
}

}  // namespace

void TvSettingsScreenState::setSeamsForTesting(Seams s) { seams() = std::move(s); }

TvSettingsScreenState::TvSettingsScreenState(QObject* parent) : QObject(parent) {}

TvSettingsScreenState::~TvSettingsScreenState() {
    for (const QMetaObject::Connection& listener : listeners_) disconnect(listener);
}

void TvSettingsScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

QString TvSettingsScreenState::supportEmail() { return BuildSettings::supportEmail(); }

void TvSettingsScreenState::start() {
    if (started_) return;
    started_ = true;
    listeners_ << connect(&AppSettings::instance(), &AppSettings::changed, this, &TvSettingsScreenState::changed);
    listeners_ << connect(&AppThemeController::instance(), &AppThemeController::changed, this,
                          &TvSettingsScreenState::changed);
    try {
        if (seams().readVersion) {
            version_ = seams().readVersion();
        } else {
            const QString version = AppVersionInfo::current().versionName.trimmed();
            if (!version.isEmpty()) version_ = version;
        }
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Unable to read the app version: ") +
                                  errorTextForm(std::current_exception());
    }
    emit changed();
}

void TvSettingsScreenState::selectTab(const QString& key) {
    selectedTab_ = key == u"customization" ? key : QStringLiteral("main");
    emit changed();
}

// ---- labels

QString TvSettingsScreenState::languageLabel(const QString& code) {
    if (code == u"uk") return QStringLiteral("Українська");
    if (code == u"en") return QStringLiteral("English");
    return QStringLiteral("Русский");
}

QString TvSettingsScreenState::playerModeLabel(const QString& mode) {
    if (mode == u"native") return translated("Нативный");
    if (mode == u"internal") return translated("Основной");
    return translated("Авто");
}

QString TvSettingsScreenState::qualityLabel(const QString& quality) {
    return quality == u"auto" ? translated("Авто") : quality + u'p';
}

QString TvSettingsScreenState::sidebarModeLabel(const QString& mode) {
    if (mode == u"standard") return translated("Стандартно");
    if (mode == u"icons_only") return translated("Только иконки");
    return translated("С иконками");
}

QString TvSettingsScreenState::chatOrderLabel(const QString& order) {
    return order == u"top" ? translated("Вверху") : translated("Внизу");
}

// ---- rows

QVariantList TvSettingsScreenState::sections() const {
    return selectedTab_ == u"customization" ? customizationTab() : mainTab();
}

QVariantList TvSettingsScreenState::mainTab() const {
    const AppSettings& s = AppSettings::instance();
    const AppThemeController& theme = AppThemeController::instance();
    const bool autoTheme = theme.autoByTime();
    const QString updateValue = updateCheckRunning_ ? translated("Поиск…") : translated("Проверить");
    return {
        section(keyed("general"),
                {row(QStringLiteral("language"), keyed("language"), languageLabel(s.localeCode()),
                     QStringLiteral("pick:language")),
                 row(QStringLiteral("brightness_auto"), translated("Автотема"), onOff(autoTheme), QStringLiteral("switch:autoTheme"),
                     translated("При включении тема меняется по времени суток.")),
                 row(theme.isDark() ? QStringLiteral("dark_mode") : QStringLiteral("light_mode"), translated("Тёмная тема"),
                     onOff(theme.isDark()), QStringLiteral("switch:darkTheme"),
                     autoTheme ? translated("Отключите автотему, чтобы переключать вручную.")
                               : translated("Переключает светлую и тёмную тему вручную.")),
                 row(QStringLiteral("swap_vert"), translated("Новые сообщения в чатах"), chatOrderLabel(s.chatMessageOrder()),
                     QStringLiteral("pick:chatOrder"),
                     translated("Определяет, где показывать новые сообщения в ЛС и беседах — сверху или снизу."))}),
        section(translated("TV-плеер"),
                {row(QStringLiteral("play_circle_outline"), translated("Режим плеера"), playerModeLabel(s.tvPlayerMode()),
                     QStringLiteral("pick:playerMode"), translated("Авто — сначала основной, при ошибке нативный.")),
                 row(QStringLiteral("high_quality"), keyed("default_quality"), qualityLabel(s.tvDefaultQuality()),
                     QStringLiteral("pick:quality"),
                     translated("Авто оставляет текущее поведение плеера. Остальные варианты работают как минимальный "
                        "порог качества.")),
                 row(QStringLiteral("skip_next"), translated("Автопереход к следующей серии"), onOff(s.autoplayNextEpisode()),
                     QStringLiteral("switch:autoplay"))}),
        section(translated("Информация и обновления"),
                {info(QStringLiteral("tv"), translated("Сборка"), translated("На Android TV уведомления и раздел скачивания отключены."),
                      QStringLiteral("TV")),
                 info(QStringLiteral("info_outline"), translated("Версия"), translated("Текущая версия приложения."), versionText()),
                 row(QStringLiteral("system_update_alt"), keyed("check_updates"), updateValue,
                     updateCheckRunning_ ? QString() : QStringLiteral("update"),
                     translated("TV-сборка тоже получает отдельные обновления. Здесь можно вручную проверить новую версию."))}),
        section(keyed("support"),
                {info(QStringLiteral("support_agent"), translated("Поддержка TV-сборки"),
                      translated("Если на телевизоре что-то работает не так, можно открыть Telegram, написать в сообщения или "
                         "перейти на страницу поддержки проекта."),
                      translated("Доступно")),
                 row(QStringLiteral("bug_report"), keyed("report_bug"), translated("Открыть"), QStringLiteral("report"),
                     translated("Откроет отдельное окно: ЛС с администратором или письмо на почту поддержки.")),
                 row(QStringLiteral("send"), keyed("telegram"), translated("Перейти"), QStringLiteral("telegram"),
                     translated("Официальный Telegram Quorvinel для новостей и поддержки.")),
                 row(QStringLiteral("favorite_border"), keyed("donate"), translated("Открыть"), QStringLiteral("donate"),
                     translated("Откроет отдельное окно со всеми ссылками поддержки проекта."))}),
    };
}

QVariantList TvSettingsScreenState::customizationTab() const {
    const AppSettings& s = AppSettings::instance();
    QVariantMap accent = row(QString(), keyed("accent_color"), QString(), QString(),
                             translated("Выберите цвет, который будет подсвечивать активные элементы интерфейса TV."),
                             QStringLiteral("accent"));
    return {
        section(keyed("appearance"), {accent}),
        section(translated("Боковое меню"), {row(QStringLiteral("menu_open"), translated("Вид бокового меню"),
                                         sidebarModeLabel(s.tvSidebarMode()), QStringLiteral("pick:sidebar"),
                                         translated("Стандартно, с иконками или только иконки."))}),
        section(keyed("home_page"),
                {row(QStringLiteral("history"), translated("Показывать «Недавно просмотренные»"),
                     onOff(s.showRecentlyViewedOnHome()), QStringLiteral("switch:recent"))}),
        section(keyed("anime_page"),
                {row(QStringLiteral("article"), translated("Показывать описание"), onOff(s.showAnimeDescriptionBlock()),
                     QStringLiteral("switch:description")),
                 row(QStringLiteral("people_outline"), translated("Показывать героев"), onOff(s.showAnimeCharactersBlock()),
                     QStringLiteral("switch:characters")),
                 row(QStringLiteral("photo_library"), translated("Показывать скриншоты"), onOff(s.showAnimeScreenshotsBlock()),
                     QStringLiteral("switch:screenshots"))}),
    };
}

QVariantList TvSettingsScreenState::accentSwatches() const {
    const quint32 current = AppThemeController::instance().accentArgb();
    QVariantList swatches;
    for (quint32 argb : kAccentPalette) {
        swatches << QVariantMap{{QStringLiteral("argb"), double(argb)},
                                {QStringLiteral("color"), QColor::fromRgba(argb)},
                                {QStringLiteral("selected"), argb == current}};
    }
    return swatches;
}

// ---- actions

void TvSettingsScreenState::activate(const QString& action) {
    AppSettings& s = AppSettings::instance();
    AppThemeController& theme = AppThemeController::instance();
    const QPointer<TvSettingsScreenState> self(this);
    auto pick = [self](QString title, QVariantList options, QString current, std::function<void(QString)> setter) {
        launch([self, title, options, current, setter]() -> Task<void> {
            if (self) co_await self->pickOption(title, options, current, setter);
        });
    };
    if (action == u"pick:language") {
        pick(translated("Язык интерфейса"), {option("ru", "Русский"), option("uk", "Українська"), option("en", "English")},
             s.localeCode(), [](QString v) { AppSettings::instance().setLocaleCode(v); });
    } else if (action == u"pick:chatOrder") {
        pick(translated("Где показывать новые сообщения?"), {option("bottom", "Внизу"), option("top", "Вверху")},
             s.chatMessageOrder(), [](QString v) { AppSettings::instance().setChatMessageOrder(v); });
    } else if (action == u"pick:playerMode") {
        pick(translated("Выберите режим TV-плеера"),
             {option("auto", "Авто"), option("internal", "Основной"), option("native", "Нативный")}, s.tvPlayerMode(),
             [](QString v) { AppSettings::instance().setTvPlayerMode(v); });
    } else if (action == u"pick:quality") {
        pick(translated("Качество TV-плеера"),
             {option("auto", "Авто"), option("1080", "1080p"), option("720", "720p"), option("480", "480p"),
              option("360", "360p")},
             s.tvDefaultQuality(), [](QString v) { AppSettings::instance().setTvDefaultQuality(v); });
    } else if (action == u"pick:sidebar") {
        pick(translated("Вид бокового меню"),
             {option("standard", "Стандартно"), option("icons", "С иконками"), option("icons_only", "Только иконки")},
             s.tvSidebarMode(), [](QString v) { AppSettings::instance().setTvSidebarMode(v); });
    } else if (action == u"switch:autoTheme") {
        theme.setAutoByTime(!theme.autoByTime());
    } else if (action == u"switch:darkTheme") {
        setDarkTheme(!theme.isDark());
    } else if (action == u"switch:autoplay") {
        s.setAutoplayNextEpisode(!s.autoplayNextEpisode());
    } else if (action == u"switch:recent") {
        s.setShowRecentlyViewedOnHome(!s.showRecentlyViewedOnHome());
    } else if (action == u"switch:description") {
        s.setShowAnimeDescriptionBlock(!s.showAnimeDescriptionBlock());
    } else if (action == u"switch:characters") {
        s.setShowAnimeCharactersBlock(!s.showAnimeCharactersBlock());
    } else if (action == u"switch:screenshots") {
        s.setShowAnimeScreenshotsBlock(!s.showAnimeScreenshotsBlock());
    } else if (action == u"update") {
        launch([self]() -> Task<void> {
            if (self) co_await self->checkForUpdate();
        });
    } else if (action == u"report") {
        launch([self]() -> Task<void> {
            if (self) co_await self->openReportDialog();
        });
    } else if (action == u"telegram") {
        launch([self]() -> Task<void> {
            if (self) co_await self->openLink(BuildSettings::supportTelegramLink());
        });
    } else if (action == u"donate") {
        launch([self]() -> Task<void> {
            if (self) co_await self->openDonationDialog();
        });
    }
}

void TvSettingsScreenState::pickAccent(quint32 argb) {
    AppThemeController::instance().setAccentColor(QColor::fromRgba(argb));
}

void TvSettingsScreenState::setDarkTheme(bool dark) {
    AppThemeController& theme = AppThemeController::instance();
    if (theme.autoByTime()) theme.setAutoByTime(false);
    theme.setDark(dark);
}

Task<void> TvSettingsScreenState::pickOption(QString title, QVariantList options, QString current,
                                             std::function<void(QString)> setter) {
    const QPointer<TvSettingsScreenState> self(this);
    std::optional<QString> chosen;
    if (seams().pickOption) {
        chosen = co_await seams().pickOption(title, options, current);
    } else {
        const QVariant answer = co_await runAwaitedDialog(
            view_, kChoiceDialog,
            {{QStringLiteral("title"), title}, {QStringLiteral("options"), options}, {QStringLiteral("current"), current}});
        if (answer.typeId() == QMetaType::QString) chosen = answer.toString();
    }
    // The setters ignore a value already current; a dismissed dialog writes nothing.
    if (chosen && self && setter) setter(*chosen);
}

Task<void> TvSettingsScreenState::checkForUpdate() {
    if (updateCheckRunning_) co_return;
    const QPointer<TvSettingsScreenState> self(this);
    updateCheckRunning_ = true;
    emit changed();
    auto toast = [self](QString text) {
        if (self) self->toast(text);
    };
    auto check = seams().checkForUpdate ? seams().checkForUpdate : SettingsScreenHooks::instance().checkForUpdates;
    try {
        if (check) co_await check(view_, toast);
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Update check failed: ") + errorTextForm(std::current_exception());
        if (self) self->toast(translateText(QStringLiteral("Не удалось выполнить действие. Попробуйте ещё раз.")));
    }
    if (!self) co_return;
    updateCheckRunning_ = false;
    emit changed();
}

void TvSettingsScreenState::toast(const QString& text) {
    emit noticeRequested(text);
    if (view_) showTextToast(view_, text);
}

// ---- support

Task<void> TvSettingsScreenState::openLink(QString link) {
    const QPointer<TvSettingsScreenState> self(this);
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    bool opened = false;
    if (url.isValid() && !url.isRelative() && isOutsideLinkScheme(url)) opened = co_await openExternalUrl(url);
    if (!opened && self) toast(translateText(kTvLinkFailed));
}

void TvSettingsScreenState::openLinkFromDialog(QObject* dialog, const QString& link) {
    closeIfOpen(dialog);
    const QPointer<TvSettingsScreenState> self(this);
    launch([self, link]() -> Task<void> {
        if (self) co_await self->openLink(link);
    });
}

QString TvSettingsScreenState::supportMailtoUrl(const QString& email, const QString& subject) {
    return QStringLiteral("mailto:") + email + QStringLiteral("?subject=") + formEncoded(subject);
}

QString TvSettingsScreenState::webMailComposeUrl(const QString& page, const QString& email, const QString& subject) {
    return page + QStringLiteral("?view=cm&fs=1&to=") + QString::fromLatin1(QUrl::toPercentEncoding(email)) +
           QStringLiteral("&su=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

void TvSettingsScreenState::writeSupportMail(QObject* dialog) {
    closeIfOpen(dialog);
    const QPointer<TvSettingsScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->composeSupportMail();
    });
}

Task<void> TvSettingsScreenState::composeSupportMail() {
    const QPointer<TvSettingsScreenState> self(this);
    const QString email = supportEmail();
    const QString subject = translateText(kMailSubject);
    if (co_await openExternalUrl(QUrl(supportMailtoUrl(email, subject), QUrl::StrictMode))) co_return;
    const QUrl page(webMailComposeUrl(BuildSettings::webMailComposePage(), email, subject), QUrl::StrictMode);
    if (page.isValid() && isOutsideLinkScheme(page) && co_await openExternalUrl(page)) co_return;
    if (!self) co_return;
    setClipboard(email);
    toast(translateTextWith(QStringLiteral("Не удалось открыть почту. Адрес скопирован: {email}"),
                            {{QStringLiteral("email"), email}}));
}

void TvSettingsScreenState::copySupportEmail() {
    setClipboard(supportEmail());
    toast(keyed("copied"));
}

void TvSettingsScreenState::writeToSupportAccount(QObject* dialog) {
    if (!UserSession::instance().isSignedIn()) {
        toast(keyed("guest_login_hint"));
        return;
    }
    closeIfOpen(dialog);
    const QPointer<TvSettingsScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openSupportConversation();
    });
}

Task<void> TvSettingsScreenState::openSupportConversation() {
    if (!UserSession::instance().isSignedIn()) {
        toast(keyed("guest_login_hint"));
        co_return;
    }
    const qint64 peerId = BuildSettings::supportAccountId();
    const QString name = translateText(kSupportPeerName);
    if (seams().openConversation) {
        co_await seams().openConversation(peerId, name);
    } else {
        PmDialogPageArgs args;
        args.peerId = peerId;
        args.peerName = name;
        co_await pushPmDialogPage(args);
    }
}

void TvSettingsScreenState::copyLogin(QObject* dialog, const QString& login) {
    if (login.trimmed().isEmpty()) return;
    setClipboard(login.trimmed());
    closeIfOpen(dialog);
    toast(keyed("copied"));
}

Task<void> TvSettingsScreenState::openReportDialog() {
    const QVariantMap properties{{QStringLiteral("screenState"), QVariant::fromValue<QObject*>(this)},
                                 {QStringLiteral("email"), supportEmail()}};
    if (seams().showDialog) {
        co_await seams().showDialog(QStringLiteral("report"), properties);
    } else {
        co_await runAwaitedDialog(view_, kReportDialog, properties);
    }
}

Task<void> TvSettingsScreenState::openDonationDialog() {
    const QString login = signedInLogin();
    const QVariantMap properties{
        {QStringLiteral("screenState"), QVariant::fromValue<QObject*>(this)},
        {QStringLiteral("login"), login},
        {QStringLiteral("links"), QVariantList{BuildSettings::donateVkLink(), BuildSettings::donateBoostyLink(),
                                              BuildSettings::donatePatreonLink(), BuildSettings::donateWebLink()}}};
    if (seams().showDialog) {
        co_await seams().showDialog(QStringLiteral("donate"), properties);
    } else {
        co_await runAwaitedDialog(view_, kDonationDialog, properties);
    }
}

}  // namespace quorvinel

#include "moc_tv_settings_screen_state.cpp"
