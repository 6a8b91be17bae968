#include "reading/SkinReader.h"

#include "generation/DocumentKind.h"
#include "reading/LineDiff.h"
#include "saving/FolderLock.h"
#include "saving/Iso88592.h"
#include "saving/PosixFile.h"
#include "settings/ValueRules.h"
#include "templates/Template.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// A template line prepared for reading values out of a document line.
struct Piece {
    enum class Kind { Literal, Setting, Build };
    Kind kind = Kind::Literal;
    std::string_view literal;
    SettingId setting {};
};

struct PatternLine {
    std::vector<Piece> pieces;
    bool hasSlots = false;
    std::string literalText;  // the whole line when it has no slots
};

using Pattern = std::vector<PatternLine>;

Pattern PatternOf(const Template& from)
{
    Pattern pattern;
    pattern.reserve(from.lines.size());
    for (const TemplateLine& line : from.lines) {
        PatternLine& prepared = pattern.emplace_back();
        for (const TemplateSegment& segment : line) {
            Piece piece;
            if (segment.kind == TemplateSegment::Kind::Literal) {
                piece.literal = segment.literal;
                prepared.literalText += segment.literal;
            } else {
                // A build value is taken as any text here: a skin from a build with other
                // addresses still lines up, and the line then shows as a hand edit.
                piece.kind = segment.kind == TemplateSegment::Kind::Setting ? Piece::Kind::Setting : Piece::Kind::Build;
                piece.setting = segment.setting;
                prepared.hasSlots = true;
            }
            prepared.pieces.push_back(piece);
        }
    }
    return pattern;
}

const std::array<Pattern, kDocumentCount>& Patterns()
{
    static const std::array<Pattern, kDocumentCount> kPatterns = [] {
        std::array<Pattern, kDocumentCount> patterns;
        for (const DocumentKind& kind : DocumentKinds())
            patterns[static_cast<std::size_t>(kind.id)] = PatternOf(TemplateOf(kind.id));
        return patterns;
    }();
    return kPatterns;
}

// Which settings some template holds at all.
const std::array<bool, kSettingCount>& SettingsInTemplates()
{
    static const std::array<bool, kSettingCount> kInTemplates = [] {
        std::array<bool, kSettingCount> inTemplates {};
        for (const Pattern& pattern : Patterns()) {
            for (const PatternLine& line : pattern) {
                for (const Piece& piece : line.pieces) {
                    if (piece.kind == Piece::Kind::Setting)
                        inTemplates[static_cast<std::size_t>(piece.setting)] = true;
                }
            }
        }
        return inTemplates;
    }();
    return kInTemplates;
}

struct Capture {
    SettingId setting;
    std::string_view raw;
};

std::size_t IntegerPrefixLength(std::string_view text)
{
    std::size_t length = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t digitsFrom = length;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9')
        ++length;
    return length == digitsFrom ? 0 : length;
}

// Matches text against pieces[k...], filling captures for the setting slots. A slot takes
// what its type can be written as: digits for an integer, "%" or nothing for a flag, any
// text for the others, as short as lets the rest of the line match.
bool Match(const std::vector<Piece>& pieces, std::size_t k, std::string_view text, std::vector<Capture>* captures)
{
    if (k == pieces.size())
        return text.empty();
    const Piece& piece = pieces[k];
    if (piece.kind == Piece::Kind::Literal)
        return text.starts_with(piece.literal) && Match(pieces, k + 1, text.substr(piece.literal.size()), captures);

    const auto take = [&](std::size_t length) {
        if (captures && piece.kind == Piece::Kind::Setting)
            captures->push_back({piece.setting, text.substr(0, length)});
        if (Match(pieces, k + 1, text.substr(length), captures))
            return true;
        if (captures && piece.kind == Piece::Kind::Setting)
            captures->pop_back();
        return false;
    };

    const SettingType type = piece.kind == Piece::Kind::Setting ? InfoOf(piece.setting).type : SettingType::Text;
    if (type == SettingType::Integer) {
        for (std::size_t length = IntegerPrefixLength(text); length > 0; --length) {
            if (take(length))
                return true;
        }
        return false;
    }
    if (type == SettingType::Flag)
        return (text.starts_with('%') && take(1)) || take(0);

    if (k + 1 == pieces.size())
        return take(text.size());
    if (pieces[k + 1].kind == Piece::Kind::Literal) {
        const std::string_view next = pieces[k + 1].literal;
        if (k + 2 == pieces.size())  // the line's last text: one place it can end
            return text.ends_with(next) && take(text.size() - next.size());
        for (std::size_t at = text.find(next); at != std::string_view::npos; at = text.find(next, at + 1)) {
            if (take(at))
                return true;
        }
        return false;
    }
    for (std::size_t length = 0; length <= text.size(); ++length) {
        if (take(length))
            return true;
    }
    return false;
}

