/*
 * Converts a quiz file between its bytes and a QuizFile, in the code page and Unicode formats. The
 * layout has no offsets: each field starts where the one before ends, and the version, an empty
 * first prefix and the info marker decide which fields follow. Reading and writing must therefore
 * keep the same order and the same conditions. A QuizReader holds the position and adds errors to
 * the shared result; a fatal one stops the reading, while a damaged text is noted and left empty.
 */
#include "files/quiz_file.h"

#include <algorithm>

#include "files/scrambling.h"
#include "files/unicode_text.h"

namespace ardevo {

// The highest field number the columns use, not how many columns there are: columns 1, 3, 2 give
// 3, and no columns give 0.
std::int16_t QuizFile::FieldCount() const {
    std::int16_t count = 0;
    for (const auto c : columns)
        count = std::max<std::int16_t>(count, c);
    return count;
}

namespace {

// The state of one reading. It keeps a reference to the result, which must outlive it, and its
// position moves only forward.
class QuizReader {
public:
    QuizReader(ByteSpan bytes, QuizFormat format, QuizFileRead& result)
        : bytes_(bytes), in_(bytes), format_(format), result_(result) {}

    QuizFormat format() const { return format_; }
    bool unicode() const { return format_ == QuizFormat::Unicode; }

    // False once the file has proved unreadable; a damaged text is noted and reading goes on.
    bool StoredText(std::string& out, bool* empty = nullptr) {
        // The start is kept because the raw bytes are needed again for the damage test. With a
        // start of 10 and a position of 17 afterwards, the text is the 6 bytes from 10, the last
        // byte read being its closing zero.
        const std::size_t start = in_.pos();
        in_.GetCString(unicode() ? UnicodeStoredTextMaxBytes : StoredTextMaxBytes);
        if (!in_.ok())
            return Fail(QuizFileError::Invalid);
        const auto stored = bytes_.subspan(start, in_.pos() - 1 - start);
        // Taken from the stored bytes, not from `out`: a damaged text is cleared too, yet it was
        // not empty, and ReadHeader must still read the texts that follow it.
        if (empty)
            *empty = stored.empty();
        if (StoredTextDamaged(stored)) {
            result_.errors.push_back(QuizFileError::DamagedText);
            out.clear();
        } else {
            // Each decoded byte is stored as three, so 6 stored bytes must give 2. A zero among
            // the decoded ones would make the text shorter than that.
            out = DecodeStoredText(stored);
            // Both forms of the zero character agree, but no writer makes them and the text
            // would end there: the file is not one of ours.
            if (3 * out.size() != stored.size())
                return Fail(QuizFileError::Invalid);
            // The limit on stored bytes is wider for this format, so the limit in characters can
            // be checked only after decoding.
            if (unicode() && !IsUtf8Within(out, StoredTextMaxChars))
                return Fail(QuizFileError::InvalidText);
        }
        return true;
    }

    // Returns false so that a caller can note the error and leave in one statement.
    bool Fail(QuizFileError e) {
        result_.errors.push_back(e);
        return false;
    }

