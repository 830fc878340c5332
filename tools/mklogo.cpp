// Draws the sample firm logo of a made-up shop, baza/ris/logo.gif: 500 x 80 pixels with a
// transparent background, in the program's greens, as the logo button's advice asks for. The
// drawing keeps to the left 370 pixels: the order header writes its date from pixel 380.
// Usage: mklogo <out.gif>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

#include <cstdio>

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 80;

const QColor kDark(0, 128, 0);    // the main window's own green
const QColor kLight(0, 192, 0);   // its title bars
const QColor kGrey(80, 80, 80);

// Index 0 transparent; then ramps from white to each colour, so that the smoothed edges
// drawn on white keep their shades on the white paper and header they are placed on.
QVector<QRgb> Palette()
{
    QVector<QRgb> pal{qRgb(255, 255, 255)};
    for (const QColor& to : {kDark, kLight, kGrey})
        for (int i = 1; i <= 16; ++i) {
            const double t = i / 16.0;
            pal.push_back(qRgb(int(255 + (to.red() - 255) * t), int(255 + (to.green() - 255) * t),
                               int(255 + (to.blue() - 255) * t)));
        }
    while (pal.size() < 256)
        pal.push_back(qRgb(255, 255, 255));
    return pal;
}

int Nearest(const QVector<QRgb>& pal, QRgb c)
{
    int best = 0, dist = 1 << 30;
    for (int i = 0; i < pal.size(); ++i) {
        const int dr = qRed(pal[i]) - qRed(c), dg = qGreen(pal[i]) - qGreen(c),
                  db = qBlue(pal[i]) - qBlue(c);
        const int d = dr * dr + dg * dg + db * db;
        if (d < dist) {
            dist = d;
            best = i;
        }
    }
    return best;
}

QImage Draw()
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A chip: a light square with a dark core and pins on its four sides.
    const QRectF chip(14, 14, 52, 52);
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey);
    for (int k = 0; k < 5; ++k) {
        const double at = chip.left() + 7 + k * 9.5;
        p.drawRect(QRectF(at, chip.top() - 8, 4, 8));
        p.drawRect(QRectF(at, chip.bottom(), 4, 8));
        p.drawRect(QRectF(chip.left() - 8, at, 8, 4));
        p.drawRect(QRectF(chip.right(), at, 8, 4));
    }
    p.setBrush(kLight);
    p.drawRoundedRect(chip, 6, 6);
    p.setBrush(kDark);
    p.drawRoundedRect(chip.adjusted(10, 10, -10, -10), 3, 3);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(34, 33), QPointF(46, 33));
    p.drawLine(QPointF(34, 40), QPointF(46, 40));
    p.drawLine(QPointF(34, 47), QPointF(42, 47));

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(29);
    name.setBold(true);
    p.setFont(name);
    p.setPen(kDark);
    p.drawText(QPointF(86, 42), QStringLiteral("Пиксель и Бит"));
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(13);
    p.setFont(line);
    p.setPen(kGrey);
    p.drawText(QPointF(87, 67), QStringLiteral("компьютеры · комплектующие · сервис"));
    p.setPen(QPen(kLight, 3));
    p.drawLine(QPointF(86, 50), QPointF(362, 50));
    p.end();
    return img;
}

// GIF's variable-length LZW, codes packed from the low bit.
QByteArray Lzw(const QByteArray& pixels)
{
    constexpr int kMinBits = 8, kClear = 256, kEnd = 257;
    QByteArray out;
    quint32 acc = 0;
    int accBits = 0, bits = kMinBits + 1, next = kEnd + 1;
    const auto put = [&](int code) {
        acc |= quint32(code) << accBits;
        accBits += bits;
        while (accBits >= 8) {
            out += char(acc & 0xff);
            acc >>= 8;
            accBits -= 8;
        }
    };
    QHash<quint32, int> dict;   // (prefix code << 8 | byte) -> code
    put(kClear);
    int prefix = -1;
    for (char ch : pixels) {
        const int c = uchar(ch);
        if (prefix < 0) {
            prefix = c;
            continue;
        }
        const quint32 key = quint32(prefix) << 8 | quint32(c);
        const auto it = dict.constFind(key);
        if (it != dict.constEnd()) {
            prefix = *it;
            continue;
        }
        put(prefix);
        if (next < 4096) {
            dict.insert(key, next++);
            if (next > (1 << bits) && bits < 12)
                ++bits;
        } else {
            put(kClear);
            dict.clear();
            next = kEnd + 1;
            bits = kMinBits + 1;
        }
        prefix = c;
    }
    if (prefix >= 0)
        put(prefix);
    put(kEnd);
    if (accBits > 0)
        out += char(acc & 0xff);
    return out;
}

void Le16(QByteArray& b, int v)
{
    b += char(v & 0xff);
    b += char((v >> 8) & 0xff);
}

QByteArray Gif(const QImage& img)
{
    const QVector<QRgb> pal = Palette();
    QByteArray pixels;
    pixels.reserve(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels += char(Nearest(pal, img.pixel(x, y)));

    QByteArray g("GIF89a");
    Le16(g, kWidth);
    Le16(g, kHeight);
    g += char(0xF7);   // a global table of 256 colours
    g += char(0);
    g += char(0);
    for (QRgb c : pal) {
        g += char(qRed(c));
        g += char(qGreen(c));
        g += char(qBlue(c));
    }
    // Colour 0, the white around the drawing, is transparent.
    g += QByteArray::fromHex("21f9040100000000");
    g += char(0x2C);
    Le16(g, 0);
    Le16(g, 0);
    Le16(g, kWidth);
    Le16(g, kHeight);
    g += char(0);
    g += char(8);
    const QByteArray data = Lzw(pixels);
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray chunk = data.mid(at, 255);
        g += char(chunk.size());
        g += chunk;
    }
    g += char(0);
    g += char(0x3B);
    return g;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mklogo <out.gif>\n");
        return 2;
    }
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly) || f.write(Gif(Draw())) < 0)
        return 1;
    return 0;
}