// How much of the fixed text on each side of a value must stand unchanged in a hand-edited
// line for the value to be read there; the merge recognises a value's place the same way.
constexpr std::size_t kValueContext = 8;

// The values of a hand-edited line that still stand between their template's fixed text: a
// setting's slot between two pieces of fixed text (or the line's start or end), the
// kValueContext characters of each next to the value found unchanged, the one before only
// once. Slots next to another slot are not read this way.
void CaptureAroundEdits(const PatternLine& line, std::string_view text, std::vector<Capture>& captures)
{
    const std::vector<Piece>& pieces = line.pieces;
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        if (pieces[j].kind != Piece::Kind::Setting)
            continue;
        const bool first = j == 0;
        const bool last = j + 1 == pieces.size();
        if ((!first && pieces[j - 1].kind != Piece::Kind::Literal) || (!last && pieces[j + 1].kind != Piece::Kind::Literal))
            continue;
        std::size_t from = 0;
        if (!first) {
            const std::string_view before = pieces[j - 1].literal;
            const std::string_view left = before.substr(before.size() - std::min(before.size(), kValueContext));
            const std::size_t at = text.find(left);
            if (at == std::string_view::npos || text.find(left, at + 1) != std::string_view::npos)
                continue;
            from = at + left.size();
        }
        std::size_t to = text.size();
        if (!last) {
            const std::string_view right = pieces[j + 1].literal.substr(0, kValueContext);
            to = text.find(right, from);
            if (to == std::string_view::npos)
                continue;
        }
        const std::string_view raw = text.substr(from, to - from);
        if (InfoOf(pieces[j].setting).type == SettingType::Flag && raw != "%" && !raw.empty())
            continue;
        captures.push_back({pieces[j].setting, raw});
    }
}

bool Matches(const PatternLine& line, std::string_view text)
{
    if (!line.hasSlots)
        return line.literalText == text;
    return Match(line.pieces, 0, text, nullptr);
}

// An integer exactly as the generator writes one: no leading zeros, no "+", in range.
std::optional<std::int32_t> IntegerOf(std::string_view text)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || std::to_string(value) != text)
        return std::nullopt;
    return value;
}

void ApplyValue(SkinSettings& settings, SettingId id, const std::string& value)
{
    switch (InfoOf(id).type) {
    case SettingType::Integer:
        settings.SetInteger(id, *IntegerOf(value));
        break;
    case SettingType::Flag:
        settings.SetFlag(id, value == "%");
        break;
    case SettingType::Colour:
    case SettingType::Text:
        settings.SetText(id, value);
        break;
    }
}

// How a document lined up with its template: the common ends and the hunks between them.
struct Alignment {
    const Pattern* pattern = nullptr;
    std::size_t templateLines = 0;
    linediff::CommonEnds ends;
    std::vector<linediff::Hunk> hunks;
};

