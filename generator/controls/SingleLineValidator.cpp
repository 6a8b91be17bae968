#include "generator/controls/SingleLineValidator.h"

#include "settings/LineEnd.h"
#include "settings/ValueRules.h"

namespace kelvora {
namespace {

bool HoldsControlCharacter(const QString& text)
{
    // Every control character is a single UTF-16 unit.
    for (const QChar unit : text) {
        if (IsControlCharacter(unit.unicode()))
            return true;
    }
    return false;
}

// The text cut after maxLength characters, a surrogate pair counting as one.
QString FirstCharacters(const QString& text, std::size_t maxLength)
{
    std::size_t characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isLowSurrogate())
            continue;
        if (++characters > maxLength)
            return text.left(i);
    }
    return text;
}

}  // namespace

QString FirstLineOf(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Every line end is a single UTF-16 unit, so units can be tested one by one.
        if (IsLineEnd(text[i].unicode()))
            return text.left(i);
    }
    return text;
}

SingleLineValidator::SingleLineValidator(std::size_t maxLength, QObject* parent)
    : QValidator(parent), maxLength_(maxLength)
{}

QValidator::State SingleLineValidator::validate(QString& input, int& position) const
{
    const QString kept = FirstCharacters(FirstLineOf(input), maxLength_);
    if (HoldsControlCharacter(kept))
        return Invalid;
    if (kept.size() != input.size()) {
        input = kept;
        position = std::min(position, static_cast<int>(input.size()));
    }
    return Acceptable;
}

}  // namespace kelvora
