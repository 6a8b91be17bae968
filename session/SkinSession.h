#pragma once

#include "design/BrandDesign.h"
#include "design/ContrastRepair.h"
#include "generation/SkinDocument.h"
#include "publishing/LiveSkin.h"
#include "publishing/SkinPublisher.h"
#include "reading/MergeRun.h"
#include "reading/SkinReader.h"
#include "saving/FolderStamp.h"
#include "saving/SkinFolderWriter.h"
#include "session/SessionHistory.h"
#include "session/SkinOwnership.h"
#include "settings/SettingTable.h"
#include "settings/SkinSettings.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvora {

// Whether a run keeps the lines the person changed in the documents.
enum class KeepHandEdits { No, Yes };

// What a run made, for the front end to word.
struct RunResult {
    bool merged = false;  // the documents as they stood were merged with the new settings
    std::size_t keptEdits = 0;  // hand-edited lines kept
    std::vector<MergeConflict> conflicts;  // lines both the person and the settings changed
    ProgressLog log;  // the run's seven progress lines
};

// What a save wrote.
struct SaveResult {
    std::filesystem::path folder;
    std::size_t documentsWritten = 0;
    SaveReport pictures;  // copied, already there and not copied
    // The run the save made first, when the documents were not made from the settings as
    // they stand (none made yet, or settings changed since): a save writes the settings too.
    std::optional<RunResult> run;
};

// A skin opened, for the log: what was read back, without the documents.
struct OpenedEntry {
    std::filesystem::path folder;
    SkinReading reading;  // documents and filled templates left out
};

// A settings file loaded or written.
struct SettingsFileEntry {
    enum class Kind { Loaded, Saved } kind;
    std::filesystem::path file;
};

// What a publish, a step back or a zip did with the skin, as the front end that ran it tells.
struct PublishEntry {
    enum class Kind { Published, AlreadyThere, RolledBack, Zipped, NotDone } kind;
    std::string where;  // the address, or the zip file
    std::size_t filesSent = 0;
    std::size_t filesKept = 0;
    std::uint64_t bytesSent = 0;
};

// One entry of the session's log of what its actions did, for the front end to word. The log
// only grows: undo takes back the work, never what was said about it.
using LogEntry = std::variant<RunResult, SaveResult, OpenedEntry, SettingsFileEntry, PublishEntry>;

// The contrast repair of the settings as they stand, at a level.
struct RepairRequest {
    ContrastLevel level = ContrastLevel::AA;
};
// What a proposal is made from: a design from a colour, over the settings as they stand, or a
// contrast repair of them.
using ProposalRequest = std::variant<DesignRequest, RepairRequest>;

// Settings offered and not taken yet, made once from the request and the settings as they stood.
struct Proposal {
    ProposalRequest request;
    SkinSettings settings;  // what taking it gives
    std::vector<ContrastChange> changes;  // a repair's changes, in the order of the settings

    bool IsRepair() const { return std::holds_alternative<RepairRequest>(request); }
    SessionAction Action() const { return IsRepair() ? SessionAction::RepairContrast : SessionAction::DesignFromColour; }
};

// The person's whole work on one skin: the settings, the documents as they stand with their
// hand edits, what they were made from, where they came from and where they go, and the
// history of the person's actions to undo and redo. The window and the command-line tool
// both drive it, so the steps of reading, running, merging and saving exist once.
// Errors of the steps (SkinReadError, InputError, SaveError) pass to the caller, and then the
// session is as it was.
struct LiveSkinRead;

class SkinSession {
public:
    // Told after every change of the session, undo and redo included.
    class Observer {
    public:
        virtual ~Observer() = default;
        // The settings whose values changed, in record order.
        virtual void SettingsChanged(const std::vector<SettingId>& /*ids*/) {}
        virtual void DocumentChanged(DocumentId /*id*/) {}
        // An entry added to the log.
        virtual void LogAppended(const LogEntry& /*entry*/) {}
        // A proposal made, made again, taken or dropped.
        virtual void ProposalChanged() {}
        // Anything else: the history, the saved mark, the origin, the design, the folder, the options.
        virtual void StateChanged() {}
    };

    SkinSession();

    void SetObserver(Observer* observer) { observer_ = observer; }

