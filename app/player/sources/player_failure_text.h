#pragma once

// The user texts of the internal player: why it failed, and the texts of
// the player choice and of the start states. All in the app language.

#include <QString>
#include <QStringList>

#include <exception>

namespace quorvinel::player {

// The failure as one sentence: connection, time-out, missing offline file,
// unavailable stream, unsupported media, bad reply; else the cleaned text
// when it is short and plain (no exception names, no links); else the
// general fallback.
QString playerFailureText(const QString& failureTextForm);
QString playerFailureText(std::exception_ptr failure);

// The player choice: "Внутренний", "Озвучка", in this order.
QString internalPlayerLabel();
QString voicePlayerLabel();
QStringList playerChoiceLabels();

// Texts of the start states.
QString voicePlayerUnavailableText();
QString unusableLinkText();
QString surfaceLostAfterPipText();

}  // namespace quorvinel::player
