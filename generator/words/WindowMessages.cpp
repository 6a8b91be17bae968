/*
 * Turns errors, input problems, warnings and PHP message kinds into the Polish words the window
 * shows. ErrorText is the entry for a caught exception: it finds the concrete class and hands over
 * to the function for that class, which picks a sentence by the kind of failure. The helpers at
 * the top supply the parts of a sentence, such as a quoted value or the way to a field, and
 * SystemErrorText explains error numbers for several of the others. Nothing here keeps state. The
 * switches over enums have no default case, and what follows each of them serves as the fallback.
 */
#include "generator/words/WindowMessages.h"

#include "generator/controls/Utf8.h"
#include "generator/words/SaveMessages.h"
#include "generator/words/SettingCaptions.h"
#include "settings/ValueRules.h"

#include <QStringList>

#include <cerrno>
#include <system_error>

namespace kelvora {
namespace {

// A value from the input, in quotes as the window quotes; a long one cut short.
QString Quoted(const std::string& value)
{
    // The limit counts UTF-16 units after control characters have been made visible, so those
    // replacements use up part of it. A text of 64 units is shown whole, while one of 65 keeps its
    // first 64 and gains an ellipsis.
    constexpr qsizetype kShown = 64;
    QString text = Utf8(WithVisibleControls(value));
    if (text.size() > kShown)
        text = text.left(kShown) + QStringLiteral("…");
    return QStringLiteral("„") + text + QStringLiteral("”");
}

// "Plik ustawień „a.json”", or "Ustawienie" for input that names no file.
QString SourceText(const InputProblem& problem)
{
    if (problem.file.empty())
        return QStringLiteral("Ustawienia");
    return QStringLiteral("Plik ustawień ") + Quoted(problem.file);
}

// A recognised setting is named by the way to its field in the window. Otherwise only the name
// from the input is available, and it is quoted because it may hold anything.
QString SettingText(const InputProblem& problem)
{
    if (problem.setting)
        return FieldCaption(*problem.setting);
    return Quoted(problem.name);
}

// What a setting of this kind takes, for "must be" messages.
QString TypeText(SettingId id)
{
    // These phrases complete "musi być" in the WrongType message, so their grammar has to fit
    // after it.
    switch (InfoOf(id).type) {
    case SettingType::Colour:
        return QStringLiteral("kolor zapisany jako tekst JSON (w cudzysłowie)");
    case SettingType::Text:
        return QStringLiteral("tekst JSON (w cudzysłowie)");
    case SettingType::Integer:
        return QStringLiteral("liczbę całkowitą JSON albo tekst pola liczby");
    case SettingType::Flag:
        return QStringLiteral("true albo false");
    }
    return {};
}

// A JSON type by the window's name for it.
QString JsonTypeText(const std::string& type)
{
    if (type == "string")
        return QStringLiteral("tekst");
    if (type == "number")
        return QStringLiteral("liczba");
    if (type == "boolean")
        return QStringLiteral("wartość logiczna");
    if (type == "array")
        return QStringLiteral("tablica");
    if (type == "object")
        return QStringLiteral("obiekt");
    if (type == "null")
        return QStringLiteral("null");
    // A type name outside the list is shown quoted rather than dropped, so the message still says
    // what was found.
    return Quoted(type);
}

// Writes the usual U+ notation with at least four hexadecimal digits. Character 0x1B becomes
// "U+001B", and a code point that needs five digits keeps all five, since the width is only a
// minimum.
QString CodePointText(char32_t character)
{
    return QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
}

// What a settings file is instead of a regular file, in the instrumental case.
QString SpecialFileText(FileKind kind)
{
    switch (kind) {
    case FileKind::Pipe:
        return QStringLiteral("potokiem");
    case FileKind::Device:
        return QStringLiteral("urządzeniem");
    case FileKind::Socket:
        return QStringLiteral("gniazdem");
    case FileKind::Folder:
        return QStringLiteral("folderem");
    case FileKind::Link:
        return QStringLiteral("dowiązaniem symbolicznym");
    // These kinds have no phrase of their own in a sentence about special files and share the
    // general one below. Listing them keeps the switch complete without a default.
    case FileKind::Regular:
    case FileKind::Missing:
    case FileKind::Unreadable:
        break;
    }
    return QStringLiteral("czymś innym");
}

}  // namespace

// Expects an errno value and returns a phrase without capital or full stop, because callers place
// it inside brackets or after a colon.
QString SystemErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("nie ma takiego pliku ani folderu");
    case ENOTDIR:
        return QStringLiteral("część ścieżki nie jest folderem");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak dostępu");
    // A full disk and an exhausted quota get the same words, as do the two access errors above and
    // the two limits on open files below.
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("brak miejsca na dysku");
    case EROFS:
        return QStringLiteral("dysk tylko do odczytu");
    case EISDIR:
        return QStringLiteral("to jest folder");
    case EFBIG:
        return QStringLiteral("plik przekracza dozwolony rozmiar");
    case EIO:
        return QStringLiteral("błąd wejścia-wyjścia");
    case ENAMETOOLONG:
        return QStringLiteral("za długa nazwa");
    case ELOOP:
        return QStringLiteral("za dużo dowiązań symbolicznych");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("za dużo otwartych plików");
    case ENOMEM:
        return QStringLiteral("brak pamięci");
    case EBUSY:
        return QStringLiteral("plik jest zajęty");
    case EAGAIN:
        return QStringLiteral("zasób chwilowo niedostępny");
    default:
        // The number is kept so that an error without a phrase can still be looked up.
        return QStringLiteral("błąd systemu nr %1").arg(error);
    }
}

