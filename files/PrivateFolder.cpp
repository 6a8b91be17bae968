/*
 * Makes a uniquely named temporary folder and removes its tree on destruction.
 */
#include "files/PrivateFolder.h"

#include <cerrno>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace kelvora {

PrivateFolder::PrivateFolder(std::string_view prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's in pattern, which path_ then takes.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
    path_ = pattern;
}

PrivateFolder::~PrivateFolder()
{
    std::error_code ignored;
    // A failed removal is dropped rather than thrown from the destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace kelvora
