// zandril32-plant [FILE]: the plant window, opening FILE when given.
#include "plantwindow/PlantWindow.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* kUsage = R"(Usage: zandril32-plant [OPTION]... [FILE]
Open a plant file (TOML, as gasprops plant reads it) in a window: the plant solved, its flowsheet,
its exergy, T-Q and T-s figures, and the tables of its streams, components, totals and costs.
The file is watched and solved again whenever it is saved.

  -h, --help     show this help and exit
  -v, --version  show the version and exit

The window also takes the options of every Qt application, such as -platform NAME.
Its language follows the system's locale: Portuguese or English.
)";

} // namespace

int main(int argc, char* argv[]) {
    // Answered before any display is opened: a terminal, or help2man, may have none.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument == "-v" || argument == "--version") {
            std::printf("zandril32-plant (Zandril32) %s\n", ZANDRIL_VERSION);
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zandril32"));
    QApplication::setApplicationName(QStringLiteral("zandril32-plant"));
    QApplication::setApplicationVersion(QStringLiteral(ZANDRIL_VERSION));
    // The menu entry's name and icon, as the package installs them, for the desktop to match.
    QApplication::setDesktopFileName(QStringLiteral("zandril32-plant"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zandril32-plant")));
    plantwindow::useLanguage(QLocale::system());
    plantwindow::TPlantWindow window;
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.openFile(arguments.at(1));
    return application.exec();
}
