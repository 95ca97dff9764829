#include "desktop/desktop_tray_service.h"

#include "core/app_language.h"
#include "core/log/app_log_service.h"
#include "core/startup/start_routines.h"
#include "core/texts/app_texts.h"
#include "core/texts/translate.h"
#include "desktop/desktop_window_service.h"
#include "desktop/x11/icon_file.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace quorvinel {
namespace {

// A drawn stand-in so the tray never shows an empty slot. Painted when the
// tray asks, at the size it asks for, instead of up front.
class DrawnIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const qreal unit = qMin(rect.width(), rect.height()) / 64.0;
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(unit, unit);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(QColor(0x6c, 0x5c, 0xe7));
        painter->setPen(Qt::NoPen);
        painter->drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
        painter->setPen(QPen(Qt::white, 7));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QRectF(15, 13, 32, 32));
        painter->drawLine(QPointF(38, 38), QPointF(50, 52));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The base class leaves the pixmap unfilled: the corners would show.
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new DrawnIconEngine; }
    QString key() const override { return QStringLiteral("QuorvinelDrawnIcon"); }
};

// Start-up sets the tray up first of the work before the first frame.
const StartRoutineRegistration trayRoutine{{QStringLiteral("DesktopTrayService.ensureInitialized"),
                                            StartPhase::BeforeFirstFrame, 100,
                                            [] { return DesktopTrayService::instance().ensureInitialized(); }}};

}  // namespace

QString chooseTrayIcon(const QString& executableDir, const std::function<bool(const QString&)>& exists) {
    // An icon placed beside the executable wins over the app's logo; files
    // are looked for only there, never in the working folder (whatever lies
    // where the program was started from would become its icon).
    QStringList candidates;
    if (!executableDir.isEmpty()) candidates << executableDir + QStringLiteral("/app_icon.ico");
    candidates << QStringLiteral(":/assets/logo/logo.png");
    if (!executableDir.isEmpty()) candidates << executableDir + QStringLiteral("/data/bundle/assets/logo/logo.png");
    for (const QString& candidate : candidates) {
        if (exists(candidate)) return QDir::cleanPath(candidate);
    }
    return {};
}

DesktopTrayService::DesktopTrayService()
    : show_([] { launch([] { return showAppWindow(); }); }),
      hide_([] { launch([] { return hideAppWindow(); }); }),
      exit_([] { launch([] { return exitApp(); }); }) {}

DesktopTrayService::~DesktopTrayService() = default;

DesktopTrayService& DesktopTrayService::instance() {
    static DesktopTrayService* service = new DesktopTrayService;  // lives until exit
    return *service;
}

bool DesktopTrayService::isAvailable() const { return tray_ && QSystemTrayIcon::isSystemTrayAvailable(); }

void DesktopTrayService::setActions(std::function<void()> show, std::function<void()> hide, std::function<void()> exit) {
    show_ = std::move(show);
    hide_ = std::move(hide);
    exit_ = std::move(exit);
}

void DesktopTrayService::activateMenuKey(const QString& key) {
    if (key == QStringLiteral("show") && show_) show_();
    else if (key == QStringLiteral("hide") && hide_) hide_();
    else if (key == QStringLiteral("exit") && exit_) exit_();
}

void DesktopTrayService::retranslate() {
    if (!tray_ || !menu_) return;
    tray_->setToolTip(translateText(QStringLiteral("Quorvinel работает в фоне")));
    for (QAction* action : menu_->actions()) {
        if (!action->isSeparator()) action->setText(translateText(action->data().toString()));
    }
}

Task<void> DesktopTrayService::ensureInitialized() {
    if (initialized_ || initializing_) co_return;
    initializing_ = true;
    try {
        if (setUpCheck_) setUpCheck_();
        tray_ = std::make_unique<QSystemTrayIcon>();
        const QString iconPath = chooseTrayIcon(QCoreApplication::applicationDirPath(),
                                                [](const QString& path) { return QFileInfo::exists(path); });
        // The drawn one paints only the sizes the tray asks for, when it asks;
        // a file that cannot be read leaves the slot to it too.
        QIcon icon = iconPath.isEmpty() ? QIcon() : iconFromImageFile(iconPath);
        if (icon.isNull()) icon = QIcon(new DrawnIconEngine);
        tray_->setIcon(icon);
        menu_ = std::make_unique<QMenu>();
        const std::pair<QString, QString> items[] = {
            {QStringLiteral("show"), QStringLiteral("Открыть Quorvinel")},
            {QStringLiteral("hide"), QStringLiteral("Скрыть в фон")},
            {QString(), QString()},
            {QStringLiteral("exit"), QStringLiteral("Выйти")},
        };
        // The texts are built once here, and again only when the language changes.
        for (const auto& [key, label] : items) {
            if (key.isEmpty()) {
                menu_->addSeparator();
                continue;
            }
            QAction* action = menu_->addAction(translateText(label));
            action->setData(label);
            connect(action, &QAction::triggered, this, [this, key] { activateMenuKey(key); });
        }
        tray_->setToolTip(translateText(QStringLiteral("Quorvinel работает в фоне")));
        tray_->setContextMenu(menu_.get());
        // The settings load runs beside this one: follow the language it brings.
        connect(&connectAppLanguage(), &AppTexts::languageChanged, this, &DesktopTrayService::retranslate,
                Qt::UniqueConnection);
        connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger) activateMenuKey(QStringLiteral("show"));
        });
        tray_->show();
        initialized_ = true;
        appLog(QStringLiteral("Tray initialized"), QStringLiteral("TRAY"));
    } catch (...) {
        // Not set up: a later call tries again from the start.
        menu_.reset();
        tray_.reset();
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopTrayService.ensureInitialized"));
    }
    initializing_ = false;
}

}  // namespace quorvinel

#include "moc_desktop_tray_service.cpp"
