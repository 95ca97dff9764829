#pragma once

// The voice-over player page: a black full-window document whose only
// content is the frame "kodik" with the player URL, followed by the page
// script inside one self-invoking function with the page inputs written in
// as literals at its head.

#include "core/json.h"
#include "core/voiceover/kodik_links.h"
#include "player/kodik/kodik_player_screen_arguments.h"

#include <QString>
#include <QStringList>

namespace quorvinel {

struct KodikPlayerPageInputs {
    QString playerUrl;
    bool disableTranslationUrlFallback = true;
    bool hostControlsKodikHotkeys = true;
    bool hideNativeKodikControls = true;
    bool windowsEpisodeHandledByUrl = false;
    bool windowsNeedsResumeSeek = false;
    bool windowsNeedsAutoplayHold = false;
    double initialVolume = 1.0;  // clamped to 0..1 when written
    // Hosts the frame may be pointed at and messages are taken from: these
    // domains and the hosts below them.
    QStringList allowedPlayerDomains = kodikHostFragments();

    static KodikPlayerPageInputs of(const KodikPlayerScreenArguments& arguments, const QString& playerUrl,
                                    double volume);
};

// The page document. The caller has checked the URL (isAllowedKodikFrameUrl).
QString kodikPlayerPageHtml(const KodikPlayerPageInputs& inputs);

// The empty black page a stopped player is left on.
QString kodikBlankPageHtml();

// JSON text safe inside a script element and in a script given to the web
// view: "<", ">", "&", U+2028 and U+2029 are written as \u escapes, so no
// value can end the element or the line.
QString kodikScriptJson(const Json& value);

// Text for a double-quoted HTML attribute: & < > and " escaped.
QString kodikHtmlAttribute(const QString& text);

// The volume as the page literals write it: clamped to 0..1, three decimals.
QString kodikVolumeLiteral(double volume);

// Where the page script puts the initial volume; every one is replaced.
inline constexpr char kKodikVolumeToken[] = "@INITIAL_VOLUME@";

}  // namespace quorvinel
