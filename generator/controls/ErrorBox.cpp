#include "generator/controls/ErrorBox.h"

#include "generation/BuildConstants.h"

#include <QMessageBox>

namespace kelvora {

ErrorBox::ErrorBox(QWidget* owner) : owner_(owner) {}

void ErrorBox::ShowError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, ErrorBoxCaption(), ErrorBoxText(text), QMessageBox::Ok, owner_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString ErrorBoxText(const QString& error)
{
    if (error.isEmpty() || error.back() <= QLatin1Char('.'))
        return error;
    return error + QLatin1Char('.');
}

QString ErrorBoxCaption()
{
    // Fixed rather than read from the application: Qt's display name falls back to the
    // executable's file name, which is not the title.
    return QString::fromUtf8(build::kProgramName);
}

}  // namespace kelvora
