#include "PreviewSupport.h"

#include "TestFolder.h"
#include "preview/PhpCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace kelvora::test {
namespace {

// Each test's previews are made in a folder of its own, so that a test that kills a process
// holding one, or removes the folders of processes gone, meets no other test's.
class OwnPreviewRoot : public testing::Environment {
public:
    void SetUp() override
    {
        root_ = std::make_unique<TestFolder>();
        ::setenv("XDG_RUNTIME_DIR", root_->Path().c_str(), 1);
    }
    void TearDown() override { root_.reset(); }

private:
    std::unique_ptr<TestFolder> root_;
};

[[maybe_unused]] testing::Environment* const ownPreviewRoot = testing::AddGlobalTestEnvironment(new OwnPreviewRoot);

}  // namespace

const std::filesystem::path& Php()
{
    static const std::filesystem::path php = [] {
        const std::optional<std::filesystem::path> found = FindPhp();
        if (!found)
            throw std::runtime_error("no php on the PATH; scripts/setup-deps.sh installs it");
        return *found;
    }();
    return php;
}

SkinSettings DistinctSettings()
{
    SkinSettings settings;
    int n = 0;
    for (const SettingInfo& info : SettingTable()) {
        ++n;
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", (n * 37) % 256, (n * 91) % 256, n + 16);
        switch (info.type) {
        case SettingType::Colour:
            settings.SetText(info.id, colour);
            break;
        case SettingType::Integer:
            settings.SetInteger(info.id, info.id == SettingId::LeftBlockBorder ? 0 : 700 + n);
            break;
        case SettingType::Flag:
            settings.SetFlag(info.id, n % 4 == 0);
            break;
        case SettingType::Text:
            settings.SetText(info.id, info.id == SettingId::SiteName ? "Witryna Zażółć" : "skorka_testowa");
            break;
        }
    }
    return settings;
}

WrittenPreview::WrittenPreview(const SkinSettings& settings)
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    folder_.Write(documents, KELVORA_TEST_PROGRAM_FOLDER);
}

void WrittenPreview::Inject(std::string_view code)
{
    const std::filesystem::path file = folder_.SkinFolder() / "functions.inc.php";
    std::string text = ReadBytes(file);
    text.insert(text.find('\n') + 1, std::string(code) + "\r\n");
    WriteBytes(file, text);
}

void WrittenPreview::Replace(std::string_view fileName, std::string_view text)
{
    WriteBytes(folder_.SkinFolder() / fileName, text);
}

}  // namespace kelvora::test
