#pragma once

#include "core/json.h"
#include "rooms/kodik/watch_room_page_message.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace quorvinel {

// Readers of a room page message's payload. The page and the player inside
// it send numbers, texts ("1,5") or maps with one of several field names;
// a reader that finds nothing usable gives none (or an empty text).
std::optional<double> pagePayloadNumber(const Json& item);
// The first of `keys` in a map that reads as a number; a payload that is no
// map is read as a number itself.
std::optional<double> firstPayloadNumber(const Json& value, std::initializer_list<const char*> keys);

std::optional<double> readPosition(const Json& value);
std::optional<double> readDuration(const Json& value);
std::optional<double> readVolume(const Json& value);
std::optional<bool> readMuted(const Json& value);
std::optional<double> readSpeed(const Json& value);
std::optional<qint64> readEpisodeNumber(const Json& value);
QString readEpisodeTitle(const Json& value);
QString readEpisodeLink(const Json& value);
QString readTranslationId(const Json& value);
QString readTranslationTitle(const Json& value);

// The lower-case words of a text: split at every character that is no
// letter or digit and where a lower-case letter is followed by a capital.
QStringList nameTokens(const QString& text);

// The page's word that a preroll started or ended, by whole name words:
// "ready" or "loaded" never read as an ad.
bool isAdStart(const WatchRoomPageMessage& message);
bool isAdEnd(const WatchRoomPageMessage& message);
// The page telling it is ready (handled before any ad rule).
bool isPageReadyKey(const QString& key);

// A voice title that names no voice-over of its own ("Kodik", "Авто", …).
bool isGenericVoiceTitle(const QString& title);

// Two time reports `elapsed` s apart, `step` s apart in the episode, that
// look like ordinary playback.
bool isNaturalAdvance(double elapsedSeconds, double step);

// What the two position tests need to know of the room and this screen.
struct PagePositionContext {
    bool voiceRoom = false;
    bool roomPlaying = false;
    bool pageKnownPlaying = false;  // the page was asked or seen to play
    bool adHold = false;
    double adHoldPosition = 0;
    bool lastActionAdHold = false;
    bool lastActionSeekLike = false;
    double livePosition = 0;   // the room's position advanced by its clock
    double roomPosition = 0;   // the room's stored position
    double maxPosition = 0;    // the furthest position seen in this episode
    bool episodeSwitching = false;
    bool leaderSoughtRecently = false;  // within 4 s
    bool userLeads = false;
};

// A report near 0 while the episode was far on: an ad restarted the page.
bool looksLikePrerollRestart(const PagePositionContext& c, double x);
// A report far behind the previous one that nobody asked for.
bool looksLikeReset(const PagePositionContext& c, double x, double previous);

}  // namespace quorvinel
