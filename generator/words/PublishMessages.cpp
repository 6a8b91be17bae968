/*
 * Words the outcome of publishing and of stepping back: a failure, a bad address, a report,
 * progress and the questions asked beforehand. The functions are independent and stateless; each
 * maps an error, report or target to one finished string. PublishFailureMessage is the largest,
 * choosing by failure kind and using small helpers for the server's detail and for a shell command
 * the user can run. SizeText is shared by the report and progress texts and by other message
 * files.
 */
#include "generator/words/PublishMessages.h"

#include "generator/controls/Utf8.h"

#include <QStringList>

namespace kelvora {
namespace {

// The detail comes with its own leading space and brackets, so it can be set straight after a
// word. Without a detail nothing is left behind, neither a space nor empty brackets.
QString Detail(const PublishError& error)
{
    return error.Detail().empty() ? QString() : QStringLiteral(" (%1)").arg(Utf8(error.Detail()));
}


// Quoted for a POSIX shell: the name holds brackets, which a shell would take as a pattern.
QString Quoted(const std::string& text)
{
    QString quoted = Utf8(text);
    // Inside single quotes a POSIX shell has no escape, so each quote in the text closes the
    // string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The command that removes the old key from the very file it was found in, which need not be the
// default one. For the name [host]:2222 it ends in -R '[host]:2222'.
QString RemoveCommand(const HostKey& key)
{
    return QStringLiteral("ssh-keygen -f %1 -R %2").arg(Quoted(key.file.string()), Quoted(key.name));
}

// Starts with a space because it is appended to a finished sentence. It belongs only to failures
// after which the live skin is as it was; a lost connection has its own wording.
const QString kLiveUnchanged = QStringLiteral(" Skórka na stronie jest taka jak przedtem.");

}  // namespace

// Each case returns its own text and there is no default, so a compiler that warns about unhandled
// enumerators can point out a new failure kind. The markers of a text are filled by one arg call,
// which keeps a "%" in a path or a server's detail from being read as a marker.
QString PublishFailureMessage(const PublishError& error, const PublishTarget& target)
{
    const QString host = Utf8(target.host);
    const QString path = Utf8(error.Path());
    switch (error.Failure()) {
    case PublishFailure::CannotConnect:
        // The arg form that takes several values at once accepts strings only, hence
        // QString::number for the port here and for the line numbers below.
        return QStringLiteral("Nie można połączyć się z serwerem %1 (port %2)%3.")
            .arg(host, QString::number(target.port), Detail(error));
    case PublishFailure::KnownHostsUnreadable:
        return QStringLiteral("Nie można odczytać ani zapisać pliku znanych serwerów%1.").arg(Detail(error));
    case PublishFailure::HostKeyUnknown:
        return QStringLiteral("Kluczowi serwera %1 nie zaufano; nic nie zostało wysłane.").arg(Utf8(error.Key().name));
    // The host key cases use the name, file and line stored with the key rather than target.host,
    // so that the message and the removal command point at the same entry. The command stands on a
    // line of its own, ready to copy.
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
    case PublishFailure::IdentityUnreadable:
        return QStringLiteral("Nie można użyć pliku klucza %1%2; nie nawiązano połączenia.").arg(path, Detail(error));
    case PublishFailure::SshConfigUnreadable:
        return QStringLiteral("Nie można użyć pliku konfiguracji ssh %1%2; nie nawiązano połączenia.")
            .arg(path, Detail(error));
    case PublishFailure::NoThemeFolder:
        return QStringLiteral("Na serwerze nie ma folderu %1.").arg(path);
    case PublishFailure::Refused:
        return QStringLiteral("Serwer odmówił zapisu: %1%2.").arg(path, Detail(error)) + kLiveUnchanged;
    case PublishFailure::DiskFull:
        return QStringLiteral("Na dysku serwera zabrakło miejsca: %1.").arg(path) + kLiveUnchanged;
    case PublishFailure::ServerFailed:
        return QStringLiteral("Serwer nie wykonał operacji: %1%2.").arg(path, Detail(error)) + kLiveUnchanged;
    // The connection may have gone in the middle of the work, so instead of kLiveUnchanged this
    // says that the live skin is whole and that the next publish clears what this one left.
    case PublishFailure::ConnectionLost:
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
    // Reached only by a value without a case above; the error's own text is then better than an
    // empty message.
    return Utf8(error.what());
}

// Each case supplies only the end of a sentence, in lower case and without a full stop, because
// the last line puts it after "Błędny adres …:" and closes it with the dot. A new case must follow
// the same form.
QString TargetProblemMessage(const TargetError& error)
{
    QString why;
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
    // Nothing was switched, so the counts do not matter, and the text says that a step back still
    // leads to the version it led to before.
    if (report.unchanged)
        return QStringLiteral("Na serwerze jest już ta sama skórka; nic nie przełączono, a „cofnij publikację” "
                              "nadal wraca do wersji sprzed niej.");
    // How long the switch took is the tool's to tell; the window says it was done at once.
    QString text = QStringLiteral("Opublikowano. Wysłane pliki: %1 (%2), bez zmian na serwerze: %3.")
                       .arg(report.filesSent)
                       .arg(SizeText(report.bytesSent))
                       .arg(report.filesKept);
    // The two sentences are independent of each other. The second is left out when no live skin
    // was replaced, such as on a first publish, because there is no earlier version to return to.
    if (report.byLink)
        text += QStringLiteral(" Przełączono dowiązaniem, w jednej chwili.");
    if (report.replacedLive)
        text += QStringLiteral(" Poprzednią wersję można przywrócić przyciskiem „cofnij publikację”.");
    return text;
}

// The report is left unnamed because nothing in it changes the sentence.
QString RolledBackMessage(const RollbackReport&)
{
    return QStringLiteral("Cofnięto publikację: na stronie jest poprzednia wersja skórki.");
}

// The text promises that a second step back undoes the first. That holds only while a rollback
// keeps the version it takes down, so the wording has to change along with that behaviour.
QString RollBackQuestion(const PublishTarget& target)
{
    return QStringLiteral("Przywrócić na serwerze %1 wersję skórki „%2” sprzed ostatniej publikacji? Wersja widoczna "
                          "teraz stanie się poprzednią, więc drugie cofnięcie ją przywróci.")
        .arg(Utf8(target.host), Utf8(target.name));
}

// Only these two failures come from the person's own choice. A changed or revoked key is refused
// by the program, so it counts as an error.
bool IsPersonsOwnAnswer(const PublishError& error)
{
    return error.Failure() == PublishFailure::HostKeyUnknown || error.Failure() == PublishFailure::Cancelled;
}

// Units step by 1000, not 1024: 999 gives "999 B", 1000 gives "1,0 kB", 23500 gives "23,5 kB" and
// 1234567 gives "1,2 MB". MB is the largest unit, so 2500000000 bytes read "2500,0 MB".
QString SizeText(std::uint64_t bytes)
{
    // QString::number writes a decimal point whatever the locale, so the point is replaced by the
    // Polish comma. One decimal is kept even when it is zero.
    const auto decimal = [](double value, const char* unit) {
        return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char(' ')
            + QLatin1String(unit);
    };
    if (bytes < 1000)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1000 * 1000)
        return decimal(static_cast<double>(bytes) / 1000.0, "kB");
    return decimal(static_cast<double>(bytes) / (1000.0 * 1000.0), "MB");
}

QString PublishingUnavailableMessage(const PublishingUnavailable& error)
{
    return QStringLiteral("Publikowanie i zapis jako zip są niedostępne: brakuje części programu albo jest uszkodzona (%1). "
                          "Zainstaluj program ponownie.")
        .arg(Utf8(error.what()));
}

// The sentence starts with a space and is empty when there is nothing to tell, so a caller can
// append the result without checking first.
QString SettingsNotTakenMessage(const std::vector<std::string>& settings)
{
    if (settings.empty())
        return {};
    QStringList texts;
    for (const std::string& setting : settings)
        texts << Utf8(setting);
    return QStringLiteral(" Z konfiguracji ssh nie przyjęto: %1; klucz serwera jest zawsze sprawdzany w plikach "
                          "znanych serwerów.")
        .arg(texts.join(QStringLiteral(", ")));
}

// The two file counts are filled in first, then both sizes together. With nothing sent yet of 5
// files and 2000 bytes this reads "0 z 5 plików, 0 B z 2,0 kB".
QString ProgressText(const PublishProgress& progress)
{
    return QStringLiteral("%1 z %2 plików, %3 z %4")
        .arg(progress.filesDone)
        .arg(progress.filesTotal)
        .arg(SizeText(progress.bytesDone), SizeText(progress.bytesTotal));
}

}  // namespace kelvora
