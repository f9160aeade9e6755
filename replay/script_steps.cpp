/*
 * Walks the parsed script with one cursor, next_, that only moves forward. Date and version steps
 * are absorbed into date_ and version_ on the way, so TakeStateSteps has to run before Next for a
 * caller to see a step that acts. A script that does not fit the program ends the whole process in
 * Fail.
 */
#include "replay/script_steps.h"

#include <cstdio>
#include <cstdlib>

namespace ardevo {

ScriptSteps::ScriptSteps(ReplayScript script, std::string scriptName)
    : script_(std::move(script)), scriptName_(std::move(scriptName)) {
    TakeStateSteps();
}

void ScriptSteps::Fail(int line, const std::string& reason) const {
    // _Exit need not flush stdio buffers, so output still waiting in stdout could be lost without
    // this.
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: %s\n", scriptName_.c_str(), line, reason.c_str());
    std::fflush(stderr);
    // The program is somewhere inside a command; nothing of it needs to run any more.
    std::_Exit(1);
}

void ScriptSteps::TakeStateSteps() {
    while (next_ < script_.steps.size()) {
        const auto& step = script_.steps[next_];
        if (step.kind == StepKind::Date) {
            date_ = step.date;
        } else if (step.kind == StepKind::Version) {
            version_ = step.version;
        } else {
            return;
        }
        ++next_;
    }
}

const ReplayStep* ScriptSteps::Next() const {
    return next_ < script_.steps.size() ? &script_.steps[next_] : nullptr;
}

const ReplayStep& ScriptSteps::TakeModalStep(const std::string& what, StepKind a, StepKind b) {
    TakeStateSteps();
    const ReplayStep* step = Next();
    if (!step) {
        Fail(EndLine(), "the program shows " + what + " but the script has no step left");
    }
    if (step->kind != a && step->kind != b) {
        Fail(step->line,
             "the program shows " + what + ", which \"" + step->source + "\" does not answer");
    }
    Take();
    // Still valid after Take, which moves the cursor and leaves script_.steps as it is.
    return *step;
}

int ScriptSteps::Finish() {
    TakeStateSteps();
    if (const ReplayStep* step = Next()) {
        Fail(step->line, "the program has ended before this step");
    }
    return 0;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace ardevo
