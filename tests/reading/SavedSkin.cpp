/*
 * Runs the generator in memory, writes its documents to a folder and hands back their raw bytes,
 * so tests can compare saved skins exactly. SaveGenerated chains Generated and SaveDocuments;
 * EditSavedLines and DocumentBytes then work on the files on disk, so a save must come first.
 */
#include "SavedSkin.h"

#include "TestFolder.h"
#include "generation/GenerationRun.h"
#include "saving/SkinFolderWriter.h"

namespace kelvora::test {

SkinDocumentSet Generated(const SkinSettings& settings)
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    return documents;
}

void SaveDocuments(const SkinDocumentSet& documents, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    // No asset folder there: the pictures are left out (and reported, which does not matter
    // here), the documents are what is read.
    (void)SaveSkin(documents, folder, folder / "no-program-here");
}

void SaveGenerated(const SkinSettings& settings, const std::filesystem::path& folder)
{
    SaveDocuments(Generated(settings), folder);
}

void EditSavedLines(const std::filesystem::path& file, const std::function<void(std::vector<std::string>&)>& edit)
{
    std::string bytes = ReadBytes(file);
    std::vector<std::string> lines;
    // Each pass takes the line at the front and erases it with its two terminator bytes, so the
    // last line needs its CR LF too. An empty file gives no lines.
    for (std::size_t end; !bytes.empty(); bytes.erase(0, end + 2)) {
        end = bytes.find("\r\n");
        lines.push_back(bytes.substr(0, end));
    }
    // The callback may add or remove lines as well as change them, since the file is rebuilt from
    // the whole vector.
    edit(lines);
    std::string edited;
    for (const std::string& line : lines)
        edited += line + "\r\n";
    WriteBytes(file, edited);
}

std::vector<std::string> DocumentBytes(const std::filesystem::path& folder)
{
    std::vector<std::string> bytes;
    // A fresh set serves only for its document names and order, so results from two folders
    // compare index by index.
    for (const SkinDocument& document : SkinDocumentSet().documents)
        bytes.push_back(ReadBytes(folder / document.name));
    return bytes;
}

SkinSettings DistinctSettings()
{
    SkinSettings settings;
    const char* const extras[] = {"'", "\\", "&", "\u0119", "<", "\u20AC", "\"", ";", " ", "\u0142\u00F3"};
    std::size_t n = 0;
    for (const SettingInfo& info : SettingTable()) {
        ++n;
        switch (info.type) {
        case SettingType::Colour:
        case SettingType::Text: {
            // The counter keeps values distinct when the ten extras repeat: setting 1 gets #100001
            // and a backslash, setting 11 #100011 and a backslash.
            std::string value = std::to_string(100000 + n);
            value.insert(0, 1, '#');
            value += extras[n % std::size(extras)];
            settings.SetText(info.id, value);
            break;
        }
        case SettingType::Integer:
            // Odd positions go negative and even ones positive, so none collide: 2 gives 82, 3
            // gives -111.
            settings.SetInteger(info.id, static_cast<std::int32_t>(n) * (n % 2 ? -37 : 41));
            break;
        case SettingType::Flag:
            settings.SetFlag(info.id, n % 4 != 0);
            break;
        }
    }
    settings.SetInteger(SettingId::LeftBlockBorder, 0);  // the window keeps it at 0
    return settings;
}

}  // namespace kelvora::test
