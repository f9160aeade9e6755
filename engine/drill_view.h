#pragma once

#include <string>

#include "engine/answer_judgement.h"
#include "files/configuration_block.h"

namespace ardevo {

// What the session and the cycle ask of the screen. The main dialog implements it over the
// panel and its own dialogs; a test can stand in for it without any widget.
class DrillView {
public:
    virtual ~DrillView() = default;

    // The panel.
    virtual void ShowPanel() = 0;
    virtual void ShowQuestion() = 0;
    // The typed answer, UTF-8, as the answer box holds it.
    virtual void ReadAnswer(std::string& buffer) = 0;
    virtual void UpdateStatus() = 0;
    virtual void UpdateAnswerRows() = 0;
    // The answer just judged, both texts UTF-8, the typed one as read. A wrong or tolerated
    // answer stays on show beside the panel until the next answer; a right one clears it. A
    // view without room for it may leave it out, so it does nothing unless implemented.
    virtual void ShowJudgement(const std::string& typed, const std::string& expected,
                               const Judgement& judgement) {
        (void)typed;
        (void)expected;
        (void)judgement;
    }
    // Nothing judged is on show any more (another quiz, a restart).
    virtual void ClearJudgement() {}

    // The main dialog.
    virtual void ShowRanking() = 0;
    // The comment for a new ranking entry; `buffer` is left empty on Cancel.
    virtual void AskRankingComment(std::string& buffer) = 0;
    // Takes the font and the sound of a configuration block that has just been read (its
    // dimensions, clamped, are already set: ReadDisplaySettings).
    virtual void TakeConfiguration(const ConfigurationBlock& block) = 0;
    virtual void ApplyConfiguredFont() = 0;
};

}  // namespace ardevo
