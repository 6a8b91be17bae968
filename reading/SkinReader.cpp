#include "reading/SkinReader.h"

namespace kelvora {

std::size_t SkinReading::ReadCount() const
{
    std::size_t count = 0;
    for (const SettingReading& reading : readings)
        count += reading.status == ReadStatus::Read || reading.status == ReadStatus::Conflict;
    return count;
}

std::size_t SkinReading::HandEditCount() const
{
    std::size_t count = 0;
    for (const DocumentReading& document : perDocument)
        count += document.handEdits.size();
    return count;
}

std::vector<SettingId> SkinReading::SettingsNotRead() const
{
    std::vector<SettingId> ids;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const ReadStatus status = readings[i].status;
        if (status != ReadStatus::Read && status != ReadStatus::FromFolderName)
            ids.push_back(static_cast<SettingId>(i));
    }
    return ids;
}

std::vector<SettingId> SkinReading::SettingsInConflict() const
{
    std::vector<SettingId> ids;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        if (readings[i].status == ReadStatus::Conflict)
            ids.push_back(static_cast<SettingId>(i));
    }
    return ids;
}

SkinReading ReadSkin(const std::filesystem::path& folder, const DocumentAddresses&)
{
    throw SkinReadError(folder.string() + ": reading a skin back is not done yet");
}

SkinReading ReadDocuments(const SkinDocumentSet& documents, std::string skinName, const DocumentAddresses&)
{
    SkinReading reading;
    reading.documents = documents;
    reading.settings.SetText(SettingId::SkinName, std::move(skinName));
    return reading;
}

std::array<std::vector<HandEdit>, 5> FindHandEdits(const SkinDocumentSet&, const SkinSettings&,
                                                   const DocumentAddresses&)
{
    return {};
}

}  // namespace kelvora
