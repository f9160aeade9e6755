/*
 * Locates, reads and writes the learner's settings file, leaving its syntax to
 * ParseLearnerSettings and FormatLearnerSettings. Loading has no error result, so a caller cannot
 * tell a missing file from one holding the defaults; saving does report failure.
 */
#include "app/learner_settings.h"

#include <QDir>
#include <cstdlib>
#include <string>
#include <system_error>

#include "files/file_access.h"

namespace ardevo {

namespace fs = std::filesystem;

namespace {

// Far more than a settings file holds: a larger file is not ours.
constexpr std::size_t kLargestSettingsFile = 64 * 1024;

}  // namespace

fs::path LearnerSettingsPath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    fs::path base = configHome ? fs::path(configHome) : fs::path();
    // An empty path is not absolute either, so the unset and empty cases also end here.
    if (!base.is_absolute())
        base = fs::path(QDir::homePath().toStdString()) / ".config";
    return base / "ardevo" / "ardevo.conf";
}

LearnerSettings LoadLearnerSettings(const fs::path& path) {
    const auto bytes = ReadWholeFile(path, kLargestSettingsFile);
    if (!bytes)
        return {};
    return ParseLearnerSettings(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool SaveLearnerSettings(const fs::path& path, const LearnerSettings& settings) {
    std::error_code ec;
    // The error is not looked at: if the folder could not be made, the write below fails and gives
    // the result.
    fs::create_directories(path.parent_path(), ec);
    const std::string text = FormatLearnerSettings(settings);
    return WriteWholeFile(path,
                          ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
        .ok();
}

}  // namespace ardevo
