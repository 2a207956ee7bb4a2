#include "ModalBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>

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

// Where runClosingBoxes collects the boxes of its action; null outside it.
std::vector<ShownBox>* expectedBoxes = nullptr;

void watch() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    ShownBox shown = describe(modal);
    if (expectedBoxes) {
        expectedBoxes->push_back(std::move(shown));
    } else {
        ADD_FAILURE() << "A dialog opened where no test expects one: " << shown.className.toStdString()
                      << " titled '" << shown.title.toStdString() << "' showing '" << shown.text.toStdString()
                      << "'";
    }
    closeModal(modal);
}

} // namespace

void startModalWatchdog() {
    static QTimer* watchdog = nullptr;
    if (watchdog)
        return;
    // A modal window runs its own event loop, in which this timer keeps firing.
    watchdog = new QTimer(qApp);
    watchdog->setInterval(5);
    QObject::connect(watchdog, &QTimer::timeout, &watch);
    watchdog->start();
}

std::vector<ShownBox> runClosingBoxes(const std::function<void()>& action) {
    startModalWatchdog();
    std::vector<ShownBox> shown;
    struct Collecting {
        explicit Collecting(std::vector<ShownBox>* into) : outer(std::exchange(expectedBoxes, into)) {}
        ~Collecting() { expectedBoxes = outer; }
        std::vector<ShownBox>* outer;
    } collecting(&shown);
    action();
    return shown;
}