// Lines up a document with its template, line by line, and collects the values in the lines
// that match their template line. The lines alike at both ends are read while they are
// matched, so most lines are matched once; only the part between the first and the last
// difference goes to the diff.
Alignment CollectPlaces(DocumentId id, const DocumentLines& lines,
                        std::array<SettingReading, kSettingCount>& readings)
{
    const Pattern& pattern = Patterns()[static_cast<std::size_t>(id)];
    const auto record = [&](std::size_t documentLine, const Capture* begin, const Capture* end) {
        for (const Capture* capture = begin; capture != end; ++capture) {
            std::string value = Unescaped(KindOf(id).escaping, capture->raw);
            const SettingType type = InfoOf(capture->setting).type;
            if (type == SettingType::Integer && !IntegerOf(value))
                continue;  // digits beyond the 32-bit range: no value the generator wrote
            if (CheckValue(type, value).fault != ValueFault::None)
                continue;  // a control character or a length no setting takes: a hand edit
            readings[static_cast<std::size_t>(capture->setting)].places.push_back(
                {id, documentLine + 1, std::move(value)});
        }
    };
    // Matches a line, appending its values to captures when it matches.
    const auto matchInto = [&](std::size_t templateLine, std::size_t documentLine, std::vector<Capture>& captures) {
        const PatternLine& line = pattern[templateLine];
        if (!line.hasSlots)
            return line.literalText == lines[documentLine];
        return Match(line.pieces, 0, lines[documentLine], &captures);
    };

    std::vector<Capture> captures;
    linediff::CommonEnds ends;
    while (ends.head < pattern.size() && ends.head < lines.size()) {
        captures.clear();
        if (!matchInto(ends.head, ends.head, captures))
            break;
        record(ends.head, captures.data(), captures.data() + captures.size());
        ++ends.head;
    }
    // The tail is found from the end, and its values are recorded after the middle's, so they
    // keep document and line order: each line's captures start at its offset.
    std::vector<Capture> tailCaptures;
    std::vector<std::size_t> tailOffsets;
    while (ends.tail < pattern.size() - ends.head && ends.tail < lines.size() - ends.head) {
        const std::size_t offset = tailCaptures.size();
        if (!matchInto(pattern.size() - 1 - ends.tail, lines.size() - 1 - ends.tail, tailCaptures))
            break;
        tailOffsets.push_back(offset);
        ++ends.tail;
    }

    Alignment alignment {&pattern, pattern.size(), ends, {}};
    const auto same = [&](std::size_t i, std::size_t j) { return Matches(pattern[i], lines[j]); };
    alignment.hunks = linediff::MiddleHunks(
        pattern.size(), lines.size(), ends,
        [](const void* context, std::size_t i, std::size_t j) {
            return (*static_cast<decltype(same)*>(context))(i, j);
        },
        &same);
    std::size_t templateLine = ends.head;
    std::size_t documentLine = ends.head;
    const auto readUpTo = [&](std::size_t templateEnd) {
        for (; templateLine < templateEnd; ++templateLine, ++documentLine) {
            if (!pattern[templateLine].hasSlots)
                continue;
            captures.clear();
            Match(pattern[templateLine].pieces, 0, lines[documentLine], &captures);
            record(documentLine, captures.data(), captures.data() + captures.size());
        }
    };
    for (const linediff::Hunk& hunk : alignment.hunks) {
        readUpTo(hunk.fromBegin);
        // A line edited by hand where the template has its line: its values are still read
        // where their surroundings stand unchanged.
        const std::size_t changed = std::min(hunk.fromEnd - hunk.fromBegin, hunk.toEnd - hunk.toBegin);
        for (std::size_t k = 0; k < changed; ++k) {
            captures.clear();
            CaptureAroundEdits(pattern[hunk.fromBegin + k], lines[hunk.toBegin + k], captures);
            record(hunk.toBegin + k, captures.data(), captures.data() + captures.size());
        }
        templateLine = hunk.fromEnd;
        documentLine = hunk.toEnd;
    }
    readUpTo(pattern.size() - ends.tail);

    for (std::size_t k = ends.tail; k-- > 0;) {
        const std::size_t end = k + 1 < tailOffsets.size() ? tailOffsets[k + 1] : tailCaptures.size();
        record(lines.size() - 1 - k, tailCaptures.data() + tailOffsets[k], tailCaptures.data() + end);
    }
    return alignment;
}

// Whether every pair of lines the alignment keeps in common, its ends included, is the same
// by same too.
template <typename Same> bool KeepsItsCommonLines(const Alignment& alignment, const Same& same)
{
    std::size_t i = 0;
    std::size_t j = 0;
    const auto commonUpTo = [&](std::size_t end) {
        for (; i < end; ++i, ++j) {
            if (!same(i, j))
                return false;
        }
        return true;
    };
    for (const linediff::Hunk& hunk : alignment.hunks) {
        if (!commonUpTo(hunk.fromBegin))
            return false;
        i = hunk.fromEnd;
        j = hunk.toEnd;
    }
    return commonUpTo(alignment.templateLines);
}