// Gives a clause, not a sentence: ReadErrorText joins several of these with semicolons after
// naming the folder.
QString ReadProblemText(const ReadProblem& problem)
{
    const QString file = PathText(problem.file);
    switch (problem.kind) {
    case ReadProblemKind::NotAFolder:
        // No path is given here, because ReadErrorText has already named the folder at the start
        // of its sentence.
        return QStringLiteral("to nie jest folder");
    case ReadProblemKind::Missing:
        return QStringLiteral("brak pliku %1").arg(file);
    case ReadProblemKind::SymbolicLink:
        return QStringLiteral("%1 jest dowiązaniem symbolicznym, a nie plikiem").arg(file);
    case ReadProblemKind::NotAFile:
        return QStringLiteral("%1 nie jest zwykłym plikiem").arg(file);
    case ReadProblemKind::CannotRead:
        return QStringLiteral("nie można odczytać pliku %1 (%2)").arg(file, SystemErrorText(problem.error));
    case ReadProblemKind::TooLarge:
        return QStringLiteral("plik %1 jest większy niż 1 MiB").arg(file);
    case ReadProblemKind::ByteOrderMark:
        return QStringLiteral("plik %1 nie jest tekstem ISO-8859-2: zaczyna się znacznikiem kolejności bajtów UTF-8")
            .arg(file);
    case ReadProblemKind::ForeignByte:
        // The byte is formatted apart from the rest so that only its digits are put in capitals
        // and the "0x" stays small: byte 0x9c is shown as "0x9C".
        return QStringLiteral("plik %1 nie jest tekstem ISO-8859-2: bajt 0x%2 w wierszu %3")
            .arg(file)
            .arg(QStringLiteral("%1").arg(problem.byte, 2, 16, QLatin1Char('0')).toUpper())
            .arg(problem.line);
    }
    return file;
}

// Makes one message of all the problems found in a folder, with a separate wording for the case
// where size is the only obstacle.
QString ReadErrorText(const SkinReadError& error)
{
    QStringList tooLarge;
    for (const ReadProblem& problem : error.Problems()) {
        // Only file names are collected, as the message names the folder once.
        if (problem.kind == ReadProblemKind::TooLarge)
            tooLarge << PathText(problem.file.filename());
    }
    // Documents over the limit are a skin all the same, only too large to be read back.
    if (!tooLarge.isEmpty() && tooLarge.size() == static_cast<qsizetype>(error.Problems().size())) {
        // Reached only when each problem is TooLarge. With one oversized document and one missing,
        // the counts are 1 and 2, and the general message below lists both. The inner choice fits
        // the Polish verb to the count: "dokument … ma" for one, "dokumenty … mają" for more.
        return QStringLiteral("Skórka w folderze %1 jest za duża, by ją otworzyć: %2 ponad 1 MiB, a więcej "
                              "dokument mieć nie może")
            .arg(PathText(error.Folder()),
                 (tooLarge.size() == 1 ? QStringLiteral("dokument %1 ma") : QStringLiteral("dokumenty %1 mają"))
                     .arg(tooLarge.join(QStringLiteral(", "))));
    }
    QStringList problems;
    for (const ReadProblem& problem : error.Problems())
        problems << ReadProblemText(problem);
    return QStringLiteral("Folder %1 nie jest skórką: %2").arg(PathText(error.Folder()), problems.join(QStringLiteral("; ")));
}

