#include "sheets/paper_size.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ardevo {

namespace {

// The territories whose locales print on Letter in the C library's locale data: North and
// Central America, Chile, Colombia, Venezuela and the Philippines.
constexpr std::array<std::string_view, 13> LetterTerritories = {
    "US", "CA", "MX", "PR", "GT", "SV", "NI", "CR", "PA", "CO", "VE", "CL", "PH"};

}  // namespace

Paper PaperForLocale(std::string_view name) {
    // language[_TERRITORY][.codeset][@modifier]
    const auto underscore = name.find('_');
    if (underscore == std::string_view::npos)
        return Paper::A4;
    auto territory = name.substr(underscore + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
    return std::find(LetterTerritories.begin(), LetterTerritories.end(), territory) !=
                   LetterTerritories.end()
               ? Paper::Letter
               : Paper::A4;
}

Paper PaperFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return PaperForLocale(value);
    }
    return Paper::A4;
}

}  // namespace ardevo
