#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/answer_record.h"

namespace ardevo::testing {

// Each row of `sql` as its columns joined by '|', NULL as "NULL".
inline std::vector<std::string> Rows(sqlite3* db, const char* sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return {std::string("error: ") + sqlite3_errmsg(db)};
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = sqlite3_column_text(statement, i);
            row +=
                (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
}

// An answer of `learner` (UTF-8) to item `item` of a quiz that need not exist.
inline AnsweredQuestion SomeAnswer(const std::string& learner, int item) {
    AnsweredQuestion answer;
    answer.learner = learner;
    answer.quiz = {"/quizzes/QUIZ.INW", "/quizzes/DATA.INT", "/quizzes/DATA.DIC"};
    answer.item = item;
    answer.question = "Q" + std::to_string(item);
    answer.expected = "A" + std::to_string(item);
    answer.typed = "A" + std::to_string(item);
    answer.level = 1;
    answer.timeToAnswer = std::chrono::milliseconds(250);
    return answer;
}

}  // namespace ardevo::testing
