#include "engine/gestore_file.h"

#include <chrono>

#include "engine/drill_view.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "engine/session_messages.h"
#include "files/file_access.h"
#include "files/file_lock.h"
#include "files/unicode_ranking_file.h"

namespace ardevo {

// ---------------------------------------------------------------------------------------
// The ranking list. The qualification's shifts and the insertion are made on a copy in
// memory; only the finished list goes to disk, so the file never holds an entry twice.
// Another instance may share the quiz: the list is read again from the file under the
// folder's lock before each decision, and the insertion's read, change and write all happen
// under one hold of it, so no learner's entry is lost.

bool GestoreFile::HoldsListOfAnotherLength() const {
    const auto bytes = ReadWholeFile(RankingPath);
    const std::size_t size = bytes ? bytes->size() : 0;
    const std::size_t entry =
        Index.format == QuizFormat::Unicode ? UnicodeRankingEntrySize : RankingEntrySize;
    return size != 0 && size % entry == 0 &&
           size != entry * static_cast<std::size_t>(RankingLength);
}

bool GestoreFile::ReloadRanking() {
    const auto bytes = ReadWholeFile(RankingPath);
    auto entries = bytes ? QuizRanking::Read(*bytes, RankingLength, Format) : std::nullopt;
    if (!entries)
        return false;
    Ranking = std::move(*entries);
    return true;
}

FileLock GestoreFile::LockRanking(bool wait) const {
    // Another instance holds the lock for the milliseconds of its write; a holder that keeps it
    // longer is stuck, and the learner should not watch a frozen window for it.
    return FileLock::Acquire(RankingPath,
                             wait ? std::chrono::milliseconds(2000) : std::chrono::milliseconds(0));
}

bool GestoreFile::QualifiesForRanking() {
    const auto lock = LockRanking();
    RankingLockMissed = !lock;
    if (lock)
        ReloadRanking();
    return QualifiesAgainstRanking();
}

bool GestoreFile::QualifiesAgainstRanking() {
    PendingRanking = Ranking;
    PendingRankingValid = true;
    const int p = PendingRanking.MakeRoom(Level, RightAnswers);
    RankingPosition = static_cast<std::int16_t>(p);
    return p <= static_cast<int>(Ranking.Size());
}

bool GestoreFile::BeatsRankingEntry(int p) const {
    return Ranking.Beats(p, Level, RightAnswers);
}

void GestoreFile::ShiftRankingEntry(int p) {
    if (!PendingRankingValid) {
        PendingRanking = Ranking;
        PendingRankingValid = true;
    }
    PendingRanking.Shift(p);
}

void GestoreFile::InsertRankingEntry(int p) {
    PendingRankingValid = false;
    PendingRanking = QuizRanking(Format);
    if (p < 1 || p > static_cast<int>(Ranking.Size()))
        return;
    const CalendarDate today = Platform ? Platform->Today() : CalendarDate{};
    const ScoreRecord score = {Level, RightAnswers};
    const RankingDate date = MakeRankingDate(today.day, today.month, today.year);
    // The comment is asked with no lock held: the learner may take their time.
    std::string comment;
    if (View)
        View->AskRankingComment(comment);

    bool entered = true;
    bool written = false;
    // A lock that was stuck at the qualification is tried once more, not waited for again.
    const auto lock = LockRanking(!RankingLockMissed);
    RankingLockMissed = false;
    const bool locked = lock.HeldOrNoLocks();
    // A whole list of another length is the list of the quiz saved over this one meanwhile: this
    // entry, of the quiz as it was opened, must not replace it, and is told as not written.
    const bool listReplaced = locked && !ReloadRanking() && HoldsListOfAnotherLength();
    if (locked && !listReplaced) {
        // Another instance may have entered better scores meanwhile: the place is found again
        // on the list as it is now, and a score that no longer qualifies is not entered.
        entered = QualifiesAgainstRanking();
        if (entered) {
            PendingRanking.Put(RankingPosition, score, UserName, date, comment);
            written = WriteRanking(PendingRanking);
            if (written)
                Ranking = PendingRanking;
        }
    }
    PendingRankingValid = false;
    PendingRanking = QuizRanking(Format);
    if (!entered) {
        // She was told she entered the list; the list she sees next is the one on disk.
        if (Platform)
            Platform->MessageBox(kPushedOutOfRanking, "Message", MessageIcon::Exclamation);
    } else if (!written) {
        ShowFileError(locked ? kCannotWrite : kRankingLocked, RankingFileName);
        // What the list then shows is what the file holds.
        ReloadRanking();
    }
}

}  // namespace ardevo
