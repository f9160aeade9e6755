/*
 * Builds the review series a cycle can run, with the messages and question count that go with it.
 * MakeReviewSeries takes the past answers and the level's bounds, has PlanReview choose the items
 * and wraps them in a ReviewSeries, which hands them out one by one. Session must be set before it
 * is called; when there is nothing to ask, it shows a message and returns null.
 */
#include "engine/review_series.h"

#include <algorithm>

#include "engine/ciclo_domande.h"
#include "engine/gestore_file.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "engine/review_schedule.h"

namespace ardevo {

namespace {

void TellNothingToReview(std::string_view utf8) {
    if (Platform)
        Platform->MessageBox(std::string(utf8), "Message", MessageIcon::Exclamation);
}

// At least 1 in every case, since MakeReviewSeries divides by it.
int ColumnsPerItem() {
    return Session->VersionId == QuizVersion::V100 ? 1
                                                   : std::max<int>(Session->AnswerColumnCount, 1);
}

}  // namespace

// 40 items of 3 columns make 120 questions; the count stops at 32767, the most an int16_t holds.
ReviewSeries::ReviewSeries(std::vector<int> items, int columnsPerItem)
    : items_(std::move(items)),
      questions_(static_cast<std::int16_t>(std::min<std::size_t>(
          items_.size() * static_cast<std::size_t>(columnsPerItem), 32767))) {}

// Past the end the last item is given again; an empty series gives 0.
std::int16_t ReviewSeries::NextItem() {
    if (items_.empty())
        return 0;
    const int item = items_[std::min(next_, items_.size() - 1)];
    if (next_ < items_.size())
        ++next_;
    return static_cast<std::int16_t>(item);
}

std::unique_ptr<ReviewSeries> MakeReviewSeries(std::chrono::system_clock::time_point now) {
    if (!PastPractice) {
        TellNothingToReview("Aucun historique n'est tenu : il n'y a rien à revoir.");
        return nullptr;
    }
    const auto answers = PastPractice->AnswersTo(
        UserName, {Session->QuizFileName, Session->IndexFileName, Session->ItemFileName});
    // Only absent answers stop here: an empty list goes on, and the plan is then made of new
    // items.
    if (!answers) {
        TellNothingToReview("L'historique ne peut pas être lu : il n'y a rien à revoir.");
        return nullptr;
    }
    // The length below rounds up: 20 questions at 3 columns give (20 + 2) / 3 = 7 items.
    const int columns = ColumnsPerItem();
    ReviewRequest request;
    request.answers = *answers;
    request.now = now;
    request.itemsBelowLevel = Session->ItemsBelowLevel;
    request.itemsUpToLevel = Session->ItemsUpToLevel;
    // As many items as make a cycle's questions, every column of an item being asked.
    request.length = std::max(1, (Session->QuestionsPerCycle + columns - 1) / columns);
    ReviewPlan plan = PlanReview(request);
    if (plan.items.empty()) {
        TellNothingToReview(
            "Rien à revoir pour l'instant : aucune question n'est due et toutes celles du "
            "niveau ont déjà été posées.");
        return nullptr;
    }
    return std::make_unique<ReviewSeries>(std::move(plan.items), columns);
}

std::string ReviewEndMessage(int right, int asked) {
    return "Révision terminée : " + std::to_string(right) + " justes sur " + std::to_string(asked) +
           ".";
}

// A review's own count comes before the session's; with neither, the count is 0.
std::int16_t QuestionsInCycle() {
    if (Cycle && Cycle->Review())
        return Cycle->Review()->Questions();
    return Session ? Session->QuestionsPerCycle : 0;
}

}  // namespace ardevo
