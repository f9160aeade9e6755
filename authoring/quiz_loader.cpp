/*
 * Loads a quiz from its quiz file and the files that go with it. The order matters: the quiz file
 * gives the data name, format and version needed to find and read the index file, and the index
 * file gives the item positions checked against the dictionary and the length expected of the
 * ranking. A problem with the quiz, index or dictionary file ends the load with an error. An
 * unusable configuration or ranking file only adds a warning, unless no configuration is left at
 * all.
 */
#include "authoring/quiz_loader.h"

#include "authoring/plural.h"
#include "files/code_page.h"
#include "files/data_name.h"
#include "files/file_access.h"
#include "files/item_record.h"

namespace ardevo {

namespace {

// Appends instead of replacing, so a dot in the name survives: "a.b" with ".INT" becomes
// "a.b.INT", where replace_extension would give "a.INT".
std::filesystem::path WithExtension(const std::filesystem::path& base, const char* extension) {
    auto path = base;
    path += extension;
    return path;
}

std::string QuizError(QuizFileError error) {
    switch (error) {
        case QuizFileError::UnknownVersion:
            return "its version is not 1.00, 1.01, 1.02 or 2.00: not a quiz file, or one for a "
                   "later version";
        case QuizFileError::WrongVersionCode:
            return "its version code does not match its version";
        case QuizFileError::DamagedText:
            return "it was altered: the two forms of a stored text disagree";
        case QuizFileError::Invalid:
            return "not a valid quiz file (cut short, a text over 600 bytes, fewer than two "
                   "columns or a column below 1)";
        case QuizFileError::InvalidText:
            return "not a valid quiz file: a text is not UTF-8 or holds more than 200 "
                   "characters, or its line-break character is not ASCII";
    }
    // Answers for a value that no case names, so the function returns a text in every case.
    return "not a valid quiz file";
}

std::string IndexError(IndexFileError error) {
    switch (error) {
        case IndexFileError::WrongVersionCode:
            return "its version code is neither that of 1.00 nor that of the quiz file's "
                   "version";
        case IndexFileError::DamagedInfo:
            return "it was altered: an info text differs from its check copy";
        case IndexFileError::Invalid:
            return "not a valid index file (a pointer or table outside the file, levels out "
                   "of order, no item in level 1, or a ranking length outside 0 to 400)";
        case IndexFileError::InvalidText:
            return "not a valid index file: a text is not UTF-8 or holds more characters than "
                   "its field (title 40, ranking names 20, the others 200)";
    }
    return "not a valid index file";
}

}  // namespace

QuizLoad LoadQuiz(const std::filesystem::path& quizFile) {
    QuizLoad load;
    // Moves the result out, so each call must be the function's last act. Warnings gathered so far
    // go with the error, and the quiz stays unset.
    const auto fail = [&](const std::filesystem::path& path, const std::string& why) {
        load.error = path.string() + ": " + why;
        return std::move(load);
    };
    // Lowers only the letters A to Z, independent of the locale, so ".INW" and ".Inw" both pass.
    auto extension = quizFile.extension().string();
    for (auto& c : extension)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    if (extension != ".inw")
        return fail(quizFile, "a quiz file's name ends in .INW");

    LoadedQuiz loaded;
    loaded.quizBase = quizFile;
    // The base comes from the name as given, not from the spelling found on disk; the companion
    // files are searched for without regard to case anyway.
    loaded.quizBase.replace_extension();
    const auto found = FindFileIgnoringCase(quizFile);
    if (!found)
        return fail(quizFile, "cannot open the file");
    loaded.quizPath = *found;
    const auto quizBytes = ReadWholeFile(*found);
    if (!quizBytes)
        return fail(*found, "cannot read the file");
    // The format is worked out from the bytes first, since the reader has to be told it. Of
    // several errors only the first is reported.
    auto quizRead = ReadQuizFile(*quizBytes, QuizFileFormat(*quizBytes));
    if (!quizRead.ok())
        return fail(*found, QuizError(quizRead.errors.front()));
    loaded.quiz = std::move(quizRead.quiz);
    // Refers into loaded, so it must not be used once loaded is moved into the result at the end.
    const QuizFile& quiz = loaded.quiz;

    // A code-page quiz keeps the name in ANSI; it is turned into UTF-8 so that both formats give
    // the path check the same kind of text.
    const auto dataName = loaded.Unicode() ? quiz.dataName : AnsiToUtf8(quiz.dataName);
    const auto dataPath = DataNamePath(dataName);
    if (!dataPath) {
        return fail(*found, "its data name \"" + dataName + "\" leads outside its folder");
    }
    // The data name is taken relative to the quiz file's folder, not the current directory.
    const auto dataBase = quizFile.parent_path() / *dataPath;

    const auto indexPath = FindFileIgnoringCase(WithExtension(dataBase, ".INT"));
    if (!indexPath)
        return fail(WithExtension(dataBase, ".INT"), "cannot open the file");
    const auto indexBytes = ReadWholeFile(*indexPath);
    if (!indexBytes)
        return fail(*indexPath, "cannot read the file");
    IndexReadOptions options;
    options.format = quiz.format;
    options.quizVersion = quiz.version;
    options.hasInfoBlock = quiz.info.has_value();
    // The index file's prompt is read only when the quiz file brings none.
    options.readPrompt = !quiz.prompt;
    // Labels are asked of the index file only in display mode 2 and when the quiz file does not
    // give them, one for each answer column; otherwise the count is 0.
    options.labelCount =
        !loaded.QuizGivesLabels() && quiz.displayMode == 2 ? quiz.AnswerColumnCount() : 0;
    auto indexRead = ReadIndexFile(*indexBytes, options);
    if (!indexRead.ok())
        return fail(*indexPath, IndexError(*indexRead.error));
    loaded.indexPath = *indexPath;
    loaded.index = std::move(indexRead.index);

    const auto dictionaryPath = FindFileIgnoringCase(WithExtension(dataBase, ".DIC"));
    if (!dictionaryPath)
        return fail(WithExtension(dataBase, ".DIC"), "cannot open the file");
    auto dictionary = ReadWholeFile(*dictionaryPath);
    if (!dictionary)
        return fail(*dictionaryPath, "cannot read the file");
    // Checked before the dictionary is stored, so that a loaded quiz has no item position its
    // dictionary cannot hold.
    if (!ItemPositionsFit(loaded.index, dictionary->size())) {
        return fail(*dictionaryPath, "shorter than the index file's item positions need");
    }
    // Every record is read once just to test its text, and the result is dropped. Item numbers in
    // the message count from 1, so index 0 is reported as item 1.
    if (loaded.Unicode()) {
        for (std::size_t i = 0; i < loaded.index.itemPositions.size(); ++i) {
            if (!ReadItemRecord(*dictionary, loaded.index.itemPositions[i], quiz.FieldCount(),
                                QuizFormat::Unicode)) {
                return fail(*dictionaryPath,
                            "item " + std::to_string(i + 1) + " holds a field that is not UTF-8");
            }
        }
    }
    loaded.dictionaryPath = *dictionaryPath;
    loaded.dictionary = std::move(*dictionary);

    // The companion file goes by the quiz file's name, not the data name, so quizzes that share
    // data can have different display settings.
    if (const auto path = FindFileIgnoringCase(WithExtension(loaded.quizBase, ".CFG"))) {
        const auto bytes = ReadWholeFile(*path);
        ByteReader in(bytes ? ByteSpan(*bytes) : ByteSpan());
        // A file that could not be read is not parsed at all and ends in the same warning as one
        // that is too short.
        auto block = bytes ? ReadConfigurationBlock(in, quiz.format) : std::nullopt;
        if (block) {
            loaded.configurationPath = *path;
            loaded.companionConfiguration = std::move(block);
        } else {
            load.warnings.push_back(path->string() +
                                    ": shorter than a configuration block; ignored");
        }
    }
    // Tested only after the companion file has been tried, because that file can make up for a
    // missing block. Past this point at least one of the two exists.
    if (!loaded.companionConfiguration && !quiz.configuration) {
        return fail(*found,
                    "it ends before its configuration block, and no configuration "
                    "file lies beside it");
    }

    if (const auto path = FindFileIgnoringCase(WithExtension(loaded.quizBase, ".SCO"))) {
        const auto bytes = ReadWholeFile(*path);
        const auto length = loaded.index.ranking.Length();
        if (loaded.Unicode()) {
            // An unreadable file gets a default result here, so the test below also asks for the
            // bytes before accepting it.
            auto read = bytes ? ReadUnicodeRankingFile(*bytes, length) : UnicodeRankingRead{};
            if (bytes && read.ok()) {
                loaded.rankingPath = *path;
                loaded.unicodeRanking = std::move(read.entries);
            } else {
                load.warnings.push_back(
                    path->string() + ": " +
                    (bytes && read.error == UnicodeRankingError::InvalidText
                         ? "a name or comment is not UTF-8 or too long"
                         : "not " + Counted(length, "entry", "entries") + " of " +
                               std::to_string(UnicodeRankingEntrySize) + " bytes") +
                    "; ignored");
            }
        } else if (auto entries = bytes ? ReadRankingFile(*bytes, length) : std::nullopt) {
            // Path and entries are set together, as in the Unicode branch; the text dump depends
            // on that.
            loaded.rankingPath = *path;
            loaded.ranking = std::move(entries);
        } else {
            load.warnings.push_back(path->string() + ": not " +
                                    Counted(length, "entry", "entries") + " of 47 bytes; ignored");
        }
    }
    // The quiz is set only here, after every check, so a result that holds a quiz has passed them
    // all.
    load.quiz = std::move(loaded);
    return load;
}

}  // namespace ardevo