// Each fault uses only some of the problem's fields, so the code that reports a fault must fill in
// those its case reads. Most sentences open with the source, which tells a settings file from
// settings given another way.
QString InputProblemText(const InputProblem& problem)
{
    const QString source = SourceText(problem);
    switch (problem.fault) {
    case InputFault::FileMissing:
        return QStringLiteral("%1 nie istnieje").arg(source);
    case InputFault::FileUnreadable:
        return QStringLiteral("%1 nie daje się odczytać (%2)").arg(source, SystemErrorText(problem.error));
    case InputFault::FileIsFolder:
        return QStringLiteral("%1 jest folderem, a nie plikiem").arg(source);
    case InputFault::FileNotRegular:
        return QStringLiteral("%1 nie jest zwykłym plikiem, tylko %2").arg(source, SpecialFileText(problem.fileKind));
    case InputFault::FileTooLarge:
        return QStringLiteral("%1 jest większy niż 1 MiB, a żaden plik ustawień nie jest tak duży").arg(source);
    case InputFault::NotJson:
        if (problem.line > 0)
            return QStringLiteral("%1 nie jest poprawnym plikiem JSON: błąd w wierszu %2, w kolumnie %3")
                .arg(source)
                .arg(problem.line)
                .arg(problem.column);
        return QStringLiteral("%1 nie jest poprawnym plikiem JSON").arg(source);
    case InputFault::NumberOutOfRange:
        // This case knows only the number's text, while OutOfRange further down can also name the
        // setting it was meant for.
        return QStringLiteral("%1: liczba %2 jest poza zakresem").arg(source, Quoted(problem.value));
    case InputFault::NotAnObject:
        return QStringLiteral("%1 musi zawierać obiekt JSON z ustawieniami, a zawiera: %2")
            .arg(source, JsonTypeText(problem.value));
    case InputFault::GivenTwice:
        return QStringLiteral("%1: ustawienie %2 podano dwa razy").arg(source, SettingText(problem));
    case InputFault::UnknownSetting:
        // The suggestion is offered only if it names a real setting, because FieldCaption needs
        // its id. The user then sees both the way to the field and the name to type. With no
        // match, the plain message below is used.
        if (const std::optional<SettingId> meant = FindSetting(problem.suggestion))
            return QStringLiteral("%1: nieznane ustawienie %2; czy chodziło o %3 (%4)?")
                .arg(source, Quoted(problem.name), FieldCaption(*meant), Quoted(problem.suggestion));
        return QStringLiteral("%1: nieznane ustawienie %2").arg(source, Quoted(problem.name));
    case InputFault::WrongType:
        // The setting is optional, so it is tested before it is dereferenced. The problem's value
        // holds a JSON type name here, not the value that was given.
        return QStringLiteral("%1: %2 musi być %3, a nie: %4")
            .arg(source, SettingText(problem), problem.setting ? TypeText(*problem.setting) : QString(),
                 JsonTypeText(problem.value));
    case InputFault::LineBreak:
        return QStringLiteral("%1: %2 zawiera koniec wiersza, którego żadne pole nie przyjmie")
            .arg(source, SettingText(problem));
    case InputFault::ControlCharacter:
        return QStringLiteral("%1: %2 zawiera znak sterujący %3, którego żadne pole nie przyjmie")
            .arg(source, SettingText(problem), CodePointText(problem.character));
    case InputFault::TooLong:
        return QStringLiteral("%1: %2 ma %3 znaków, a przyjmuje najwyżej %4")
            .arg(source, SettingText(problem))
            .arg(problem.length)
            .arg(problem.limit);
    case InputFault::OutOfRange:
        return QStringLiteral("%1: %2 to %3, liczba spoza zakresu 32 bitów")
            .arg(source, SettingText(problem), Quoted(problem.value));
    case InputFault::FixedValue:
        // The default text is shown as the one value the setting accepts.
        return QStringLiteral("%1: %2 jest stałe i nie przyjmuje innej wartości niż %3, a nie %4")
            .arg(source, SettingText(problem),
                 problem.setting ? Utf8(InfoOf(*problem.setting).defaultText) : QString(), Quoted(problem.value));
    case InputFault::NotUtf8:
        return QStringLiteral("%1: wartość %2 nie jest poprawnym tekstem UTF-8").arg(source, SettingText(problem));
    case InputFault::BadFlag:
        return QStringLiteral("%1: %2 przyjmuje true, false, 1 albo 0, a nie %3")
            .arg(source, SettingText(problem), Quoted(problem.value));
    case InputFault::NotANumber:
        return QStringLiteral("%1: %2 nie jest liczbą: %3").arg(source, SettingText(problem), Quoted(problem.value));
    case InputFault::NotNameValue:
        return QStringLiteral("%1: oczekiwano NAZWA=WARTOŚĆ, a nie %2").arg(source, Quoted(problem.value));
    case InputFault::UnknownPreset:
        // This fault and the two after it do not mention the source, since they concern a preset
        // name, a colour or a design code rather than a settings file.
        return QStringLiteral("Nie ma wzoru o nazwie %1").arg(Quoted(problem.name));
    case InputFault::NotAColour:
        return QStringLiteral("%1 nie jest kolorem; podaj #RRGGBB, #RGB, rgb() albo nazwę koloru CSS")
            .arg(Quoted(problem.name));
    case InputFault::BadDesignCode:
        return QStringLiteral("Kod wyglądu jest uszkodzony albo nie pochodzi z tego programu; nic nie zmieniono");
    }
    return source;
}

