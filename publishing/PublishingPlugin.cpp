// The plugin kelvora-publishing.so: the work on libssh and libzip behind the engine the
// program asks for. It exports kEngineSymbol and nothing else.
#include "publishing/PublishingPlugin.h"

#include "publishing/SkinZip.h"

#include <exception>

namespace kelvora::plugin {
namespace {

// What the work threw, as a Failure; called inside a catch.
Failure Caught()
{
    // Rethrows the exception that the calling catch block is handling, so that one set of handlers
    // sorts it for all five operations. Called with no exception in flight, throw; would end the
    // process.
    try {
        throw;
    } catch (const PublishError& error) {
        // The first matching handler wins, so the two specific errors stand before std::exception.
        // The program builds its own PublishError from the four values in the middle.
        return {Failure::Kind::Publish, error.Failure(), error.Path(), error.Detail(), error.Key(), error.what()};
    } catch (const ZipError& error) {
        // The empty braces zero or empty the fields meant for Publish; ThrowIfFailed on the
        // program's side reads just kind and message here.
        return {Failure::Kind::Zip, {}, {}, {}, {}, error.what()};
    } catch (const std::exception& error) {
        return {Failure::Kind::Other, {}, {}, {}, {}, error.what()};
    } catch (...) {
        return {Failure::Kind::Other, {}, {}, {}, {}, "publishing failed"};
    }
}

// Each operation calls one free function and returns a default Failure, whose kind None means
// success. The methods are noexcept, so an exception that got past their catch would end the
// process.
class Engine final : public PublishingEngine {
public:
    Failure Publish(const std::vector<SkinFile>& files, const PublishTarget& target, const PublishOptions& options,
                    PublishQuestions& questions, PublishReport& report) noexcept override
    {
        try {
            // Assigned after PublishSkin has returned, so a throw leaves the caller's report as it
            // was.
            report = PublishSkin(files, target, options, questions);
            return {};
        } catch (...) {
            return Caught();
        }
    }

    Failure RollBack(const PublishTarget& target, const PublishOptions& options, PublishQuestions& questions,
                     RollbackReport& report) noexcept override
    {
        try {
            report = RollBackSkin(target, options, questions);
            return {};
        } catch (...) {
            return Caught();
        }
    }

    Failure ReadLive(const PublishTarget& target, const std::vector<std::string>& paths, const PublishOptions& options,
                     PublishQuestions& questions, LiveSkin& live) noexcept override
    {
        try {
            live = ReadLiveSkin(target, paths, options, questions);
            return {};
        } catch (...) {
            return Caught();
        }
    }

    Failure List(const PublishTarget& target, const std::vector<std::string>& documentPaths,
                 const PublishOptions& options, PublishQuestions& questions,
                 std::vector<ListedSkin>& skins) noexcept override
    {
        try {
            skins = ListSkins(target, documentPaths, options, questions);
            return {};
        } catch (...) {
            return Caught();
        }
    }

    Failure ZipBytes(const std::vector<SkinFile>& files, const std::string& folderName,
                     std::string& bytes) noexcept override
    {
        try {
            bytes = SkinZipBytes(files, folderName);
            return {};
        } catch (...) {
            return Caught();
        }
    }
};

}  // namespace
}  // namespace kelvora::plugin

// Named as kEngineSymbol says.
extern "C" __attribute__((visibility("default"))) kelvora::plugin::PublishingEngine* kelvora_publishing_engine_3()
{
    // Built on the first call and kept until the process ends. The caller gets a pointer it does
    // not own, and the protected destructor of PublishingEngine keeps it from deleting it.
    static kelvora::plugin::Engine engine;
    return &engine;
}