// The hunks between a document and its filled template. A line the same as its filled
// template line matches the template line too, so where the lines the reading kept in common
// are still the same (the usual case: the values read back fill the template as they stood)
// its alignment is a shortest one here too, with the same ends, and is taken instead of
// diffing again. A template line without values is its own filled line, which the reading
// matched already: only the lines with values are compared.
std::vector<linediff::Hunk> FilledTemplateHunks(const DocumentLines& lines,
                                                const DocumentLines& generated, const Alignment* known)
{
    const auto same = [&](std::size_t i, std::size_t j) { return generated[i] == lines[j]; };
    if (known && known->templateLines == generated.size()
        && KeepsItsCommonLines(*known, [&](std::size_t i, std::size_t j) {
               return !(*known->pattern)[i].hasSlots || same(i, j);
           }))
        return known->hunks;
    const linediff::CommonEnds ends = linediff::CommonEndsOf(generated.size(), lines.size(), same);
    return linediff::MiddleHunks(
        generated.size(), lines.size(), ends,
        [](const void* context, std::size_t i, std::size_t j) {
            return (*static_cast<decltype(same)*>(context))(i, j);
        },
        &same);
}

std::vector<HandEditRange> HandEditRangesOf(const DocumentLines& lines,
                                            const DocumentLines& generated, const Alignment* known)
{
    std::vector<HandEditRange> ranges;
    for (const linediff::Hunk& hunk : FilledTemplateHunks(lines, generated, known))
        ranges.push_back({hunk.fromBegin, hunk.fromEnd, hunk.toBegin, hunk.toEnd});
    return ranges;
}

std::vector<HandEdit> ExpandedHandEdits(const std::vector<HandEditRange>& ranges, const DocumentLines& lines,
                                        const DocumentLines& generated)
{
    std::vector<HandEdit> edits;
    for (const HandEditRange& range : ranges) {
        const linediff::Hunk hunk {range.templateBegin, range.templateEnd, range.documentBegin, range.documentEnd};
        const std::size_t removed = hunk.fromEnd - hunk.fromBegin;
        const std::size_t added = hunk.toEnd - hunk.toBegin;
        const std::size_t changed = std::min(removed, added);
        for (std::size_t k = 0; k < changed; ++k) {
            edits.push_back({HandEditKind::Changed, hunk.toBegin + k + 1, hunk.fromBegin + k + 1,
                             std::string(lines[hunk.toBegin + k]), std::string(generated[hunk.fromBegin + k])});
        }
        for (std::size_t k = changed; k < added; ++k)
            edits.push_back(
                {HandEditKind::Inserted, hunk.toBegin + k + 1, hunk.fromBegin + changed, std::string(lines[hunk.toBegin + k]), {}});
        for (std::size_t k = changed; k < removed; ++k)
            edits.push_back(
                {HandEditKind::Removed, hunk.toEnd + 1, hunk.fromBegin + k + 1, std::string(generated[hunk.fromBegin + k]), {}});
    }
    return edits;
}

// --- Files ---

struct DocumentFile {
    DocumentLines lines;  // decoded to UTF-8, line ends taken off
    LineEnds lineEnds = LineEnds::None;
    std::uint64_t fingerprint = 0;  // of the bytes as read
};

std::string Hex(unsigned char byte)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

// The bytes no ISO-8859-2 text holds: the set has no character for NUL, and 0x80 to 0x9F are
// control codes; they are what UTF-8 and the Windows code pages leave in a file.
bool IsForeign(unsigned char byte)
{
    return byte == 0 || static_cast<unsigned char>(byte - 0x80) < 0x20;
}

// What one pass over a document's bytes finds. The pass is a plain reduction, which the
// compiler turns into vector code: a document is read in a few microseconds, and most of it
// is ASCII.
struct ByteScan {
    bool foreign = false;  // a byte no ISO-8859-2 text holds
    bool toDecode = false;  // a byte other than ASCII, or an "&" that may begin a reference
};

ByteScan ScanBytes(std::string_view bytes)
{
    unsigned char foreign = 0;
    unsigned char all = 0;
    unsigned char ampersand = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        foreign |= static_cast<unsigned char>(IsForeign(byte));
        all |= byte;
        ampersand |= static_cast<unsigned char>(byte == '&');
    }
    return {foreign != 0, (all & 0x80) != 0 || ampersand != 0};
}

