// Draws the wait window's clip: a turning ring of dots beside a track with marching blocks,
// 8 bits a pixel with one palette, written as an RLE8 AVI. Usage: mkclip <out.avi>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QVector>

#include "riff.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Renders a looping animation in memory and writes it as one AVI file. Each frame is painted in
// true colour, matched pixel by pixel to a shared 256-entry palette, then compressed to RLE8. All
// frames are encoded before any header is built, because the headers carry the size of the largest
// one. The painter, the index matcher, the encoder and the headers share the size constants, so a
// change of width or height reaches them all.
constexpr int kWidth = 272;
constexpr int kHeight = 48;
// Keep this a multiple of kDots: 24 frames turn the ring exactly twice, so the last frame leads
// into the first without a jump.
constexpr int kFrames = 24;
constexpr int kMicroSecPerFrame = 50000;
constexpr int kDots = 12;

const QColor kBack(236, 233, 216);  // index 0: the window's back colour replaces it
const QColor kGreen(0, 128, 0);
const QColor kTrack(120, 120, 120);

// Index 0 the background, then two ramps from it: to green and to the track's grey.
QVector<QRgb> makePalette()
{
    QVector<QRgb> pal;
    pal.push_back(kBack.rgb());
    auto ramp = [&](const QColor& to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            pal.push_back(qRgb(int(std::lround(kBack.red() + (to.red() - kBack.red()) * t)),
                               int(std::lround(kBack.green() + (to.green() - kBack.green()) * t)),
                               int(std::lround(kBack.blue() + (to.blue() - kBack.blue()) * t))));
        }
    };
    // Both ramps start one step away from the background, so 1 + 127 + 128 gives 256 entries. A
    // longer ramp would push indexes past what one byte holds.
    ramp(kGreen, 127);
    ramp(kTrack, 128);
    return pal;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QImage drawFrame(int n)
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(kBack);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // The ring: the head dot turns one place a frame, the others fade behind it.
    const QPointF centre(26, 24);
    const int head = n % kDots;
    for (int i = 0; i < kDots; ++i) {
        // Adding kDots keeps the remainder from going negative: with head 1, dot 11 gives (1 - 11
        // + 12) % 12 = 2, two places behind.
        const int behind = (head - i + kDots) % kDots;
        const double angle = 2 * std::numbers::pi * i / kDots - std::numbers::pi / 2;
        const QPointF at(centre.x() + 15 * std::cos(angle), centre.y() + 15 * std::sin(angle));
        // The fade stops at eight places behind, where the dot is still 15% green, so the tail
        // stays faintly visible.
        p.setBrush(mix(kGreen, kBack, std::min(1.0, behind / 8.0) * 0.85));
        p.drawEllipse(at, 3.6, 3.6);
    }

    // The track with four blocks marching through it, wrapping round.
    const QRectF track(56, 16, 208, 16);
    p.setPen(QPen(kTrack, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(Qt::NoPen);
    // Clips the blocks to the inside of the outline, so one that is wrapping round doesn't paint
    // over the border.
    p.setClipRect(track.adjusted(2, 2, -2, -2));
    const double step = track.width() / kFrames;
    for (int b = 0; b < 4; ++b) {
        // fmod keeps the sign of its first argument, so trailing blocks start negative. In frame 0
        // block 1 is at -13, which becomes 195 once the width is added.
        double offset = std::fmod((n - b * 1.5) * step, track.width());
        if (offset < 0)
            offset += track.width();
        const double x = track.left() + 3 + offset;
        // Each block is drawn a second time one track width to the left, so that a block running
        // off the right end shows at the left. At offset 203.67 the first copy starts at 262.67,
        // outside the clip, and the second covers 54.67 to 61.67, partly visible.
        for (double shift : {0.0, -track.width()}) {
            p.setBrush(mix(kGreen, kBack, 0.15 * b));
            p.drawRoundedRect(QRectF(x + shift, track.top() + 3, 7, track.height() - 6), 1.5, 1.5);
        }
    }
    return img;
}

QByteArray toIndexes(const QImage& img, const QVector<QRgb>& pal)
{
    QByteArray out(qsizetype(kWidth) * kHeight, '\0');
    for (int y = 0; y < kHeight; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            int best = 0, bestDist = 1 << 30;
            for (int i = 0; i < pal.size(); ++i) {
                const int dr = qRed(line[x]) - qRed(pal[i]), dg = qGreen(line[x]) - qGreen(pal[i]),
                          db = qBlue(line[x]) - qBlue(pal[i]);
                const int d = dr * dr + dg * dg + db * db;
                // The strict comparison lets the lowest index win a tie, and an untouched
                // background pixel matches index 0 exactly.
                if (d < bestDist) {
                    bestDist = d;
                    best = i;
                }
            }
            out[qsizetype(y) * kWidth + x] = char(best);
        }
    }
    return out;
}

