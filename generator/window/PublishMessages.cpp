/*
 * Turns the results and errors of publishing into the Polish sentences the window shows. Each
 * public function takes an error, a report or a progress value and returns finished text, without
 * keeping state or opening a dialog. Small helpers add the optional server detail, a time in
 * milliseconds and a shell command, and several failures share one closing sentence. The caller
 * decides where the text is shown.
 */
#include "generator/window/PublishMessages.h"

#include "generator/controls/Utf8.h"

namespace kelvora {
namespace {

// The detail brings its own leading space and brackets, so a message can place it right before its
// full stop: "permission denied" gives " (permission denied)", and an empty detail adds nothing,
// not even empty brackets.
QString Detail(const PublishError& error)
{
    return error.Detail().empty() ? QString() : QStringLiteral(" (%1)").arg(Utf8(error.Detail()));
}

// Keeps one decimal and writes a Polish decimal comma: 48500 microseconds become 48.5 and then
// "48,5". Dividing by 1000.0 rather than 1000 keeps the fraction, so a switch of 400 microseconds
// shows as "0,4".
QString Milliseconds(std::chrono::microseconds time)
{
    return QString::number(time.count() / 1000.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Quoted for a POSIX shell: the name holds brackets, which a shell would take as a pattern.
QString Quoted(const std::string& text)
{
    QString quoted = Utf8(text);
    // Inside single quotes a shell takes everything literally but the quote itself, so each one
    // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. This
    // must come before the outer quotes are added, or they would be replaced too.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString RemoveCommand(const HostKey& key)
{
    // Both values are quoted because the person runs this line in a shell: a file path may hold
    // spaces, and a name such as [example.org]:2222 then arrives as one literal argument.
    return QStringLiteral("ssh-keygen -f %1 -R %2").arg(Quoted(key.file.string()), Quoted(key.name));
}

// Starts with a space because it is appended right after a message's full stop. It belongs only to
// a failure that leaves the live skin as it was.
const QString kLiveUnchanged = QStringLiteral(" Skórka na stronie jest taka jak przedtem.");

}  // namespace

QString PublishFailureMessage(const PublishError& error, const PublishTarget& target)
{
    const QString host = Utf8(target.host);
    const QString path = Utf8(error.Path());
    switch (error.Failure()) {
    case PublishFailure::CannotConnect:
        // The values go into one arg call, which fills all the places at once. In a chain of
        // calls, a percent sign with a digit inside a host name or a detail would be taken for a
        // place to fill.
        return QStringLiteral("Nie można połączyć się z serwerem %1 (port %2)%3.")
            .arg(host, QString::number(target.port), Detail(error));
    case PublishFailure::KnownHostsUnreadable:
        return QStringLiteral("Nie można odczytać ani zapisać pliku znanych serwerów%1.").arg(Detail(error));
    case PublishFailure::HostKeyUnknown:
        return QStringLiteral("Kluczowi serwera %1 nie zaufano; nic nie zostało wysłane.").arg(Utf8(error.Key().name));
    case PublishFailure::HostKeyChanged:
        return QStringLiteral("Klucz serwera %1 jest inny niż zapamiętany w pliku %2 (wiersz %3): %4 %5. Ktoś może "
                              "podszywać się pod serwer, więc publikacja została odrzucona. Jeśli właściciel serwera "
                              "naprawdę zmienił klucz, usuń stary poleceniem:\n%6")
            .arg(Utf8(error.Key().name), Utf8(error.Key().file.string()), QString::number(error.Key().line),
                 Utf8(error.Key().type), Utf8(error.Key().fingerprint), RemoveCommand(error.Key()));
    case PublishFailure::HostKeyRevoked:
        return QStringLiteral("Klucz serwera %1 (%2 %3) jest unieważniony w pliku %4 (wiersz %5), więc publikacja "
                              "została odrzucona.")
            .arg(Utf8(error.Key().name), Utf8(error.Key().type), Utf8(error.Key().fingerprint),
                 Utf8(error.Key().file.string()), QString::number(error.Key().line));
    case PublishFailure::HostKeyCertifiedOnly:
        return QStringLiteral("Serwer %1 jest znany tylko przez urząd certyfikacji z pliku %2 (wiersz %3), a "
                              "certyfikaty nie są przyjmowane, więc publikacja została odrzucona. Własny klucz serwera "
                              "to %4 %5.")
            .arg(Utf8(error.Key().name), Utf8(error.Key().file.string()), QString::number(error.Key().line),
                 Utf8(error.Key().type), Utf8(error.Key().fingerprint));
    case PublishFailure::LoginFailed:
        return QStringLiteral("Nie udało się zalogować na serwer %1: nie przyjął klucza ani hasła.").arg(host);
    case PublishFailure::NoThemeFolder:
        return QStringLiteral("Na serwerze nie ma folderu %1.").arg(path);
    case PublishFailure::Refused:
        return QStringLiteral("Serwer odmówił zapisu: %1%2.").arg(path, Detail(error)) + kLiveUnchanged;
    case PublishFailure::DiskFull:
        return QStringLiteral("Na dysku serwera zabrakło miejsca: %1.").arg(path) + kLiveUnchanged;
    case PublishFailure::ServerFailed:
        return QStringLiteral("Serwer nie wykonał operacji: %1%2.").arg(path, Detail(error)) + kLiveUnchanged;
    case PublishFailure::ConnectionLost:
        // The shared closing sentence is left out here: a dropped connection may leave files of
        // this publish on the server, and the text says itself that the next publish removes them.
        return QStringLiteral("Połączenie z serwerem %1 zostało przerwane%2. Skórka na stronie jest cała; następna "
                              "publikacja usunie to, co zostało po tej.")
            .arg(host, Detail(error));
    case PublishFailure::NoSftp:
        return QStringLiteral("Serwer %1 nie udostępnia SFTP%2.").arg(host, Detail(error));
    case PublishFailure::NothingToRollBack:
        return QStringLiteral("Na serwerze nie ma poprzedniej wersji skórki %1.").arg(Utf8(target.LivePath()));
    case PublishFailure::NoLinkSwitch:
        return QStringLiteral("Serwer nie potrafi podmienić dowiązania w jednym kroku; opublikuj skórkę bez "
                              "przełączania dowiązaniem.");
    case PublishFailure::Cancelled:
        return QStringLiteral("Publikacja anulowana.") + kLiveUnchanged;
    case PublishFailure::LiveChanged:
        return QStringLiteral("Skórka %1 na serwerze zmieniła się od jej otwarcia; nie opublikowano, żeby nie "
                              "zastąpić cudzych zmian.").arg(Utf8(target.LivePath()));
    case PublishFailure::NoLiveSkin:
        return QStringLiteral("Na serwerze nie ma skórki %1.").arg(Utf8(target.LivePath()));
    }
    // Reached only by a value outside the cases above; the error's own text then stands in for a
    // message.
    return Utf8(error.what());
}

QString TargetProblemMessage(const TargetError& error)
{
    QString why;
    // Each case gives only a clause, with no capital or full stop of its own, since the return
    // below sets it after the address and closes the sentence.
    switch (error.Problem()) {
    case TargetProblem::NotSftp:
        why = QStringLiteral("musi zaczynać się od sftp://");
        break;
    case TargetProblem::NoHost:
        why = QStringLiteral("brak w nim nazwy serwera");
        break;
    case TargetProblem::BadPort:
        why = QStringLiteral("port musi być liczbą od 1 do 65535");
        break;
    case TargetProblem::NoThemeFolder:
        why = QStringLiteral("ścieżka musi kończyć się na theme/NAZWA, folder skórki w folderze theme portalu");
        break;
    case TargetProblem::BadName:
        why = QStringLiteral("NAZWA musi być jedną nazwą folderu: nie pustą, nie „.” ani „..”, bez „/” i znaków "
                             "sterujących");
        break;
    case TargetProblem::ControlCharacter:
        why = QStringLiteral("zawiera znak sterujący albo błędny zapis %XX");
        break;
    case TargetProblem::PasswordInAddress:
        why = QStringLiteral("nie może zawierać hasła; program zapyta o nie przy publikacji");
        break;
    }
    return QStringLiteral("Błędny adres %1: %2.").arg(Utf8(error.AddressText()), why);
}

QString PublishedMessage(const PublishReport& report)
{
    if (report.unchanged)
        return QStringLiteral("Na serwerze jest już ta sama skórka; nic nie przełączono, a „cofnij publikację” "
                              "nadal wraca do wersji sprzed niej.");
    QString text = QStringLiteral("Opublikowano. Wysłane pliki: %1 (bajtów: %2), bez zmian na serwerze: %3.")
                       .arg(report.filesSent)
                       .arg(report.bytesSent)
                       .arg(report.filesKept);
    // The link is asked about first, so a switch by link gets no time even when it replaced a
    // skin. A first publish without a link meets neither condition and tells only the counts.
    if (report.byLink)
        text += QStringLiteral(" Przełączono dowiązaniem, w jednej chwili.");
    else if (report.replacedLive)
        text += QStringLiteral(" Przełączenie trwało %1 ms.").arg(Milliseconds(report.switchGap));
    if (report.replacedLive)
        text += QStringLiteral(" Poprzednią wersję można przywrócić przyciskiem „cofnij publikację”.");
    return text;
}

QString RolledBackMessage(const RollbackReport& report)
{
    QString text = QStringLiteral("Cofnięto publikację: na stronie jest poprzednia wersja skórki.");
    if (!report.byLink)
        text += QStringLiteral(" Przełączenie trwało %1 ms.").arg(Milliseconds(report.switchGap));
    return text;
}

QString PublishingUnavailableMessage(const PublishingUnavailable& error)
{
    return QStringLiteral("Publikowanie i zapis jako zip są niedostępne: brakuje części programu albo jest uszkodzona (%1). "
                          "Zainstaluj program ponownie.")
        .arg(Utf8(error.what()));
}

QString ProgressText(const PublishProgress& progress)
{
    // The panel gives this to its progress bar as the format, where %p, %v and %m have a meaning.
    // The finished text holds only numbers and words, so the bar shows it as it stands.
    return QStringLiteral("%1 z %2 plików, %3 z %4 bajtów")
        .arg(progress.filesDone)
        .arg(progress.filesTotal)
        .arg(progress.bytesDone)
        .arg(progress.bytesTotal);
}

}  // namespace kelvora