// A document's bytes as UTF-8 lines, or why they are not ISO-8859-2 text; expectedLines is
// the number of lines its template has, room made beforehand. The bytes are decoded whole:
// decoding leaves line breaks where they are, and no reference holds one.
std::optional<DocumentFile> DecodeDocument(std::string_view bytes, std::size_t expectedLines, ReadProblem& why)
{
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        why.kind = ReadProblemKind::ByteOrderMark;
        return std::nullopt;
    }
    const ByteScan scan = ScanBytes(bytes);
    if (scan.foreign) {
        const auto at =
            std::find_if(bytes.begin(), bytes.end(), [](char c) { return IsForeign(static_cast<unsigned char>(c)); });
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(bytes.begin(), at, '\n'));
        why.kind = ReadProblemKind::ForeignByte;
        why.byte = static_cast<unsigned char>(*at);
        why.line = line;
        return std::nullopt;
    }
    std::string decoded;
    std::string_view text = bytes;
    if (scan.toDecode) {
        decoded = DecodeIso88592(bytes);
        text = decoded;
    }

    DocumentFile file;
    // Room for every line at once: growing a vector of a million lines moves it many times.
    file.lines.ReserveText(text.size());
    file.lines.reserve(std::max<std::size_t>(expectedLines, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1));
    bool crLf = false;
    bool lf = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos) {
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
                crLf = true;
            } else {
                lf = true;
            }
        }
        file.lines.emplace_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    file.lineEnds = crLf && lf ? LineEnds::Mixed : crLf ? LineEnds::CrLf : lf ? LineEnds::Lf : LineEnds::None;
    return file;
}

// Reads one document of the folder open as folderFd, or says why it is none; bytes is a
// buffer the documents of one skin share. The path only goes into messages.
std::optional<DocumentFile> ReadDocumentFile(int folderFd, const fs::path& folder, const std::string& name,
                                             std::size_t expectedLines, std::string& bytes, ReadProblem& problem)
{
    problem.file = folder / name;
    const auto fail = [&](ReadProblemKind kind, int error = 0) {
        problem.kind = kind;
        problem.error = error;
        return std::nullopt;
    };
    const auto isLink = [&] { return fail(ReadProblemKind::SymbolicLink); };
    const auto notAFile = [&] { return fail(ReadProblemKind::NotAFile); };
    // A skin folder may come from anyone: a document that is a link would bring any file of
    // this machine into the editors and the next save, so links are never followed. Anything
    // but a plain file is refused before it is opened, as opening a device may act on it.
    struct stat status {};
    if (::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(status.st_mode))
            return isLink();
        if (!S_ISREG(status.st_mode))
            return notAFile();
    }
    // O_NOFOLLOW and the second look hold even if the name is replaced in between. Not
    // blocking: a pipe put in a document's place then is refused instead of waited for.
    const posix::UniqueFd file {
        ::openat(folderFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY)};
    if (!file.IsOpen()) {
        const int error = errno;
        if (error == ELOOP)
            return isLink();
        if (error == ENOENT || error == ENOTDIR)
            return fail(ReadProblemKind::Missing);
        return fail(ReadProblemKind::CannotRead, error);
    }
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return notAFile();
    const auto tooLarge = [&] { return fail(ReadProblemKind::TooLarge); };
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxDocumentBytes)
        return tooLarge();
    // Room for one byte more than the size, for a file whose size the system does not know
    // (those of /proc say 0) or one that grows while it is read.
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t length = 0;
    while (length < bytes.size()) {
        const ssize_t got = ::read(file.Get(), bytes.data() + length, bytes.size() - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(ReadProblemKind::CannotRead, errno);
        if (got == 0)
            break;
        length += static_cast<std::size_t>(got);
        if (length == static_cast<std::size_t>(status.st_size))
            break;  // all the file said it held: no read more just to meet its end
        if (length == bytes.size() && length <= kMaxDocumentBytes)
            bytes.resize(std::min(bytes.size() * 2, kMaxDocumentBytes + 1));
    }
    if (length > kMaxDocumentBytes)
        return tooLarge();
    const std::string_view read = std::string_view(bytes).substr(0, length);
    std::optional<DocumentFile> decoded = DecodeDocument(read, expectedLines, problem);
    if (decoded)
        decoded->fingerprint = DocumentFingerprint(read);
    return decoded;
}

