/*
 * Turns the learner's settings into `key=value` lines and back. Parsing starts from the defaults
 * and changes only what a line it understands sets, so a repeated key takes its last understood
 * value. Both directions share the key constants and shorten the name in the same way, so a
 * written text parses back to the same settings, with the name as it was cut.
 */
#include "files/learner_settings_file.h"

namespace ardevo {

namespace {

constexpr std::string_view kCapitalsAccents = "tolerate-capitals-accents";
constexpr std::string_view kOneSlip = "tolerate-one-slip";
constexpr std::string_view kLastName = "last-name";
constexpr std::string_view kRecordHistory = "record-history";

// Anything but exactly "1" or "0", a trailing space included, leaves `flag` as it stood.
void ReadFlag(std::string_view value, bool& flag) {
    if (value == "1")
        flag = true;
    else if (value == "0")
        flag = false;
}

// Without this, a file with CRLF line ends would give "1\r", which ReadFlag does not understand.
std::string_view WithoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// A line break in a name would end its line and start another key when written.
std::string NameWithoutLineBreaks(std::string_view name) {
    std::string kept;
    for (const char c : name) {
        if (c != '\n' && c != '\r')
            kept += c;
    }
    return kept;
}

}  // namespace

LearnerSettings ParseLearnerSettings(std::string_view text) {
    LearnerSettings settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = WithoutCarriageReturn(
            text.substr(0, end == std::string_view::npos ? text.size() : end));
        // Taking the line break along shortens `text` even on an empty line, so the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        // Only the first '=' splits: `last-name=a=b` gives the name `a=b`.
        const std::string_view value = line.substr(equals + 1);
        if (key == kCapitalsAccents)
            ReadFlag(value, settings.tolerateCapitalsAndAccents);
        else if (key == kOneSlip)
            ReadFlag(value, settings.tolerateOneSlip);
        else if (key == kRecordHistory)
            ReadFlag(value, settings.recordHistory);
        else if (key == kLastName)
            settings.lastName = NameWithoutLineBreaks(value.substr(0, kLearnerNameMaxBytes));
    }
    return settings;
}

std::string FormatLearnerSettings(const LearnerSettings& settings) {
    const auto flag = [](bool on) { return on ? "1" : "0"; };
    // The limit counts bytes and is applied before line breaks are dropped, as in parsing.
    const std::string name =
        NameWithoutLineBreaks(std::string_view(settings.lastName).substr(0, kLearnerNameMaxBytes));
    std::string text = "# Ardevo: the learner's settings\n";
    text += std::string(kCapitalsAccents) + "=" + flag(settings.tolerateCapitalsAndAccents) + "\n";
    text += std::string(kOneSlip) + "=" + flag(settings.tolerateOneSlip) + "\n";
    text += std::string(kLastName) + "=" + name + "\n";
    text += std::string(kRecordHistory) + "=" + flag(settings.recordHistory) + "\n";
    return text;
}

}  // namespace ardevo
