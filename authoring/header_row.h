#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "authoring/csv_table.h"

namespace ardevo {

// A header and a first item look alike, so a list's first row is never taken as its header
// unless the author says so; but a row that looks like one is pointed out.

struct HeaderRowWarning {
    int line = 0;
    std::string message;
};

// Whether the first row of `rows` that is not blank, about to become an item, looks like a row
// of column names: a column that holds a number in every row below holds a word there (the
// level column is looked at first), or its cells in the asked columns are the names they are
// chosen by (`names`, by column). `headerOption`: the list is a CSV read without a header, so
// that --header would take the row as one.
std::optional<HeaderRowWarning> FindHeaderLikeRow(
    const std::vector<CsvRow>& rows, const std::vector<std::vector<std::string>>& names,
    const std::vector<std::size_t>& asked, std::optional<std::size_t> levelColumn,
    bool headerOption);

}  // namespace ardevo
