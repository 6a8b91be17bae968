#include "generator/controls/SingleLineValidator.h"

#include "settings/LineEnd.h"

namespace kelvora {

QString FirstLineOf(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Every line end is a single UTF-16 unit, so units can be tested one by one.
        if (IsLineEnd(text[i].unicode()))
            return text.left(i);
    }
    return text;
}

QValidator::State SingleLineValidator::validate(QString& input, int& position) const
{
    const QString firstLine = FirstLineOf(input);
    if (firstLine.size() != input.size()) {
        input = firstLine;
        position = std::min(position, static_cast<int>(input.size()));
    }
    return Acceptable;
}

}  // namespace kelvora