// The skin's name is its folder's: the last name in the path, whatever way it was given.
std::string FolderName(const fs::path& folder)
{
    std::error_code error;
    fs::path full = fs::absolute(folder, error);
    if (error)
        full = folder;
    full = full.lexically_normal();
    if (!full.has_filename() && full.has_relative_path())
        full = full.parent_path();
    return full.filename().string();
}

// Tells the step done and stops the reading when asked to.
void Step(const ReadWatch* watch, std::size_t done)
{
    if (!watch)
        return;
    if (watch->cancel && watch->cancel->load())
        throw ReadCancelled();
    if (watch->progress)
        watch->progress(done);
}

SkinReading ReadFrom(SkinDocumentSet documents, std::string skinName, const DocumentAddresses& addresses,
                     const ReadWatch* watch = nullptr)
{
    SkinReading reading;
    reading.documents = std::move(documents);
    std::array<Alignment, kDocumentCount> alignments;
    for (std::size_t i = 0; i < kDocumentCount; ++i) {
        alignments[i] =
            CollectPlaces(static_cast<DocumentId>(i), reading.documents.documents[i].lines, reading.readings);
        Step(watch, kDocumentCount + i + 1);
    }

    for (const SettingInfo& info : SettingTable()) {
        SettingReading& setting = reading.readings[static_cast<std::size_t>(info.id)];
        // A fixed setting holds its default in every skin: another value there is a hand edit.
        const bool fixed = info.fixed;
        if (info.id == SettingId::SkinName) {
            setting.status = ReadStatus::FromFolderName;
        } else if (fixed || !SettingsInTemplates()[static_cast<std::size_t>(info.id)]) {
            setting.status = ReadStatus::KeptDefault;
        } else if (setting.places.empty()) {
            setting.status = ReadStatus::NotRead;
        } else {
            const std::string& first = setting.places.front().value;
            bool same = true;
            for (const SettingPlace& place : setting.places)
                same = same && place.value == first;
            setting.status = same ? ReadStatus::Read : ReadStatus::Conflict;
            ApplyValue(reading.settings, info.id, first);
        }
    }
    reading.settings.SetText(SettingId::SkinName, std::move(skinName));

    ProgressLog log;
    RunGeneration(reading.settings, reading.generated, log, addresses);
    for (std::size_t i = 0; i < kDocumentCount; ++i) {
        reading.perDocument[i].handEditRanges = HandEditRangesOf(
            reading.documents.documents[i].lines, reading.generated.documents[i].lines, &alignments[i]);
    }
    return reading;
}

}  // namespace

std::size_t SkinReading::ReadCount() const
{
    std::size_t count = 0;
    for (const SettingReading& reading : readings)
        count += reading.status == ReadStatus::Read || reading.status == ReadStatus::Conflict;
    return count;
}

std::size_t SkinReading::HandEditCount() const
{
    std::size_t count = 0;
    for (const DocumentReading& document : perDocument) {
        for (const HandEditRange& range : document.handEditRanges)
            count += range.EditCount();
    }
    return count;
}

std::vector<HandEdit> SkinReading::HandEdits(DocumentId id) const
{
    return ExpandedHandEdits(Of(id).handEditRanges, documents[id].lines, generated[id].lines);
}

std::vector<SettingId> SkinReading::SettingsNotRead() const
{
    std::vector<SettingId> ids;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const ReadStatus status = readings[i].status;
        if (status != ReadStatus::Read && status != ReadStatus::FromFolderName)
            ids.push_back(static_cast<SettingId>(i));
    }
    return ids;
}

std::vector<SettingId> SkinReading::SettingsInConflict() const
{
    std::vector<SettingId> ids;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        if (readings[i].status == ReadStatus::Conflict)
            ids.push_back(static_cast<SettingId>(i));
    }
    return ids;
}

