#include "app/data_folders.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <cctype>
#include <string>
#include <system_error>

namespace ardevo {

namespace fs = std::filesystem;

namespace {

// The files a quiz is made of; anything else in the folder (a build's own files) stays.
bool IsQuizFile(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".INW" || ext == ".INT" || ext == ".DIC" || ext == ".CFG";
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
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
}

fs::path PrepareUserQuizFolder(const fs::path& samples) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        return {};
    const fs::path folder = fs::path(base.toStdString()) / "quiz";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec))
        return {};
    if (samples.empty())
        return folder;
    for (auto it = fs::recursive_directory_iterator(samples, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsQuizFile(it->path()))
            continue;
        const fs::path target = folder / fs::relative(it->path(), samples, ec);
        if (ec || fs::exists(fs::symlink_status(target, ec)))
            continue;
        fs::create_directories(target.parent_path(), ec);
        // A sample that cannot be copied is simply not offered; the others still are.
        fs::copy_file(it->path(), target, fs::copy_options::none, ec);
        if (!ec)
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, ec);
    }
    return folder;
}

}  // namespace ardevo
