#pragma once

#include "generation/SkinDocument.h"
#include "templates/Template.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvora {

// How a document holds the values the templates insert.
enum class Escaping {
    None,  // style.css: as typed
    PhpSingleQuoted,  // functions.inc.php: inside single-quoted PHP strings
    CssLessThan,  // the page layouts: each "<" as the CSS escape "\3C "
};

// One kind of document of a skin: everything that tells the five apart.
struct DocumentKind {
    DocumentId id;
    std::string_view fileName;  // in the skin folder, and of its template
    Escaping escaping;
    std::string_view pageFile;  // the page a layout renders to ("index.html"); "" for no layout
    int editorTab;  // the place of its editor among the window's tabs, from 0

    constexpr bool IsPageLayout() const { return !pageFile.empty(); }
};

// The five kinds in the order of DocumentId, that is of generation and saving.
const std::array<DocumentKind, kDocumentCount>& DocumentKinds();

const DocumentKind& KindOf(DocumentId id);

// The document of a skin folder's file name, if it is one.
std::optional<DocumentId> FindDocument(std::string_view fileName);

// The three page layouts, in the order of DocumentId.
std::span<const DocumentId> PageLayouts();

// The parsed template a document is filled from, found by the document's file name.
const Template& TemplateOf(DocumentId id);

// A value as a document of this escaping holds it, and the way back from a document's text.
std::string Escaped(Escaping escaping, std::string_view value);
// Whether Escaped gives anything but value itself.
bool ChangedByEscaping(Escaping escaping, std::string_view value);
std::string Unescaped(Escaping escaping, std::string_view text);

}  // namespace kelvora
