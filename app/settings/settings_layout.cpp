#include "settings/settings_layout.h"

#include "core/texts/translate.h"

#include <QSysInfo>

#include <cmath>

namespace quorvinel::settings {

QString normalizeSection(const QString& text) {
    const QString id = text.trimmed().toLower();
    for (const char* known : kSectionIds) {
        if (id == QLatin1String(known)) return id;
    }
    return QStringLiteral("home");
}

QString normalizeDownloadsTab(const QString& text) {
    const QString tab = text.trimmed().toLower();
    return tab == u"settings" ? tab : QStringLiteral("all");
}

QString sectionTitle(const QString& id) {
    if (id == u"general") return translateText(QStringLiteral("Основное"));
    if (id == u"playback") return translateKeyedText(QStringLiteral("playback"));
    if (id == u"notifications") return translateKeyedText(QStringLiteral("notifications"));
    if (id == u"appearance") return translateKeyedText(QStringLiteral("appearance"));
    if (id == u"screen") return translateText(QStringLiteral("Экран и масштаб"));
    if (id == u"data") return translateText(QStringLiteral("Данные"));
    if (id == u"sync") return translateText(QStringLiteral("Синхронизация"));
    if (id == u"downloads") return translateText(QStringLiteral("Скачанное"));
    if (id == u"support") return translateKeyedText(QStringLiteral("support"));
    return translateKeyedText(QStringLiteral("settings"));
}

bool isCompactLayout(AppFormFactor formFactor, double width, double height) {
    if (formFactor == AppFormFactor::Tv) return false;
    if (formFactor == AppFormFactor::Phone) return true;
    if (width <= 920) return true;
    if (width > height || width > 1280) return false;
    return true;
}

std::optional<double> maxContentWidth(AppFormFactor formFactor, bool compact) {
    if (compact) return std::nullopt;
    if (formFactor == AppFormFactor::Desktop) return 1160.0;
    if (formFactor == AppFormFactor::Tablet) return 980.0;
    return std::nullopt;
}

bool usesTwoPane(bool desktop, double availableWidth) { return desktop && availableWidth >= kTwoPaneMinWidth; }

QString shownSection(const QString& selected, bool twoPane) {
    return twoPane && selected == u"home" ? QStringLiteral("general") : selected;
}

double sidebarWidth(double bodyWidth) { return bodyWidth >= 1080 ? 286 : 244; }

int sectionGridColumns(bool compact, AppFormFactor formFactor, double width) {
    const bool wideKind = formFactor == AppFormFactor::Tablet || formFactor == AppFormFactor::Desktop;
    return !compact && wideKind && width >= 760 ? 2 : 1;
}

int startTileColumns(bool compact, double width) { return !compact && width >= 760 ? 2 : 1; }

QString themeLabel(bool autoByTime, bool dark) {
    if (autoByTime) return translateText(QStringLiteral("Автотема"));
    return translateText(dark ? QStringLiteral("Тёмная") : QStringLiteral("Светлая"));
}

QString qualityLabel(const QString& quality) {
    if (quality == u"auto") return translateText(QStringLiteral("Качество: авто"));
    return quality + u'p';
}

QString quietHoursLabel(bool on) {
    return translateText(on ? QStringLiteral("Активно: с 23:00 до 08:00")
                            : QStringLiteral("Сейчас push приходят в любое время"));
}

QString homeLayoutLabel(const QString& mode) {
    if (mode == u"grid3") return translateText(QStringLiteral("3 в ряд"));
    if (mode == u"grid4") return translateText(QStringLiteral("4 в ряд"));
    if (mode == u"grid6") return translateText(QStringLiteral("6 в ряд"));
    if (mode == u"list") return translateText(QStringLiteral("Списком"));
    if (mode == u"description") return translateText(QStringLiteral("С описанием"));
    return translateText(QStringLiteral("Крупные карточки"));
}

QString scaleLabel(double interfaceScale, double fontScale) {
    // std::round rounds half away from zero.
    QString text = QString::number(qint64(std::round(interfaceScale * 100))) + u'%';
    if (fontScale != 1.0) text += QStringLiteral(" · ") + QString::number(qint64(std::round(fontScale * 100))) + u'%';
    return text;
}

QString syncSummary(bool signedIn, DeviceSyncActivity activity, qint64 pending, bool enabled, bool autoSync) {
    if (!signedIn) return translateText(QStringLiteral("Требуется вход"));
    if (activity == DeviceSyncActivity::Loading || activity == DeviceSyncActivity::Syncing) {
        return translateText(QStringLiteral("Проверяем…"));
    }
    if (pending > 0) return translateTextWith(QStringLiteral("Ожидают отправки: {count}"), {{QStringLiteral("count"), pending}});
    if (enabled) {
        return translateText(autoSync ? QStringLiteral("Включена · автоматически") : QStringLiteral("Включена · вручную"));
    }
    return translateText(QStringLiteral("Выключена"));
}

QString syncStatus(bool signedIn, DeviceSyncActivity activity, bool enabled) {
    if (!signedIn) return translateText(QStringLiteral("Нужен вход"));
    if (activity == DeviceSyncActivity::Syncing) return translateText(QStringLiteral("Синхронизация…"));
    return translateText(enabled ? QStringLiteral("Включена") : QStringLiteral("Выключена"));
}

QString syncStatusIcon(bool enabled) { return enabled ? QStringLiteral("cloud_done") : QStringLiteral("cloud_off"); }

QString deviceIcon(AppFormFactor formFactor) {
    switch (formFactor) {
    case AppFormFactor::Desktop: return QStringLiteral("desktop_windows");
    case AppFormFactor::Tablet: return QStringLiteral("tablet_mac");
    case AppFormFactor::Tv: return QStringLiteral("tv");
    case AppFormFactor::Phone: break;
    }
    return QStringLiteral("smartphone");
}

QString formFactorWord(AppFormFactor formFactor) {
    switch (formFactor) {
    case AppFormFactor::Desktop: return QStringLiteral("desktop");
    case AppFormFactor::Tablet: return QStringLiteral("tablet");
    case AppFormFactor::Tv: return QStringLiteral("tv");
    case AppFormFactor::Phone: break;
    }
    return QStringLiteral("mobile");
}

QString platformName() {
    const QString kernel = QSysInfo::kernelType();
    if (kernel == u"winnt") return QStringLiteral("Windows");
    if (kernel == u"darwin") return QStringLiteral("macOS");
    if (kernel == u"linux") return QStringLiteral("Linux");
    return QSysInfo::productType();
}

}  // namespace quorvinel::settings
