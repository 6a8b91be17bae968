/*
 * Words the session's history for the progress list: runs, saves, opened skins, settings files and
 * publishes, along with short result lines and captions for actions. LogRows is the entry point
 * for a logged event and passes it by type to the function that builds its rows. Each such block
 * ends with an empty row that separates it from the next, and RunRows relies on this when it adds
 * rows to a run's log. Nothing is stored here.
 */
#include "generator/words/SessionMessages.h"

#include "generation/DocumentKind.h"
#include "generator/controls/Utf8.h"
#include "generator/words/PublishMessages.h"
#include "generator/words/SettingCaptions.h"

namespace kelvora {
namespace {

QString DocumentName(DocumentId id)
{
    return Utf8(KindOf(id).fileName);
}

// Settings joined for one row, as the window names them.
QString NamesOf(const std::vector<SettingId>& ids)
{
    // The captions come from FieldCaption, so a setting has the same name here as in the conflict
    // rows, and they keep the order of ids.
    QStringList names;
    for (const SettingId id : ids)
        names << FieldCaption(id);
    return names.join(QStringLiteral(", "));
}

}  // namespace

// The folder and two counts always come first. Rows for settings not read, conflicts, defaults
// kept and picture links follow only when there is something to report, and an empty row closes
// the block.
ProgressRows OpenedSkinRows(const SkinReading& skin, const QString& folder)
{
    ProgressRows rows {QStringLiteral("Otwieram skórkę ") + folder,
                      QStringLiteral("Odczytane ustawienia: %1 z %2").arg(skin.ReadCount()).arg(kSettingCount),
                      QStringLiteral("Ręcznie zmienione linie: %1").arg(skin.HandEditCount())};
    std::vector<SettingId> notRead;
    std::vector<SettingId> keptDefault;
    // SettingsNotRead returns settings of more than one status, so they are split here: those that
    // could not be read and those that the documents do not hold get separate rows, although both
    // end up with their defaults.
    for (const SettingId id : skin.SettingsNotRead()) {
        const ReadStatus status = skin.Reading(id).status;
        if (status == ReadStatus::NotRead)
            notRead.push_back(id);
        else if (status == ReadStatus::KeptDefault)
            keptDefault.push_back(id);
    }
    if (!notRead.empty())
        rows << QStringLiteral("Nie odczytano, zostają domyślne: ") + NamesOf(notRead);
    // Each conflicting setting has its own row, marked by the second ProgressRow argument, and
    // lists the places in their stored order. The text says that the first one was taken, so that
    // order must match the value chosen.
    for (const SettingId id : skin.SettingsInConflict()) {
        QString places;
        for (const SettingPlace& place : skin.Reading(id).places) {
            // The first place follows the colon after a space and the later ones follow a comma,
            // as in: „a” (…, wiersz 12), „b” (…, wiersz 40).
            places += places.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", ");
            places += QStringLiteral("„%1” (%2, wiersz %3)")
                          .arg(Utf8(place.value), DocumentName(place.document))
                          .arg(place.line);
        }
        rows << ProgressRow(QStringLiteral("Niezgodne ") + FieldCaption(id) + QStringLiteral(", wzięto pierwsze:") + places,
                            true);
    }
    if (!keptDefault.empty())
        rows << QStringLiteral("Nie ma ich w dokumentach, zostają domyślne: ") + NamesOf(keptDefault);
    for (const PictureLink& link : skin.pictureLinks) {
        // The four values go in with one arg call. The last two are empty for a link that stays
        // inside the skin and leads somewhere, so nothing is added then; both notes can also
        // appear together.
        rows << QStringLiteral("Dowiązanie: %1 prowadzi do %2%3%4")
                    .arg(Utf8(link.inSkin), QString::fromStdU16String(link.target.u16string()),
                         link.outside ? QStringLiteral(", poza folder skórki") : QString(),
                         link.leadsNowhere ? QStringLiteral("; nic tam nie ma") : QString());
    }
    rows << QString();
    return rows;
}

ProgressRows RunRows(const RunResult& run)
{
    ProgressRows rows;
    for (const std::string& line : run.log)
        rows << Utf8(line);
    // With no hand edits kept and no conflicts, the log is shown just as the run wrote it, its
    // closing row included.
    if (run.keptEdits == 0 && run.conflicts.empty())
        return rows;
    // The rows go inside the run's block, before the empty row that closes it.
    if (!rows.isEmpty() && rows.back().text.isEmpty())
        rows.removeLast();
    // For a log of "a", "b" and an empty row with 3 kept edits, the empty row has been taken off
    // and the result is "a", "b", this row with 3, and the empty row added back at the end.
    rows << QStringLiteral("Zachowuję ręcznie zmienione linie: %1").arg(run.keptEdits);
    for (const MergeConflict& conflict : run.conflicts) {
        // A conflict is settled in favour of the hand edit. The row is marked like a conflict in
        // an opened skin, so that the user can find the line.
        rows << ProgressRow(QStringLiteral("Konflikt: %1, linia %2 zostaje zmieniona ręcznie")
                                .arg(DocumentName(conflict.document))
                                .arg(conflict.line),
                            true);
    }
    rows << QString();
    return rows;
}

