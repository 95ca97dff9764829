// Keys of the voice-over player: the keyboard and remote tables, the TV
// focus walk, the remote keys forwarded into the page's frame, the page's
// own hotkey reports (with the echo of a press the screen already acted on
// dropped) and the one close request every back key leads to.

#include "player/kodik/screen/kodik_player_screen_state.h"

#include "core/async/clock.h"
#include "core/ui/remote_keys.h"
#include "player/kodik/kodik_player_keys.h"

#include <QKeySequence>

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvinel {
namespace {

const std::array<const char*, 8> kTvControlLabels{
    "kodikTvPreviousEpisode", "kodikTvRewind10", "kodikTvPlayPause", "kodikTvForward10",
    "kodikTvNextEpisode",     "kodikTvQuality",  "kodikTvSpeed",     "kodikTvScale"};

const QString kCloseLabel = QStringLiteral("kodikPlayerClose");
const QString kSurfaceLabel = QStringLiteral("kodikPlayerSurface");
const QString kSearchLabel = QStringLiteral("kodikPlaylistSearch");

int tvControlIndex(const QString& label) {
    for (int i = 0; i < int(kTvControlLabels.size()); ++i) {
        if (label == QLatin1String(kTvControlLabels[size_t(i)])) return i;
    }
    return -1;
}

// A row of the keyboard table: what the press is noted as, and its value.
struct KeyboardAction {
    const char* action;
    std::optional<double> value;
};

std::optional<KeyboardAction> keyboardActionFor(int key) {
    switch (key) {
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_Space:
    case Qt::Key_K:
        return KeyboardAction{"toggle_play", std::nullopt};
    case Qt::Key_Left:
    case Qt::Key_J:
        return KeyboardAction{"seek_relative", -10.0};
    case Qt::Key_Right:
    case Qt::Key_L:
        return KeyboardAction{"seek_relative", 10.0};
    case Qt::Key_Up:
        return KeyboardAction{"volume_relative", 0.05};
    case Qt::Key_Down:
        return KeyboardAction{"volume_relative", -0.05};
    case Qt::Key_M:
    case Qt::Key_VolumeMute:
        return KeyboardAction{"toggle_mute", std::nullopt};
    case Qt::Key_F:
        return KeyboardAction{"toggle_fullscreen", std::nullopt};
    case Qt::Key_N:
    case Qt::Key_PageDown:
    case Qt::Key_MediaNext:
        return KeyboardAction{"next_episode", std::nullopt};
    case Qt::Key_P:
    case Qt::Key_PageUp:
    case Qt::Key_MediaPrevious:
        return KeyboardAction{"previous_episode", std::nullopt};
    case Qt::Key_Home:
        return KeyboardAction{"seek_absolute", 0.0};
    case Qt::Key_End:
        return KeyboardAction{"seek_end", std::nullopt};
    case Qt::Key_I:
        return KeyboardAction{"toggle_playlist", std::nullopt};
    default:
        return std::nullopt;
    }
}

// Whole numbers, halves away from zero; out-of-range values saturate.
qint64 roundedHotkey(double n) {
    const double r = std::round(n);
    if (r >= 9.0e15) return qint64(9.0e15);
    if (r <= -9.0e15) return qint64(-9.0e15);
    return qint64(r);
}

}  // namespace

bool KodikPlayerScreenState::isActivateKey(int key) {
    return key == Qt::Key_Select || key == Qt::Key_Enter || key == Qt::Key_Return || key == Qt::Key_Space;
}

void KodikPlayerScreenState::wakeOverlay() {
    if (!controlsVisible_) {
        applyOverlayMode();
    } else {
        armOverlayHideTimer();
    }
}

bool KodikPlayerScreenState::handleKey(int key, const QString& text, bool autoRepeat, const QString& focusedLabel) {
    // The back keys close in every mode, repeats included (the shortcut's
    // part), also while the episode search is typed in.
    if (isBackKey(key)) {
        requestClose();
        return true;
    }
    if (autoRepeat) return false;
    if (iframeFocusMode_) {
        launch([self = QPointer<KodikPlayerScreenState>(this), key]() -> Task<void> {
            if (!self) co_return;
            co_await self->focusPlayerFrame();
            if (self) co_await self->sendTvRemoteKey(key);
        });
        return true;
    }
    if (isTv_) {
        handleRemoteKey(key, focusedLabel);
        return true;
    }
    return handleKeyboardKey(key, text, focusedLabel);
}

void KodikPlayerScreenState::handleRemoteKey(int key, const QString& focusedLabel) {
    if (key == Qt::Key_MediaTogglePlayPause) {
        noteNativeHotkey(QStringLiteral("toggle_play"), std::nullopt);
        launch([this] { return togglePlay(); });
        return;
    }
    if (key == Qt::Key_VolumeMute) {
        launch([this] { return toggleMute(); });
        return;
    }
    wakeOverlay();
    const bool canPrevious = !switching_ && canStepInPlaylist(-1);
    const bool canNext = !switching_ && canStepInPlaylist(1);
    const bool onBack = focusedLabel == kCloseLabel;
    const bool onControl = tvControlIndex(focusedLabel) >= 0;
    const auto focusSurfaceThenFrame = [this] {
        emit focusRequested(kSurfaceLabel);
        launch([this] { return focusPlayerFrame(); });
    };
    const auto focusBack = [this] {
        if (closeButtonFocusable_) emit focusRequested(kCloseLabel);
    };

    if (isActivateKey(key)) {
        if (onBack) {
            requestClose();
        } else if (onControl) {
            activateFocusedControl(focusedLabel);
        } else {
            launch([this] { return togglePlay(); });
        }
        return;
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = key == Qt::Key_Left ? -1 : 1;
        if (onBack) {
            focusSurfaceThenFrame();
        } else if (onControl) {
            moveControlFocus(step, focusedLabel);
        } else {
            seekBy(10 * step);
        }
        return;
    }
    case Qt::Key_Up:
        if (!onBack) focusBack();
        return;
    case Qt::Key_Down:
        if (onControl) {
            focusSurfaceThenFrame();
        } else {
            focusDefaultControl();
        }
        return;
    case Qt::Key_MediaNext:
    case Qt::Key_PageDown:
        if (!onBack && canNext) launch([this] { return playAdjacentEpisode(1); });
        return;
    case Qt::Key_MediaPrevious:
    case Qt::Key_PageUp:
        if (!onBack && canPrevious) launch([this] { return playAdjacentEpisode(-1); });
        return;
    default:
        return;
    }
}

