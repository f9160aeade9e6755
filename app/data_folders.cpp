#include "app/data_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <system_error>

#include "engine/platform_services.h"
#include "files/file_access.h"
#include "files/quiz_files_check.h"

namespace ardevo {

namespace fs = std::filesystem;

namespace {

// The marker's name in the learner's data folder: the samples copied there once, one
// relative path a line.
constexpr const char* kSamplesMarker = "samples-copied";

// A sample larger than this is none of ours; a marker larger than this is not read.
constexpr std::size_t kMaxSampleBytes = 64u << 20;

// The files a quiz is made of; anything else in the folder (a build's own files) stays.
std::string UpperExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

bool IsQuizFile(const fs::path& path) {
    const std::string ext = UpperExtension(path);
    return ext == ".INW" || ext == ".INT" || ext == ".DIC" || ext == ".CFG";
}

std::set<std::string> ReadMarker(const fs::path& marker) {
    std::set<std::string> listed;
    const auto bytes = ReadWholeFile(marker, kMaxSampleBytes);
    if (!bytes)
        return listed;
    std::string line;
    for (const auto byte : *bytes) {
        if (byte == '\n') {
            if (!line.empty())
                listed.insert(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(byte));
        }
    }
    if (!line.empty())
        listed.insert(line);
    return listed;
}

bool WriteMarker(const fs::path& marker, const std::set<std::string>& listed) {
    Bytes bytes;
    for (const auto& name : listed) {
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back('\n');
    }
    return WriteWholeFile(marker, bytes).ok();
}

// The bundled sample `relative` put at the same place in the quiz folder, staged beside it and
// renamed, so that a full disk or a kill leaves no half sample.
bool CopySample(const fs::path& samples, const fs::path& quizFolder, const fs::path& relative) {
    const auto bytes = ReadWholeFile(samples / relative, kMaxSampleBytes);
    if (!bytes)
        return false;
    const fs::path target = quizFolder / relative;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (!WriteWholeFile(target, *bytes).ok())
        return false;
    // The level is written into the index in place, so the learner's copy must be writable
    // even when the bundled one (or the damaged one it replaced) is not.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add | fs::perm_options::nofollow, ec);
    return true;
}

// The bundled quiz files, relative to `samples`, in name order.
std::vector<fs::path> BundledQuizFiles(const fs::path& samples) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(samples, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && IsQuizFile(it->path()))
            files.push_back(fs::relative(it->path(), samples, ec));
    }
    std::ranges::sort(files);
    return files;
}

// Copies again, one file at a time, what keeps the learner's copy of the quiz `quiz` from
// opening, as long as the bundled quiz opens and the file is one of the samples. A file that
// is not there is one the learner deleted, and stays so.
void RepairQuiz(const fs::path& samples, const fs::path& quizFolder, const fs::path& quiz,
                const std::set<fs::path>& bundled, SampleCopy& result) {
    if (CheckQuizFiles(samples / quiz).state != QuizFilesCheck::State::Whole)
        return;
    // Three files make a quiz, each copied again at most once.
    for (int round = 0; round < 3; ++round) {
        const QuizFilesCheck mine = CheckQuizFiles(quizFolder / quiz);
        if (mine.state != QuizFilesCheck::State::Damaged)
            return;
        std::error_code ec;
        const fs::path damaged = fs::relative(mine.file, quizFolder, ec).lexically_normal();
        if (ec || !bundled.contains(damaged) ||
            std::ranges::find(result.repaired, damaged) != result.repaired.end() ||
            !CopySample(samples, quizFolder, damaged))
            return;
        result.repaired.push_back(damaged);
    }
}

}  // namespace

fs::path BundledSamplesFolder() {
    const fs::path bin = QCoreApplication::applicationDirPath().toStdString();
    // Installed: PREFIX/bin/ardevo beside PREFIX/share/ardevo; built: the build folder.
    for (const fs::path& candidate :
         {bin / ".." / "share" / "ardevo" / "samples", bin / "samples"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec))
            return fs::weakly_canonical(candidate, ec);
    }
    return {};
}

fs::path LearnerDataLocation() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path base = dataHome ? fs::path(dataHome) : fs::path();
    if (!base.is_absolute())
        base = fs::path(QDir::homePath().toStdString()) / ".local" / "share";
    return base / QCoreApplication::applicationName().toStdString();
}

SampleCopy CopySamples(const fs::path& samples, const fs::path& quizFolder,
                       const fs::path& marker) {
    SampleCopy result;
    if (samples.empty())
        return result;
    const std::vector<fs::path> files = BundledQuizFiles(samples);
    const std::set<fs::path> bundled(files.begin(), files.end());
    const std::set<std::string> listed = ReadMarker(marker);
    std::set<std::string> nowListed = listed;
    for (const fs::path& relative : files) {
        const std::string name = relative.generic_string();
        std::error_code ec;
        if (fs::exists(fs::symlink_status(quizFolder / relative, ec))) {
            // Copied by a start that kept no list.
            nowListed.insert(name);
            continue;
        }
        if (listed.contains(name))
            continue;
        // A sample that cannot be copied is not offered this time, and tried again next.
        if (CopySample(samples, quizFolder, relative)) {
            result.copied.push_back(relative);
            nowListed.insert(name);
        }
    }
    for (const fs::path& relative : files) {
        if (UpperExtension(relative) == ".INW")
            RepairQuiz(samples, quizFolder, relative, bundled, result);
    }
    if (nowListed != listed)
        WriteMarker(marker, nowListed);
    return result;
}

UserQuizFolder PrepareUserQuizFolder(const fs::path& samples) {
    const fs::path data = LearnerDataLocation();
    const fs::path folder = data / "quiz";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec))
        return {};
    return {folder, CopySamples(samples, folder, data / kSamplesMarker)};
}

void TellRepairedSamples(PlatformServices& platform, const std::vector<fs::path>& repaired) {
    if (repaired.empty())
        return;
    std::string names;
    for (const auto& file : repaired)
        names += (names.empty() ? "" : ", ") + file.string();
    const char* format = repaired.size() == 1
                             ? "Le fichier d'exemple %s était abîmé: il a été copié de nouveau."
                             : "Les fichiers d'exemple %s étaient abîmés: ils ont été copiés de "
                               "nouveau.";
    // Good news rather than an error: the program's name as caption, no warning sign.
    platform.MessageBox(FormatWithPaths(format, {fs::path(names)}), "Ardevo", MessageIcon::None);
}

}  // namespace ardevo
