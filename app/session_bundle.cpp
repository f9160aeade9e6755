#include "app/session_bundle.h"

#include "engine/gestore_file.h"
#include "files/file_access.h"

namespace ardevo {

namespace {

bool AddMember(std::vector<QuizBundleMember>& members, const std::filesystem::path& file,
               std::string name) {
    const auto found = FindFileIgnoringCase(file);
    auto bytes = found ? ReadWholeFile(*found) : std::nullopt;
    if (!bytes)
        return false;
    members.push_back({std::move(name), std::move(*bytes)});
    return true;
}

}  // namespace

std::optional<std::vector<QuizBundleMember>> SessionBundleMembers(const GestoreFile& session) {
    if (session.Loaded != 1)
        return std::nullopt;
    const std::string base = session.QuizBase.filename().string();
    const std::filesystem::path data = session.DataBase.lexically_relative(session.QuizDir);
    if (data.empty() || *data.begin() == "..")
        return std::nullopt;
    // The quiz is handed out as it is: the index's initial level is the one last chosen here,
    // which a teacher handing out her own quiz means the class to start at.
    std::vector<QuizBundleMember> members;
    if (!AddMember(members, session.QuizFileName, base + ".INW") ||
        !AddMember(members, session.IndexFileName, data.generic_string() + ".INT") ||
        !AddMember(members, session.ItemFileName, data.generic_string() + ".DIC")) {
        return std::nullopt;
    }
    // The configuration is optional: a quiz without one is handed out without one.
    AddMember(members, session.ConfigFileName, base + ".CFG");
    return members;
}

}  // namespace ardevo
