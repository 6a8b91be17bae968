#include "generator/controls/QuestionBox.h"

#include "generator/controls/ErrorBox.h"

#include <QMessageBox>

namespace kelvora {

bool QuestionBox::Ask(QWidget* owner, const QString& question)
{
    QMessageBox box(QMessageBox::Question, ErrorBoxCaption(), question, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace kelvora
