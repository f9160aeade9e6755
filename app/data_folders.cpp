#include "app/data_folders.h"

#include <sys/stat.h>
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
// Beside the marker: the state of the files the last check of the learner's samples found
// settled, so that a start checks them again only when one of them changed.
constexpr const char* kSamplesCheckedStamp = "samples-checked";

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
            files.push_back(it->path().lexically_relative(samples));
    }
    std::ranges::sort(files);
    return files;
}

// Copies again, one file at a time, what keeps the learner's copy of the quiz `quiz` from
// opening, as long as the bundled quiz opens and the file is one of the samples. A file that
// is not there is one the learner deleted, and stays so. False when a copy failed, to be tried
// again at the next start.
bool RepairQuiz(const fs::path& samples, const fs::path& quizFolder, const fs::path& quiz,
                const std::set<fs::path>& bundled, SampleCopy& result) {
    if (CheckQuizFiles(samples / quiz).state != QuizFilesCheck::State::Whole)
        return true;
    // Three files make a quiz, each copied again at most once.
    for (int round = 0; round < 3; ++round) {
        const QuizFilesCheck mine = CheckQuizFiles(quizFolder / quiz);
        if (mine.state != QuizFilesCheck::State::Damaged)
            return true;
        std::error_code ec;
        const fs::path damaged = fs::relative(mine.file, quizFolder, ec).lexically_normal();
        if (ec || !bundled.contains(damaged) ||
            std::ranges::find(result.repaired, damaged) != result.repaired.end())
            return true;
        if (!CopySample(samples, quizFolder, damaged))
            return false;
        result.repaired.push_back(damaged);
    }
    return true;
}

void AppendFileState(std::string& state, const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        state += " -";
        return;
    }
    // The change time too: no tool sets it back, so a file rewritten to the same size and
    // modification time still counts as changed.
    for (const long long value :
         {static_cast<long long>(info.st_ino), static_cast<long long>(info.st_size),
          static_cast<long long>(info.st_mtim.tv_sec), static_cast<long long>(info.st_mtim.tv_nsec),
          static_cast<long long>(info.st_ctim.tv_sec),
          static_cast<long long>(info.st_ctim.tv_nsec)})
        state += ' ' + std::to_string(value);
}

// What the check of the learner's samples reads, as the file system tells it without reading
// a byte: each sample's bundled file and the learner's copy of it.
Bytes SamplesState(const fs::path& samples, const fs::path& quizFolder,
                   const std::vector<fs::path>& files) {
    std::string state;
    for (const fs::path& relative : files) {
        state += relative.generic_string();
        AppendFileState(state, samples / relative);
        AppendFileState(state, quizFolder / relative);
        state += '\n';
    }
    return Bytes(state.begin(), state.end());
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
    if (nowListed != listed)
        WriteMarker(marker, nowListed);
    // Checking whether each quiz would open reads every sample: done again only when a file
    // changed since the last check found them settled.
    const fs::path stamp = marker.parent_path() / kSamplesCheckedStamp;
    if (ReadWholeFile(stamp, kMaxSampleBytes) == SamplesState(samples, quizFolder, files))
        return result;
    bool settled = true;
    for (const fs::path& relative : files) {
        if (UpperExtension(relative) == ".INW")
            settled = RepairQuiz(samples, quizFolder, relative, bundled, result) && settled;
    }
    if (settled)
        WriteWholeFile(stamp, SamplesState(samples, quizFolder, files));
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
