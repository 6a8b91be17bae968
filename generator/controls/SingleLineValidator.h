#pragma once

#include <QValidator>

#include <cstddef>

namespace kelvora {

// Keeps a setting's field to what a setting takes: one line, as in the system's own
// single-line fields (text pasted into it ends at its first line break), no control
// character (an edit that would bring one in is refused) and no more than maxLength
// characters (a longer paste is cut there).
class SingleLineValidator : public QValidator {
    Q_OBJECT

public:
    SingleLineValidator(std::size_t maxLength, QObject* parent);

    State validate(QString& input, int& position) const override;

private:
    std::size_t maxLength_;
};

// The text up to its first line end, by the rule every setting follows (IsLineEnd); the
// whole text when it has none.
QString FirstLineOf(const QString& text);

}  // namespace kelvora
