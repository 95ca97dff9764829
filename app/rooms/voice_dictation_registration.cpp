// The conversation composers below the rooms merge dictated words through
// the shared mixin, registered here.

#include "core/messages/speech_dictation_rules.h"
#include "core/startup/start_routines.h"
#include "rooms/voice_dictation.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration dictatedTextMergeRoutine{
    {QStringLiteral("VoiceDictationMixin.mergeDictatedText"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         setDictatedTextMerge(&VoiceDictationMixin::mergeDictatedText);
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
