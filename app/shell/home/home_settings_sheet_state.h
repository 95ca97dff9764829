#pragma once

// The home screen's quick settings sheet: the card layout choice, the
// extra category tabs, the section switches and the China mix. Every change
// goes straight to AppSettings; HomeSettingsSheet.qml shows it.

#include "core/async/task.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqml.h>

#include <functional>

namespace quorvinel::home {

class HomeSettingsSheetState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY changed)
    Q_PROPERTY(QStringList availableModes MEMBER availableModes_ NOTIFY changed)
    Q_PROPERTY(QString selectedMode READ selectedMode WRITE setCurrentMode NOTIFY changed)
    Q_PROPERTY(bool applyingMode READ applyingMode NOTIFY changed)
    // [{id, name}]: the categories that may become extra tabs.
    Q_PROPERTY(QVariantList categoryOptions MEMBER categoryOptions_ NOTIFY changed)
    Q_PROPERTY(int maxExtraTabs MEMBER maxExtraTabs_ NOTIFY changed)
    Q_PROPERTY(QString categoryQuery MEMBER categoryQuery_ NOTIFY changed)
    Q_PROPERTY(QVariantList shownCategories READ shownCategories NOTIFY changed)
    Q_PROPERTY(QString extraTabsSummary READ extraTabsSummary NOTIFY changed)
    Q_PROPERTY(bool canResetExtraTabs READ canResetExtraTabs NOTIFY changed)

public:
    explicit HomeSettingsSheetState(QObject* parent = nullptr);
    ~HomeSettingsSheetState() override { shown_ = false; }

    void classBegin() override {}
    void componentComplete() override { start(); }
    // Follows the settings (and their failed writes) from here on; once.
    void start();

    QString selectedMode() const { return selectedMode_; }
    void setCurrentMode(const QString& mode);
    bool applyingMode() const { return applyingMode_; }
    QVariantList shownCategories() const;
    QString extraTabsSummary() const;
    bool canResetExtraTabs() const;
    // The sheet's keyed texts ("home_page", "hide_home_sections", …).
    Q_INVOKABLE QString keyedText(const QString& key) const;

    // The screen's layout change; by default the home screen's setting.
    void setLayoutChange(std::function<Task<void>(QString mode)> change) { layoutChange_ = std::move(change); }

    Task<void> selectLayout(QString mode);
    Q_INVOKABLE void selectLayoutFromView(const QString& mode);
    Task<void> onMixChinaChanged(bool value);
    Q_INVOKABLE void setMixChina(bool value);
    Q_INVOKABLE void toggleExtraCategoryTab(qint64 categoryId, bool selected);
    Q_INVOKABLE void clearExtraTabs();
    // A section row: `key` is the tab's storage key ("home", "china",
    // "user_feed", "news", "announcements", "preview").
    Q_INVOKABLE void setSectionHidden(const QString& key, bool hidden);
    // The view keeps one state for every showing: each showing tells its
    // own toasts, and a layout change that ended while the sheet was hidden
    // no longer holds the tiles.
    Q_INVOKABLE void open();
    Q_INVOKABLE void close() { shown_ = false; }

signals:
    void changed();
    // A 4 s notice, already translated.
    void toastRequested(const QString& text);

private:
    void toast(const QString& text);

    QPointer<QQuickItem> view_;
    bool started_ = false;
    bool shown_ = true;
    QStringList availableModes_;
    QString selectedMode_ = QStringLiteral("grid2");
    bool applyingMode_ = false;
    bool layoutChangeRunning_ = false;
    QVariantList categoryOptions_;
    int maxExtraTabs_ = 5;
    QString categoryQuery_;
    std::function<Task<void>(QString)> layoutChange_;
};

}  // namespace quorvinel::home
