/*
 * Lets the program publish, roll back, read, list and zip skins through an engine in a shared
 * library that is loaded on first use. A call goes from the one OnDemandPublishing, which loads
 * once and remembers a failure, to PluginPublishing, which wraps the caller's questions and
 * callbacks so that what they throw does not cross into the plugin. The wrappers of one call share
 * an exception_ptr; once the engine returns, ThrowIfFailed throws that exception first, or else
 * the engine's Failure turned back into one. For a zip the engine makes the bytes and this side
 * writes the file.
 */
#include "publishing/PublishingService.h"

#include "publishing/PublishingPlugin.h"
#include "saving/SkinFolderWriter.h"

#include <dlfcn.h>
#include <exception>
#include <mutex>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// The program's questions as the plugin calls them: what they throw waits in thrown, and the
// plugin hears a "no".
class GuardedQuestions final : public PublishQuestions {
public:
    // Both references are to things that live for one operation, so the object must not outlive
    // it.
    GuardedQuestions(PublishQuestions& questions, std::exception_ptr& thrown) : questions_(questions), thrown_(thrown)
    {}

    bool TrustNewHost(const PublishTarget& target, const HostKey& key) override
    {
        return Guarded(false, [&] { return questions_.TrustNewHost(target, key); });
    }
    std::optional<Secret> Password(const PublishTarget& target) override
    {
        return Guarded(std::optional<Secret>(), [&] { return questions_.Password(target); });
    }
    std::optional<Secret> Passphrase(const fs::path& keyFile) override
    {
        return Guarded(std::optional<Secret>(), [&] { return questions_.Passphrase(keyFile); });
    }
    void SettingsNotTaken(const std::vector<std::string>& settings) override
    {
        // Guarded has to return something, so this question without an answer gives it a bool that
        // is dropped.
        Guarded(false, [&] {
            questions_.SettingsNotTaken(settings);
            return true;
        });
    }

private:
    template <typename Answer, typename Ask>
    Answer Guarded(Answer declined, Ask ask)
    {
        // The first exception is kept. Once there is one, later questions of the same operation
        // are not asked, so nobody is prompted for work that is already lost.
        if (thrown_)
            return declined;
        try {
            return ask();
        } catch (...) {
            thrown_ = std::current_exception();
            return declined;
        }
    }

    PublishQuestions& questions_;
    std::exception_ptr& thrown_;
};

// The options with progress and confirm callbacks that keep what they throw in thrown; a
// confirm that threw is a "no".
PublishOptions GuardedOptions(const PublishOptions& options, std::exception_ptr& thrown)
{
    PublishOptions guarded = options;
    // The lambdas refer to the callbacks inside the caller's options and to thrown, so both must
    // outlive the engine's call. A callback that is not set stays unset, and the engine can still
    // see that there is none.
    if (options.progress)
        guarded.progress = [&progress = options.progress, &thrown](const PublishProgress& step) {
            // Returning tells the plugin nothing, so it may still finish its work; ThrowIfFailed
            // throws what was kept even then.
            if (thrown)
                return;
            try {
                progress(step);
            } catch (...) {
                thrown = std::current_exception();
            }
        };
    if (options.confirm)
        guarded.confirm = [&confirm = options.confirm, &thrown](const PublishPlan& plan) {
            if (thrown)
                return false;
            try {
                return confirm(plan);
            } catch (...) {
                thrown = std::current_exception();
                return false;
            }
        };
    return guarded;
}

// Throws, as the program's own, what the plugin handed back, or what the program's own
// callbacks threw meanwhile.
void ThrowIfFailed(const plugin::Failure& failure, const std::exception_ptr& thrown)
{
    // Comes before the Failure because a declined question can make the plugin fail with an error
    // of its own, which would hide the real cause.
    if (thrown)
        std::rethrow_exception(thrown);
    switch (failure.kind) {
    case plugin::Failure::Kind::None:
        return;
    case plugin::Failure::Kind::Publish:
        throw PublishError(failure.failure, failure.path, failure.detail, failure.key);
    case plugin::Failure::Kind::Zip:
        throw ZipError(failure.message);
    case plugin::Failure::Kind::Other:
        break;
    }
    // Other loses the type at the border: a std::bad_alloc in the plugin arrives as a
    // std::runtime_error with the same text.
    throw std::runtime_error(failure.message);
}

class PluginPublishing final : public PublishingService {
public:
    explicit PluginPublishing(plugin::PublishingEngine& engine) : engine_(engine) {}

    PublishReport Publish(const std::vector<SkinFile>& files, const PublishTarget& target,
                          const PublishOptions& options, PublishQuestions& questions) override
    {
        // A local of each call, so every operation starts without a kept exception and calls on
        // different threads do not mix theirs.
        std::exception_ptr thrown;
        GuardedQuestions guarded(questions, thrown);
        PublishReport report;
        const plugin::Failure failure = engine_.Publish(files, target, GuardedOptions(options, thrown), guarded, report);
        ThrowIfFailed(failure, thrown);
        return report;
    }

    RollbackReport RollBack(const PublishTarget& target, const PublishOptions& options,
                            PublishQuestions& questions) override
    {
        std::exception_ptr thrown;
        GuardedQuestions guarded(questions, thrown);
        RollbackReport report;
        const plugin::Failure failure = engine_.RollBack(target, GuardedOptions(options, thrown), guarded, report);
        ThrowIfFailed(failure, thrown);
        return report;
    }

