#pragma once

#include "generation/SkinDocument.h"
#include "generator/PublishServices.h"
#include "generator/WindowServices.h"
#include "generator/pages/WindowPage.h"

#include <array>
#include <memory>

class QLineEdit;
class QTabWidget;

namespace kelvora {

class CodeEditor;
struct LiveSkinRead;
class PublishPanel;
class ResultLabel;
class SessionSignals;
class SkinSession;

// The page "Wygenerowano": the five documents in their editors, which follow the session
// and send it the person's edits, and the inner page "Zapisywanie skórki" with save, open,
// the folder field and publishing.
class GeneratedPage : public WindowPage {
    Q_OBJECT

public:
    GeneratedPage(SkinSession& session, SessionSignals& sessionSignals, PublishServices publish, ErrorReporter& errors,
                  QWidget* parent);

    // Brings a document's editor to the front with the cursor at the start of line (from 1).
    void ShowDocumentLine(DocumentId document, int line);
    // What save or open did, beside their buttons.
    void ShowSkinResult(const QString& result);

signals:
    void saveRequested();
    void openRequested();
    // What a publish, a step back or a zip did, in a few words, for the status bar.
    void publishTold(const QString& status);
    // The live skin read from the server, to be opened once unsaved work is seen to.
    void liveSkinRead(std::shared_ptr<kelvora::LiveSkinRead> read);

protected:
    void Build() override;

private:
    void AddEditors();
    void AddSavePage();
    void ShowDocument(DocumentId id);
    void ShowTargetFolder();

    SkinSession& session_;
    SessionSignals& signals_;
    PublishServices publish_;  // for the publish panel, made with the page
    ErrorReporter& errors_;
    QTabWidget* tabs_ = nullptr;
    std::array<CodeEditor*, kDocumentCount> editors_ {};  // in the order of DocumentId
    bool fillingEditors_ = false;
    QLineEdit* targetFolder_ = nullptr;
    ResultLabel* skinResult_ = nullptr;
    PublishPanel* publishPanel_ = nullptr;
};

}  // namespace kelvora
