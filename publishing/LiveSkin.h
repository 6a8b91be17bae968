#pragma once

#include "publishing/SkinFiles.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// A fingerprint of a file's bytes as read from the server (64-bit FNV-1a): enough to tell that
// someone changed a file between a read and a publish, not a defence against a forger.
inline std::uint64_t BytesFingerprint(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// What the live skin held when it was read: each file's fingerprint by its path in the skin,
// and the links someone else made there, which were not followed.
struct LiveSkinStamp {
    std::map<std::string, std::uint64_t> files;
    std::vector<std::string> links;

    bool operator==(const LiveSkinStamp&) const = default;
};

// What the live skin holds once files are published: those very bytes.
inline LiveSkinStamp LiveStampOf(const std::vector<SkinFile>& files)
{
    LiveSkinStamp stamp;
    for (const SkinFile& file : files)
        stamp.files[file.path] = BytesFingerprint(file.bytes);
    return stamp;
}

// The live skin as read over SFTP, by the rules of a publish: only regular files reached
// without a link of someone else's.
struct LiveSkin {
    std::vector<SkinFile> files;  // of the paths asked for, those that were there
    std::vector<std::string> linksLeft;  // as paths in the theme folder
    LiveSkinStamp stamp;
};

// One skin in a theme folder, as --list shows it.
struct ListedSkin {
    std::string name;
    std::optional<std::int64_t> modified;  // the skin folder's time, seconds since 1970
    std::uint64_t size = 0;  // the bytes of its files and of those in its folders
    bool byLink = false;  // the name is a link of --switch-by-link to a version folder
    bool foreignLink = false;  // the name is a link someone else made: not read through
    bool previousKept = false;  // .NAME.previous is there for --rollback
    std::vector<SkinFile> documents;  // those of the documents asked for that it holds
};

// What a publish would do, told by a dry run.
struct PublishPlan {
    enum class Change { Added, Replaced, Same };
    struct File {
        std::string path;
        Change change = Change::Added;
        std::string liveBytes;  // Replaced: what the live skin holds now
    };
    std::vector<File> files;  // in the order of the files given
    bool liveKept = false;  // the live skin would become the previous version
    bool previousDropped = false;  // the previous version there now would go
    bool unchanged = false;  // the live skin is this one already: nothing would be done
};

}  // namespace kelvora
