#include "generator/controls/SingleLineValidator.h"

namespace kelvora {

QString FirstLineOf(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029' || c == u'\u0085')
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
