#pragma once

#include <span>
#include <string_view>

namespace kelvora {

// The stand-in portal as the build embedded it: its file name and UTF-8 text.
struct StandInFile {
    std::string_view fileName;
    std::string_view text;
};

std::span<const StandInFile> StandInPortalFiles();

}  // namespace kelvora