namespace {

// The tool's English for one problem: "<path> is missing" and the like.
std::string EnglishText(const ReadProblem& problem)
{
    const std::string path = problem.file.string();
    switch (problem.kind) {
    case ReadProblemKind::NotAFolder:
        return "it is not a folder";
    case ReadProblemKind::Missing:
        return path + " is missing";
    case ReadProblemKind::SymbolicLink:
        return path + " is a symbolic link, not a file";
    case ReadProblemKind::NotAFile:
        return path + " is not a file";
    case ReadProblemKind::CannotRead:
        return "Cannot read file " + path + ": " + std::strerror(problem.error);
    case ReadProblemKind::TooLarge:
        return path + " is larger than 1 MiB";
    case ReadProblemKind::ByteOrderMark:
        return path + " is not ISO-8859-2 text: it begins with a UTF-8 byte-order mark";
    case ReadProblemKind::ForeignByte:
        return path + " is not ISO-8859-2 text: byte " + Hex(problem.byte) + " on line " + std::to_string(problem.line);
    }
    return path;
}

std::string EnglishText(const fs::path& folder, const std::vector<ReadProblem>& problems)
{
    std::string text = folder.string() + " is not a skin: ";
    for (std::size_t i = 0; i < problems.size(); ++i)
        text += (i == 0 ? "" : "; ") + EnglishText(problems[i]);
    return text;
}

}  // namespace

SkinReadError::SkinReadError(fs::path folder, std::vector<ReadProblem> problems)
    : std::runtime_error(EnglishText(folder, problems)), folder_(std::move(folder)), problems_(std::move(problems))
{}

SkinReading ReadSkin(const fs::path& folder, const DocumentAddresses& addresses)
{
    return ReadSkin(folder, ReadWatch {}, addresses);
}

FoundDocuments ReadFoundDocuments(int folderFd, const fs::path& folder, const ReadWatch& watch)
{
    FoundDocuments found;
    std::string bytes;
    for (std::size_t i = 0; i < kDocumentCount; ++i) {
        SkinDocument& document = found.documents.documents[i];
        ReadProblem problem;
        std::optional<DocumentFile> file =
            ReadDocumentFile(folderFd, folder, document.name, Patterns()[i].size(), bytes, problem);
        if (!file) {
            found.problems[i] = std::move(problem);
            continue;
        }
        found.lineEnds[i] = file->lineEnds;
        found.stamp.documents[i] = file->fingerprint;
        document.lines = std::move(file->lines);
        Step(&watch, i + 1);
    }
    return found;
}

SkinReading ReadSkin(const fs::path& folder, const ReadWatch& watch, const DocumentAddresses& addresses)
{
    // Saves hold the folder exclusive: the documents read are those of one whole save. The
    // documents and pictures are looked up in the folder the lock opened, so each name is
    // looked up once and they come from the very folder locked.
    const posix::FolderLock lock(folder, kFolderLockWait, posix::FolderLock::Mode::Shared);
    const int folderFd = lock.FolderFd();
    if (folderFd < 0)
        throw SkinReadError(folder, {{ReadProblemKind::NotAFolder, folder}});

    FoundDocuments found = ReadFoundDocuments(folderFd, folder, watch);
    std::vector<ReadProblem> problems;
    for (std::optional<ReadProblem>& problem : found.problems) {
        if (problem)
            problems.push_back(std::move(*problem));
    }
    if (!problems.empty())
        throw SkinReadError(folder, std::move(problems));

    SkinReading reading = ReadFrom(std::move(found.documents), FolderName(folder), addresses, &watch);
    reading.pictureLinks = FindPictureLinks(folderFd, folder);
    reading.stamp = found.stamp;
    for (std::size_t i = 0; i < kDocumentCount; ++i)
        reading.perDocument[i].lineEnds = found.lineEnds[i];
    return reading;
}

SkinReading ReadDocuments(const SkinDocumentSet& documents, std::string skinName, const DocumentAddresses& addresses)
{
    return ReadFrom(documents, std::move(skinName), addresses);
}

std::array<std::vector<HandEdit>, kDocumentCount> FindHandEdits(const SkinDocumentSet& documents, const SkinSettings& settings,
                                                   const DocumentAddresses& addresses)
{
    SkinDocumentSet generated;
    ProgressLog log;
    RunGeneration(settings, generated, log, addresses);
    std::array<std::vector<HandEdit>, kDocumentCount> edits;
    for (std::size_t i = 0; i < kDocumentCount; ++i)
        edits[i] = ExpandedHandEdits(HandEditRangesOf(documents.documents[i].lines, generated.documents[i].lines, nullptr),
                                     documents.documents[i].lines, generated.documents[i].lines);
    return edits;
}

}  // namespace kelvora
