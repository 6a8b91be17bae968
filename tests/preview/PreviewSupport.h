#pragma once

#include "generation/GenerationRun.h"
#include "preview/PreviewFolder.h"
#include "preview/PreviewPage.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvora::test {

// The php the tests run; the suite fails at once without one, since the preview is nothing
// without it.
const std::filesystem::path& Php();

// A settings record in which every setting holds a value of its own.
SkinSettings DistinctSettings();

// A preview folder holding the documents of settings, written as the save writes them.
class WrittenPreview {
public:
    explicit WrittenPreview(const SkinSettings& settings = SkinSettings());

    PreviewFolder& Folder() { return folder_; }
    // Replaces one document on disk with text as it stands, as a hand edit would.
    void Replace(std::string_view fileName, std::string_view text);
    // Puts code into functions.inc.php as its line 2, right after the opening "<?", so the
    // theme's functions stay and the page runs on after it.
    void Inject(std::string_view code);
    PreviewPage Render(DocumentId layout) { return RenderPreview(Php(), folder_, layout); }

private:
    PreviewFolder folder_;
};

}  // namespace kelvora::test
