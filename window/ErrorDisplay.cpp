#include "window/ErrorDisplay.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

QString applicationTitle(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).baseName();
    return name.left(1) + name.mid(1).toLower();
}

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void showErrorBox(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(QCoreApplication::applicationFilePath()),
                    errorBoxText(message), QMessageBox::Ok, parent);
    box.exec();
}

void runCommand(QWidget* window, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        showErrorBox(window, QString::fromUtf8(error.what()));
    }
}
