#include "core/messages/voice_dictation.h"

namespace quorvinel {

QString VoiceDictationMixin::mergeDictatedText(const QString& prefix, const QString& words) {
    const QString head = prefix.trimmed();
    const QString tail = words.trimmed();
    if (head.isEmpty()) return tail;
    if (tail.isEmpty()) return head;
    return head + u' ' + tail;
}

}  // namespace quorvinel