// The captions are noun phrases in lower case, made to stand inside a longer text. There is no
// default; a value without a case gives an empty caption.
QString SessionActionCaption(SessionAction action)
{
    switch (action) {
    case SessionAction::SetSetting:
        return QStringLiteral("zmiana ustawienia");
    case SessionAction::SetSettings:
        return QStringLiteral("zmiana ustawień");
    case SessionAction::ChoosePreset:
        return QStringLiteral("wybór wzoru");
    case SessionAction::LoadSettingsFile:
        return QStringLiteral("wczytanie ustawień");
    case SessionAction::OpenSkin:
        return QStringLiteral("otwarcie skórki");
    case SessionAction::Run:
        return QStringLiteral("generowanie");
    case SessionAction::DesignFromColour:
        return QStringLiteral("projekt z koloru");
    case SessionAction::RepairContrast:
        return QStringLiteral("poprawa kontrastu");
    case SessionAction::DesignCode:
        return QStringLiteral("wklejenie kodu wyglądu");
    case SessionAction::EditDocument:
        return QStringLiteral("zmiana dokumentu");
    }
    return {};
}

ProgressRows SettingsFileRows(const SettingsFileEntry& entry)
{
    switch (entry.kind) {
    case SettingsFileEntry::Kind::Loaded:
        return {QStringLiteral("Wczytano ustawienia z pliku ") + PathText(entry.file), QString()};
    case SettingsFileEntry::Kind::Saved:
        return {QStringLiteral("Zapisano ustawienia w pliku ") + PathText(entry.file), QString()};
    }
    return {};
}

// entry.where is the text after the caption for each kind, NotDone included, and that row alone is
// marked. The file counts and the size are used only for Published.
ProgressRows PublishRows(const PublishEntry& entry)
{
    const QString where = Utf8(entry.where);
    switch (entry.kind) {
    case PublishEntry::Kind::Published:
        return {QStringLiteral("Opublikowano skórkę: ") + where,
                QStringLiteral("Wysłane pliki: %1 (%2), bez zmian na serwerze: %3")
                    .arg(entry.filesSent)
                    .arg(SizeText(entry.bytesSent))
                    .arg(entry.filesKept),
                QString()};
    case PublishEntry::Kind::AlreadyThere:
        return {QStringLiteral("Na serwerze jest już ta sama skórka: ") + where, QString()};
    case PublishEntry::Kind::RolledBack:
        return {QStringLiteral("Cofnięto publikację: ") + where, QString()};
    case PublishEntry::Kind::Zipped:
        return {QStringLiteral("Zapisano zip ") + where, QString()};
    case PublishEntry::Kind::NotDone:
        return {ProgressRow(QStringLiteral("Nie opublikowano: ") + where, true), QString()};
    }
    return {};
}

// std::visit picks the overload for the type the entry holds. Worded has to accept each type that
// LogEntry can hold, so a new one without an overload stops the build here instead of going
// unworded.
ProgressRows LogRows(const LogEntry& entry)
{
    struct Worded {
        ProgressRows operator()(const RunResult& run) const { return RunRows(run); }
        ProgressRows operator()(const SaveResult& saved) const { return SavedRows(saved); }
        ProgressRows operator()(const OpenedEntry& opened) const
        {
            // The path becomes text here because OpenedSkinRows takes the folder as a ready
            // QString.
            return OpenedSkinRows(opened.reading, PathText(opened.folder));
        }
        ProgressRows operator()(const SettingsFileEntry& file) const { return SettingsFileRows(file); }
        ProgressRows operator()(const PublishEntry& published) const { return PublishRows(published); }
    };
    return std::visit(Worded {}, entry);
}

QString SavedSkinResult(const SaveResult& saved)
{
    return QStringLiteral("Zapisano w %1").arg(PathText(saved.folder));
}

QString OpenedSkinResult(const std::filesystem::path& folder)
{
    return QStringLiteral("Otwarto %1").arg(PathText(folder));
}

QString SavedSettingsResult(const std::filesystem::path& file)
{
    return QStringLiteral("Zapisano ustawienia w %1").arg(PathText(file));
}

QString LoadedSettingsResult(const std::filesystem::path& file)
{
    return QStringLiteral("Wczytano ustawienia z %1").arg(PathText(file));
}

// The error must already be worded for the user: it is put after the caption unchanged.
QString FailedResult(const QString& error)
{
    return QStringLiteral("Nie udało się: ") + error;
}

// Copied pictures and those already in place are counted apart, so a second save into the same
// folder can show 0 copied without looking like a failure.
ProgressRows SavedRows(const SaveResult& saved)
{
    return {QStringLiteral("Zapisano skórkę w folderze ") + PathText(saved.folder),
            QStringLiteral("Zapisane dokumenty: %1, skopiowane obrazki: %2, obrazki już obecne: %3")
                .arg(saved.documentsWritten)
                .arg(saved.pictures.copiedPictures)
                .arg(saved.pictures.picturesAlreadyThere),
            QString()};
}

}  // namespace kelvora
