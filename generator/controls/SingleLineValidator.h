#pragma once

#include <QValidator>

namespace kelvora {

// Keeps a single-line field to one line: text pasted into it ends at its first line break,
// as in the system's own single-line fields, so no setting can add lines to a document.
class SingleLineValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};

// The text up to its first line end, by the rule every setting follows (IsLineEnd); the
// whole text when it has none.
QString FirstLineOf(const QString& text);

}  // namespace kelvora