// Every frame is a whole picture: runs of three or more, literals of three or more, shorter
// pieces as runs of one or two; rows bottom-up, each ended by an end-of-line escape.
QByteArray encodeRle8(const QByteArray& indexes)
{
    QByteArray out;
    for (int y = kHeight - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const uchar*>(indexes.constData()) + qsizetype(y) * kWidth;
        auto runAt = [&](int i) {
            // A run is capped at 255 because its count is one byte; a longer stretch continues as
            // another run.
            int r = 1;
            while (i + r < kWidth && r < 255 && row[i + r] == row[i])
                ++r;
            return r;
        };
        int i = 0;
        while (i < kWidth) {
            const int r = runAt(i);
            // Example: 5 5 5 5 7 8 9 at the end of a row becomes 04 05, then 00 03 07 08 09 00,
            // then the end-of-line pair 00 00.
            if (r >= 3) {
                out.append(char(r)).append(char(row[i]));
                i += r;
                continue;
            }
            int j = i;
            while (j < kWidth && j - i < 255 && runAt(j) < 3)
                ++j;
            const int n = j - i;
            // After a zero byte, the values 0, 1 and 2 are escapes (end of line, end of bitmap,
            // delta), so a literal needs at least three pixels.
            if (n >= 3) {
                out.append(char(0)).append(char(n));
                out.append(reinterpret_cast<const char*>(row + i), n);
                // Literals are padded to an even length, as RLE8 requires; the count still gives
                // the unpadded number of pixels.
                if (n & 1)
                    out.append(char(0));
            } else {
                for (int k = i; k < j; ++k)
                    out.append(char(1)).append(char(row[k]));
            }
            i = j;
        }
        out.append(char(0)).append(char(0));
    }
    out.append(char(0)).append(char(1));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    using riff::chunk, riff::list, riff::put16, riff::put32;
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkclip <out.avi>\n");
        return 2;
    }
    const QVector<QRgb> pal = makePalette();
    QList<QByteArray> frames;
    quint32 largest = 0;
    for (int n = 0; n < kFrames; ++n) {
        frames.push_back(encodeRle8(toIndexes(drawFrame(n), pal)));
        largest = std::max(largest, quint32(frames.back().size()));
    }

    QByteArray avih;
    put32(avih, kMicroSecPerFrame);
    // Upper bound on bytes per second: the largest frame times 20 frames.
    put32(avih, largest * (1000000 / kMicroSecPerFrame));
    put32(avih, 0);
    put32(avih, 0x10); // has an index
    put32(avih, kFrames);
    put32(avih, 0);
    put32(avih, 1);
    put32(avih, largest);
    put32(avih, kWidth);
    put32(avih, kHeight);
    for (int i = 0; i < 4; ++i)
        put32(avih, 0);

    QByteArray strh("vidsmrle", 8);
    put32(strh, 0);
    put16(strh, 0);
    put16(strh, 0);
    put32(strh, 0);
    put32(strh, 1);                              // scale
    put32(strh, 1000000 / kMicroSecPerFrame);    // rate
    put32(strh, 0);
    put32(strh, kFrames);
    put32(strh, largest);
    put32(strh, 0xFFFFFFFF);
    put32(strh, 0);
    put16(strh, 0);
    put16(strh, 0);
    put16(strh, kWidth);
    put16(strh, kHeight);

    QByteArray strf;
    put32(strf, 40);
    put32(strf, kWidth);
    // A positive height means bottom-up rows, matching the order in which encodeRle8 emits them.
    put32(strf, kHeight);
    put16(strf, 1);
    put16(strf, 8);
    put32(strf, 1); // RLE8
    put32(strf, quint32(kWidth * kHeight));
    put32(strf, 0);
    put32(strf, 0);
    put32(strf, quint32(pal.size()));
    put32(strf, 0);
    for (QRgb c : pal) {
        // Palette entries in a bitmap header are stored blue, green, red, zero, the reverse of the
        // usual order.
        strf.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
    }

    QByteArray movi, idx1;
    for (const QByteArray& f : frames) {
        idx1.append("00dc", 4);
        put32(idx1, 0x10); // key frame
        // Must be taken before the frame is appended: the offset is that of the frame's chunk
        // header, counted from the "movi" tag, whose four bytes make the first one 4.
        put32(idx1, quint32(4 + movi.size()));
        put32(idx1, quint32(f.size()));
        movi += chunk("00dc", f);
    }

    const QByteArray hdrl = list("hdrl", chunk("avih", avih) +
                                             list("strl", chunk("strh", strh) + chunk("strf", strf)));
    const QByteArray avi = list("AVI ", hdrl + list("movi", movi) + chunk("idx1", idx1), "RIFF");

    QFile out(QString::fromLocal8Bit(argv[1]));
    // A short write counts as failure too, since the returned length must equal the whole file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(avi) != avi.size()) {
        std::fprintf(stderr, "mkclip: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
