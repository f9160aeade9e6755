#include "editor/quiz_settings.h"

namespace ardevo {

namespace {

// The one list of a source's settings: whatever is not here (the items, the paths, the names
// of the files the editor saves, the places the reader found) belongs to the quiz's content or
// its files, not to its settings.
void CopySettings(const QuizSource& from, QuizSource& to) {
    to.version = from.version;
    to.format = from.format;
    to.title = from.title;
    to.displayMode = from.displayMode;
    to.columns = from.columns;
    to.labels = from.labels;
    to.initialLevel = from.initialLevel;
    to.questionsPerCycle = from.questionsPerCycle;
    to.minRightAnswers = from.minRightAnswers;
    to.promptLines = from.promptLines;
    to.lineBreak = from.lineBreak;
    to.info = from.info;
    to.infoInQuiz = from.infoInQuiz;
    to.prompt = from.prompt;
    to.rankingLength = from.rankingLength;
    to.rankingDate = from.rankingDate;
    to.rankingEntries = from.rankingEntries;
    to.display = from.display;
}

}  // namespace

QuizSource SettingsOf(const QuizSource& source) {
    QuizSource settings;
    CopySettings(source, settings);
    settings.tomlPath = source.tomlPath;
    settings.itemsPath = source.itemsPath;
    settings.dataName = source.dataName;
    settings.itemsFile = source.itemsFile;
    settings.places = source.places;
    return settings;
}

void ApplySettings(const QuizSource& settings, QuizSource& to) {
    CopySettings(settings, to);
}

}  // namespace ardevo
