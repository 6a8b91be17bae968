#include "session/ServerSkinFolder.h"

#include "reading/SkinReader.h"
#include "settings/SettingTable.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include <stdlib.h>

namespace kelvora {

std::filesystem::path MakePrivateFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-skin-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
    return pattern;
}

void WriteFilesInto(const std::filesystem::path& folder, const std::vector<SkinFile>& files)
{
    std::filesystem::create_directories(folder);
    for (const SkinFile& file : files) {
        const std::filesystem::path path = folder / file.path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream stream(path, std::ios::binary);
        stream.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        if (!stream.flush())
            throw std::system_error(EIO, std::generic_category(), "cannot write " + path.string());
    }
}

ReadBack ReadBackListed(const ListedSkin& skin, const std::filesystem::path& scratch)
{
    ReadBack back;
    back.documents = skin.documents.size();
    if (back.documents < kDocumentCount)
        return back;
    const std::filesystem::path folder = scratch / skin.name;
    WriteFilesInto(folder, skin.documents);
    try {
        const SkinReading reading = ReadSkin(folder);
        for (const SettingInfo& info : SettingTable()) {
            const ReadStatus status = reading.Reading(info.id).status;
            if (status == ReadStatus::KeptDefault || status == ReadStatus::FromFolderName)
                continue;
            ++back.settingsReadable;
            back.settingsRead += status == ReadStatus::NotRead ? 0 : 1;
        }
        back.handEditedLines = reading.HandEditCount();
        back.generatorSkin = back.settingsRead * 2 >= back.settingsReadable;
    } catch (const SkinReadError&) {
    }
    return back;
}

}  // namespace kelvora
