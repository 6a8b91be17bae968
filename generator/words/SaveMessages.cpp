/*
 * Words what went wrong or needs asking when a skin is saved: pictures not copied or written
 * elsewhere, a folder that stayed busy, documents that belong to someone else and a document that
 * is too large. Each public function turns one report or error into a finished message without
 * touching the disk. Lists take one line per picture or document, except in
 * ForeignDocumentsMessage, which joins the names. Reason translates system error codes for the
 * picture list.
 */
#include "generator/words/SaveMessages.h"

#include "generation/DocumentKind.h"
#include "generator/controls/Utf8.h"

#include <QStringList>

#include <cerrno>
#include <cstring>

namespace kelvora {
namespace {

// failure.error is an errno value, and failure.reading says which side of the copy failed. The
// same code means different things on the two sides: ENOENT is a missing file when reading, but a
// missing folder when writing, since the file itself would have been created.
QString Reason(const PictureFailure& failure)
{
    const QString file = PathText(failure.path);
    const QString folder = PathText(failure.path.parent_path());
    // strerror may reuse its buffer on a later call and answers in the locale's encoding, so its
    // text is converted to a QString at once. Only the default branches use it.
    const QString system = QString::fromLocal8Bit(std::strerror(failure.error));
    if (failure.reading) {
        switch (failure.error) {
        case ENOENT:
        // ENOTDIR means that some part of the path is not a folder, so the file cannot be there
        // either.
        case ENOTDIR:
            return QStringLiteral("brak pliku %1").arg(file);
        case EACCES:
        case EPERM:
            return QStringLiteral("brak dostępu do pliku %1").arg(file);
        default:
            return QStringLiteral("nie można odczytać pliku %1 (%2)").arg(file, system);
        }
    }
    switch (failure.error) {
    case ENOSPC:
    // A used-up quota is told as a full disk: either way the user has to free some space.
    case EDQUOT:
        return QStringLiteral("brak miejsca na dysku");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("brak folderu %1").arg(folder);
    case EACCES:
    case EPERM:
        return QStringLiteral("brak prawa zapisu w folderze %1").arg(folder);
    case EROFS:
        return QStringLiteral("dysk tylko do odczytu");
    case EFBIG:
        return QStringLiteral("plik przekracza dozwolony rozmiar");
    default:
        return QStringLiteral("nie można zapisać pliku %1 (%2)").arg(file, system);
    }
}

}  // namespace

// The heading gives the number of failures out of the whole SkinAssetList, then each failure adds
// a line "folder/file: reason". An empty list would still produce the heading, with 0, so this
// needs a report with at least one failure.
QString MissingPicturesMessage(const SaveReport& report)
{
    QString message = QStringLiteral("Skórka została zapisana, ale nie skopiowano %1 z %2 obrazków:")
                          .arg(report.missingPictures.size())
                          .arg(SkinAssetList.size());
    for (const PictureFailure& failure : report.missingPictures) {
        message += QLatin1Char('\n') + QString::fromUtf8(failure.asset.folder) + QLatin1Char('/')
            + QString::fromUtf8(failure.asset.fileName) + QStringLiteral(": ") + Reason(failure);
    }
    return message;
}

QString BusyFolderMessage(const FolderBusyError& error)
{
    // Both wordings use %1 for the folder and %2 for the seconds, so the one arg call below fits
    // either. A change to one has to keep these markers.
    const QString message = error.Reading()
        ? QStringLiteral("Nie otwarto skórki z folderu %1: zapis do tego folderu nie skończył się w ciągu %2 s")
        : QStringLiteral("Nie zapisano skórki w folderze %1: inny zapis do tego folderu nie skończył się w ciągu %2 s");
    // The wait is counted in milliseconds. QString::number drops trailing zeros, so 2500 reads
    // "2,5" and 3000 reads "3".
    const double seconds = error.Waited().count() / 1000.0;
    return message.arg(PathText(error.Folder()), QString::number(seconds).replace(QLatin1Char('.'), QLatin1Char(',')));
}

QString ChangedOnDiskQuestion(const QString& folder)
{
    return QStringLiteral("Skórka w folderze %1 została zmieniona na dysku, odkąd ją otwarto lub zapisano. "
                          "Zapisać ją mimo to i zastąpić tamte zmiany?")
        .arg(folder);
}

namespace {

QString DocumentName(const ForeignDocument& document)
{
    return QString::fromUtf8(KindOf(document.document).fileName);
}

QString ForeignReasonText(ForeignReason reason)
{
    // There is no default, so a compiler can warn when a reason is added without words; until then
    // it would give an empty text.
    switch (reason) {
    case ForeignReason::NotThisGenerators:
        return QStringLiteral("nie jest skórką z tego generatora");
    case ForeignReason::HandEdits:
        return QStringLiteral("ma ręczne zmiany, których nie wczytano („otwórz skórkę” je zachowa)");
    }
    return QString();
}

}  // namespace

QString ReplaceQuestion(const QString& folder, const std::vector<ForeignDocument>& documents, bool changedOnDisk)
{
    // The folder is filled in before the document lines are appended, so that call sees only the
    // heading. The flag changes just the heading; the list and the closing question stay the same.
    QString question = changedOnDisk
        ? QStringLiteral("Skórka w folderze %1 została zmieniona na dysku, odkąd ją otwarto lub zapisano:").arg(folder)
        : QStringLiteral("W folderze %1 są dokumenty, które nie są tej skórki:").arg(folder);
    for (const ForeignDocument& document : documents)
        question += QStringLiteral("\n%1 – %2").arg(DocumentName(document), ForeignReasonText(document.reason));
    question += QStringLiteral("\nZastąpić je? Pozostałe pliki folderu zostaną nietknięte.");
    return question;
}

QString ForeignDocumentsMessage(const ForeignDocumentsError& error)
{
    QStringList names;
    for (const ForeignDocument& document : error.Documents())
        names.push_back(DocumentName(document));
    return QStringLiteral("Nie zapisano skórki: w folderze %1 są dokumenty, które nie są tej skórki: %2")
        .arg(PathText(error.Folder()), names.join(QStringLiteral(", ")));
}

QString TooLargeDocumentMessage(const DocumentTooLargeError& error)
{
    // The limit appears twice: as fixed words, "1 MiB", and as the number from kMaxDocumentBytes.
    // If the constant changes, the words must change with it.
    return QStringLiteral("Nie zapisano skórki: dokument %1 miałby na dysku %2 bajtów, więcej niż 1 MiB (%3 bajtów), "
                          "który program potrafi z powrotem otworzyć")
        .arg(QString::fromStdString(error.Document()))
        .arg(error.Bytes())
        .arg(kMaxDocumentBytes);
}

QString PicturesOutsideMessage(const SaveReport& report)
{
    QString message = QStringLiteral("Skórka została zapisana, ale część obrazków trafiła poza folder skórki:");
    for (const PicturesOutside& elsewhere : report.writtenOutside) {
        // One line for each picture folder that is a link: its name in the skin, how many pictures
        // were copied through it and where they ended up.
        message += QStringLiteral("\n%1 (dowiązanie): %2 do folderu %3")
                       .arg(QString::fromStdString(elsewhere.folder))
                       .arg(elsewhere.copied)
                       .arg(PathText(elsewhere.where));
    }
    return message;
}

}  // namespace kelvora
