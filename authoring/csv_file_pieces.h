#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "authoring/csv_table.h"
#include "files/unique_fd.h"

namespace ardevo {

// A CSV or TSV file read a piece of whole records at a time, so that a list of any length is
// read in memory of a piece's size: a piece ends at a line end outside quotes, grown past the
// usual size only as far as a record needs. Its lines are numbered from the file's first.
class CsvFilePieces {
public:
    static constexpr std::size_t PieceBytes = 1 << 20;

    // Nothing when the file cannot be read or is not a regular file (never waited on).
    // `pieceBytes` is the usual size of a piece.
    static std::optional<CsvFilePieces> Open(const std::filesystem::path& path,
                                             std::size_t pieceBytes = PieceBytes);
    // A list already decoded whole (from another encoding than UTF-8), handed out in the same
    // pieces as a file.
    static CsvFilePieces FromText(std::string text, std::size_t pieceBytes = PieceBytes);

    // The file's first bytes (up to a piece), without a byte-order mark: what tells the
    // delimiter and the kind of file. The view holds until the first Next().
    std::string_view Start();
    // The records of the next piece; false at the end of the file, or when the file cannot be
    // read on (`failed()`). A quote left open reports its line, as ReadCsvTable does.
    bool Next(char delimiter, CsvRead& read);
    bool failed() const { return failed_; }

private:
    CsvFilePieces(UniqueFd file, std::size_t pieceBytes)
        : file_(std::move(file)), pieceBytes_(std::max<std::size_t>(pieceBytes, 1)) {}
    // Reads until the buffer holds `bytes` or the file ends.
    void Fill(std::size_t bytes);

    UniqueFd file_;
    std::size_t pieceBytes_;
    std::optional<std::string> text_;  // the decoded list, when it is not read from the file
    std::size_t textAt_ = 0;
    std::string buffer_;  // read, not yet handed out
    bool started_ = false;
    bool ended_ = false;
    bool failed_ = false;
    int line_ = 1;  // of the buffer's first byte
};

// Whether the whole file is valid UTF-8, read in pieces (false when it cannot be read).
bool FileIsUtf8(const std::filesystem::path& path);

}  // namespace ardevo