// Chooses the sentence by the failure code. Three of the failures have exception classes of their
// own with more detail, and their texts come from the functions in SaveMessages.h.
QString SaveErrorText(const SaveError& error)
{
    const QString path = PathText(error.Path());
    switch (error.Failure()) {
    case SaveFailure::CannotCreate:
        return QStringLiteral("Nie można utworzyć pliku %1").arg(path);
    case SaveFailure::WriteFailed:
        return QStringLiteral("Błąd zapisu do pliku %1").arg(path);
    case SaveFailure::FolderBusy:
        // The code alone does not prove the class of the object, so the cast is checked. If it
        // fails, the sentence below still gives the path. The next two cases work the same way.
        if (const auto* busy = dynamic_cast<const FolderBusyError*>(&error))
            return BusyFolderMessage(*busy);
        return QStringLiteral("Nie zapisano skórki w folderze %1: trwa inny zapis do tego folderu").arg(path);
    case SaveFailure::DocumentTooLarge:
        if (const auto* tooLarge = dynamic_cast<const DocumentTooLargeError*>(&error))
            return TooLargeDocumentMessage(*tooLarge);
        return QStringLiteral("Nie zapisano skórki: dokument %1 jest za duży").arg(path);
    case SaveFailure::ForeignDocuments:
        if (const auto* foreign = dynamic_cast<const ForeignDocumentsError*>(&error))
            return ForeignDocumentsMessage(*foreign);
        return QStringLiteral("Nie zapisano skórki: w folderze %1 są dokumenty, które nie są tej skórki").arg(path);
    }
    return path;
}

// Explains a design code taken from the clipboard in more detail than the BadDesignCode sentence
// of InputProblemText, which has no such breakdown.
QString DesignCodeErrorText(const DesignCodeError& error)
{
    const DesignCodeProblem& problem = error.Problem();
    switch (problem.fault) {
    case DesignCodeFault::Empty:
        return QStringLiteral("W schowku nie ma kodu wyglądu; skopiuj najpierw kod, na przykład z wiadomości");
    case DesignCodeFault::Foreign:
        return QStringLiteral("Tekst w schowku nie jest kodem wyglądu tego programu: kod zaczyna się od K1");
    case DesignCodeFault::OtherVersion:
        // Both version numbers are given, so the user can tell whether the code is older or newer
        // than the program reads.
        return QStringLiteral("Kod wyglądu jest w wersji %1, a ten program czyta wersję %2")
            .arg(problem.version)
            .arg(kDesignCodeVersion);
    case DesignCodeFault::BadCharacter:
        // The character passes through WithVisibleControls first, since a control character would
        // otherwise leave nothing to see between the quotes.
        return QStringLiteral("Kod wyglądu zawiera znak „%1”, którego w kodzie nie ma: kod składa się z liter, cyfr, - i _")
            .arg(Utf8(WithVisibleControls(problem.character)));
    // The two faults share the general sentence after the switch, which also covers a value
    // outside the enum.
    case DesignCodeFault::Damaged:
    case DesignCodeFault::Unreadable:
        break;
    }
    return QStringLiteral("Kod wyglądu jest uszkodzony: jakiegoś znaku brakuje, jest zbędny albo inny; nic nie zmieniono");
}