    // The state.
    const SkinSettings& Settings() const { return Now().settings; }
    const SkinDocument& Document(DocumentId id) const;
    SkinDocumentSet Documents() const;
    // Whether a run or an opened skin has made the documents; before, all five are empty.
    bool HasDocuments() const { return Now().madeFrom != nullptr; }
    // Whether the documents were made from the settings as they stand now.
    bool DocumentsUpToDate() const;
    // Whether the documents differ from the templates filled with the settings they were
    // made from: the person's changes that a run not keeping them would replace.
    bool HasHandEdits() const;
    SessionOrigin Origin() const { return Now().origin; }
    // The design's name, the settings file or the skin folder the settings came from.
    const std::string& OriginName() const { return Now().originName; }
    // The design chosen last (index into Presets()), and whether the settings still are its own.
    std::size_t ChosenDesign() const { return Now().design; }
    bool SettingsAreChosenDesign() const;
    // The folder the skin was opened from, saved into or chosen for it last; empty before. Not
    // undone: it is where the folder picker starts.
    const std::filesystem::path& TargetFolder() const { return targetFolder_; }
    void ChooseTargetFolder(const std::filesystem::path& folder);
    // The settings file loaded or written last; empty before. Not undone.
    const std::filesystem::path& SettingsFile() const { return settingsFile_; }
    // Whether a run keeps the hand edits; yes at start. An option, not undone.
    KeepHandEdits KeepsHandEdits() const { return keepHandEdits_; }
    void SetKeepHandEdits(KeepHandEdits keep);
    // What the actions did, oldest first; never shortened.
    const std::vector<LogEntry>& Log() const { return log_; }
    // A publish, a step back or a zip made of what a save would write, for the log.
    void NotePublish(PublishEntry entry) { Append(std::move(entry)); }
    // Whether the documents in folder differ from what this session last read from it or wrote
    // into it: someone else saved there since. False for a folder the session has not used.
    bool ChangedOnDisk(const std::filesystem::path& folder) const;
    // Whether anything changed since the skin was last opened or saved (or since the start).
    // A step that changed nothing of the settings and the documents, a run that made the same
    // documents again, changes nothing here.
    bool Modified() const;
    // What a save would write now: the documents, brought up to the settings as they stand
    // with the hand edits kept.
    SkinDocumentSet DocumentsToSave() const;

    // The person's actions. A step of kind Typing joins the step before it when that typed into
    // the same field or document and nothing came between; EndTyping closes it.
    void SetText(SettingId id, std::string value, StepKind kind = StepKind::Own);
    void SetInteger(SettingId id, std::int32_t value, StepKind kind = StepKind::Own);
    void SetFlag(SettingId id, bool value);
    // Every setting at once, as one step.
    void SetSettings(const SkinSettings& settings, SessionAction action = SessionAction::SetSettings);
    // Starts from a built-in design (index into Presets()).
    void ChoosePreset(std::size_t index);
    // Settings from a file applied over the settings as they stand, as the tool's --settings
    // does; a bad file throws InputError and changes nothing. In two halves too, so a front end
    // can ask its questions once the file is known to be good.
    void LoadSettingsFile(const std::filesystem::path& file);
    SkinSettings ReadSettingsFile(const std::filesystem::path& file) const;
    void TakeSettingsFile(const std::filesystem::path& file, const SkinSettings& settings);
    // The settings to a file; changes nothing of the work. Throws std::system_error.
    void SaveSettingsFile(const std::filesystem::path& file);
    // Opens a saved skin: its settings read back, its documents as they stand, and the next
    // save goes back into it. Throws SkinReadError and changes nothing for a folder that is no skin.
    // The reading it returns has given its documents to the session (Documents() has them).
    SkinReading OpenSkinFolder(const std::filesystem::path& folder);
    // The same in two halves, so the reading can run on a thread of its own: the reading,
    // which changes nothing of any session, then taking what it read into this one.
    struct OpenedSkin {
        FolderStamp stamp;
        SkinReading reading;
    };
    static OpenedSkin ReadSkinFolder(const std::filesystem::path& folder, const ReadWatch& watch = {});
    SkinReading TakeOpenedSkin(const std::filesystem::path& folder, OpenedSkin opened);
    // A live skin read from a server, read back from a folder it was written into, taken as a
    // folder's would be; the next save still goes where it went before. The fingerprints of
    // the very bytes read are kept, so a publish to address can refuse a live skin changed since.
    SkinReading TakeLiveSkin(const std::string& address, LiveSkinStamp stamp, OpenedSkin opened);
    // The same in two halves as a folder's: the reading over SFTP by the rules of a publish,
    // which changes nothing of any session and may run on a thread of its own, then taking it.
    // The files go into a private folder named as on the server, so the skin's name reads back
    // as a folder's does, which goes once they are read back. Throws PublishError,
    // PublishingUnavailable, SkinReadError (naming address, not the private folder) and
    // std::system_error.
    // onRead is told of what was read before it is read back, the reading still empty.
    static LiveSkinRead ReadLiveSkin(const std::string& address, const PublishTarget& target,
                                     const PublishOptions& options, PublishQuestions& questions,
                                     const std::function<void(const LiveSkinRead&)>& onRead = {});
    SkinReading TakeLiveSkin(LiveSkinRead read);
    // The live skin this session read from a server or published to last; nothing before. Not undone:
    // it tells what the server held, whatever the person did since.
    struct ServerRead {
        std::string address;
        LiveSkinStamp stamp;
    };
    const std::optional<ServerRead>& LastServerRead() const { return serverRead_; }
    // After a publish the live skin is what was sent.
    void NoteServerRead(ServerRead read) { serverRead_ = std::move(read); }
    // What a publish to target must find there, so that it never overwrites edits it never saw:
    // the fingerprints of the live skin this session read from that address or published there
    // last; nothing for any other address.
    std::optional<LiveSkinStamp> LiveStampAt(const PublishTarget& target) const;
    // After a publish to target: where this session read, the live skin is now what was sent.
    void NotePublished(const PublishTarget& target, LiveSkinStamp sent);
    // What a publish or a zip sends: the documents a save would write, then the program's
    // pictures from beside programFolder. Throws MissingPictureError.
    std::vector<SkinFile> FilesToPublish(const std::filesystem::path& programFolder) const;
    // The generation run, merging with the documents as they stand when keep says so and
    // there are documents to keep; without keep, as the option says.
    RunResult Run(KeepHandEdits keep);
    RunResult Run() { return Run(keepHandEdits_); }
    // The person's text of one document.
    void EditDocument(DocumentId id, DocumentLines lines, StepKind kind = StepKind::Typing);
    void EndTyping() { history_.CloseStep(); }
    // Writes the skin into folder, which must exist: first a run keeping the hand edits when the
    // documents are not up to date, so a save never writes empty documents or old settings.
    // Throws SaveError (FolderBusyError included); the run made first stays then.
    // Documents in folder that are someone else's work (see FindForeignDocuments) are replaced
    // only as far as consent covers them; otherwise the save throws ForeignDocumentsError,
    // judged under the folder's lock before anything is written.
    SaveResult Save(const std::filesystem::path& folder, const std::filesystem::path& programFolder,
                    std::chrono::milliseconds lockWait = kFolderLockWait);
    SaveResult Save(const std::filesystem::path& folder, const std::filesystem::path& programFolder,
                    const ReplaceConsent& consent, std::chrono::milliseconds lockWait = kFolderLockWait);
    // The documents a save into folder now would not replace without consent, with why.
    std::vector<ForeignDocument> ForeignDocumentsIn(const std::filesystem::path& folder) const;

