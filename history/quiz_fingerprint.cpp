/*
 * Computes the content hash that tells quizzes apart in the history, and caches it for the run.
 * QuizContentHash feeds the three files into one running hash in a fixed order; HashOf calls it
 * only when a quiz is new or the size or modification time of one of its files differs from the
 * remembered stamp.
 */
#include "history/quiz_fingerprint.h"

#include <sys/stat.h>

#include <cstdio>

#include "files/file_access.h"
#include "files/index_file.h"

namespace ardevo {

namespace {

// Larger than any quiz the format can address; a bigger file is hashed by its name alone.
constexpr std::size_t kMaxHashedBytes = 256u << 20;

// The standard 64-bit FNV-1a constants. Changing them, or the order of mixing, would cut stored
// answers off from their quizzes.
constexpr std::uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;

void Mix(std::uint64_t& hash, std::uint8_t byte) {
    hash = (hash ^ byte) * kFnvPrime;
}

// Each file's length goes first, so that bytes moved from one file to the next still differ.
void MixFile(std::uint64_t& hash, const std::filesystem::path& path, bool isIndex) {
    // When no bytes are obtained, the file counts as an empty one.
    Bytes bytes = ReadWholeFile(path, kMaxHashedBytes).value_or(Bytes{});
    if (isIndex) {
        // Blanked in the copy in memory, not on disk. The size test keeps a truncated index within
        // bounds.
        for (std::size_t i = InitialLevelOffset; i < InitialLevelOffset + 2 && i < bytes.size();
             ++i)
            bytes[i] = 0;
    }
    // Eight bytes, lowest first, whatever the machine's byte order: a length of 300 gives 44, 1
    // and six zeros.
    std::uint64_t size = bytes.size();
    for (int i = 0; i < 8; ++i, size >>= 8)
        Mix(hash, static_cast<std::uint8_t>(size));
    for (const std::uint8_t byte : bytes)
        Mix(hash, byte);
}

std::string Stamp(const std::filesystem::path& path) {
    struct stat info {};
    // A file that cannot be examined has a stamp of its own, so its appearing later triggers a new
    // hash.
    if (::stat(path.c_str(), &info) != 0)
        return "-;";
    return std::to_string(info.st_size) + "," + std::to_string(info.st_mtim.tv_sec) + "," +
           std::to_string(info.st_mtim.tv_nsec) + ";";
}

}  // namespace

std::string QuizContentHash(const RecordedQuiz& quiz) {
    std::uint64_t hash = kFnvOffset;
    MixFile(hash, quiz.quizFile, false);
    MixFile(hash, quiz.indexFile, true);
    MixFile(hash, quiz.dictionaryFile, false);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

const std::string& QuizFingerprints::HashOf(const RecordedQuiz& quiz) {
    const std::string key = quiz.quizFile.string() + '\n' + quiz.indexFile.string() + '\n' +
                            quiz.dictionaryFile.string();
    // Stamped before the files are read: if one changes in between, the old stamp no longer
    // matches at the next call and the quiz is hashed again.
    const std::string stamp =
        Stamp(quiz.quizFile) + Stamp(quiz.indexFile) + Stamp(quiz.dictionaryFile);
    // Creates an empty entry for a quiz not met before; a computed hash has 16 digits, so an empty
    // one means new. The reference returned stays valid as the map grows, but its text changes if
    // the quiz is hashed again.
    Known& entry = known_[key];
    if (entry.hash.empty() || entry.stamp != stamp)
        entry = {stamp, QuizContentHash(quiz)};
    return entry.hash;
}

}  // namespace ardevo