// Tests the classes one after another with dynamic_cast, so the order matters: a class must be
// tested before any base class it shares with a more general test. The exception has to arrive by
// reference, because a copy made as std::exception would lose its real type.
QString ErrorText(const std::exception& error)
{
    if (const auto* code = dynamic_cast<const DesignCodeError*>(&error))
        return DesignCodeErrorText(*code);
    if (const auto* read = dynamic_cast<const SkinReadError*>(&error))
        return ReadErrorText(*read);
    if (const auto* input = dynamic_cast<const InputError*>(&error))
        return InputProblemText(input->Problem());
    if (const auto* save = dynamic_cast<const SaveError*>(&error))
        return SaveErrorText(*save);
    // Tested ahead of std::system_error so that the message keeps the file's name and does not
    // shrink to the bare error code.
    if (const auto* settings = dynamic_cast<const SettingsWriteError*>(&error))
        return QStringLiteral("Nie można zapisać pliku ustawień %1 (%2)")
            .arg(PathText(settings->File()), SystemErrorText(settings->code().value()));
    // This also takes std::filesystem::filesystem_error, which derives from system_error. Only its
    // code is put into words, not its paths.
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return QStringLiteral("Błąd systemu: %1").arg(SystemErrorText(system->code().value()));
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("Zabrakło pamięci");
    // A fault of the program itself: its own words, for a report, inside the window's.
    return QStringLiteral("Nieoczekiwany błąd programu (%1)").arg(Utf8(error.what()));
}

QString WarningKindName(WarningKind kind)
{
    switch (kind) {
    case WarningKind::NotAColour:
        return QStringLiteral("to nie jest kolor");
    case WarningKind::Unsafe:
        return QStringLiteral("niebezpieczna wartość");
    }
    return {};
}

// Looks for PHP's own label first and falls back on the severity. The label says more, as it tells
// a syntax error from a fatal one, which severity alone would both call "Błąd".
QString PhpKindName(const PhpMessage& message)
{
    struct Word {
        const char* php;
        const char* polish;
    };
    // Several labels may share one Polish word, such as "Notice" and "Strict Standards".
    static constexpr Word kWords[] = {
        {"Fatal error", "Błąd krytyczny"},
        {"Recoverable fatal error", "Błąd krytyczny"},
        {"Parse error", "Błąd składni"},
        {"Warning", "Ostrzeżenie"},
        {"Notice", "Uwaga"},
        {"Strict Standards", "Uwaga"},
        {"Deprecated", "Przestarzałe"},
        {"Unknown error", "Nieznany błąd"},
    };
    for (const Word& word : kWords) {
        // The comparison is exact, including capitals, so "warning" would not match here and would
        // be named by its severity.
        if (message.kind == word.php)
            return QString::fromUtf8(word.polish);
    }
    switch (message.severity) {
    case PhpSeverity::Error:
        return QStringLiteral("Błąd");
    case PhpSeverity::Warning:
        return QStringLiteral("Ostrzeżenie");
    case PhpSeverity::Notice:
        return QStringLiteral("Uwaga");
    }
    return {};
}

// QString::number always writes a point, whatever the system's locale, so swapping it for the
// Polish comma gives the same result everywhere. With two decimals, 2.5 becomes "2,50".
QString DecimalText(double value, int decimals)
{
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Always shows two decimals, so a ratio of 4.5 reads "4,50:1".
QString RatioText(double ratio)
{
    return DecimalText(ratio, 2) + QStringLiteral(":1");
}

}  // namespace kelvora