    // A design from a colour or a contrast repair, made once and offered; it is made again
    // when the settings change under it. Taking it is one step of the history.
    const Proposal& Propose(ProposalRequest request);
    const std::optional<Proposal>& CurrentProposal() const { return proposal_; }
    // The documents the proposal's settings give, made when first asked for.
    const SkinDocumentSet& ProposalDocuments() const;
    // False when there was none to take.
    bool TakeProposal();
    void DropProposal();

    // The history.
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // The actions that an undo and a redo would take back or do again.
    std::optional<SessionAction> UndoAction() const { return history_.UndoAction(); }
    std::optional<SessionAction> RedoAction() const { return history_.RedoAction(); }
    void Undo();
    void Redo();
    const SessionHistory& History() const { return history_; }

private:
    enum class Saved { No, Yes };
    // Makes next the current state as the step action, telling the observer what changed.
    void Commit(SessionState next, SessionAction action, std::optional<StepKey> typing = std::nullopt,
                Saved saved = Saved::No);
    void MarkSaved();
    // Tells the observer how the state now differs from before.
    void Tell(const SessionState& before);
    RunResult RunInto(SessionState& next, KeepHandEdits keep) const;
    void Append(LogEntry entry);
    void MakeProposal(ProposalRequest request);
    SkinReading TakeReading(const std::string& origin, OpenedSkin opened);
    // What this session last read from or wrote into folder, if it did.
    const FolderStamp* KnownStamp(const std::filesystem::path& folder) const;

    const SessionState& Now() const { return history_.Current(); }

    SessionHistory history_;
    // The settings and documents as last opened or saved, or as at the start.
    SkinSettings savedSettings_;
    SharedDocuments savedDocuments_;
    std::filesystem::path targetFolder_;
    std::filesystem::path settingsFile_;
    KeepHandEdits keepHandEdits_ = KeepHandEdits::Yes;
    std::vector<LogEntry> log_;
    std::optional<Proposal> proposal_;
    mutable std::optional<SkinDocumentSet> proposalDocuments_;
    // The skin folder opened or saved last, and what its documents held then.
    struct Stamped {
        std::filesystem::path folder;
        FolderStamp stamp;
    };
    std::optional<Stamped> stamped_;
    std::optional<ServerRead> serverRead_;
    Observer* observer_ = nullptr;
};

// The live skin of an address, read over SFTP and read back as a skin folder would be, ready
// for a session to take.
struct LiveSkinRead {
    std::string address;
    LiveSkinStamp stamp;  // of the very bytes read
    std::vector<std::string> linksLeft;  // links made on the server, not followed
    // The program's pictures that the server lacks or holds otherwise, which a publish sends.
    std::vector<std::string> picturesDiffering;
    std::size_t filesRead = 0;
    SkinSession::OpenedSkin opened;
};

}  // namespace kelvora
