#pragma once

#include <filesystem>
#include <string_view>

namespace kelvora {

// A fresh folder that only the user may enter, under the system's temporary folder, removed
// with all it holds when the object goes.
class PrivateFolder {
public:
    // Its name begins with prefix. Throws std::system_error.
    explicit PrivateFolder(std::string_view prefix);
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder();

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kelvora
