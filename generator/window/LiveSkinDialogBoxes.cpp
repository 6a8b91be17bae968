/*
 * Asks the user two modal questions and returns each answer as a bool. Both functions build their
 * box on the stack, block in exec() until it closes, and make the refusing button the default.
 * True comes back only when the affirmative choice was made.
 */
#include "generator/window/LiveSkinDialogBoxes.h"

#include "generator/controls/ErrorBox.h"
#include "generator/words/LiveSkinWords.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kelvora {

bool LiveSkinDialogBoxes::ConfirmChanges(QWidget* owner, const PublishChanges& changes)
{
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("publishChanges"));
    dialog.setWindowTitle(QStringLiteral("Co się zmieni"));
    dialog.resize(760, 560);
    auto* layout = new QVBoxLayout(&dialog);
    auto* summary = new QLabel(ChangesSummary(changes), &dialog);
    summary->setObjectName(QStringLiteral("changesSummary"));
    summary->setWordWrap(true);
    // Left to itself, a QLabel guesses the format from the text, and a summary that looks like
    // markup would be rendered instead of shown as written.
    summary->setTextFormat(Qt::PlainText);
    layout->addWidget(summary);
    auto* view = new QTextBrowser(&dialog);
    view->setObjectName(QStringLiteral("changesView"));
    view->setAccessibleName(QStringLiteral("Co się zmieni na serwerze"));
    // Otherwise a clicked link would make the browser load its target in place of the list of
    // changes.
    view->setOpenLinks(false);
    view->setHtml(ChangesHtml(changes));
    layout->addWidget(view, 1);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* publish = buttons->addButton(QStringLiteral("&opublikuj"), QDialogButtonBox::AcceptRole);
    publish->setObjectName(QStringLiteral("confirmPublish"));
    publish->setAccessibleName(QStringLiteral("opublikuj te zmiany na serwerze"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("&anuluj"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelChanges"));
    cancel->setAccessibleName(QStringLiteral("anuluj publikację"));
    // Nothing goes on a server by a stray Enter.
    cancel->setDefault(true);
    // The box only turns button roles into these signals; without the connections a click would
    // not end exec().
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Escape and closing the window reject the dialog as well, so they count as a refusal.
    return dialog.exec() == QDialog::Accepted;
}

bool LiveSkinDialogBoxes::OpenChangedLive(QWidget* owner, const QString& question)
{
    QMessageBox box(QMessageBox::Question, ErrorBoxCaption(), question, QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("liveChangedQuestion"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* open = box.addButton(QStringLiteral("Otwórz nową wersję"), QMessageBox::YesRole);
    open->setAccessibleName(QStringLiteral("otwórz nową wersję skórki z serwera"));
    QPushButton* keep = box.addButton(QStringLiteral("Nie otwieraj"), QMessageBox::NoRole);
    keep->setAccessibleName(QStringLiteral("nie otwieraj, zostaw skórkę w oknie"));
    // As the only button with NoRole it also serves as the escape button, so dismissing the box
    // gives false.
    box.setDefaultButton(keep);
    box.exec();
    // With buttons added by text, the value exec() returns doesn't name a standard button, so the
    // clicked pointer is compared instead.
    return box.clickedButton() == open;
}

}  // namespace kelvora
