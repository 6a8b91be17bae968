#pragma once

#include "check/Contrast.h"
#include "settings/SkinSettings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// A text colour and the background it is drawn on somewhere in the portal's pages.
struct ContrastPair {
    SettingId text;
    SettingId background;
    std::string_view where;  // the places it shows, in the window's words
    double fontPx;  // the smallest size the text has there
    bool bold;

    // Large text as accessibility guidelines count it: 24 px, or 18.66 px when bold.
    bool Large() const { return fontPx >= 24.0 || (bold && fontPx >= 18.66); }
    // The least contrast the text needs at the level.
    double Minimum(ContrastLevel level = ContrastLevel::AA) const;
};

// Every pair of the pages the documents make, each (text, background) once.
std::span<const ContrastPair> ContrastPairs();

enum class PairVerdict { Pass, Fail, NotRated };

struct RatedPair {
    const ContrastPair* pair;
    std::optional<double> ratio;  // unrounded; none when either value is no colour
    PairVerdict verdict;
};

enum class WarningKind {
    NotAColour,  // a style sheet cannot read the value as a colour
    Unsafe,  // the value could end its CSS rule or HTML attribute
};

std::string_view WarningKindText(WarningKind kind);

struct CheckWarning {
    WarningKind kind;
    SettingId setting;
    std::string value;

    bool operator==(const CheckWarning&) const = default;
};

// The check of one design: every pair rated, then the warnings in the order of the settings.
struct CheckReport {
    ContrastLevel level = ContrastLevel::AA;
    std::vector<RatedPair> pairs;
    std::vector<CheckWarning> warnings;

    // Every pair passes and nothing is warned of.
    bool Clean() const;
    std::vector<RatedPair> Failures() const;
};

// Rates every pair at the level and reads every colour setting. Warns only: the settings
// stay as they are.
CheckReport CheckSkin(const SkinSettings& settings, ContrastLevel level = ContrastLevel::AA);

}  // namespace kelvora
