#pragma once

#include "check/SkinCheck.h"
#include "design/BrandDesign.h"
#include "design/ContrastRepair.h"

#include <QString>

#include <cstddef>

namespace kelvora {

// The window's Polish for the rows of the check beside the preview and for the proposals.

// A pair hard to read: its ratio, the ratio it needs, where it shows and its two fields.
QString FailingPairText(const RatedPair& rated);
// A value that is no colour or could break out of its rule, with its field.
QString CheckWarningText(const CheckWarning& warning);
// A colour a contrast repair would change: its field, the old and new value, what it mends.
QString RepairChangeText(const ContrastChange& change);
// What a proposal is, in the bar above "Przyjmij" and "Odrzuć".
QString RepairProposalCaption(std::size_t changes);
QString DesignProposalCaption(const DesignRequest& design);
// "1 kolor", "3 kolory", "5 kolorów": the Polish plural after a number.
QString Counted(std::size_t count, const QString& one, const QString& few, const QString& many);

}  // namespace kelvora
