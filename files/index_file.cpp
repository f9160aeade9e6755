/*
 * Converts a quiz's index file between its bytes and an IndexFile. ReadIndexFile drives an
 * IndexReader that jumps from fixed offsets through stored 16-bit pointers and remembers a
 * failure, so one ok() test can cover a group of reads. WriteIndexFile goes the other way: it
 * reserves the records, appends texts and tables behind them, and patches the pointers through
 * IndexWriter. Both directions share the offset constants and FixedPartOf, so a layout change
 * there affects reading and writing together. The item table has no pointer of its own: it must
 * directly follow the level table.
 */
#include "files/index_file.h"

#include <map>

#include "files/ranking_file.h"
#include "files/scrambling.h"
#include "files/unicode_text.h"

namespace ardevo {

namespace {

// Fixed offsets of the index file and of the records its pointers reach.
constexpr std::size_t VersionCodeOffset = 6;

// The fixed part after the title, which the second format moves on by its wider title.
struct FixedPart {
    std::size_t titleMax = IndexTitleMax;  // bytes before the title's zero
    std::size_t rankingPointer = 58;
    std::size_t cyclePointer = 66;
    std::size_t layoutPointer = 100;
    std::size_t infoPointer = 133;
    std::size_t size = 135;
    std::size_t nameSize = RankingNameSize;
};

// The wider title moves the pointers and the end of the fixed part by the same amount. With four
// bytes per character the title field grows from 41 to 161 bytes, so the shift is 120: the ranking
// pointer moves from 58 to 178 and the size from 135 to 255.
FixedPart FixedPartOf(QuizFormat format) {
    FixedPart f;
    if (format == QuizFormat::Unicode) {
        f.titleMax = UnicodeIndexTitleSize - 1;
        for (auto* at :
             {&f.rankingPointer, &f.cyclePointer, &f.layoutPointer, &f.infoPointer, &f.size}) {
            *at += UnicodeIndexShift;
        }
        f.nameSize = UnicodeRankingNameSize;
    }
    return f;
}

// These offsets count from the start of their own record, not of the file. The record sizes end
// just behind the last field used: the names pointer at 11 takes two bytes, which gives 13.
constexpr std::size_t RankingLengthAt = 0, RankingDateAt = 6, RankingScoresAt = 9,
                      RankingNamesAt = 11, RankingRecordSize = 13;
constexpr std::size_t CycleQuestionsAt = 4, CycleMinimumAt = 36, CycleRecordSize = 38;
constexpr std::size_t LayoutAnswerLenAt = 2, LayoutTextAt = 8, LayoutRecordSize = 10;
// The text record has no size constant because its label pointers, two bytes apiece from 62 on,
// vary in number.
constexpr std::size_t TextPrefix1At = 9, TextPrefix2At = 14, TextSuffixAt = 19,
                      TextQuestionLenAt = 24, TextLabelsAt = 62;
// Info texts 1, 2, 4, 3 in the order the record keeps them, each with its check copy.
constexpr std::array<std::pair<std::size_t, int>, 4> InfoSlots = {
    {{19, 0}, {28, 1}, {41, 3}, {54, 2}}};
// The last slot has its text pointer at 54 and its check pointer at 56, so the record ends at 58.
constexpr std::size_t InfoRecordSize = 58;

// Random access over the file's bytes. Once ok_ turns false it stays false, and values returned
// after that mean nothing; callers may chain reads but must test ok() before relying on the
// results.
class IndexReader {
public:
    explicit IndexReader(ByteSpan bytes) : bytes_(bytes), in_(bytes) {}

    bool ok() const { return ok_; }

