// Takes a picture of the plant window with a plant file open, once its solve has ended (solved,
// or its fault shown). With a third file, that file's text is then written over the plant file,
// as an editor saves it, and the picture taken once it is solved in turn: a fault over the last
// good results. Runs under an X server (scripts/plant-screenshots.sh uses Xvfb); the language
// follows the locale, as the program's does.
#include "plantwindow/PlantWindow.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <picture.png> <plant.toml> [<saved next.toml>]\n", argv[0]);
        return 2;
    }
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const QString plant = QString::fromLocal8Bit(argv[2]);
    QString next = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    QApplication application(argc, argv);
    plantwindow::useLanguage(QLocale::system());
    plantwindow::TPlantWindow window;
    // No window manager under Xvfb: the window takes the screen itself.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    QObject::connect(&window, &plantwindow::TPlantWindow::solveEnded, &window, [&] {
        if (!next.isEmpty()) {
            QFile::remove(plant);
            QFile::copy(next, plant);
            next.clear();
            return;
        }
        window.selectItem(QStringLiteral("component:CC"));
        QTimer::singleShot(700, &window, [&] {
            const QPixmap shot = window.screen()->grabWindow(window.winId());
            application.exit(shot.save(picture, "PNG") ? 0 : 1);
        });
    });
    QTimer::singleShot(300, &window, [&] { window.openFile(plant); });
    return application.exec();
}
