// A tool of the build: render_artwork <picture> <drawing.svg>... [options]. pictures.txt explains the options.

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>
#include <stdexcept>

#include "font_strip.h"

namespace {

// What the command line asks for. A size or background that was not given stays invalid, and the
// renderers test for that; a font size of 0 means that drawings are wanted.
struct request {
    QString picture;
    QStringList drawings;
    QSize size;
    QColor background;
    bool gray = false;
    bool crisp = false;
    int font_size = 0;
};

[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

request parse(QStringList arguments) {
    if (arguments.size() < 2) fail("usage: render_artwork <picture> <drawing.svg>... [options]");
    request job{.picture = arguments.takeFirst()};
    for (const QString& word : arguments) {
        // All that follows the first equals sign, or nothing for a plain word such as gray.
        const QString value = word.section('=', 1);
        if (word.endsWith(".svg")) {
            job.drawings.append(word);
        } else if (word.startsWith("size=")) {
            // 32x16 gives 32 by 16. Where the second number is missing, as in size=32, it reads as
            // 0, and the test for an empty size rejects it.
            job.size = {value.section('x', 0, 0).toInt(), value.section('x', 1).toInt()};
            if (job.size.isEmpty()) fail("bad size " + value);
        } else if (word.startsWith("on=")) {
            job.background = QColor('#' + value);
            if (!job.background.isValid()) fail("bad colour " + value);
        } else if (word.startsWith("font=")) {
            job.font_size = value.toInt();
        } else if (word == "gray") {
            job.gray = true;
        } else if (word == "crisp") {
            job.crisp = true;
        } else {
            fail("unknown option " + word);
        }
    }
    if (job.drawings.isEmpty() && job.font_size <= 0) fail("no drawing for " + job.picture);
    // A gray picture keeps no alpha, so the drawing needs an opaque ground to lie on.
    if (job.gray && !job.background.isValid()) job.background = Qt::black;
    return job;
}

// Renders one drawing over the whole of the given size, on a transparent ground. A crisp drawing
// of 16 by 16 is rendered at 144 by 144, and the fast scaling then keeps one pixel of each 9 by 9
// block without blending, so that edges stay hard. With an enlargement of 1 the scaling changes
// nothing.
QImage render_drawing(const QString& file, QSize size, bool crisp) {
    QSvgRenderer drawing(file);
    if (!drawing.isValid()) fail("cannot read " + file);
    // The renderer always antialiases. Picking single pixels from a larger image undoes that.
    const int enlargement = crisp ? 9 : 1;
    QImage image(size * enlargement, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.render(&painter);
    painter.end();
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage render(const request& job) {
    if (job.font_size > 0) return render_font_strip(job.font_size);
    // The first drawing sets the cell for all of them, so three drawings of 16 by 16 make a strip
    // of 48 by 16. A file that can't be read has an empty default size and fails below.
    const QSize cell = job.size.isValid() ? job.size : QSvgRenderer(job.drawings.front()).defaultSize();
    if (cell.isEmpty()) fail("cannot read " + job.drawings.front());
    QImage strip(cell.width() * static_cast<int>(job.drawings.size()), cell.height(),
                 QImage::Format_ARGB32_Premultiplied);
    strip.fill(job.background.isValid() ? job.background : Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < job.drawings.size(); ++i) {
        painter.drawImage(i * cell.width(), 0, render_drawing(job.drawings[i], cell, job.crisp));
    }
    painter.end();
    if (job.gray) return strip.convertToFormat(QImage::Format_Grayscale8);
    // The writers below count on these formats: one byte a pixel for gray, three on a background,
    // and four with an alpha that is no longer premultiplied.
    return strip.convertToFormat(job.background.isValid() ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
}

int channels(const QImage& image) {
    return image.depth() / 8;
}

void write_rows(QDataStream& out, const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        // Goes row by row because QImage pads its rows to a multiple of four bytes: five RGB
        // pixels take 15 bytes here but 16 in memory.
        out.writeRawData(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * channels(image));
    }
}

// Uncompressed, with the bottom row first.
void write_tga(QDataStream& out, const QImage& image) {
    const bool gray = channels(image) == 1;
    const quint8 image_type = gray ? 3 : 2;
    const quint8 alpha_bits = image.hasAlphaChannel() ? 8 : 0;
    out << quint16(0) << image_type;
    out << quint32(0) << quint8(0) << quint32(0);  // no colour map, and the origin at 0, 0
    out << quint16(image.width()) << quint16(image.height()) << quint8(image.depth()) << alpha_bits;
    // TGA keeps blue before red, and an origin of 0 at the bottom left means that the lowest row
    // comes first.
    write_rows(out, (gray ? image : image.rgbSwapped()).mirrored());
}

// Uncompressed, in one strip: the header, the bits of each channel, the pixels, the directory.
void write_tiff(QDataStream& out, const QImage& image) {
    enum : quint16 { short_type = 3, long_type = 4 };
    struct tag {
        quint16 id, type;
        quint32 count, value;
    };
    constexpr quint32 bits_at = 8;
    // The header takes 8 bytes and the four channel depths after it another 8, so the pixels begin
    // at 16. Both offsets must follow any change to what is written before the pixels.
    constexpr quint32 pixels_at = 16;
    const quint32 samples = channels(image);
    const quint32 width = image.width();
    const quint32 height = image.height();
    const quint32 size = width * height * samples;

    // The tags must stay in ascending order of their numbers. A short value is written as four
    // bytes, which works because the stream is little-endian and the low bytes come first. One
    // sample fits its depth into the tag itself; three or four need the offset of the list.
    QList<tag> tags = {
        {256, long_type, 1, width},
        {257, long_type, 1, height},
        {258, short_type, samples, samples == 1 ? 8 : bits_at},
        {259, short_type, 1, 1},                       // no compression
        {262, short_type, 1, samples == 1 ? 1u : 2u},  // gray or RGB
        {273, long_type, 1, pixels_at},
        {277, short_type, 1, samples},
        {278, long_type, 1, height},  // rows in the strip
        {279, long_type, 1, size},
    };
    if (image.hasAlphaChannel()) tags.append({338, short_type, 1, 2});  // alpha, not premultiplied

    // The directory must begin at an even offset. A picture of 5 by 3 in RGB has 45 bytes, gets
    // one byte of padding, and has its directory at 16 + 45 + 1 = 62.
    out << quint8('I') << quint8('I') << quint16(42) << quint32(pixels_at + size + size % 2);
    for (int channel = 0; channel < 4; ++channel) out << quint16(8);
    write_rows(out, image);
    if (size % 2 != 0) out << quint8(0);
    out << quint16(tags.size());
    for (const tag& entry : tags) out << entry.id << entry.type << entry.count << entry.value;
    out << quint32(0);
}

// The drawing at its size and at twice that, for screens that scale, each kept as a PNG.
void write_ico(QDataStream& out, const request& job) {
    QList<QByteArray> pictures;
    QList<QSize> sizes;
    for (const int factor : {1, 2}) {
        request scaled = job;
        const QSize base = job.size.isValid() ? job.size : QSvgRenderer(job.drawings.front()).defaultSize();
        scaled.size = base * factor;
        // An icon's side can't exceed 256, so a drawing of 128 is kept at 128 and 256, but one of
        // 200 at 200 alone.
        if (scaled.size.width() > 256 || scaled.size.height() > 256) break;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!render(scaled).save(&buffer, "png")) fail("cannot make " + job.picture);
        pictures.append(bytes);
        sizes.append(scaled.size);
    }
    out << quint16(0) << quint16(1) << quint16(pictures.size());
    // The pictures follow the header of 6 bytes and an entry of 16 bytes for each. With two
    // pictures the first lies at 38, and if it has 900 bytes, the second lies at 938.
    quint32 offset = 6 + 16 * static_cast<quint32>(pictures.size());
    for (int i = 0; i < pictures.size(); ++i) {
        // A side of 256 is written as 0.
        out << quint8(sizes[i].width() % 256) << quint8(sizes[i].height() % 256) << quint8(0) << quint8(0);
        out << quint16(1) << quint16(32) << quint32(pictures[i].size()) << offset;
        offset += static_cast<quint32>(pictures[i].size());
    }
    for (const QByteArray& bytes : pictures) out.writeRawData(bytes.constData(), static_cast<int>(bytes.size()));
}

void write(const request& job) {
    const QString& path = job.picture;
    const QFileInfo target(path);
    QDir().mkpath(target.path());
    // The data goes to a temporary file that replaces the target on commit. If anything throws
    // before that, the previous picture stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) fail("cannot create " + path);
    QDataStream out(&file);
    // All three binary writers rely on this order, since QDataStream is big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    if (target.suffix() == "txt") {
        file.write(list_kerning_pairs(job.font_size));
    } else if (target.suffix() == "tga") {
        write_tga(out, render(job));
    } else if (target.suffix() == "ico") {
        write_ico(out, job);
    } else if (target.suffix() == "tif" || target.suffix() == "tiff") {
        write_tiff(out, render(job));
    } else if (!render(job).save(&file, qPrintable(target.suffix()))) {
        fail("unknown format of " + path);
    }
    if (!file.commit()) fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is made, which picks its platform then. Fonts need
    // that object, but a build machine may have no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");
    const QGuiApplication fonts(argc, argv);
    try {
        write(parse(QGuiApplication::arguments().mid(1)));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "render_artwork: %s\n", error.what());
        return 1;
    }
}
