#include "ModalBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

ShownBox describe(QWidget* modal) {
    ShownBox shown;
    shown.className = QString::fromLatin1(modal->metaObject()->className());
    shown.title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        shown.text = box->text();
        shown.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            shown.buttons.append(box->standardButton(button));
    }
    return shown;
}

void closeModal(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box && box->button(QMessageBox::Ok)) {
        box->button(QMessageBox::Ok)->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    } else {
        modal->close();
    }
}

} // namespace

std::vector<ShownBox> runClosingBoxes(const std::function<void()>& action) {
    std::vector<ShownBox> shown;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            shown.push_back(describe(modal));
            closeModal(modal);
        }
    });
    watcher.start();
    action();
    watcher.stop();
    return shown;
}
