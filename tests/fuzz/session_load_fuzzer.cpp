// The whole load path: arbitrary bytes as the five files of one quiz, loaded by the session,
// a few questions asked and answered, a ranking qualification and insertion tried and the
// initial level written, as the change-level dialog does. Every message the learner would
// see must be one of the program's own.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/ciclo_domande.h"
#include "engine/drill_view.h"
#include "engine/gestore_file.h"
#include "engine/main_menu_items.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "engine/session_messages.h"
#include "files/configuration_block.h"
#include "files/data_name.h"
#include "files/file_access.h"
#include "files/quiz_file.h"
#include "tests/fuzz/session_input.h"

namespace ardevo::fuzz {
namespace {

namespace fs = std::filesystem;

// Aborting is what makes libFuzzer report the input as a crash and save it.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// A view that draws nothing. Run sets `answer` before each CheckAnswer, and ReadAnswer passes it
// on as if the learner had typed it.
class Screen : public DrillView {
public:
    std::string answer;
    void ShowPanel() override {}
    void ShowQuestion() override {}
    void ReadAnswer(std::string& buffer) override { buffer = answer; }
    void UpdateStatus() override {}
    void UpdateAnswerRows() override {}
    void ShowRanking() override {}
    void AskRankingComment(std::string& buffer) override { buffer = "bien"; }
    void TakeConfiguration(const ConfigurationBlock&) override {}
    void ApplyConfiguredFont() override {}
};

// A menu with no items, which ignores changes and reports each item as unchecked.
class Menu : public MainMenuItems {
public:
    void ChangeItem(int, int, const std::string&) override {}
    void SetChecked(int, bool) override {}
    bool IsChecked(int) const override { return false; }
    std::vector<MenuItemState> Items() const override { return {}; }
    bool Trigger(int) override { return false; }
};

// The openings of every message the session and the cycle show: each file message up to its
// file's name, and the cycle's right answer.
bool KnownError(std::string_view text) {
    const std::string_view formats[] = {kCannotOpen,      kCannotOpenOrCreate, kCannotWrite,
                                        kNotValid,        kTampered,           kLaterVersion,
                                        kRankingRecreated};
    for (const std::string_view format : formats) {
        // Just the part before the first '%' is compared, since the rest depends on the file. A
        // format without '%' is compared whole, because substr then takes everything up to the
        // end.
        if (text.starts_with(format.substr(0, format.find('%'))))
            return true;
    }
    return text.starts_with("La réponse juste est \"");
}

// Answers each dialog at once with a fixed reply, so a run does not wait for a user. The date and
// the clock seed are constant too, so that an input behaves the same when it is replayed.
class Desktop : public PlatformServices {
public:
    fs::path quiz;
    bool Question(const std::string&, const std::string&) override { return false; }
    void MessageBox(const std::string& text, const std::string& caption, MessageIcon) override {
        // The wording is checked for error boxes; the other two captions are accepted with any
        // text.
        if (caption == "Erreur" && !KnownError(text))
            Fail("unknown error message: " + text);
        if (caption != "Erreur" && caption != "Message" && caption != "Nom du Fichier non valide!")
            Fail("unknown caption: " + caption);
    }
    std::optional<fs::path> FileDialog(const FileDialogRequest&) override { return quiz; }
    std::optional<LogFont> FontDialog(const std::string&, const LogFont&) override {
        return std::nullopt;
    }
    std::optional<std::string> InputDialog(const std::string&, const std::string&,
                                           const std::string&, int) override {
        return "x";
    }
    void Beep() override {}
    CalendarDate Today() override { return {24, 12, 2026}; }
    std::uint32_t ClockSeed() override { return 1; }
    SystemVersion Version() override { return {}; }
};

// The folder is made at the first call and kept for the whole process, and Run empties it for each
// input. /dev/shm is preferred because it lives in memory on Linux, which keeps the many small
// writes cheap.
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern =
            (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
            "ardevo-session-fuzz-XXXXXX";
        // mkdtemp replaces the six X's in the string itself, so `pattern` holds the real folder
        // name afterwards, and processes running side by side get different folders.
        if (!::mkdtemp(pattern.data()))
            Fail("cannot make a folder");
        return fs::path(pattern);
    }();
    return folder;
}

void Put(const fs::path& path, const Bytes& bytes) {
    std::error_code ec;
    // The data name may lead into a subfolder. An error here is not reported on its own, since the
    // write that follows would fail and end the run.
    fs::create_directories(path.parent_path(), ec);
    if (!WriteWholeFile(path, bytes))
        Fail("cannot write " + path.string());
}

// The engine keeps its state in globals that outlive one input. The reset comes before the
// assignments so that these values stand, and the fixed seed makes question order repeatable.
void StartAfresh() {
    ResetProgramState();
    UserName = "Fuzz";
    FixedSeed = true;
    FixedSeedValue = 1;
}

// Lays the five parts out as files, loads them through the session and plays a short drill. The
// checks sit in Desktop::MessageBox, so a refused quiz is a normal outcome as long as its message
// is known.
void Run(ByteSpan input) {
    const SessionFiles files = SplitSessionInput(input);
    const fs::path& folder = Folder();
    std::error_code ec;
    // Removes what the previous input and its session left behind, so that a result depends on the
    // current input alone.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);

    // The data files go where the quiz says, when it says somewhere the session would look.
    fs::path dataBase = folder / "capitales";
    const QuizFileRead read = ReadQuizFile(files[kQuizPart]);
    if (read.ok()) {
        if (const auto name = DataNamePath(read.quiz.dataName))
            dataBase = folder / *name;
    }
    Put(folder / "q.INW", files[kQuizPart]);
    Put(fs::path(dataBase.string() + ".INT"), files[kIndexPart]);
    Put(fs::path(dataBase.string() + ".DIC"), files[kDictionaryPart]);
    // An empty ranking or configuration part means that the file does not exist, which lets inputs
    // reach the load without it. The quiz, index and dictionary are written even when empty.
    if (!files[kRankingPart].empty())
        Put(folder / "q.SCO", files[kRankingPart]);
    if (!files[kConfigPart].empty())
        Put(folder / "q.CFG", files[kConfigPart]);

    Desktop desktop;
    desktop.quiz = folder / "q.INW";
    Screen screen;
    Menu menu;
    StartAfresh();
    // The engine reaches these objects through globals. They are set before the session is built
    // and cleared after its block ends, so its constructor and destructor both run with them in
    // place.
    Platform = &desktop;
    View = &screen;
    MainMenu = &menu;
    {
        GestoreFile session(desktop.quiz);
        Session = &session;
        if (session.Loaded == 1) {
            session.EnableQuizMenu();
            CicloDomande cycle;
            Cycle = &cycle;
            // Rounds 2 and 5 answer "?" and the other six give the expected answer, which is read
            // again each time because it changes with the question.
            for (int i = 0; i < 8; ++i) {
                screen.answer = i % 3 == 2 ? std::string("?") : session.ExpectedAnswer;
                cycle.CheckAnswer();
            }
            if (session.QualifiesForRanking())
                session.InsertRankingEntry(RankingPosition);
            session.WriteInitialLevel(session.MaxLevel);
            session.SetLevel(session.MaxLevel);
            // Cleared before `cycle` goes out of scope, so the global does not outlive the object.
            Cycle = nullptr;
        }
        Session = nullptr;
    }
    Platform = nullptr;
    View = nullptr;
    MainMenu = nullptr;
}

}  // namespace
}  // namespace ardevo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ardevo::fuzz::Run(ardevo::ByteSpan(data, size));
    return 0;
}
