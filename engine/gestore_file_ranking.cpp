#include "engine/gestore_file.h"

#include <cerrno>

#include "engine/drill_view.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "engine/session_messages.h"
#include "files/code_page.h"
#include "files/file_access.h"
#include "files/file_lock.h"

namespace ardevo {

// ---------------------------------------------------------------------------------------
// The ranking list. The qualification's shifts and the insertion are made on a copy in
// memory; only the finished list goes to disk, so the file never holds an entry twice.
// Another instance may share the quiz: the list is read again from the file under the
// folder's lock before each decision, and the insertion's read, change and write all happen
// under one hold of it, so no learner's entry is lost.

bool GestoreFile::ReloadRanking() {
    const auto bytes = ReadWholeFile(RankingPath);
    auto entries = bytes ? ReadRankingFile(*bytes, RankingLength) : std::nullopt;
    if (!entries)
        return false;
    Ranking = std::move(*entries);
    return true;
}

bool GestoreFile::QualifiesForRanking() {
    if (const auto lock = FileLock::Acquire(RankingPath))
        ReloadRanking();
    return QualifiesAgainstRanking();
}

bool GestoreFile::QualifiesAgainstRanking() {
    PendingRanking = Ranking;
    PendingRankingValid = true;
    int p = static_cast<int>(Ranking.size()) + 1;
    while (BeatsRankingEntry(p - 1)) {
        --p;
        ShiftRankingEntry(p);
    }
    RankingPosition = static_cast<std::int16_t>(p);
    return p <= static_cast<int>(Ranking.size());
}

bool GestoreFile::BeatsRankingEntry(int p) const {
    return ardevo::BeatsRankingEntry(Ranking, p, Level, RightAnswers);
}

void GestoreFile::ShiftRankingEntry(int p) {
    if (!PendingRankingValid) {
        PendingRanking = Ranking;
        PendingRankingValid = true;
    }
    ardevo::ShiftRankingEntry(PendingRanking, p);
}

void GestoreFile::InsertRankingEntry(int p) {
    PendingRankingValid = false;
    PendingRanking.clear();
    if (p < 1 || p > static_cast<int>(Ranking.size()))
        return;
    RankingEntry entry;
    const CalendarDate today = Platform ? Platform->Today() : CalendarDate{};
    entry.score = {Level, RightAnswers};
    entry.name = MakeRankingField<RankingNameSize>(AnsiToOem(UserName));
    entry.date = MakeRankingDate(today.day, today.month, today.year);
    // The comment is asked with no lock held: the learner may take their time.
    std::string comment;
    if (View)
        View->AskRankingComment(comment);
    entry.comment = MakeRankingField<RankingCommentSize>(AnsiToOem(comment));

    bool entered = true;
    bool written = false;
    const auto lock = FileLock::Acquire(RankingPath);
    // Where the file system keeps no locks at all, the entry is still written.
    const int lockError = lock.result().error();
    if (lock || lockError == ENOLCK || lockError == EOPNOTSUPP) {
        ReloadRanking();
        // Another instance may have entered better scores meanwhile: the place is found again
        // on the list as it is now, and a score that no longer qualifies is not entered.
        entered = QualifiesAgainstRanking();
        if (entered) {
            PendingRanking[static_cast<std::size_t>(RankingPosition - 1)] = entry;
            written = WriteRanking(PendingRanking);
            if (written)
                Ranking = PendingRanking;
        }
    }
    PendingRankingValid = false;
    PendingRanking.clear();
    if (entered && !written) {
        ShowFileError(kCannotWrite, RankingFileName);
        // What the list then shows is what the file holds.
        ReloadRanking();
    }
}

}  // namespace ardevo
