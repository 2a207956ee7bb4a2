// Takes the documentation's picture of the window: the window as the program starts it, after one
// press of PROP with the initial texts. Runs under an X server (scripts/screenshot.sh uses Xvfb).
#include "window/Unitzandril32.h"

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <picture.png>\n", argv[0]);
        return 2;
    }
    const QString picture = QString::fromLocal8Bit(argv[1]);
    QApplication application(argc, argv);
    TFZANDRIL window;
    // Xvfb runs no window manager to carry out the maximizing: the window takes the screen itself,
    // as a manager would give it.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();

    // Let the window settle on the screen, press PROP as a click does, then take the picture from
    // the screen itself once the new texts are painted.
    QTimer::singleShot(500, &window, [&] {
        window.findChild<QPushButton*>(QStringLiteral("PROP"))->click();
        QTimer::singleShot(500, &window, [&] {
            const QPixmap shot = window.screen()->grabWindow(window.winId());
            application.exit(shot.save(picture, "PNG") ? 0 : 1);
        });
    });
    return application.exec();
}
