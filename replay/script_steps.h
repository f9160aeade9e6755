#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform_services.h"
#include "replay/replay_script.h"

namespace ardevo {

// The steps of a replay script, taken in order by the window driver and by the scripted
// platform services alike, and the way a run ends on a step that does not fit what the program
// does: "SCRIPT:LINE: reason" on standard error and exit status 1.
class ScriptSteps {
public:
    // Takes the date and version steps at the top at once: the system version is read at
    // start, so they count before anything runs.
    ScriptSteps(ReplayScript script, std::string scriptName);

    [[noreturn]] void Fail(int line, const std::string& reason) const;
    // The line to blame when the script has no step left.
    int EndLine() const { return script_.lineCount + 1; }

    // Takes the date and version steps in front of the next step, which only set state.
    void TakeStateSteps();
    // The next step, still to be taken; none at the script's end.
    const ReplayStep* Next() const;
    // Takes the step that Next returned.
    void Take() { ++next_; }
    // Takes the next step for a modal request of `what` (for messages); fails when there is
    // none or it is not one of `a` / `b`.
    const ReplayStep& TakeModalStep(const std::string& what, StepKind a, StepKind b);
    // After the event loop has ended: 0 when the script ran to its end; otherwise it reports
    // the first step that never ran and does not return.
    int Finish();

    // What the state steps taken so far have set.
    const std::optional<CalendarDate>& Date() const { return date_; }
    SystemVersion Version() const { return version_; }

private:
    ReplayScript script_;
    std::string scriptName_;
    std::size_t next_ = 0;
    std::optional<CalendarDate> date_;
    SystemVersion version_;
};

// A text of the program as a failure report quotes it: "TEXT".
std::string Quoted(std::string_view text);

}  // namespace ardevo
