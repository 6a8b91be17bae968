/*
 * Keeps one constant table that ties each document to its file name, escaping, page and editor
 * tab, and answers lookups from it by id or by name. Templates are matched to documents through
 * the same file names, once, on first use. Escaped and Unescaped turn a value into a document's
 * form and back, while ChangedByEscaping lets a caller skip the copy when nothing would change.
 */
#include "generation/DocumentKind.h"

namespace kelvora {
namespace {

constexpr std::array<DocumentKind, kDocumentCount> kKinds {{
    {DocumentId::FunctionsInc, "functions.inc.php", Escaping::PhpSingleQuoted, "", 3},
    {DocumentId::Index, "index.php", Escaping::CssLessThan, "index.html", 0},
    {DocumentId::Normal, "normal.php", Escaping::CssLessThan, "normal.html", 1},
    {DocumentId::NoMenu, "no_menu.php", Escaping::CssLessThan, "no_menu.html", 2},
    {DocumentId::Style, "style.css", Escaping::None, "", 4},
}};

// KindOf uses the id as an index, so a row out of place would return another document's kind.
constexpr bool InIdOrder()
{
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (static_cast<std::size_t>(kKinds[i].id) != i)
            return false;
    }
    return true;
}
static_assert(InIdOrder(), "the document kinds must follow the order of DocumentId");

// The array has room for exactly three: a fourth layout would fail to compile here, and a missing
// one would leave a FunctionsInc entry at the end.
constexpr std::array kPageLayouts = [] {
    std::array<DocumentId, 3> layouts {};
    std::size_t count = 0;
    for (const DocumentKind& kind : kKinds) {
        if (kind.IsPageLayout())
            layouts[count++] = kind.id;
    }
    return layouts;
}();

// The blank ends the CSS escape; without it, "<a" would give "\3Ca", where the "a" reads as
// another hex digit.
constexpr std::string_view kCssLessThan = "\\3C ";

}  // namespace

const std::array<DocumentKind, kDocumentCount>& DocumentKinds()
{
    return kKinds;
}

const DocumentKind& KindOf(DocumentId id)
{
    return kKinds[static_cast<std::size_t>(id)];
}

std::optional<DocumentId> FindDocument(std::string_view fileName)
{
    for (const DocumentKind& kind : kKinds) {
        if (kind.fileName == fileName)
            return kind.id;
    }
    return std::nullopt;
}

const Template& TemplateOf(DocumentId id)
{
    // Templates with unknown names are passed over. If a document has none, the throw leaves this
    // static unset, so the next call tries again.
    static const std::array<const Template*, kDocumentCount> kTemplates = [] {
        std::array<const Template*, kDocumentCount> found {};
        for (const Template& parsed : DocumentTemplates()) {
            if (const std::optional<DocumentId> document = FindDocument(parsed.fileName))
                found[static_cast<std::size_t>(*document)] = &parsed;
        }
        for (const Template* parsed : found) {
            if (parsed == nullptr)
                throw TemplateError("a document has no embedded template");
        }
        return found;
    }();
    return *kTemplates[static_cast<std::size_t>(id)];
}

std::span<const DocumentId> PageLayouts()
{
    return kPageLayouts;
}

std::string Escaped(Escaping escaping, std::string_view value)
{
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        if (escaping == Escaping::PhpSingleQuoted && (c == '\\' || c == '\''))
            escaped += '\\';
        if (escaping == Escaping::CssLessThan && c == '<')
            escaped += kCssLessThan;
        else
            escaped += c;
    }
    return escaped;
}

// One search of the value for each character the escaping changes: find_first_of would
// search those characters once for every character of the value.
bool ChangedByEscaping(Escaping escaping, std::string_view value)
{
    switch (escaping) {
    case Escaping::None:
        return false;
    case Escaping::PhpSingleQuoted:
        return value.find('\\') != std::string_view::npos || value.find('\'') != std::string_view::npos;
    case Escaping::CssLessThan:
        return value.find('<') != std::string_view::npos;
    }
    // Reached only by a value outside the enumerators; true sends the caller to Escaped, which
    // copies such text unchanged.
    return true;
}

std::string Unescaped(Escaping escaping, std::string_view text)
{
    std::string value;
    value.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash before any other character, or at the very end, stands for itself and is
        // kept.
        if (escaping == Escaping::PhpSingleQuoted && text[i] == '\\' && i + 1 < text.size()
            && (text[i + 1] == '\\' || text[i + 1] == '\'')) {
            // The pair is consumed together, so \\\' gives \' and the second backslash starts no
            // new escape.
            ++i;
        } else if (escaping == Escaping::CssLessThan && text.substr(i).starts_with(kCssLessThan)) {
            value += '<';
            // The loop adds the last step: 3 here and 1 there pass the four characters.
            i += kCssLessThan.size() - 1;
            continue;
        }
        value += text[i];
    }
    return value;
}

}  // namespace kelvora
