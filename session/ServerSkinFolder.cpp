/*
 * Puts files held in memory into a local folder, compares pictures read from a server with the
 * program's own, and measures how well a listed skin reads back. ReadBackListed lays the documents
 * out through WriteFilesInto, then runs ReadSkin over them and counts the settings found. Write
 * errors leave as std::system_error, while a SkinReadError is absorbed into the result.
 */
#include "session/ServerSkinFolder.h"

#include "reading/SkinReader.h"
#include "settings/SettingTable.h"

#include "saving/PosixFile.h"

#include <cerrno>
#include <map>
#include <system_error>

namespace kelvora {
namespace {

[[noreturn]] void ThrowCannotWrite(const std::filesystem::path& path)
{
    // An errno of 0 would make an error that reads as success, so EIO stands in for it.
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), "cannot write " + path.string());
}

// The folder of that name in folder, made when missing; a link there is refused, never followed.
posix::Folder ChildFolder(const posix::Folder& folder, std::string_view name)
{
    (void)folder.MakeChild(name);
    std::optional<posix::Folder> child = folder.Child(name);
    if (!child)
        ThrowCannotWrite(folder.Path() / name);
    return std::move(*child);
}

}  // namespace

void WriteFilesInto(const std::filesystem::path& folder, const std::vector<SkinFile>& files)
{
    std::error_code made;
    // The error is dropped because opening the folder next decides whether it can be used.
    std::filesystem::create_directories(folder, made);
    std::optional<posix::Folder> root = posix::Folder::Open(folder);
    if (!root)
        ThrowCannotWrite(folder);
    for (const SkinFile& file : files) {
        posix::Folder in = *root;
        std::string_view rest = file.path;
        // For "gfx/mail.gif" this enters gfx and leaves "mail.gif" in rest as the name to create.
        for (std::size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
            in = ChildFolder(in, rest.substr(0, slash));
            rest.remove_prefix(slash + 1);
        }
        std::optional<posix::TemporaryFile> written = posix::TemporaryFile::CreateIn(in, rest);
        // The chain stops at the first failure, so a file moves to its name only after its bytes
        // are written and it is closed.
        if (!written || !posix::WriteAll(written->Fd(), file.bytes) || !written->Close() || !written->MoveToNewName())
            ThrowCannotWrite(folder / file.path);
    }
}

std::vector<std::string> PicturesDiffering(const std::vector<SkinFile>& files, const std::filesystem::path& assetFolder)
{
    // Points into files instead of copying the bytes; of two entries with one path, the later
    // counts.
    std::map<std::string, const std::string*> read;
    for (const SkinFile& file : files)
        read[file.path] = &file.bytes;
    std::vector<std::string> differing;
    try {
        for (const SkinFile& own : SkinFiles(SkinDocumentSet(), assetFolder)) {
            if (IsDocumentPath(own.path))
                continue;
            const auto found = read.find(own.path);
            if (found == read.end() || *found->second != own.bytes)
                differing.push_back(own.path);
        }
    } catch (const MissingPictureError&) {
        // Differences gathered so far are dropped too.
        return {};
    }
    return differing;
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
            // Settings that the documents do not hold count neither as readable nor as read.
            if (status == ReadStatus::KeptDefault || status == ReadStatus::FromFolderName)
                continue;
            ++back.settingsReadable;
            back.settingsRead += status == ReadStatus::NotRead ? 0 : 1;
        }
        back.handEditedLines = reading.HandEditCount();
        // Exactly half is enough: 10 of 20 passes, 9 of 20 does not.
        back.generatorSkin = back.settingsRead * 2 >= back.settingsReadable;
    } catch (const SkinReadError&) {
    }
    return back;
}

}  // namespace kelvora
