#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

namespace ardevo::testing {

// The answer a fake desktop gives a modal request: the next one the test queued (nothing:
// Cancel). A request the test did not prepare fails it and is cancelled.
template <typename T>
std::optional<T> NextAnswer(std::deque<std::optional<T>>& answers, const std::string& request) {
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected " << request;
        return std::nullopt;
    }
    auto answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace ardevo::testing
