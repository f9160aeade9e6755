#include "engine/gestore_file.h"

#include "engine/drill_view.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "files/file_access.h"

namespace ardevo {

// ---------------------------------------------------------------------------------------
// The ranking list. The qualification's shifts and the insertion are made on a copy in
// memory; only the finished list goes to disk, so the file never holds an entry twice.

bool GestoreFile::QualifiesForRanking() {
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
    if (!PendingRankingValid)
        PendingRanking = Ranking;
    PendingRankingValid = false;
    if (p < 1 || p > static_cast<int>(PendingRanking.size()))
        return;
    RankingEntry& entry = PendingRanking[static_cast<std::size_t>(p - 1)];
    const CalendarDate today = Platform ? Platform->Today() : CalendarDate{};
    entry.score = {Level, RightAnswers};
    entry.name = MakeRankingField<RankingNameSize>(AnsiToOem(UserName));
    entry.date = MakeRankingDate(today.day, today.month, today.year);
    std::string comment;
    if (View)
        View->AskRankingComment(comment);
    entry.comment = MakeRankingField<RankingCommentSize>(AnsiToOem(comment));
    if (WriteRanking(PendingRanking))
        Ranking = PendingRanking;
    PendingRanking.clear();
}
}  // namespace ardevo
