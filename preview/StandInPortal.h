#pragma once

#include <array>
#include <string_view>

namespace kelvora {

// The stand-in portal as the build embedded it: its file name and UTF-8 text.
struct StandInFile {
    std::string_view fileName;
    std::string_view text;
};

const std::array<StandInFile, 1>& StandInPortalFiles();

}  // namespace kelvora
