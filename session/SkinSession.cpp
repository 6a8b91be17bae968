/*
 * Carries out the person's actions on one skin. An action that changes the work copies the current
 * state, alters the copy and passes it to Commit, which pushes it on the history and lets Tell
 * report the differences to the observer. The documents are held by shared pointers, so such
 * copies are cheap and comparisons look at the pointers before the text. The folder stamp, the
 * target folder, the server read and the log lie outside the history, so undo leaves them alone.
 * Opening and saving set the saved mark that Modified compares with.
 */
#include "session/SkinSession.h"

#include "files/PrivateFolder.h"
#include "generation/GenerationRun.h"
#include "presets/Presets.h"
#include "publishing/PublishingService.h"
#include "session/ServerSkinFolder.h"
#include "settings/SettingsFile.h"

#include <stdexcept>

namespace kelvora {
namespace {

// The documents start as empty ones, not null pointers, because the comparisons and Document
// dereference them unchecked.
SessionState StartState()
{
    SessionState start;
    start.documents = EmptyDocuments();
    return start;
}

const SkinSettings& DesignSettings(std::size_t index)
{
    // Built on the first call in the order of Presets(), so one index serves both. The returned
    // reference stays good, as the list never changes afterwards.
    static const std::vector<SkinSettings> designs = [] {
        std::vector<SkinSettings> made;
        for (const Preset& preset : Presets())
            made.push_back(PresetSettings(preset));
        return made;
    }();
    if (index >= designs.size())
        throw std::out_of_range("no design " + std::to_string(index));
    return designs[index];
}

// A design carries colours and widths; the skin's and the site's names stay the person's.
SkinSettings WithNamesOf(SkinSettings design, const SkinSettings& names)
{
    for (const SettingId id : {SettingId::SkinName, SettingId::SiteName})
        design.SetText(id, names.Text(id));
    return design;
}

SkinDocumentSet SetOf(const SharedDocuments& shared)
{
    SkinDocumentSet documents;
    for (std::size_t i = 0; i < shared.size(); ++i)
        documents.documents[i] = *shared[i];
    return documents;
}

// The new documents, sharing those that came out as they were.
SharedDocuments ShareUnlessSame(SkinDocumentSet made, const SharedDocuments& old)
{
    SharedDocuments shared;
    for (std::size_t i = 0; i < shared.size(); ++i) {
        // Keeping the old pointer lets later comparisons stop at the pointer and the history count
        // the document once. The new text is moved only after it was found to differ.
        shared[i] =
            *old[i] == made.documents[i] ? old[i] : std::make_shared<const SkinDocument>(std::move(made.documents[i]));
    }
    return shared;
}

bool AnyLines(const SharedDocuments& documents)
{
    for (const SharedDocument& document : documents) {
        if (!document->lines.empty())
            return true;
    }
    return false;
}

// The reader's complaint about the private folder, told of the address instead.
SkinReadError OfAddress(const SkinReadError& error, const std::string& address)
{
    std::vector<ReadProblem> problems = error.Problems();
    // A problem with the folder itself is told as the address, one with a file in it as the
    // address and the file's name: private/skin/x becomes address/x.
    for (ReadProblem& problem : problems)
        problem.file = problem.file == error.Folder() ? std::filesystem::path(address)
                                                      : std::filesystem::path(address) / problem.file.filename();
    return SkinReadError(address, std::move(problems));
}

}  // namespace

// history_ is declared before savedDocuments_, so Now() can already be used here. Both start with
// the same pointers.
SkinSession::SkinSession() : history_(StartState()), savedDocuments_(Now().documents) {}

bool SkinSession::Modified() const
{
    if (Now().settings != savedSettings_)
        return true;
    for (std::size_t i = 0; i < savedDocuments_.size(); ++i) {
        // Different pointers can hold equal text: a line changed and typed back makes a new
        // document, which does not count as modified.
        if (Now().documents[i] != savedDocuments_[i] && *Now().documents[i] != *savedDocuments_[i])
            return true;
    }
    return false;
}

const SkinDocument& SkinSession::Document(DocumentId id) const
{
    return *Now().documents[static_cast<std::size_t>(id)];
}

SkinDocumentSet SkinSession::Documents() const
{
    return SetOf(Now().documents);
}

bool SkinSession::DocumentsUpToDate() const
{
    // Compared by value, so a setting changed and then set back makes the documents up to date
    // again without a run. Hand edits play no part here.
    return Now().madeFrom && Now().madeFrom->Settings() == Now().settings;
}

bool SkinSession::HasHandEdits() const
{
    const SessionState& now = Now();
    // Text typed before any run is the person's too.
    if (!now.madeFrom)
        return AnyLines(now.documents);
    // This may have to generate the templates on the first call; MadeFrom keeps them for the later
    // ones.
    const SharedDocuments& filled = now.madeFrom->Filled(now.documents);
    for (std::size_t i = 0; i < filled.size(); ++i) {
        if (now.documents[i] != filled[i] && *now.documents[i] != *filled[i])
            return true;
    }
    return false;
}

bool SkinSession::SettingsAreChosenDesign() const
{
    // The names are laid over the design before comparing, so renaming the skin or the site does
    // not count as leaving the design.
    return Now().settings == WithNamesOf(DesignSettings(Now().design), Now().settings);
}

void SkinSession::ChooseTargetFolder(const std::filesystem::path& folder)
{
    targetFolder_ = folder;
    if (observer_)
        observer_->StateChanged();
}

void SkinSession::SetKeepHandEdits(KeepHandEdits keep)
{
    if (keepHandEdits_ == keep)
        return;
    keepHandEdits_ = keep;
    if (observer_)
        observer_->StateChanged();
}

void SkinSession::Append(LogEntry entry)
{
    log_.push_back(std::move(entry));
    // The observer gets a reference into log_, which a later entry may invalidate, so it has to
    // copy what it wants to keep.
    if (observer_)
        observer_->LogAppended(log_.back());
}

SkinDocumentSet SkinSession::DocumentsToSave() const
{
    if (DocumentsUpToDate())
        return Documents();
    // The run works on a copy that is never committed: no step, no log entry and no notice to the
    // observer. Until the documents are up to date, each call runs the merge again.
    SessionState next = Now();
    RunInto(next, KeepHandEdits::Yes);
    return SetOf(next.documents);
}

bool SkinSession::ChangedOnDisk(const std::filesystem::path& folder) const
{
    const FolderStamp* known = KnownStamp(folder);
    return known && StampOf(folder) != *known;
}

void SkinSession::SetText(SettingId id, std::string value, StepKind kind)
{
    // An unchanged value makes no step, so it neither drops the undone steps nor closes an open
    // typing step.
    if (Settings().Text(id) == value)
        return;
    SessionState next = Now();
    next.settings.SetText(id, std::move(value));
    // The setting's id is the key by which typing steps join: "a", "ab" and "abc" typed into one
    // field are undone together, while a key typed into another field starts a new step.
    Commit(std::move(next), SessionAction::SetSetting,
           kind == StepKind::Typing ? std::optional<StepKey>(id) : std::nullopt);
}

void SkinSession::SetInteger(SettingId id, std::int32_t value, StepKind kind)
{
    if (Settings().Integer(id) == value)
        return;
    SessionState next = Now();
    next.settings.SetInteger(id, value);
    Commit(std::move(next), SessionAction::SetSetting,
           kind == StepKind::Typing ? std::optional<StepKey>(id) : std::nullopt);
}

void SkinSession::SetFlag(SettingId id, bool value)
{
    if (Settings().Flag(id) == value)
        return;
    SessionState next = Now();
    next.settings.SetFlag(id, value);
    Commit(std::move(next), SessionAction::SetSetting);
}

void SkinSession::SetSettings(const SkinSettings& settings, SessionAction action)
{
    if (Settings() == settings)
        return;
    SessionState next = Now();
    next.settings = settings;
    Commit(std::move(next), action);
}

void SkinSession::ChoosePreset(std::size_t index)
{
    // There is no early return for equal settings, because the origin and the chosen design can
    // change even when the colours do not.
    SessionState next = Now();
    // DesignSettings throws for an index out of range, so Presets() below is indexed only with a
    // good one.
    next.settings = WithNamesOf(DesignSettings(index), Now().settings);
    next.origin = SessionOrigin::Preset;
    next.originName = std::string(Presets()[index].name);
    next.design = index;
    Commit(std::move(next), SessionAction::ChoosePreset);
}

void SkinSession::LoadSettingsFile(const std::filesystem::path& file)
{
    TakeSettingsFile(file, ReadSettingsFile(file));
}

SkinSettings SkinSession::ReadSettingsFile(const std::filesystem::path& file) const
{
    // Over the settings as they stand, as the tool applies --settings: a file that names a
    // few settings changes those.
    SkinSettings loaded = Settings();
    // The file is applied to a copy, so one that fails halfway leaves the session's settings
    // untouched.
    ApplySettingsFile(file, loaded);
    return loaded;
}

void SkinSession::TakeSettingsFile(const std::filesystem::path& file, const SkinSettings& settings)
{
    SessionState next = Now();
    next.settings = settings;
    next.origin = SessionOrigin::SettingsFile;
    next.originName = file.string();
    // Set before Commit, so an observer told of the change already finds the new file.
    settingsFile_ = file;
    Commit(std::move(next), SessionAction::LoadSettingsFile);
    Append(SettingsFileEntry {SettingsFileEntry::Kind::Loaded, file});
}

void SkinSession::SaveSettingsFile(const std::filesystem::path& file)
{
    // Writing comes first: when it throws, neither settingsFile_ nor the log claims a file that
    // was not saved.
    WriteSettingsFile(file, Settings());
    settingsFile_ = file;
    Append(SettingsFileEntry {SettingsFileEntry::Kind::Saved, file});
}

SkinReading SkinSession::OpenSkinFolder(const std::filesystem::path& folder)
{
    return TakeOpenedSkin(folder, ReadSkinFolder(folder));
}

SkinSession::OpenedSkin SkinSession::ReadSkinFolder(const std::filesystem::path& folder, const ReadWatch& watch)
{
    // The stamp is of the very bytes read, under the same lock.
    SkinReading reading = ReadSkin(folder, watch);
    FolderStamp stamp = reading.stamp;
    return {std::move(stamp), std::move(reading)};
}

SkinReading SkinSession::TakeOpenedSkin(const std::filesystem::path& folder, OpenedSkin opened)
{
    // Both are set before TakeReading, which consumes opened and calls the observer.
    stamped_ = Stamped {folder, opened.stamp};
    targetFolder_ = folder;
    return TakeReading(folder.string(), std::move(opened));
}

SkinReading SkinSession::TakeLiveSkin(const std::string& address, LiveSkinStamp stamp, OpenedSkin opened)
{
    serverRead_ = ServerRead {address, std::move(stamp)};
    return TakeReading(address, std::move(opened));
}

LiveSkinRead SkinSession::ReadLiveSkin(const std::string& address, const PublishTarget& target,
                                       const PublishOptions& options, PublishQuestions& questions,
                                       const std::function<void(const LiveSkinRead&)>& onRead)
{
    LiveSkin live = ProgramPublishing().ReadLive(target, SkinFilePaths(), options, questions);
    LiveSkinRead read {address, std::move(live.stamp), std::move(live.linksLeft),
                       PicturesDiffering(live.files, AssetFolder(ProgramFolder())), live.files.size(), {}};
    if (onRead)
        onRead(read);
    // root has to live until ReadSkinFolder is done, since the files are read back from inside it.
    const PrivateFolder root("kelvora-live");
    // Named as on the server, so the skin's name reads back where it comes from the folder's.
    const std::filesystem::path folder = root.Path() / target.name;
    WriteFilesInto(folder, live.files);
    try {
        read.opened = ReadSkinFolder(folder);
    } catch (const SkinReadError& error) {
        throw OfAddress(error, address);
    }
    return read;
}

SkinReading SkinSession::TakeLiveSkin(LiveSkinRead read)
{
    return TakeLiveSkin(read.address, std::move(read.stamp), std::move(read.opened));
}

std::optional<LiveSkinStamp> SkinSession::LiveStampAt(const PublishTarget& target) const
{
    try {
        // The address is kept as text and parsed here. One that does not parse counts as no match
        // and is no error for the caller.
        if (serverRead_ && SameSkinAddress(ParsePublishTarget(serverRead_->address), target))
            return serverRead_->stamp;
    } catch (const TargetError&) {
    }
    return std::nullopt;
}

void SkinSession::NotePublished(const PublishTarget& target, LiveSkinStamp sent)
{
    // A match also proves that serverRead_ is set. A publish to an address this session has not
    // read changes nothing here.
    if (LiveStampAt(target))
        serverRead_->stamp = std::move(sent);
}

std::vector<SkinFile> SkinSession::FilesToPublish(const std::filesystem::path& programFolder) const
{
    return SkinFiles(DocumentsToSave(), AssetFolder(programFolder));
}

SkinReading SkinSession::TakeReading(const std::string& origin, OpenedSkin opened)
{
    SkinReading reading = std::move(opened.reading);
    SessionState next = Now();
    next.settings = reading.settings;
    // The documents move into the session: a skin of a million lines is held once.
    next.documents = Share(std::move(reading.documents));
    // The reading has the filled templates already, so HasHandEdits can compare without generating
    // them. They are copied, as the returned reading keeps its own.
    next.madeFrom = std::make_shared<const MadeFrom>(reading.settings, Share(reading.generated));
    next.origin = SessionOrigin::SkinFolder;
    next.originName = origin;
    // What is where it came from now is what the session holds.
    Commit(std::move(next), SessionAction::OpenSkin, std::nullopt, Saved::Yes);
    // The log is never shortened, so the texts are taken out of its copy; otherwise it would hold
    // them as long as the session lives.
    SkinReading told = reading;
    told.documents = {};
    told.generated = {};
    Append(OpenedEntry {origin, std::move(told)});
    return reading;
}

RunResult SkinSession::Run(KeepHandEdits keep)
{
    // The run alters a copy, so an exception leaves the session as it was. A run that yields the
    // same documents is still committed as a step.
    SessionState next = Now();
    RunResult result = RunInto(next, keep);
    Commit(std::move(next), SessionAction::Run);
    Append(result);
    return result;
}

RunResult SkinSession::RunInto(SessionState& next, KeepHandEdits keep) const
{
    RunResult result;
    // Merging needs something to keep: documents made earlier, or text typed before the first run.
    // In an empty session even Yes leads to the plain run.
    const bool merge = keep == KeepHandEdits::Yes && (next.madeFrom || AnyLines(next.documents));
    if (merge) {
        // The base is what the old settings gave, so its differences from the present documents
        // are the person's edits. With no earlier run it is empty, and typed text stands out
        // against nothing. base holds its own pointers, so replacing next.madeFrom below does not
        // touch it.
        const SharedDocuments& base = next.madeFrom ? next.madeFrom->Filled(next.documents) : EmptyDocuments();
        MergedRun merged = MergeRun(SetOf(base), SetOf(next.documents), next.settings, result.log);
        result.merged = true;
        result.keptEdits = merged.keptEdits;
        result.conflicts = std::move(merged.conflicts);
        next.documents = ShareUnlessSame(std::move(merged.documents), next.documents);
        // The templates these settings fill are made when the next merge or question needs them.
        next.madeFrom = std::make_shared<const MadeFrom>(next.settings);
    } else {
        SkinDocumentSet made;
        RunGeneration(next.settings, made, result.log);
        next.documents = ShareUnlessSame(std::move(made), next.documents);
        // After a plain run the documents are the filled templates themselves. Using the same
        // pointers as the base lets HasHandEdits answer no without comparing text.
        next.madeFrom = std::make_shared<const MadeFrom>(next.settings, next.documents);
    }
    return result;
}

void SkinSession::EditDocument(DocumentId id, DocumentLines lines, StepKind kind)
{
    const std::size_t index = static_cast<std::size_t>(id);
    if (Now().documents[index]->lines == lines)
        return;
    SessionState next = Now();
    // A new document is made instead of changing the old one, which earlier states of the history
    // still share.
    next.documents[index] = std::make_shared<const SkinDocument>(SkinDocument {Document(id).name, std::move(lines)});
    Commit(std::move(next), SessionAction::EditDocument,
           kind == StepKind::Typing ? std::optional<StepKey>(id) : std::nullopt);
}

const FolderStamp* SkinSession::KnownStamp(const std::filesystem::path& folder) const
{
    std::error_code error;
    // equivalent asks the file system, so two spellings of one folder match. With the error
    // argument a missing folder gives false instead of an exception. The pointer leads into
    // stamped_ and holds until that is replaced.
    return stamped_ && std::filesystem::equivalent(stamped_->folder, folder, error) ? &stamped_->stamp : nullptr;
}

std::vector<ForeignDocument> SkinSession::ForeignDocumentsIn(const std::filesystem::path& folder) const
{
    // This answers for the moment of asking only; Save judges again under its lock, so a document
    // changed in between is still caught.
    return FindForeignDocuments(folder, KnownStamp(folder), StampOf(DocumentsToSave()));
}

SaveResult SkinSession::Save(const std::filesystem::path& folder, const std::filesystem::path& programFolder,
                             std::chrono::milliseconds lockWait)
{
    return Save(folder, programFolder, ReplaceConsent {}, lockWait);
}

SaveResult SkinSession::Save(const std::filesystem::path& folder, const std::filesystem::path& programFolder,
                             const ReplaceConsent& consent, std::chrono::milliseconds lockWait)
{
    SaveResult result;
    result.folder = folder;
    // The run is a step of its own, and the documents are fetched after it so that they match the
    // settings.
    if (!DocumentsUpToDate())
        result.run = Run(KeepHandEdits::Yes);
    const SkinDocumentSet documents = Documents();
    const FolderStamp written = StampOf(documents);
    const FolderStamp* known = KnownStamp(folder);
    // Judged under the save's own lock, so nobody's document comes in between.
    const auto ownDocumentsOnly = [&](int folderFd) {
        // With no open folder there are no documents to judge, and full consent spares the
        // reading.
        if (consent.anything || folderFd < 0)
            return;
        std::vector<ForeignDocument> foreign = FindForeignDocuments(folderFd, folder, known, written);
        std::erase_if(foreign, [&](const ForeignDocument& document) { return consent.Covers(document); });
        if (!foreign.empty())
            throw ForeignDocumentsError(folder, std::move(foreign));
    };
    // A refusal or a failed write leaves by exception here, so the stamp, the target folder and
    // the saved mark change only after a save that succeeded.
    result.pictures = SaveSkin(documents, folder, programFolder, lockWait, ownDocumentsOnly);
    result.documentsWritten = documents.documents.size();
    stamped_ = Stamped {folder, written};
    targetFolder_ = folder;
    MarkSaved();
    // Without this the next key typed could join the saved step, and undo could no longer return
    // to the saved text.
    history_.CloseStep();
    SaveResult told = result;
    told.run.reset();  // told already, as a run of its own
    Append(std::move(told));
    if (observer_)
        observer_->StateChanged();
    return result;
}

void SkinSession::MarkSaved()
{
    savedSettings_ = Now().settings;
    savedDocuments_ = Now().documents;
}

const Proposal& SkinSession::Propose(ProposalRequest request)
{
    MakeProposal(std::move(request));
    if (observer_)
        observer_->ProposalChanged();
    // The reference holds until the proposal is made again, taken or dropped.
    return *proposal_;
}

void SkinSession::MakeProposal(ProposalRequest request)
{
    // The proposal starts from the current settings and is built aside, so an exception leaves the
    // former one in place.
    Proposal made {std::move(request), Settings(), {}};
    if (const auto* repair = std::get_if<RepairRequest>(&made.request)) {
        ContrastRepairResult repaired = RepairContrast(Settings(), repair->level);
        made.settings = std::move(repaired.settings);
        made.changes = std::move(repaired.changes);
    } else {
        ApplyDesign(std::get<DesignRequest>(made.request), made.settings);
    }
    proposal_ = std::move(made);
    // The cached documents were generated from the former proposal's settings.
    proposalDocuments_.reset();
}

const SkinDocumentSet& SkinSession::ProposalDocuments() const
{
    if (!proposalDocuments_) {
        SkinDocumentSet documents;
        ProgressLog log;
        // A plain run without a merge, so the person's hand edits are not in these documents. Its
        // log is dropped.
        RunGeneration(proposal_ ? proposal_->settings : Settings(), documents, log);
        proposalDocuments_ = std::move(documents);
    }
    return *proposalDocuments_;
}

bool SkinSession::TakeProposal()
{
    if (!proposal_)
        return false;
    Proposal taken = std::move(*proposal_);
    // Cleared before SetSettings; otherwise Tell would find a proposal on changed settings and
    // make it anew.
    proposal_.reset();
    proposalDocuments_.reset();
    // One step of the history: undo gives back every colour at once.
    SetSettings(taken.settings, taken.Action());
    // Told here because Tell no longer sees a proposal, and SetSettings tells nothing at all when
    // the settings were equal.
    if (observer_)
        observer_->ProposalChanged();
    return true;
}

void SkinSession::DropProposal()
{
    if (!proposal_)
        return;
    proposal_.reset();
    proposalDocuments_.reset();
    if (observer_)
        observer_->ProposalChanged();
}

void SkinSession::Undo()
{
    // The saved mark does not move with undo, so going back to the saved state makes Modified
    // false again.
    const SessionState before = Now();
    history_.Undo();
    Tell(before);
}

void SkinSession::Redo()
{
    const SessionState before = Now();
    history_.Redo();
    Tell(before);
}

void SkinSession::Commit(SessionState next, SessionAction action, std::optional<StepKey> typing, Saved saved)
{
    // A copy, not a reference, because Push can replace the current state in place or drop old
    // ones.
    const SessionState before = Now();
    history_.Push(std::move(next), action, typing);
    // Marked before Tell, so an observer that asks Modified hears of the saved state.
    if (saved == Saved::Yes)
        MarkSaved();
    Tell(before);
}

void SkinSession::Tell(const SessionState& before)
{
    const SessionState& now = Now();
    // A proposal stands on the settings it was made from: new settings, a new proposal.
    const bool remade = proposal_ && before.settings != now.settings;
    // Done before the observer is looked at, so a proposal follows the settings even when nobody
    // listens.
    if (remade)
        MakeProposal(proposal_->request);
    if (!observer_)
        return;
    // The ids are gathered into one call, so a whole design arrives as a single change, not one
    // for each setting.
    std::vector<SettingId> changed;
    for (const SettingInfo& info : SettingTable()) {
        if (!(before.settings.InsertionText(info.id) == now.settings.InsertionText(info.id)))
            changed.push_back(info.id);
    }
    if (!changed.empty())
        observer_->SettingsChanged(changed);
    for (std::size_t i = 0; i < now.documents.size(); ++i) {
        // Typing into one document leaves the other four pointers equal, so their text is not
        // compared.
        if (before.documents[i] != now.documents[i] && *before.documents[i] != *now.documents[i])
            observer_->DocumentChanged(static_cast<DocumentId>(i));
    }
    if (remade)
        observer_->ProposalChanged();
    // Told last and even when no value changed, since the history itself has moved.
    observer_->StateChanged();
}

}  // namespace kelvora
