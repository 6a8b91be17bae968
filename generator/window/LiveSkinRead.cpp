#include "generator/window/LiveSkinRead.h"

#include "saving/SkinFolderWriter.h"
#include "session/ServerSkinFolder.h"

#include <map>
#include <system_error>

namespace kelvora {
namespace {

// A private folder, removed with what it holds.
class PrivateFolder {
public:
    PrivateFolder() : path_(MakePrivateFolder()) {}
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The reader's complaint about the private folder, told of the address instead.
SkinReadError OfAddress(const SkinReadError& error, const std::string& address)
{
    std::vector<ReadProblem> problems = error.Problems();
    for (ReadProblem& problem : problems)
        problem.file = problem.file == error.Folder() ? std::filesystem::path(address)
                                                      : std::filesystem::path(address) / problem.file.filename();
    return SkinReadError(address, std::move(problems));
}

// The program's own pictures that the live skin lacks or holds otherwise.
std::vector<std::string> PicturesDiffering(const std::vector<SkinFile>& live)
{
    std::map<std::string, const std::string*> read;
    for (const SkinFile& file : live)
        read[file.path] = &file.bytes;
    std::vector<std::string> differing;
    try {
        for (const SkinFile& own : SkinFiles(SkinDocumentSet(), AssetFolder(ProgramFolder()))) {
            if (own.path.find('/') == std::string::npos)
                continue;  // a document
            const auto found = read.find(own.path);
            if (found == read.end() || *found->second != own.bytes)
                differing.push_back(own.path);
        }
    } catch (const MissingPictureError&) {
        return {};  // the program's own are missing: a publish or a save says so
    }
    return differing;
}

}  // namespace

LiveSkinRead ReadLiveSkinAside(const std::string& address, const PublishTarget& target,
                               const PublishOptions& options, PublishQuestions& questions)
{
    LiveSkin live = ProgramPublishing().ReadLive(target, SkinFilePaths(), options, questions);
    const PrivateFolder root;
    // Named as on the server, so the skin's name reads back where it comes from the folder's.
    const std::filesystem::path folder = root.Path() / target.name;
    WriteFilesInto(folder, live.files);
    LiveSkinRead read {address, std::move(live.stamp), std::move(live.linksLeft), PicturesDiffering(live.files), {}};
    try {
        read.opened = SkinSession::ReadSkinFolder(folder);
    } catch (const SkinReadError& error) {
        throw OfAddress(error, address);
    }
    return read;
}

bool SameSkinAddress(const PublishTarget& one, const PublishTarget& other)
{
    return one.user == other.user && one.host == other.host && one.port == other.port
        && one.themeFolder == other.themeFolder && one.name == other.name;
}

}  // namespace kelvora
