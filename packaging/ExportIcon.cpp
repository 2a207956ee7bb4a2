// Writes the window's icon as a PNG of the given size for the desktop's icon theme, scaled by
// whole pixels so the 32 x 32 drawing stays sharp.
// Usage: ExportIcon <icon.xpm> <size> <out.png>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s icon.xpm size out.png\n", argv[0]);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    if (icon.isNull() || size <= 0) {
        std::fprintf(stderr, "cannot read %s or bad size %s\n", argv[1], argv[2]);
        return 1;
    }
    const QImage scaled = icon.scaled(size, size, Qt::KeepAspectRatio, Qt::FastTransformation);
    return scaled.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
