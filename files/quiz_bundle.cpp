/*
 * Decides whether an archive is exactly one quiz with its companions, and packs such a set.
 * Reading goes from the outside in: first the names of all entries are checked, then the quiz file
 * is read, because its data name tells which other members are allowed. Only then are the
 * companions read and added. The first rule broken ends the reading with an error and an empty
 * bundle.
 */
#include "files/quiz_bundle.h"

#include <algorithm>
#include <optional>

#include "files/code_page.h"
#include "files/data_name.h"
#include "files/quiz_file.h"
#include "files/zip_archive.h"

namespace ardevo {

namespace {

// A quiz file, its index and dictionary, and a configuration file.
constexpr std::size_t kMaxMembers = 4;
// Longer than any file system's name.
constexpr std::size_t kMaxNameBytes = 255;

// Only ASCII letters are folded, whatever the locale; the bytes of an accented UTF-8 letter must
// match exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// The size test comes first because the subtraction would wrap around for a text shorter than
// `end`.
bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           SameIgnoringCase(text.substr(text.size() - end.size()), end);
}

// A name that stays in the folder it is written to, whatever the file system.
bool PlainFileName(std::string_view name) {
    // Refusing a leading dot covers "." and ".." as well as hidden names.
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, UTF-8 bytes of 0x80 and above are negative and would pass for
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':';
    });
}

// A member's name: plain names joined by '/', as a data name may name a folder.
bool PlainMemberName(std::string_view name) {
    // `donnees/pays.INT` is checked as `donnees`, then `pays.INT`. A slash at either end, or two
    // in a row, leaves an empty part, which PlainFileName refuses.
    for (std::size_t start = 0;;) {
        const auto slash = name.find('/', start);
        if (!PlainFileName(name.substr(start, slash - start)))
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

// The "%s" is left in the text for the caller to fill with the bundle's path.
std::string Refusal(std::string_view why) {
    return "Le fichier %s n'est pas un quiz à partager valide : " + std::string(why) + ".";
}

std::string Named(std::string_view what, std::string_view name) {
    return std::string(what) + " « " + std::string(name) + " »";
}

}  // namespace

bool HasQuizBundleExtension(std::string_view fileName) {
    return fileName.size() > QuizBundleExtension.size() &&
           EndsWithIgnoringCase(fileName, QuizBundleExtension);
}

QuizBundleRead ReadQuizBundle(ByteSpan bytes) {
    QuizBundleRead read;
    // Clears the bundle, so a refusal after some members were added hands none of them out.
    const auto refuse = [&](std::string why) {
        read.bundle = {};
        read.error = Refusal(why);
        return read;
    };
    auto opened = ZipArchive::Open(bytes);
    if (!opened.archive)
        return refuse("ce n'est pas une archive zip");
    const auto entries = opened.archive->Entries();
    if (entries.size() > kMaxMembers)
        return refuse("il contient plus que le quiz et ses fichiers");
    const ZipEntry* quizEntry = nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (!PlainMemberName(entry.name) || !entry.regularFile)
            return refuse(Named("il contient un nom hors de son dossier,", entry.name));
        // Comparing with the earlier entries only meets each pair once. Two names differing in
        // case would be one file on some file systems.
        for (std::size_t j = 0; j < i; ++j) {
            if (SameIgnoringCase(entries[j].name, entry.name))
                return refuse(Named("il contient deux fois le nom", entry.name));
        }
        // The quiz file stays at the top: its companions are named from where it is.
        if (EndsWithIgnoringCase(entry.name, ".INW") && entry.name.find('/') == std::string::npos) {
            if (quizEntry)
                return refuse("il contient deux quiz");
            // This points into `entries`, and the loop over the companions recognizes the quiz
            // file by that address.
            quizEntry = &entry;
        }
    }
    if (!quizEntry)
        return refuse("il ne contient aucun fichier .INW");

    QuizBundle& bundle = read.bundle;
    // Drops the four characters of ".INW". The name cannot be empty, as a leading dot was refused
    // above.
    bundle.quizName = quizEntry->name.substr(0, quizEntry->name.size() - 4);
    auto member = opened.archive->Read(quizEntry->name);
    if (!member.ok())
        return refuse(Named("le fichier est trop grand ou endommagé :", quizEntry->name));
    const auto quiz = ReadQuizFile(AsBytes(member.bytes));
    const auto dataName = quiz.ok() ? DataNamePath(AnsiToUtf8(quiz.quiz.dataName)) : std::nullopt;
    if (!dataName)
        return refuse(Named("le quiz n'est pas valide :", quizEntry->name));
    bundle.members.push_back({quizEntry->name, Bytes(member.bytes.begin(), member.bytes.end())});

    const std::string data = dataName->generic_string();
    // For Q.INW with the data name donnees/pays: donnees/pays.INT, donnees/pays.DIC and Q.CFG. The
    // order matters, since the loop below requires the first two and lets the third be absent.
    const std::string expected[] = {data + ".INT", data + ".DIC", bundle.quizName + ".CFG"};
    for (const auto& entry : entries) {
        if (&entry == quizEntry)
            continue;
        if (std::none_of(std::begin(expected), std::end(expected),
                         [&](const std::string& e) { return SameIgnoringCase(e, entry.name); })) {
            return refuse(Named("il contient un fichier qui n'est pas du quiz,", entry.name));
        }
    }
    // Going by `expected` rather than by the archive gives the members a fixed order after the
    // quiz file: index, dictionary, configuration.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const ZipEntry& e) {
            return SameIgnoringCase(e.name, expected[i]);
        });
        if (found == entries.end()) {
            if (i < 2)
                return refuse(Named("il lui manque le fichier", expected[i]));
            continue;
        }
        member = opened.archive->Read(found->name);
        if (!member.ok())
            return refuse(Named("le fichier est trop grand ou endommagé :", found->name));
        // The member keeps the archive's spelling, which may differ in case from the expected
        // name.
        bundle.members.push_back({found->name, Bytes(member.bytes.begin(), member.bytes.end())});
    }
    return read;
}

Bytes WriteQuizBundle(const std::vector<QuizBundleMember>& members) {
    std::vector<ZipMemberToWrite> zip;
    // Names and contents are passed on unchecked. The octal mode is that of a regular file with
    // permissions rw-r--r--.
    for (const auto& member : members)
        zip.push_back({member.name, member.bytes, true, 0100644});
    return WriteZipArchive(zip);
}

}  // namespace ardevo
