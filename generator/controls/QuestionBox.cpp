/*
 * Puts questions in modal message boxes and turns the button pressed into a bool or a SaveAnswer.
 * Each box treats leaving it without a choice as the answer that changes nothing: no or cancel.
 */
#include "generator/controls/QuestionBox.h"

#include "generator/controls/ErrorBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace kelvora {

bool QuestionBox::Ask(QWidget* owner, const QString& question)
{
    QMessageBox box(QMessageBox::Question, ErrorBoxCaption(), question, QMessageBox::Yes | QMessageBox::No, owner);
    // Otherwise Qt guesses the format, and a question holding something like a tag could be drawn
    // as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

SaveAnswer QuestionBox::AskToSave(QWidget* owner, const QString& question)
{
    QMessageBox box(QMessageBox::Warning, ErrorBoxCaption(), question, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    QPushButton* save = box.addButton(QStringLiteral("&Zapisz"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Nie zapisuj"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("&Anuluj"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // With buttons of its own the box's exec result names no standard button, so the pointers are
    // compared while the box, which owns them, still lives.
    if (box.clickedButton() == save)
        return SaveAnswer::Save;
    if (box.clickedButton() == discard)
        return SaveAnswer::Discard;
    // Escape and closing the window end here too, through the escape button.
    return SaveAnswer::Cancel;
}

bool QuestionBox::AskToReplace(QWidget* owner, const QString& question)
{
    QMessageBox box(QMessageBox::Warning, ErrorBoxCaption(), question, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    QPushButton* replace = box.addButton(QStringLiteral("&Zastąp"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("&Anuluj"), QMessageBox::RejectRole);
    replace->setObjectName(QStringLiteral("replace"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Someone else's work is lost only by a deliberate choice, never by Enter alone.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == replace;
}

}  // namespace kelvora