    LiveSkin ReadLive(const PublishTarget& target, const std::vector<std::string>& paths,
                      const PublishOptions& options, PublishQuestions& questions) override
    {
        std::exception_ptr thrown;
        GuardedQuestions guarded(questions, thrown);
        LiveSkin live;
        ThrowIfFailed(engine_.ReadLive(target, paths, GuardedOptions(options, thrown), guarded, live), thrown);
        return live;
    }

    std::vector<ListedSkin> List(const PublishTarget& target, const std::vector<std::string>& documentPaths,
                                 const PublishOptions& options, PublishQuestions& questions) override
    {
        std::exception_ptr thrown;
        GuardedQuestions guarded(questions, thrown);
        std::vector<ListedSkin> skins;
        ThrowIfFailed(engine_.List(target, documentPaths, GuardedOptions(options, thrown), guarded, skins), thrown);
        return skins;
    }

    void WriteZip(const std::vector<SkinFile>& files, const fs::path& zipFile) override
    {
        const std::string folderName = ZipFolderName(zipFile);
        if (folderName.empty())
            throw ZipError("cannot name the skin's folder after " + zipFile.string());
        std::string bytes;
        ThrowIfFailed(engine_.ZipBytes(files, folderName, bytes), nullptr);
        // Reached only when the engine has succeeded, so a failure while making the bytes leaves
        // zipFile untouched.
        WriteZipFile(bytes, zipFile);
    }

private:
    plugin::PublishingEngine& engine_;
};

// Loads the plugin on the first operation; a plugin that cannot be loaded fails each one.
class OnDemandPublishing final : public PublishingService {
public:
    PublishReport Publish(const std::vector<SkinFile>& files, const PublishTarget& target,
                          const PublishOptions& options, PublishQuestions& questions) override
    {
        return Loaded().Publish(files, target, options, questions);
    }
    RollbackReport RollBack(const PublishTarget& target, const PublishOptions& options,
                            PublishQuestions& questions) override
    {
        return Loaded().RollBack(target, options, questions);
    }
    LiveSkin ReadLive(const PublishTarget& target, const std::vector<std::string>& paths,
                      const PublishOptions& options, PublishQuestions& questions) override
    {
        return Loaded().ReadLive(target, paths, options, questions);
    }
    std::vector<ListedSkin> List(const PublishTarget& target, const std::vector<std::string>& documentPaths,
                                 const PublishOptions& options, PublishQuestions& questions) override
    {
        return Loaded().List(target, documentPaths, options, questions);
    }
    void WriteZip(const std::vector<SkinFile>& files, const fs::path& zipFile) override
    {
        Loaded().WriteZip(files, zipFile);
    }

private:
    PublishingService& Loaded()
    {
        // Threads that arrive together wait for one load. The failure is caught inside because a
        // callable that throws leaves the flag unset, and the next operation would load again;
        // caught, it stands for the whole run.
        std::call_once(once_, [this] {
            try {
                loaded_ = LoadPublishing(PublishingPluginPaths(ProgramFolder()));
            } catch (const PublishingUnavailable& error) {
                failure_ = error.what();
            }
        });
        // Neither member is written after call_once, so they are read without a lock. Each caller
        // gets a fresh exception with the stored text.
        if (!loaded_)
            throw PublishingUnavailable(failure_);
        return *loaded_;
    }

    std::once_flag once_;
    std::unique_ptr<PublishingService> loaded_;
    std::string failure_;
};

}  // namespace

std::vector<fs::path> PublishingPluginPaths(const fs::path& programFolder)
{
    return {programFolder / kPublishingPluginFile,
            (programFolder / KELVORA_PLUGIN_DIR_FROM_BIN / kPublishingPluginFile).lexically_normal()};
}

std::unique_ptr<PublishingService> LoadPublishing(const std::vector<fs::path>& paths)
{
    std::string lookedAt;
    // Stops at the first path that exists, even if it does not load: a broken library is reported
    // and not passed over in favour of the next path.
    for (const fs::path& path : paths) {
        std::error_code error;
        // This overload does not throw; a path that cannot be examined counts as absent.
        if (!fs::exists(path, error)) {
            lookedAt += (lookedAt.empty() ? "" : " or ") + path.string();
            continue;
        }
        // Never unloaded: libssh and the Kerberos libraries are not made to be.
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // RTLD_NOW resolves the functions at once, so a missing one shows here as null and not in
        // the middle of an upload.
        if (library == nullptr)
            throw PublishingUnavailable(path.string() + " cannot be loaded: " + ::dlerror());
        auto engine = reinterpret_cast<plugin::EngineFunction>(::dlsym(library, plugin::kEngineSymbol));
        // The number in the symbol's name changes with the interface, so a plugin with another
        // number ends here, before a virtual call could go through a table laid out differently.
        if (engine == nullptr) {
            ::dlclose(library);
            throw PublishingUnavailable(path.string() + " is no publishing plugin of this program");
        }
        return std::make_unique<PluginPublishing>(*engine());
    }
    throw PublishingUnavailable("no publishing plugin at " + lookedAt);
}

PublishingService& ProgramPublishing()
{
    static OnDemandPublishing publishing;
    return publishing;
}

}  // namespace kelvora
