/*
 * Keeps one value per setting in an array indexed by id, each a variant whose held type follows
 * the type the setting table gives. The constructor feeds the table's default texts through the
 * same path that takes field text, which gives those slots their right type before the first read.
 * The typed setters check the table before they store, while the typed getters check what the
 * variant holds.
 */
#include "settings/SkinSettings.h"

#include "settings/NumberText.h"

#include <stdexcept>

namespace kelvora {
namespace {

std::size_t IndexOf(SettingId id)
{
    // The id is the array index itself, so ids must stay below kSettingCount.
    return static_cast<std::size_t>(id);
}

std::logic_error WrongType(SettingId id, const char* wanted)
{
    return std::logic_error("setting " + std::string(InfoOf(id).name) + " is not " + wanted);
}

}  // namespace

SkinSettings::SkinSettings()
{
    for (const SettingInfo& info : SettingTable())
        SetFromFieldText(info.id, info.defaultText);
}

// The reference points into values_, so a later change to this setting shows through it.
const std::string& SkinSettings::Text(SettingId id) const
{
    if (const auto* text = std::get_if<std::string>(&values_[IndexOf(id)]))
        return *text;
    throw WrongType(id, "a colour or text");
}

void SkinSettings::SetText(SettingId id, std::string value)
{
    const SettingType type = InfoOf(id).type;
    // Checked before the assignment, which would otherwise switch the variant to a string and make
    // a later Integer() or Flag() for this id throw.
    if (type != SettingType::Colour && type != SettingType::Text)
        throw WrongType(id, "a colour or text");
    values_[IndexOf(id)] = std::move(value);
}

std::int32_t SkinSettings::Integer(SettingId id) const
{
    if (const auto* number = std::get_if<std::int32_t>(&values_[IndexOf(id)]))
        return *number;
    throw WrongType(id, "an integer");
}

void SkinSettings::SetInteger(SettingId id, std::int32_t value)
{
    if (InfoOf(id).type != SettingType::Integer)
        throw WrongType(id, "an integer");
    values_[IndexOf(id)] = value;
}

bool SkinSettings::Flag(SettingId id) const
{
    if (const auto* flag = std::get_if<bool>(&values_[IndexOf(id)]))
        return *flag;
    throw WrongType(id, "a flag");
}

void SkinSettings::SetFlag(SettingId id, bool value)
{
    if (InfoOf(id).type != SettingType::Flag)
        throw WrongType(id, "a flag");
    values_[IndexOf(id)] = value;
}

void SkinSettings::SetFromFieldText(SettingId id, std::string_view fieldText)
{
    switch (InfoOf(id).type) {
    case SettingType::Colour:
    case SettingType::Text:
        values_[IndexOf(id)] = std::string(fieldText);
        return;
    case SettingType::Integer:
        values_[IndexOf(id)] = ReadNumberText(fieldText);
        return;
    case SettingType::Flag:
        // The match is exact: "1" or "True" throws before the store, so the old value stays.
        if (fieldText != "true" && fieldText != "false")
            throw std::invalid_argument("a flag takes \"true\" or \"false\"");
        values_[IndexOf(id)] = fieldText == "true";
        return;
    }
}

std::string SkinSettings::InsertionText(SettingId id) const
{
    const Value& value = values_[IndexOf(id)];
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return std::to_string(*number);
    return std::get<bool>(value) ? "%" : "";
}

}  // namespace kelvora
