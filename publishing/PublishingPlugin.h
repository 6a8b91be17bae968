#pragma once

// Between the program and its plugin kelvora-publishing.so; PublishingService.h is what the
// rest of the program uses. Both are built from one tree, so they agree on every type.
//
// No exception passes between the two: the tool may carry its own copy of the C++ runtime
// while the plugin uses the shared one, and an exception thrown by one copy and caught by the
// other is not safe. The plugin catches what its work throws and hands it back as a Failure;
// the program throws it again as its own.

#include "publishing/SkinFiles.h"
#include "publishing/SkinPublisher.h"

#include <string>
#include <vector>

namespace kelvora::plugin {

struct Failure {
    enum class Kind { None, Publish, Zip, Other };
    Kind kind = Kind::None;
    PublishFailure failure = PublishFailure::ServerFailed;  // for Publish
    std::string path;  // for Publish
    std::string detail;  // for Publish
    HostKey key;  // for Publish
    std::string message;  // for Zip and Other: what()
};

// The questions and the progress callback handed to the plugin never throw either: the
// program's side keeps what they threw until the plugin returns.
class PublishingEngine {
public:
    virtual Failure Publish(const std::vector<SkinFile>& files, const PublishTarget& target,
                            const PublishOptions& options, PublishQuestions& questions,
                            PublishReport& report) noexcept = 0;
    virtual Failure RollBack(const PublishTarget& target, const PublishOptions& options, PublishQuestions& questions,
                             RollbackReport& report) noexcept = 0;
    virtual Failure ReadLive(const PublishTarget& target, const std::vector<std::string>& paths,
                             const PublishOptions& options, PublishQuestions& questions, LiveSkin& live) noexcept = 0;
    virtual Failure List(const PublishTarget& target, const std::vector<std::string>& documentPaths,
                         const PublishOptions& options, PublishQuestions& questions,
                         std::vector<ListedSkin>& skins) noexcept = 0;
    virtual Failure ZipBytes(const std::vector<SkinFile>& files, const std::string& folderName,
                             std::string& bytes) noexcept = 0;

protected:
    ~PublishingEngine() = default;  // the plugin's own, for the whole run
};

// The one symbol the plugin exports: a function without arguments giving its engine. The
// number changes whenever PublishingEngine does.
inline constexpr char kEngineSymbol[] = "kelvora_publishing_engine_3";
using EngineFunction = PublishingEngine* (*)();

}  // namespace kelvora::plugin
