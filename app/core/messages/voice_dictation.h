#pragma once

// What composers that take dictation share.

#include <QString>

namespace quorvinel {

struct VoiceDictationMixin {
    // The composer's text before dictation and the words heard, joined by
    // one blank: the words alone without a prefix, the prefix alone without
    // words.
    static QString mergeDictatedText(const QString& prefix, const QString& words);
};

}  // namespace quorvinel
