/*
 * Prepares one PHP run for a set of documents and turns what it printed into an outcome for the
 * preview page. The constructor finds PHP, writes the documents to the preview folder and makes
 * the command; the getters give that command in Qt's types to whoever starts the process, and Read
 * takes the results once it has ended. The run holds a share in the folder, so the folder object
 * lasts at least as long as the run.
 */
#include "generator/preview/PhpPreviewRun.h"

#include "generation/DocumentKind.h"
#include "generator/controls/Utf8.h"
#include "generator/words/WindowMessages.h"
#include "preview/PreviewPage.h"
#include "saving/Iso88592.h"
#include "saving/SkinFolderWriter.h"
#include "settings/ValueRules.h"

#include <stdexcept>

namespace kelvora {
namespace {


// The layouts of the list in the order of the page layouts.
DocumentId DocumentOf(PreviewLayout layout)
{
    // The enumerator's value is the index, so PreviewLayout must keep the order of PageLayouts().
    return PageLayouts()[static_cast<std::size_t>(layout)];
}

// "functions.inc.php, wiersz 10: Parse error: syntax error, ..."
QString MessageText(const PhpMessage& message)
{
    // PHP's words may be whatever a skin printed: control characters show as escapes.
    const auto visible = [](const std::string& text) { return Utf8(WithVisibleControls(text)); };
    QString place = visible(message.file);
    // A known document goes by its own file name instead of the path PHP gave.
    if (message.document)
        place = Utf8(KindOf(*message.document).fileName);
    if (message.line > 0)
        place += QStringLiteral(", wiersz ") + QString::number(message.line);
    QString text = PhpKindName(message) + QStringLiteral(": ") + visible(message.text);
    // A line without a file still leaves a place, so the text stands alone only when both are
    // missing.
    return place.isEmpty() ? text : place + QStringLiteral(": ") + text;
}

}  // namespace

// Throws when there is no PHP, before anything is written to the folder. The folder parameter has
// been moved from by then, so the body uses folder_.
PhpPreviewRun::PhpPreviewRun(const SkinDocumentSet& documents, PreviewLayout layout,
                             std::shared_ptr<PreviewFolder> folder)
    : folder_(std::move(folder)), layout_(DocumentOf(layout))
{
    const std::optional<std::filesystem::path> php = FindPhp();
    if (!php)
        throw std::runtime_error(PhpMissingNotice().toStdString());
    folder_->Write(documents, ProgramFolder());
    command_ = PreviewCommand(*php, *folder_, layout_);
}

QString PhpPreviewRun::Program() const
{
    return QString::fromStdString(command_.program);
}

QStringList PhpPreviewRun::Arguments() const
{
    QStringList arguments;
    for (const std::string& argument : command_.arguments)
        arguments << QString::fromStdString(argument);
    return arguments;
}

QProcessEnvironment PhpPreviewRun::Environment() const
{
    // Nothing of the window's own environment reaches PHP.
    QProcessEnvironment environment(QProcessEnvironment::InheritFromParent);
    environment.clear();
    for (const std::string& entry : command_.environment) {
        // Splits at the first equals sign, so "A=b=c" gives the name "A" and the value "b=c". An
        // entry without one becomes a name with an empty value.
        const auto equals = entry.find('=');
        environment.insert(
            QString::fromStdString(entry.substr(0, equals)),
            QString::fromStdString(equals == std::string::npos ? std::string() : entry.substr(equals + 1)));
    }
    return environment;
}

QString PhpPreviewRun::WorkingFolder() const
{
    return PathText(command_.workingFolder);
}

QString PhpPreviewRun::SkinFolder() const
{
    return PathText(folder_->SkinFolder());
}

PreviewOutcome PhpPreviewRun::Read(bool stopped, bool cut, int exitCode, int signal, const QByteArray& output,
                                   const std::vector<std::string>& errorWrites) const
{
    PhpOutcome php;
    php.output = output.toStdString();
    php.errorWrites = errorWrites;
    // A run that was stopped or cut off did not end by itself, so its exit code and signal say
    // nothing about the page and are replaced with -1 and 0.
    php.exitCode = stopped || cut ? -1 : exitCode;
    php.stopped = stopped;
    php.outputCut = cut;
    php.signal = stopped || cut ? 0 : signal;
    const PreviewPage page = ReadPreviewPage(layout_, php, folder_->Root());

    PreviewOutcome outcome;
    // Set before the early returns, so outcomes with a notice carry the folder and the messages
    // too.
    outcome.skinFolder = SkinFolder();
    // What the user's documents caused comes first, the templates' own warnings after it.
    for (const bool own : {false, true}) {
        // Two passes over the same list keep PHP's order within both groups.
        for (const PhpMessage& message : page.messages) {
            if (IsTemplatesOwnWarning(message) == own)
                outcome.messages.push_back({message.document, message.line, MessageText(message), own});
        }
    }
    // The ends are tested in turn, stopped, then cut, then signal, and the first that holds gives
    // the notice. A notice leaves html empty, and LivePreview shows it in place of the page.
    if (page.stopped) {
        outcome.notice = QStringLiteral("PHP liczył tę stronę dłużej niż %1 s i został zatrzymany.")
                             .arg(kPhpKillAfter.count() / 1000);
        return outcome;
    }
    if (page.outputCut) {
        outcome.notice = QStringLiteral("PHP wypisał za dużo i został zatrzymany.");
        return outcome;
    }
    // What a crashed PHP printed is no page.
    if (page.signal != 0) {
        outcome.notice =
            QStringLiteral("PHP zakończył się sygnałem %1.").arg(QString::fromStdString(SignalText(page.signal)));
        return outcome;
    }
    // The page comes as PHP printed it, in the encoding it declares.
    outcome.html = QString::fromStdString(DecodeIso88592(page.html));
    return outcome;
}

// Looks for PHP anew at each call and returns an empty text when it is found, so the result also
// tells whether previews can be made.
QString PhpPreviewRun::PhpMissingNotice()
{
    if (FindPhp())
        return {};
    return QStringLiteral("Podgląd robi PHP, a tu go nie ma: programu php nie ma w żadnym folderze ze "
                          "zmiennej PATH. Zainstaluj go poleceniem:\n\nsudo ")
        + Utf8(kPhpInstallCommand);
}

}  // namespace kelvora
