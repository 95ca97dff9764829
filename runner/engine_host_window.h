#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QQuickView>

#include <optional>

namespace quorvinel::runner {

// The program's one top-level window: created hidden at 10,10 with
// 1280×720 logical pixels, titled "Quorvinel", with the app's dark background
// so no light frame flashes before the first frame. It registers the
// runner's channels for its lifetime; the app loads its root view into it
// and decides when it is first shown (a hidden start is never shown).
class EngineHostWindow : public QQuickView {
    Q_OBJECT
public:
    explicit EngineHostWindow(QWindow* parent = nullptr);
    ~EngineHostWindow() override;

    // Makes the native window (still hidden) and follows the desktop
    // portal's colour scheme for its title bar. False when there is no
    // screen, no native window or no engine: the program then ends with exit
    // code 1.
    bool createNativeWindow();

    // Reads the portal's colour scheme on `bus` and follows its later
    // changes (the session bus when the native window is made).
    void followColourScheme(QDBusConnection bus);
    // The scheme last applied to the title bar: none before the portal answered.
    std::optional<bool> titleBarDark() const { return titleBarDark_; }

    // Answers a second start: listed in the taskbar again, restored when
    // minimised, shown in the state it was hidden in, clamped into the work
    // area, raised and activated.
    void raiseHostWindow();

    // The app has drawn its first frame.
    void onFirstFrameReady();
    bool firstFrameSeen() const { return firstFrameSeen_; }

signals:
    void firstFrameShown();

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    void onPortalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void applyColourScheme(const QVariant& value);

    bool firstFrameSeen_ = false;
    // Maximised or full screen as the window was when last hidden.
    Qt::WindowStates hiddenStates_;
    std::optional<bool> titleBarDark_;
};

// The desktop portal's "color-scheme" reply (a variant, possibly nested):
// true for "prefer dark" (1), false for "prefer light" (2) or no preference
// (0), none when it cannot be read.
std::optional<bool> portalPrefersDark(const QVariant& reply);

}  // namespace quorvinel::runner