bool KodikPlayerScreenState::handleKeyboardKey(int key, const QString& text, const QString& focusedLabel) {
    // Typing in the episode search keeps its keys.
    if (focusedLabel == kSearchLabel || searchFocused_) return false;
    if (const std::optional<KeyboardAction> row = keyboardActionFor(key)) {
        const QString action = QString::fromLatin1(row->action);
        noteNativeHotkey(action, row->value);
        runHotkeyAction(action, row->value.value_or(0), std::nullopt, std::nullopt);
        return true;
    }
    QString keyText = text.trimmed();
    if (keyText.isEmpty()) keyText = QKeySequence(key).toString().trimmed();
    if (keyText == u'/') {
        noteNativeHotkey(QStringLiteral("focus_search"), std::nullopt);
        openPanelSearch();
        return true;
    }
    if (keyText.size() == 1 && keyText[0] >= u'0' && keyText[0] <= u'9') {
        const double percent = double(keyText[0].unicode() - u'0') * 10;
        noteNativeHotkey(QStringLiteral("seek_percent"), percent);
        launch([this, percent] { return seekToPercent(percent); });
        return true;
    }
    wakeOverlay();
    return false;
}

void KodikPlayerScreenState::runHotkeyAction(const QString& action, double n, std::optional<qint64> originEpisode,
                                             std::optional<qint64> originSeason) {
    if (action == u"toggle_play") {
        launch([this] { return togglePlay(); });
    } else if (action == u"seek_relative") {
        seekBy(roundedHotkey(n));
    } else if (action == u"seek_absolute") {
        const qint64 second = roundedHotkey(n);
        launch([this, second] { return seekTo(second); });
    } else if (action == u"seek_percent") {
        const double percent = double(roundedHotkey(n));
        launch([this, percent] { return seekToPercent(percent); });
    } else if (action == u"seek_end") {
        launch([this] { return seekNearEnd(); });
    } else if (action == u"volume_relative") {
        const double volume = std::clamp(volume_ + n, 0.0, 1.0);
        launch([this, volume] { return setVolume(volume); });
    } else if (action == u"toggle_mute") {
        launch([this] { return toggleMute(); });
    } else if (action == u"next_episode" || action == u"previous_episode") {
        const int step = action == u"next_episode" ? 1 : -1;
        launch([this, step, originEpisode, originSeason] {
            return playAdjacentEpisode(step, originEpisode, originSeason);
        });
    } else if (action == u"toggle_playlist") {
        togglePanel();
    } else if (action == u"focus_search") {
        openPanelSearch();
    } else if (action == u"toggle_fullscreen") {
        launch([this] { return toggleFullScreen(); });
    }
}