    std::int16_t I16At(std::size_t pos) {
        if (!in_.Seek(pos))
            return Fail();
        const auto v = in_.GetI16();
        if (!in_.ok())
            Fail();
        return v;
    }
    std::uint8_t U8At(std::size_t pos) {
        if (!in_.Seek(pos))
            return Fail();
        const auto v = in_.GetU8();
        if (!in_.ok())
            Fail();
        return v;
    }
    // The position a pointer stored at `pos` leads to.
    std::size_t Follow(std::size_t pos) {
        // The arithmetic is unsigned 16-bit, undoing the bias that IndexWriter::Pointer adds. A
        // stored word smaller than the bias wraps to a high number instead of going negative, and
        // the range test below judges it like any other target.
        const auto stored = static_cast<std::uint16_t>(I16At(pos));
        const auto target = static_cast<std::uint16_t>(stored - PointerBias);
        if (target >= PositionLimit || target >= bytes_.size())
            return Fail();
        return target;
    }
    // The limit counts bytes before the zero, not characters, so second-format texts need a
    // separate character check.
    std::string TextAt(std::size_t pos, std::size_t limit = std::string::npos) {
        if (!ok_ || !in_.Seek(pos))
            return Fail(), std::string();
        auto text = in_.GetCString(limit);
        if (!in_.ok())
            Fail();
        return text;
    }
    std::string TextThrough(std::size_t pointerPos) {
        const auto target = Follow(pointerPos);
        return ok_ ? TextAt(target) : std::string();
    }
    // After a failure the result may hold fewer than `count` bytes, so test ok() before copying it
    // into a fixed array or indexing it.
    Bytes BytesAt(std::size_t pos, std::size_t count) {
        if (!ok_ || !in_.Seek(pos))
            return Fail(), Bytes();
        auto b = in_.GetBytes(count);
        if (!in_.ok())
            Fail();
        return b;
    }
    // A record of `size` bytes must lie wholly inside the file.
    std::size_t Record(std::size_t pointerPos, std::size_t size) {
        // Follow only proves that the first byte lies in the file. In a file of 1000 bytes, a
        // 13-byte record at 987 just fits, while one at 988 fails here.
        const auto at = Follow(pointerPos);
        if (ok_ && at + size > bytes_.size())
            Fail();
        return at;
    }

