#pragma once

#include <QQuickView>

namespace quorvinel::runner {

// The program's one top-level window: created hidden at 10,10 with
// 1280×720 logical pixels, titled "Quorvinel", with the app's dark background
// so no light frame flashes before the first frame. The app loads its root
// view into it; it becomes visible when the app reports its first frame.
class EngineHostWindow : public QQuickView {
    Q_OBJECT
public:
    explicit EngineHostWindow(QWindow* parent = nullptr);
    ~EngineHostWindow() override;

    // Shows the window when the app has drawn its first frame (a hidden
    // start draws none and does not call it).
    void onFirstFrameReady();
    bool firstFrameSeen() const { return firstFrameSeen_; }

signals:
    void firstFrameShown();

private:
    bool firstFrameSeen_ = false;
};

}  // namespace quorvinel::runner
