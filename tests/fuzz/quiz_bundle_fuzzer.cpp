// The quiz bundle reader on any bytes: what it accepts is one quiz file at the top and at most
// three companions, each with a name that stays in its folder, and it writes back to the same
// members; what it refuses it refuses with a reason and no member.
#include <string>

#include "files/quiz_bundle.h"
#include "files/zip_archive.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

std::string CheckQuizBundle(ardevo::ByteSpan data) {
    using namespace ardevo;
    const QuizBundleRead read = ReadQuizBundle(data);
    if (!read.ok())
        return read.bundle.members.empty() ? "" : "a refused bundle keeps members";
    const auto& members = read.bundle.members;
    if (members.empty() || members.size() > 4)
        return "an accepted bundle holds " + std::to_string(members.size()) + " members";
    if (members.front().name != read.bundle.quizName + ".INW")
        return "the first member is not the quiz file: " + members.front().name;
    std::uint64_t total = 0;
    for (const auto& member : members) {
        const auto& name = member.name;
        if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
            name.find("..") == 0 || name.find("/.") != std::string::npos)
            return "a member's name leaves its folder: " + name;
        if (member.bytes.size() > ZipMemberMaxSize)
            return "a member past the size limit: " + name;
        total += member.bytes.size();
    }
    if (total > ZipTotalMaxSize)
        return "the members pass the total limit";
    const auto again = ReadQuizBundle(WriteQuizBundle(members));
    if (!again.ok() || again.bundle.members != members)
        return "the bundle does not write back to the same members";
    return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ardevo::fuzz::Require(CheckQuizBundle({data, size}));
}
