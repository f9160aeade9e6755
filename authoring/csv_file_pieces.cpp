#include "authoring/csv_file_pieces.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/code_page.h"

namespace ardevo {

namespace {

// Where the last whole line of `text` ends: past its last line end, unless that is a CR the
// text ends with (its LF may follow). Nothing when no line ends in it.
std::optional<std::size_t> LastLineEnd(std::string_view text) {
    std::size_t at = text.find_last_of("\r\n");
    if (at != std::string_view::npos && text[at] == '\r' && at + 1 == text.size())
        at = at == 0 ? std::string_view::npos : text.find_last_of("\r\n", at - 1);
    if (at == std::string_view::npos)
        return std::nullopt;
    return at + 1;
}

// The lines `text` ends: LF, CR LF and a lone CR each end one, inside quotes as well.
int LinesIn(std::string_view text) {
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    return lines;
}

}  // namespace

std::optional<CsvFilePieces> CsvFilePieces::Open(const std::filesystem::path& path,
                                                 std::size_t pieceBytes) {
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return CsvFilePieces(std::move(file), pieceBytes);
}

CsvFilePieces CsvFilePieces::FromText(std::string text, std::size_t pieceBytes) {
    CsvFilePieces pieces(UniqueFd(), pieceBytes);
    pieces.text_ = std::move(text);
    return pieces;
}

void CsvFilePieces::Fill(std::size_t bytes) {
    if (text_) {
        const std::size_t take =
            std::min(bytes > buffer_.size() ? bytes - buffer_.size() : 0, text_->size() - textAt_);
        buffer_.append(*text_, textAt_, take);
        textAt_ += take;
        ended_ = textAt_ == text_->size();
        return;
    }
    while (!ended_ && buffer_.size() < bytes) {
        const std::size_t before = buffer_.size();
        buffer_.resize(bytes);
        const ssize_t got = ::read(file_.get(), buffer_.data() + before, buffer_.size() - before);
        buffer_.resize(before + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ended_ = true;
            failed_ = got < 0;
        }
    }
}

std::string_view CsvFilePieces::Start() {
    if (!started_) {
        started_ = true;
        // At least the byte-order mark's three bytes, whatever the pieces.
        Fill(std::max<std::size_t>(pieceBytes_, 3));
        const std::string_view start = WithoutByteOrderMark(buffer_);
        buffer_.erase(0, buffer_.size() - start.size());
    }
    return std::string_view(buffer_).substr(0, std::min(buffer_.size(), pieceBytes_));
}

bool CsvFilePieces::Next(char delimiter, CsvRead& read) {
    Start();
    read = {};
    std::size_t wanted = pieceBytes_;
    while (!failed_) {
        Fill(wanted);
        if (buffer_.empty())
            return false;
        const auto end = ended_ ? std::optional<std::size_t>(buffer_.size()) : LastLineEnd(buffer_);
        if (end) {
            const std::string_view piece = std::string_view(buffer_).substr(0, *end);
            read = ReadCsvTable(piece, delimiter, line_);
            // A quote still open at the piece's end may close in the next: read on.
            if (read.ok() || ended_) {
                line_ += LinesIn(piece);
                buffer_.erase(0, *end);
                return true;
            }
        }
        wanted = 2 * std::max(wanted, buffer_.size());
    }
    return false;
}

bool FileIsUtf8(const std::filesystem::path& path) {
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid())
        return false;
    std::string buffer;
    std::string carried;  // a character cut by the piece's end
    for (;;) {
        buffer.assign(carried);
        const std::size_t before = buffer.size();
        buffer.resize(before + CsvFilePieces::PieceBytes);
        const ssize_t got = ::read(file.get(), buffer.data() + before, CsvFilePieces::PieceBytes);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0)
            return false;
        buffer.resize(before + static_cast<std::size_t>(got));
        const bool atEnd = got == 0;
        // Up to three bytes of a character the piece cuts wait for the next piece.
        std::size_t whole = buffer.size();
        if (!atEnd) {
            std::size_t lead = whole;
            while (lead > 0 && whole - lead < 4 &&
                   (static_cast<unsigned char>(buffer[lead - 1]) & 0xC0) == 0x80)
                --lead;
            if (lead > 0 && (static_cast<unsigned char>(buffer[lead - 1]) & 0x80) != 0)
                whole = lead - 1;
        }
        if (!DecodeUtf8(std::string_view(buffer).substr(0, whole)))
            return false;
        if (atEnd)
            return true;
        carried = buffer.substr(whole);
    }
}

}  // namespace ardevo