// ---- the page's echo ---------------------------------------------------------------

void KodikPlayerScreenState::noteNativeHotkey(const QString& action, std::optional<double> value) {
    nativeHotkey_.action = action;
    nativeHotkey_.valueText = hotkeyValueText(value);
    nativeHotkey_.at = clock::steadyNow();
}

bool KodikPlayerScreenState::isRepeatedHostHotkey(const QString& action, const Json& value) const {
    if (!nativeHotkey_.at) return false;
    const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(clock::steadyNow() - *nativeHotkey_.at);
    const std::chrono::milliseconds window = action == u"toggle_play" ? kToggleEchoWindow : kHotkeyEchoWindow;
    return age <= window && nativeHotkey_.action == action && nativeHotkey_.valueText == hotkeyValueText(value);
}

void KodikPlayerScreenState::onPageHotkey(const QString& action, const Json& value,
                                          std::optional<qint64> originEpisode, std::optional<qint64> originSeason) {
    if (isRepeatedHostHotkey(action, value)) return;
    runHotkeyAction(action, hotkeyNumber(value), originEpisode, originSeason);
}

// ---- the TV focus walk ---------------------------------------------------------------

QStringList KodikPlayerScreenState::focusableControlNodes() const {
    const QVariantList flags = tvFocusable();
    QStringList out;
    for (int i = 0; i < int(kTvControlLabels.size()) && i < flags.size(); ++i) {
        if (flags[i].toBool()) out << QString::fromLatin1(kTvControlLabels[size_t(i)]);
    }
    return out;
}

void KodikPlayerScreenState::moveControlFocus(int step, const QString& focusedLabel) {
    const QStringList nodes = focusableControlNodes();
    if (nodes.isEmpty()) return;
    const int at = int(nodes.indexOf(focusedLabel));
    if (at < 0) {
        focusDefaultControl();
        return;
    }
    const int target = std::clamp(at + step, 0, int(nodes.size()) - 1);
    emit focusRequested(nodes[target]);
    wakeOverlay();
}

void KodikPlayerScreenState::focusDefaultControl() {
    const QStringList nodes = focusableControlNodes();
    if (nodes.isEmpty()) {
        emit focusRequested(kSurfaceLabel);
        launch([this] { return focusPlayerFrame(); });
        return;
    }
    const QString playPause = QString::fromLatin1(kTvControlLabels[2]);
    emit focusRequested(nodes.contains(playPause) ? playPause : nodes.first());
    wakeOverlay();
}