    // Returns an int zero so that the numeric readers can record the failure and return in one
    // statement.
    int Fail() {
        ok_ = false;
        return 0;
    }

private:
    ByteSpan bytes_;
    ByteReader in_;
    bool ok_ = true;
};

// Moves the result out, so the caller's variable must not be used afterwards.
IndexFileRead Invalid(IndexFileRead& result) {
    result.error = IndexFileError::Invalid;
    return std::move(result);
}

}  // namespace

// On an error the returned index may be partly filled; callers must test ok() before using it.
IndexFileRead ReadIndexFile(ByteSpan bytes, const IndexReadOptions& options) {
    IndexFileRead result;
    IndexFile& index = result.index;
    IndexReader r(bytes);
    const bool unicode = options.format == QuizFormat::Unicode;
    const FixedPart fixed = FixedPartOf(options.format);
    index.format = options.format;
    // The second format's texts must be UTF-8 within their limits in characters.
    bool textsValid = true;
    // Only notes the problem, so that reading goes on and a broken pointer found later is reported
    // as Invalid rather than InvalidText. It does nothing for the first format.
    const auto validate = [&](const std::string& text, std::size_t maxChars) {
        if (unicode && !IsUtf8Within(text, maxChars))
            textsValid = false;
    };

    const Bytes code = r.BytesAt(VersionCodeOffset, VersionCodeSize + 1);
    const std::string_view codeText(reinterpret_cast<const char*>(code.data()), code.size());
    const auto stored = CodeAsString(codeText);
    const bool known = unicode ? stored == UnicodeVersionCode
                               : stored == VersionCode(QuizVersion::V100) ||
                                     stored == VersionCode(options.quizVersion);
    // A file too short to hold the code also ends here, as WrongVersionCode and not as Invalid.
    if (!r.ok() || !known) {
        result.error = IndexFileError::WrongVersionCode;
        return result;
    }
    index.versionCode = std::string(stored);

    if (!options.hasInfoBlock) {
        const auto info = r.Record(fixed.infoPointer, InfoRecordSize);
        for (const auto& [at, slot] : InfoSlots) {
            auto text = r.TextThrough(info + at);
            auto check = r.TextThrough(info + at + 2);
            if (!r.ok())
                return Invalid(result);
            // The comparison needs the text as stored, so it must come before ScrambleText changes
            // it in place.
            if (TextPairDiffers(text, check)) {
                result.error = IndexFileError::DamagedInfo;
                return result;
            }
            // The same call scrambles in WriteIndexFile and restores the clear text here.
            ScrambleText(text);
            // A scrambled byte that stands for the zero character ends the clear text.
            if (const auto zero = text.find('\0'); zero != std::string::npos)
                text.resize(zero);
            validate(text, StoredTextMaxChars);
            index.info[static_cast<std::size_t>(slot)] = std::move(text);
        }
    }

    index.maxLevel = r.I16At(0);
    index.initialLevel = r.I16At(2);
    // This word is a plain file position without the pointer bias, so it is not read through
    // Follow.
    index.levelTablePos = r.I16At(4);
    if (!r.ok())
        return Invalid(result);

    // The title's zero comes before the ranking pointer; a title running into the pointers
    // would show their bytes.
    if (!options.hasInfoBlock) {
        // In the first format 40 bytes from offset 17 put the zero at 57 at the latest, just
        // before the ranking pointer at 58.
        index.title = r.TextAt(IndexTitleOffset, fixed.titleMax);
        validate(index.title, IndexTitleMax);
    }

    const auto ranking = r.Record(fixed.rankingPointer, RankingRecordSize);
    const auto length = r.I16At(ranking + RankingLengthAt);
    // The length is checked before the loops use it. An empty list passes, but its score and name
    // pointers must still lead into the file.
    if (!r.ok() || length < 0 || length > RankingLengthMax)
        return Invalid(result);
    const Bytes date = r.BytesAt(ranking + RankingDateAt, RankingDateSize);
    if (!r.ok())
        return Invalid(result);
    std::copy(date.begin(), date.end(), index.ranking.date.begin());
    const auto scores = r.Follow(ranking + RankingScoresAt);
    // Scores lie side by side, four bytes per entry: entry 2 has its level at 8 and its score at
    // 10 from the table's start.
    for (int i = 0; i < length && r.ok(); ++i) {
        ScoreRecord s;
        s.level = r.I16At(scores + 4 * static_cast<std::size_t>(i));
        s.score = r.I16At(scores + 4 * static_cast<std::size_t>(i) + 2);
        index.ranking.scores.push_back(s);
    }
    const auto names = r.Follow(ranking + RankingNamesAt);
    for (int i = 0; i < length && r.ok(); ++i) {
        // Names take one more step than scores: the table holds two-byte pointers, and several
        // entries may lead to the same name.
        const auto name = r.Follow(names + 2 * static_cast<std::size_t>(i));
        const Bytes b = r.BytesAt(name, fixed.nameSize);
        // Leaves before the copy, since a failed read may have returned too few bytes.
        if (!r.ok())
            break;
        if (unicode) {
            UnicodeRankingName n{};
            std::copy(b.begin(), b.end(), n.begin());
            validate(RankingFieldText(n), RankingNameMaxChars);
            index.ranking.unicodeNames.push_back(n);
        } else {
            RankingName n{};
            std::copy(b.begin(), b.end(), n.begin());
            index.ranking.names.push_back(n);
        }
    }
    if (!r.ok())
        return Invalid(result);

    if (!options.hasInfoBlock) {
        const auto cycle = r.Record(fixed.cyclePointer, CycleRecordSize);
        index.questionsPerCycle = r.I16At(cycle + CycleQuestionsAt);
        index.minRightAnswers = r.I16At(cycle + CycleMinimumAt);
    }

    const auto layout = r.Record(fixed.layoutPointer, LayoutRecordSize);
    const auto text = r.Follow(layout + LayoutTextAt);
    if (options.readPrompt) {
        index.prefix1 = r.TextThrough(text + TextPrefix1At);
        index.prefix2 = r.TextThrough(text + TextPrefix2At);
        index.suffix = r.TextThrough(text + TextSuffixAt);
        for (const auto* t : {&index.prefix1, &index.prefix2, &index.suffix})
            validate(*t, StoredTextMaxChars);
    }
    // The longest answer's byte is reached through a pointer, while the longest question's byte
    // lies in the text record itself. Both are kept as stored; MaxAnswerLen() turns the marker 248
    // into 514.
    index.maxAnswerLenByte = r.U8At(r.Follow(layout + LayoutAnswerLenAt));
    index.maxQuestionLenByte = r.U8At(text + TextQuestionLenAt);
    for (int i = 0; i < options.labelCount && r.ok(); ++i) {
        index.labels.push_back(
            r.TextThrough(text + TextLabelsAt + 2 * static_cast<std::size_t>(i)));
        validate(index.labels.back(), StoredTextMaxChars);
    }
    if (!r.ok())
        return Invalid(result);
    // Tested after the pointers but before the levels, so a file with both a bad text and bad
    // levels reports InvalidText.
    if (!textsValid) {
        result.error = IndexFileError::InvalidText;
        return result;
    }

    // The level table and the item table decide every later read: they must fit the file,
    // count upwards, and give level 1 at least one item.
    if (index.maxLevel < 1 || index.levelTablePos < 0 || index.initialLevel < 1 ||
        index.initialLevel > index.maxLevel) {
        return Invalid(result);
    }
    // The checks above make the position non-negative, without which this conversion would give a
    // huge offset.
    const auto tablePos = static_cast<std::size_t>(index.levelTablePos);
    std::int16_t previous = 0;
    for (std::int16_t level = 0; level < index.maxLevel && r.ok(); ++level) {
        const auto count = r.I16At(tablePos + 2 * static_cast<std::size_t>(level));
        // Counts are cumulative, so equal neighbours are allowed: 3, 3, 7 means that level 2 adds
        // no items and the file has 7 in all. As `previous` starts at 0, negative counts are
        // refused too.
        if (count < previous || (level == 0 && count < 1))
            return Invalid(result);
        index.levelTable.push_back(count);
        previous = count;
    }
    if (!r.ok())
        return Invalid(result);
    // With three levels and a last count of 7, the item table starts 6 bytes after the level table
    // and takes 28 bytes.
    const auto itemTable = tablePos + 2 * static_cast<std::size_t>(index.maxLevel);
    const auto itemCount = static_cast<std::size_t>(previous);
    // This must precede the loop below, which reads the raw bytes without IndexReader's range
    // checks.
    if (itemTable + 4 * itemCount > bytes.size() || itemTable + 4 * itemCount > PositionLimit) {
        return Invalid(result);
    }
    index.itemPositions.reserve(itemCount);
    for (std::size_t i = 0; i < itemCount; ++i) {
        index.itemPositions.push_back(DecodeItemPosition(bytes.data() + itemTable + 4 * i));
    }
    return result;
}

bool ItemPositionsFit(const IndexFile& index, std::uint64_t dictionarySize) {
    // Only the start of a record is tested, not whether it runs past the end. An index without
    // items passes.
    for (const auto pos : index.itemPositions) {
        if (pos >= dictionarySize)
            return false;
    }
    return true;
}

std::uint32_t DecodeItemPosition(const std::uint8_t* e) {
    // The bytes 01 00 34 12 give high word 0x0001 and low word 0x1234, so position 0x00011234.
    return (static_cast<std::uint32_t>(e[0]) << 16) | (static_cast<std::uint32_t>(e[1]) << 24) |
           static_cast<std::uint32_t>(e[2]) | (static_cast<std::uint32_t>(e[3]) << 8);
}

void EncodeItemPosition(std::uint32_t pos, std::uint8_t* e) {
    e[0] = static_cast<std::uint8_t>(pos >> 16);
    e[1] = static_cast<std::uint8_t>(pos >> 24);
    e[2] = static_cast<std::uint8_t>(pos);
    e[3] = static_cast<std::uint8_t>(pos >> 8);
}

std::string TrimIndexTitle(std::string title) {
    // The order matters and neither step is repeated: "Rivers . .. " loses its last space, then
    // two periods, and keeps the " . " before them.
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    while (!title.empty() && title.back() == '.')
        title.pop_back();
    return title;
}

namespace {

// Builds the file front to back; pointers are patched once their target is placed.
class IndexWriter {
public:
    std::size_t Here() const { return out_.size(); }
    // The two bytes at `at` must already have been written or padded, because this patches them in
    // place.
    void Pointer(std::size_t at, std::size_t target) {
        out_.PatchI16(at,
                      static_cast<std::int16_t>(static_cast<std::uint16_t>(target + PointerBias)));
    }
    // One copy of each distinct text, so that unused fields cost a single zero byte.
    std::size_t Text(const std::string& text) {
        const auto found = texts_.find(text);
        if (found != texts_.end())
            return found->second;
        const auto at = Here();
        out_.PutCString(text);
        texts_.emplace(text, at);
        return at;
    }
    // Names are kept apart from texts because they are fixed-width fields written without an added
    // zero; the key is the whole field, padding included.
    std::size_t Name(ByteSpan name) {
        Bytes key(name.begin(), name.end());
        const auto found = names_.find(key);
        if (found != names_.end())
            return found->second;
        const auto at = Here();
        out_.PutBytes(name);
        names_.emplace(std::move(key), at);
        return at;
    }
    ByteWriter& out() { return out_; }

private:
    ByteWriter out_;
    std::map<std::string, std::size_t> texts_;
    std::map<Bytes, std::size_t> names_;
};

}  // namespace

// The caller must supply consistent tables, as nothing is checked here: maxLevel entries in
// levelTable, the last equal to the number of item positions, and as many names of the chosen
// format as scores.
Bytes WriteIndexFile(const IndexFile& index) {
    IndexWriter w;
    ByteWriter& out = w.out();
    const bool unicode = index.format == QuizFormat::Unicode;
    const FixedPart fixed = FixedPartOf(index.format);
    out.PutI16(index.maxLevel);
    out.PutI16(index.initialLevel);
    out.PutI16(0);  // the level table's position, patched below
    // Code and padding together must end at 17, since the title is put right behind them and the
    // reader expects it there.
    out.PutBytes(AsBytes(std::string_view(index.versionCode).substr(0, VersionCodeSize)));
    out.PadTo(VersionCodeOffset + VersionCodeSize + 1);
    const std::string_view title(index.title);
    // Cutting to 40 keeps a long title out of the pointer fields. The second format cuts by
    // characters, so that no UTF-8 sequence is split.
    out.PutCString(unicode ? Utf8Prefix(title, IndexTitleMax) : title.substr(0, IndexTitleMax));
    out.PadTo(fixed.size);

    const auto ranking = w.Here();
    out.PadTo(ranking + RankingRecordSize);
    out.PatchI16(ranking + RankingLengthAt, index.ranking.Length());
    const auto cycle = w.Here();
    out.PadTo(cycle + CycleRecordSize);
    out.PatchI16(cycle + CycleQuestionsAt, index.questionsPerCycle);
    out.PatchI16(cycle + CycleMinimumAt, index.minRightAnswers);
    const auto layout = w.Here();
    out.PadTo(layout + LayoutRecordSize);
    const auto text = w.Here();
    // The label pointers are reserved here, before the info record, so the number of labels must
    // not change afterwards.
    out.PadTo(text + TextLabelsAt + 2 * index.labels.size());
    const auto info = w.Here();
    out.PadTo(info + InfoRecordSize);
    w.Pointer(fixed.rankingPointer, ranking);
    w.Pointer(fixed.cyclePointer, cycle);
    w.Pointer(fixed.layoutPointer, layout);
    w.Pointer(fixed.infoPointer, info);
    w.Pointer(layout + LayoutTextAt, text);

    out.PatchBytes(ranking + RankingDateAt, index.ranking.date);
    const auto answerLen = w.Here();
    out.PutU8(index.maxAnswerLenByte);
    w.Pointer(layout + LayoutAnswerLenAt, answerLen);
    out.PatchU8(text + TextQuestionLenAt, index.maxQuestionLenByte);

    w.Pointer(text + TextPrefix1At, w.Text(index.prefix1));
    w.Pointer(text + TextPrefix2At, w.Text(index.prefix2));
    w.Pointer(text + TextSuffixAt, w.Text(index.suffix));
    for (std::size_t i = 0; i < index.labels.size(); ++i) {
        w.Pointer(text + TextLabelsAt + 2 * i, w.Text(index.labels[i]));
    }
    for (const auto& [at, slot] : InfoSlots) {
        std::string scrambled = index.info[static_cast<std::size_t>(slot)];
        // The check copy is made from the clear text, so this must come before the scrambling.
        const std::string check = MakeCheckText(scrambled);
        ScrambleText(scrambled);
        // Text appends to the end of the file if the text is new, and the pointer is then patched
        // back into the record.
        w.Pointer(info + at, w.Text(scrambled));
        w.Pointer(info + at + 2, w.Text(check));
    }

    const auto scores = w.Here();
    for (const auto& s : index.ranking.scores) {
        out.PutI16(s.level);
        out.PutI16(s.score);
    }
    w.Pointer(ranking + RankingScoresAt, scores);
    const auto nameTable = w.Here();
    const auto nameCount = unicode ? index.ranking.unicodeNames.size() : index.ranking.names.size();
    // Reserves the whole pointer table first, because the names are appended behind it while it is
    // being filled.
    out.PadTo(nameTable + 2 * nameCount);
    w.Pointer(ranking + RankingNamesAt, nameTable);
    for (std::size_t i = 0; i < nameCount; ++i) {
        w.Pointer(nameTable + 2 * i, w.Name(unicode ? ByteSpan(index.ranking.unicodeNames[i])
                                                    : ByteSpan(index.ranking.names[i])));
    }

    const auto levelTable = w.Here();
    // Stored without the bias, unlike the other positions, to match how ReadIndexFile takes it.
    out.PatchI16(4, static_cast<std::int16_t>(levelTable));
    for (const auto c : index.levelTable)
        out.PutI16(c);
    // Nothing may be written between the level counts and these entries, as the reader computes
    // where they begin from maxLevel.
    for (const auto pos : index.itemPositions) {
        std::uint8_t e[4];
        EncodeItemPosition(pos, e);
        out.PutBytes(e);
    }
    return out.Take();
}

std::uint64_t IndexContentHash(ByteSpan bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool level = i >= InitialLevelOffset && i < InitialLevelOffset + 2;
        // The two level bytes count as zero but still go through the multiplication, so files that
        // differ only in their initial level hash alike while the later bytes keep their places.
        hash ^= level ? 0 : bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace ardevo
