#pragma once

#include "generation/SkinDocument.h"
#include "generator/preview/PreviewRunner.h"
#include "preview/PhpCommand.h"
#include "preview/PreviewFolder.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace kelvora {

// One preview's PHP run as the window starts it: the preview folder written from the
// documents, the locked-down command that renders a layout in it, and the reading of what
// PHP printed.
class PhpPreviewRun {
public:
    // Writes the documents into folder, with the pictures and the stand-in portal where they
    // are not there yet. Throws std::exception when that fails or there is no PHP.
    PhpPreviewRun(const SkinDocumentSet& documents, PreviewLayout layout, std::shared_ptr<PreviewFolder> folder);

    QString Program() const;
    QStringList Arguments() const;
    QProcessEnvironment Environment() const;
    QString WorkingFolder() const;
    QString SkinFolder() const;

    // What the run came to: killed after the allowed time (stopped) or for too much output
    // (cut), or PHP's exit, its output and its error output write by write.
    PreviewOutcome Read(bool stopped, bool cut, int exitCode, int signal, const QByteArray& output,
                        const std::vector<std::string>& errorWrites) const;

    // When there is no PHP to run, what the page says instead of a preview; empty otherwise.
    static QString PhpMissingNotice();

private:
    std::shared_ptr<PreviewFolder> folder_;
    DocumentId layout_;
    PhpCommand command_;
};

}  // namespace kelvora