    ByteReader& in() { return in_; }

private:
    ByteSpan bytes_;
    ByteReader in_;
    QuizFormat format_;
    QuizFileRead& result_;
};

// The version a text names in `format`.
std::optional<QuizVersion> VersionIn(QuizFormat format, std::string_view text) {
    // The Unicode format has a single version text and follows the V102 layout from there on.
    if (format == QuizFormat::Unicode) {
        return text == UnicodeVersionText ? std::optional(QuizVersion::V102) : std::nullopt;
    }
    return VersionFromText(text);
}

std::string_view CodeOf(const QuizFile& quiz) {
    return quiz.format == QuizFormat::Unicode ? UnicodeVersionCode : VersionCode(quiz.version);
}

// Fills `result.quiz` as it goes, so after a failure the fields read before it remain and only the
// errors tell that the quiz is incomplete.
bool ReadHeader(ByteSpan bytes, QuizFormat format, QuizFileRead& result) {
    QuizReader r(bytes, format, result);
    ByteReader& in = r.in();
    QuizFile& quiz = result.quiz;

    std::string versionText;
    if (!r.StoredText(versionText))
        return false;
    const auto version = VersionIn(format, versionText);
    if (!version)
        return r.Fail(QuizFileError::UnknownVersion);
    // Both must be set before CodeOf below, which picks the expected code from them.
    quiz.format = format;
    quiz.version = *version;

    // The extra byte is the zero that WriteQuizFile puts after the code.
    const Bytes code = in.GetBytes(VersionCodeSize + 1);
    const std::string_view codeText(reinterpret_cast<const char*>(code.data()), code.size());
    if (!in.ok() || CodeAsString(codeText) != CodeOf(quiz)) {
        return r.Fail(QuizFileError::WrongVersionCode);
    }

    if (!r.StoredText(quiz.dataName))
        return false;

    QuizPrompt prompt;
    bool prefixEmpty = false;
    if (!r.StoredText(prompt.prefix1, &prefixEmpty))
        return false;
    // An empty first prefix means no prompt, and the second prefix and the suffix are then not in
    // the file at all.
    if (!prefixEmpty) {
        if (!r.StoredText(prompt.prefix2) || !r.StoredText(prompt.suffix))
            return false;
        quiz.prompt = std::move(prompt);
    }

    quiz.displayMode = in.GetI8();
    const std::int8_t columnCount = in.GetI8();
    if (!in.ok())
        return r.Fail(QuizFileError::Invalid);
    // Below two there is no answer column to ask.
    if (columnCount < 2)
        return r.Fail(QuizFileError::Invalid);
    // The values are checked after the loop, once it is known that the bytes were all there.
    for (int i = 0; i < columnCount; ++i)
        quiz.columns.push_back(in.GetI8());
    if (!in.ok())
        return r.Fail(QuizFileError::Invalid);
    // Fields are numbered from 1; a column 0 or below names no field.
    if (std::any_of(quiz.columns.begin(), quiz.columns.end(), [](auto c) { return c < 1; })) {
        return r.Fail(QuizFileError::Invalid);
    }

    const std::uint8_t marker = in.GetU8();
    if (!in.ok())
        return r.Fail(QuizFileError::Invalid);
    // Any marker other than 1 is read as no info block.
    if (marker == 1) {
        QuizInfoBlock info;
        info.questionsPerCycle = in.GetI16();
        info.minRightAnswers = in.GetI16();
        if (!in.ok())
            return r.Fail(QuizFileError::Invalid);
        if (!r.StoredText(info.title))
            return false;
        for (auto& text : info.info) {
            if (!r.StoredText(text))
                return false;
        }
        const Bytes date = in.GetBytes(4);
        if (!in.ok())
            return r.Fail(QuizFileError::Invalid);
        std::copy(date.begin(), date.end(), info.defaultRankingDate.begin());
        quiz.info = std::move(info);
    }

    // V100 ends its header before these fields. The line break character is stored only when there
    // are two prompt lines or more; reading it for one line would shift everything after it.
    if (quiz.version != QuizVersion::V100) {
        quiz.promptLines = in.GetU8();
        if (quiz.promptLines > 1)
            quiz.lineBreakChar = in.GetU8();
        if (!in.ok())
            return r.Fail(QuizFileError::Invalid);
        // A byte above ASCII is no whole character in UTF-8.
        if (r.unicode() && quiz.lineBreakChar >= 0x80)
            return r.Fail(QuizFileError::InvalidText);
    }
    // Labels need both V102 and an info block; without the block, not even their count is stored.
    // A count of 0 is valid.
    if (quiz.version == QuizVersion::V102 && quiz.info) {
        const std::int16_t count = in.GetI16();
        if (!in.ok() || count < 0)
            return r.Fail(QuizFileError::Invalid);
        for (int i = 0; i < count; ++i) {
            std::string label;
            if (!r.StoredText(label))
                return false;
            quiz.labels.push_back(std::move(label));
        }
    }

    // Taken before the block is read, so it marks where the configuration starts, or would start.
    result.configurationOffset = in.pos();
    // What comes of this block does not change the outcome: the header has been read whole by now.
    quiz.configuration = ReadConfigurationBlock(in, format);
    return true;
}

}  // namespace

QuizFileRead ReadQuizFile(ByteSpan bytes, QuizFormat format) {
    QuizFileRead result;
    // The returned value can be dropped because each failure has also put an error in the result.
    ReadHeader(bytes, format, result);
    return result;
}

QuizFormat QuizFileFormat(ByteSpan bytes) {
    ByteReader in(bytes);
    // Three stored bytes for each byte of the expected text are enough to recognize it. A text
    // that is damaged or does not read counts as CodePage, so the answer names a format even for
    // bytes that are no quiz file.
    const std::string stored = in.GetCString(3 * UnicodeVersionText.size());
    if (!in.ok() || StoredTextDamaged(AsBytes(stored)))
        return QuizFormat::CodePage;
    return DecodeStoredText(AsBytes(stored)) == UnicodeVersionText ? QuizFormat::Unicode
                                                                   : QuizFormat::CodePage;
}

Bytes WriteQuizFile(const QuizFile& quiz, RandomGenerator& random) {
    ByteWriter out;
    Bytes stored;
    // `stored` is one buffer emptied for each text. No zero is added here, unlike after the
    // version code, so EncodeStoredText has to supply the closing one.
    const auto text = [&](std::string_view t) {
        stored.clear();
        EncodeStoredText(t, stored, random);
        out.PutBytes(stored);
    };

    text(quiz.format == QuizFormat::Unicode ? UnicodeVersionText : VersionText(quiz.version));
    out.PutBytes(AsBytes(CodeOf(quiz)));
    out.PutU8(0);
    text(quiz.dataName);
    // A prompt whose first prefix is empty cannot be told from no prompt when read, so it is
    // written as none and its other texts are left out.
    if (quiz.prompt && !quiz.prompt->prefix1.empty()) {
        text(quiz.prompt->prefix1);
        text(quiz.prompt->prefix2);
        text(quiz.prompt->suffix);
    } else {
        text("");
    }
    out.PutI8(quiz.displayMode);
    // The count is one signed byte and ReadHeader refuses fewer than two, so a quiz that is to be
    // read back needs 2 to 127 columns.
    out.PutI8(static_cast<std::int8_t>(quiz.columns.size()));
    for (const auto c : quiz.columns)
        out.PutI8(c);
    out.PutU8(quiz.info ? 1 : 0);
    if (quiz.info) {
        out.PutI16(quiz.info->questionsPerCycle);
        out.PutI16(quiz.info->minRightAnswers);
        text(quiz.info->title);
        for (const auto& t : quiz.info->info)
            text(t);
        out.PutBytes(quiz.info->defaultRankingDate);
    }
    if (quiz.version != QuizVersion::V100) {
        out.PutU8(quiz.promptLines);
        // The same condition as in ReadHeader: with one prompt line, no line break character is
        // written.
        if (quiz.promptLines > 1)
            out.PutU8(quiz.lineBreakChar);
    }
    if (quiz.version == QuizVersion::V102 && quiz.info) {
        // The count is a signed 16-bit number, which holds at most 32767 labels.
        out.PutI16(static_cast<std::int16_t>(quiz.labels.size()));
        for (const auto& l : quiz.labels)
            text(l);
    }
    // Without a configuration the file simply ends here, with nothing to mark its absence.
    if (quiz.configuration)
        WriteConfigurationBlock(out, *quiz.configuration, quiz.format);
    return out.Take();
}

}  // namespace ardevo
