#include "drawing/Painter.h"

#include "figures/Svg.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHashSeed>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace drawing {

namespace {

using figures::TPoint;

QColor qColour(figures::TColour c) {
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (c & 0xFFFFFFu)));
}

QPainterPath qPath(const std::vector<TPoint>& points, bool closed) {
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    if (closed)
        path.closeSubpath();
    return path;
}

QPen qPen(const figures::TStroke& stroke) {
    QPen pen(qColour(stroke.colour), stroke.width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const auto dashes = figures::dashPattern(stroke);
    if (!dashes.empty()) {
        // Qt counts dashes in pen widths.
        QList<qreal> pattern;
        for (double d : dashes)
            pattern.append(d / stroke.width);
        pen.setDashPattern(pattern);
    }
    return pen;
}

void paintPath(QPainter& painter, const figures::TPath& path) {
    const auto head = path.arrow ? figures::arrowHead(path) : std::vector<TPoint>{};
    painter.setPen(path.stroke ? qPen(*path.stroke) : QPen(Qt::NoPen));
    painter.setBrush(path.fill ? QBrush(qColour(*path.fill)) : QBrush(Qt::NoBrush));
    painter.drawPath(qPath(head.empty() ? path.points : figures::arrowShaft(path), path.closed));
    if (!head.empty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(qColour(path.stroke ? path.stroke->colour : 0));
        painter.drawPath(qPath(head, true));
    }
}

// Text is set at a large pixel size and scaled down to the scene's points, so that it is the same
// on every device whatever its resolution, without hinting or kerning (as textWidth measures it).
constexpr double kTextPixels = 100;

void paintText(QPainter& painter, const figures::TText& text) {
    QFont font(QString::fromUtf8(figures::kFontFamily));
    font.setPixelSize(static_cast<int>(kTextPixels));
    font.setBold(text.bold);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QString string = QString::fromUtf8(text.text.data(), static_cast<qsizetype>(text.text.size()));
    const double width = QFontMetricsF(font).horizontalAdvance(string);
    const double offset = text.anchor == figures::TAnchor::start    ? 0
                          : text.anchor == figures::TAnchor::middle ? -width / 2
                                                                    : -width;
    painter.save();
    painter.translate(text.at.x, text.at.y);
    painter.rotate(-text.angle); // anticlockwise on the page, y downwards
    painter.scale(text.size / kTextPixels, text.size / kTextPixels);
    painter.setFont(font);
    painter.setPen(qColour(text.colour));
    painter.drawText(QPointF(offset, 0), string);
    painter.restore();
}

void writeBytes(const std::filesystem::path& path, const QByteArray& bytes) {
    std::ofstream out(path, std::ios::binary);
    if (!out)
        throw std::runtime_error("cannot write '" + path.string() + "': " + std::strerror(errno));
    out.write(bytes.constData(), bytes.size());
    out.close();
    if (!out)
        throw std::runtime_error("cannot write '" + path.string() + "'");
}

// 2 pixels per point, 144 dpi: sharp on a screen, small enough for a page.
constexpr double kPixelsPerPoint = 2;

QByteArray pngBytes(const figures::TScene& scene) {
    QImage image(static_cast<int>(std::ceil(scene.width * kPixelsPerPoint)),
                 static_cast<int>(std::ceil(scene.height * kPixelsPerPoint)), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::lround(72 * kPixelsPerPoint / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&image);
        painter.scale(kPixelsPerPoint, kPixelsPerPoint);
        paintScene(painter, scene);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Qt writes the time into a PDF (its creation date) and a random document id into its metadata:
// the metadata are ours, and the date is overwritten, byte for byte so that the offsets of the
// file's cross-reference table stay right.
const char* const kXmpMetadata =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
    "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>\n"
    "<dc:creator><rdf:Seq><rdf:li>gasprops</rdf:li></rdf:Seq></dc:creator>\n"
    "</rdf:Description>\n"
    "</rdf:RDF>\n"
    "</x:xmpmeta>\n"
    "<?xpacket end='w'?>";

void fixCreationDate(QByteArray& bytes) {
    const QByteArray key = "/CreationDate (D:";
    for (qsizetype at = bytes.indexOf(key); at >= 0; at = bytes.indexOf(key, at + 1)) {
        const qsizetype start = at + key.size();
        const qsizetype end = bytes.indexOf(')', start);
        if (end < 0)
            break;
        // D:YYYYMMDDHHmmSS and whatever zone follows, each digit a 0 but the month's and day's.
        for (qsizetype i = start; i < end; ++i)
            if (bytes[i] >= '0' && bytes[i] <= '9')
                bytes[i] = '0';
        if (end - start >= 8) {
            bytes[start + 5] = '1'; // January
            bytes[start + 7] = '1'; // the first
            bytes[start + 0] = '2'; // of 2000
        }
    }
}

// Qt's PDF engine writes the fonts in the order of a hash table, which follows the process's random
// hash seed: the seed is fixed while the PDF is written, and random again after.
class TDeterministicHashes {
public:
    TDeterministicHashes() { QHashSeed::setDeterministicGlobalSeed(); }
    ~TDeterministicHashes() { QHashSeed::resetRandomGlobalSeed(); }
    TDeterministicHashes(const TDeterministicHashes&) = delete;
    TDeterministicHashes& operator=(const TDeterministicHashes&) = delete;
};

QByteArray pdfBytes(const figures::TScene& scene) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        const TDeterministicHashes deterministic;
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("gasprops"));
        writer.setTitle(QString::fromStdString(scene.title));
        writer.setDocumentXmpMetadata(kXmpMetadata);
        writer.setResolution(72); // a device unit is a point
        writer.setPageSize(
            QPageSize(QSizeF(scene.width, scene.height), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        paintScene(painter, scene);
    }
    buffer.close();
    fixCreationDate(bytes);
    return bytes;
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

void paintScene(QPainter& painter, const figures::TScene& scene) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto& shape : scene.shapes) {
        if (const auto* path = std::get_if<figures::TPath>(&shape))
            paintPath(painter, *path);
        else
            paintText(painter, std::get<figures::TText>(shape));
    }
    painter.restore();
}

void writeFigure(const figures::TScene& scene, const std::filesystem::path& path) {
    const std::string extension = lowered(path.extension().string());
    // An image or a page has a size: the figure of nothing is refused rather than written empty.
    if ((extension == ".png" || extension == ".pdf") && !(scene.width > 0 && scene.height > 0))
        throw std::runtime_error("cannot write '" + path.string() + "': the figure is empty");
    if (extension == ".svg") {
        const std::string text = figures::svgText(scene);
        writeBytes(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    } else if (extension == ".png") {
        writeBytes(path, pngBytes(scene));
    } else if (extension == ".pdf") {
        writeBytes(path, pdfBytes(scene));
    } else {
        throw std::runtime_error("cannot write '" + path.string() +
                                 "': a figure is written as .svg, .png or .pdf");
    }
}

} // namespace drawing