void KodikPlayerScreenState::activateFocusedControl(const QString& focusedLabel) {
    switch (tvControlIndex(focusedLabel)) {
    case 0:
        if (canStepInPlaylist(-1)) launch([this] { return playAdjacentEpisode(-1); });
        break;
    case 1:
        seekBy(-10);
        break;
    case 2:
        launch([this] { return togglePlay(); });
        break;
    case 3:
        seekBy(10);
        break;
    case 4:
        if (canStepInPlaylist(1)) launch([this] { return playAdjacentEpisode(1); });
        break;
    case 5:
        launch([this] { return openQualitySheet(); });
        break;
    case 6:
        launch([this] { return openSpeedSheet(); });
        break;
    case 7:
        cycleScaleMode();
        break;
    default:
        break;
    }
}

// ---- remote keys for the page ----------------------------------------------------------

std::optional<Json> KodikPlayerScreenState::pageKeyFor(int key) {
    const auto keyObject = [](const char* name, const char* code, int keyCode) {
        Json object = Json::object();
        object["key"] = name;
        object["code"] = code;
        object["keyCode"] = keyCode;
        return object;
    };
    switch (key) {
    case Qt::Key_Left:
        return keyObject("ArrowLeft", "ArrowLeft", 37);
    case Qt::Key_Up:
        return keyObject("ArrowUp", "ArrowUp", 38);
    case Qt::Key_Right:
        return keyObject("ArrowRight", "ArrowRight", 39);
    case Qt::Key_Down:
        return keyObject("ArrowDown", "ArrowDown", 40);
    case Qt::Key_Select:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return keyObject("Enter", "Enter", 13);
    case Qt::Key_Space:
    case Qt::Key_MediaTogglePlayPause:
        return keyObject(" ", "Space", 32);
    default:
        return std::nullopt;
    }
}

Task<void> KodikPlayerScreenState::sendTvRemoteKey(int key) {
    const std::optional<Json> object = pageKeyFor(key);
    if (!object || pageFailed_ || tornDown_) co_return;
    const QString script = QStringLiteral("window.__kodikTvRemoteKey && window.__kodikTvRemoteKey(") +
                           QString::fromStdString(object->dump()) + QStringLiteral(");");
    co_await runIgnoringErrors(script, kPageCallTimeout);
}

// ---- the episode list keys ----------------------------------------------------------------

bool KodikPlayerScreenState::episodePanelKeysApply() const {
    return mounted() && hasTranslation() && canShowEpisodePanel(viewportWidth_, viewportHeight_);
}

void KodikPlayerScreenState::togglePanel() {
    if (!episodePanelKeysApply()) return;
    episodeListOpen_ = !episodeListOpen_;
    emit changed();
    applyOverlayMode();
    if (episodeListOpen_) scrollPlaylistToCurrent();
}

void KodikPlayerScreenState::openPanelSearch() {
    if (!episodePanelKeysApply()) return;
    episodeListOpen_ = true;
    emit changed();
    applyOverlayMode();
    afterNextFrame([self = QPointer<KodikPlayerScreenState>(this)] {
        if (self && self->mounted()) emit self->focusRequested(kSearchLabel);
    });
}

// ---- closing -----------------------------------------------------------------------------

void KodikPlayerScreenState::requestClose() {
    if (closing_) return;
    closing_ = true;
    if (!mounted()) return;
    popAllowed_ = true;
    QPointer<KodikPlayerScreenState> self(this);
    const bool popped = popRoute_ ? popRoute_() : false;
    if (popped || !self) return;
    if (mounted()) {
        popAllowed_ = false;
        closing_ = false;
    }
}

bool KodikPlayerScreenState::onWillPop() {
    if (!popAllowed_ && !closing_) closing_ = true;
    return true;
}

}  // namespace quorvinel
