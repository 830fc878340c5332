#include "platform/clipplayer.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace vendaro {

namespace {

constexpr int kMaxSide = 4096;
// Decoded frames are kept whole; a clip that would need more is cut here.
constexpr qint64 kMaxDecodedBytes = 64LL * 1024 * 1024;
constexpr int kDefaultIntervalMs = 100;
constexpr int kMinIntervalMs = 10;
constexpr int kMaxIntervalMs = 10000;

constexpr quint32 fourcc(const char (&s)[5])
{
    return quint32(uchar(s[0])) | quint32(uchar(s[1])) << 8 | quint32(uchar(s[2])) << 16 |
           quint32(uchar(s[3])) << 24;
}

struct Bytes {
    const uchar* p = nullptr;
    qsizetype n = 0;

    quint32 u32(qsizetype at) const
    {
        if (at < 0 || at + 4 > n)
            return 0;
        return quint32(p[at]) | quint32(p[at + 1]) << 8 | quint32(p[at + 2]) << 16 |
               quint32(p[at + 3]) << 24;
    }
    quint16 u16(qsizetype at) const
    {
        if (at < 0 || at + 2 > n)
            return 0;
        return quint16(p[at] | p[at + 1] << 8);
    }
    Bytes sub(qsizetype at, qsizetype len) const
    {
        if (at < 0 || at > n)
            return {};
        return {p + at, std::min(len, n - at)};
    }
};

struct Chunk {
    quint32 id = 0;
    quint32 listType = 0; // for RIFF and LIST
    Bytes body;           // for a list: what follows its type
};

// The chunks of one level. A list cut short is kept with what it holds; any other chunk cut
// short ends the level, since its data are incomplete.
template <class F> void forEachChunk(Bytes level, F&& f)
{
    qsizetype at = 0;
    while (at + 8 <= level.n) {
        const quint32 id = level.u32(at);
        const qint64 size = level.u32(at + 4);
        const qsizetype dataAt = at + 8;
        const bool isList = id == fourcc("LIST") || id == fourcc("RIFF");
        if (dataAt + size > level.n && !isList)
            return;
        Chunk c;
        c.id = id;
        if (isList) {
            if (size < 4 || dataAt + 4 > level.n)
                return;
            c.listType = level.u32(dataAt);
            c.body = level.sub(dataAt + 4, size - 4);
        } else {
            c.body = level.sub(dataAt, size);
        }
        f(c);
        at = dataAt + size + (size & 1);
    }
}

struct Format {
    int width = 0;
    int height = 0; // negative: rows stored top-down
    bool rle = false;
    QVector<QRgb> palette;
};

std::optional<Format> readFormat(Bytes strf)
{
    const quint32 headerSize = strf.u32(0);
    if (strf.n < 40 || headerSize < 40 || headerSize > strf.n)
        return std::nullopt;
    Format f;
    f.width = int(qint32(strf.u32(4)));
    f.height = int(qint32(strf.u32(8)));
    const int bits = strf.u16(14);
    const quint32 compression = strf.u32(16);
    quint32 colours = strf.u32(32);
    if (bits != 8 || (compression != 0 && compression != 1))
        return std::nullopt;
    f.rle = compression == 1;
    if (f.width < 1 || f.width > kMaxSide || f.height == 0 || f.height < -kMaxSide ||
        f.height > kMaxSide || (f.rle && f.height < 0))
        return std::nullopt;
    if (colours == 0 || colours > 256)
        colours = 256;
    // Entries past the end of the header read as black, so every index has a colour.
    f.palette.fill(qRgb(0, 0, 0), 256);
    for (quint32 i = 0; i < colours; ++i) {
        const qsizetype at = headerSize + 4 * qsizetype(i);
        if (at + 4 > strf.n)
            break;
        f.palette[int(i)] = qRgb(strf.p[at + 2], strf.p[at + 1], strf.p[at]);
    }
    return f;
}

// Runs of (count, index); escapes 0: end of line, 1: end of picture, 2: move by (dx, dy),
// 3..255: that many literal indexes padded to a word. Pixels not written keep the previous
// frame's. `rows` are top-down; the picture is bottom-up.
void decodeRle8(Bytes in, int w, int h, uchar* rows)
{
    int x = 0, y = 0; // y counts from the bottom row
    auto put = [&](uchar v) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            rows[qsizetype(h - 1 - y) * w + x] = v;
        ++x;
    };
    qsizetype at = 0;
    while (at + 2 <= in.n && y < h) {
        const int count = in.p[at];
        const int value = in.p[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count && x < w; ++i)
                put(uchar(value));
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (at + 2 > in.n)
                return;
            x += in.p[at];
            y += in.p[at + 1];
            at += 2;
        } else {
            const qsizetype end = std::min(at + value, in.n);
            for (qsizetype i = at; i < end; ++i)
                put(in.p[i]);
            at += value + (value & 1);
        }
    }
}

bool decodePlain(Bytes in, int w, int h, bool bottomUp, uchar* rows)
{
    const qsizetype stride = (qsizetype(w) + 3) & ~qsizetype(3);
    if (in.n < stride * h)
        return false;
    for (int r = 0; r < h; ++r) {
        const int target = bottomUp ? h - 1 - r : r;
        std::memcpy(rows + qsizetype(target) * w, in.p + stride * r, size_t(w));
    }
    return true;
}

QImage toImage(const QByteArray& rows, int w, int h, const QVector<QRgb>& palette)
{
    QImage img(w, h, QImage::Format_Indexed8);
    if (img.isNull())
        return img;
    for (int r = 0; r < h; ++r)
        std::memcpy(img.scanLine(r), rows.constData() + qsizetype(r) * w, size_t(w));
    img.setColorTable(palette);
    return img;
}

int intervalMs(quint32 microSecPerFrame, quint32 scale, quint32 rate)
{
    double us = microSecPerFrame;
    if (us <= 0 && scale > 0 && rate > 0)
        us = 1e6 * double(scale) / double(rate);
    if (us <= 0)
        return kDefaultIntervalMs;
    return int(std::clamp(std::lround(us / 1000.0), long(kMinIntervalMs), long(kMaxIntervalMs)));
}

} // namespace

std::optional<AviClip> ReadAviClip(const QByteArray& data)
{
    const Bytes file{reinterpret_cast<const uchar*>(data.constData()), data.size()};
    Bytes riff;
    bool isAvi = false;
    forEachChunk(file, [&](const Chunk& c) {
        if (!isAvi && c.id == fourcc("RIFF") && c.listType == fourcc("AVI ")) {
            riff = c.body;
            isAvi = true;
        }
    });
    if (!isAvi)
        return std::nullopt;

    quint32 microSecPerFrame = 0, scale = 0, rate = 0;
    int videoStream = -1;
    std::optional<Format> format;
    std::vector<Bytes> frameChunks;
    std::vector<Bytes> movis;
    forEachChunk(riff, [&](const Chunk& c) {
        if (c.id == fourcc("LIST") && c.listType == fourcc("hdrl")) {
            int stream = 0;
            forEachChunk(c.body, [&](const Chunk& h) {
                if (h.id == fourcc("avih")) {
                    microSecPerFrame = h.body.u32(0);
                } else if (h.id == fourcc("LIST") && h.listType == fourcc("strl")) {
                    bool video = false;
                    Bytes strf;
                    quint32 sScale = 0, sRate = 0;
                    forEachChunk(h.body, [&](const Chunk& s) {
                        if (s.id == fourcc("strh")) {
                            video = s.body.u32(0) == fourcc("vids");
                            sScale = s.body.u32(20);
                            sRate = s.body.u32(24);
                        } else if (s.id == fourcc("strf")) {
                            strf = s.body;
                        }
                    });
                    if (video && videoStream < 0) {
                        videoStream = stream;
                        format = readFormat(strf);
                        scale = sScale;
                        rate = sRate;
                    }
                    ++stream;
                }
            });
        } else if (c.id == fourcc("LIST") && c.listType == fourcc("movi")) {
            movis.push_back(c.body);
        }
    });
    if (videoStream < 0 || videoStream > 99 || !format)
        return std::nullopt;

    const char tens = char('0' + videoStream / 10), ones = char('0' + videoStream % 10);
    const quint32 idDb = quint32(uchar(tens)) | quint32(uchar(ones)) << 8 | fourcc("\0\0db");
    const quint32 idDc = quint32(uchar(tens)) | quint32(uchar(ones)) << 8 | fourcc("\0\0dc");
    // Frames may be grouped in "rec " lists; a deeper nesting than any writer makes is cut.
    std::function<void(Bytes, int)> collect = [&](Bytes level, int depth) {
        forEachChunk(level, [&](const Chunk& c) {
            if (c.id == fourcc("LIST") && c.listType == fourcc("rec ") && depth < 4)
                collect(c.body, depth + 1);
            else if (c.id == idDb || c.id == idDc)
                frameChunks.push_back(c.body);
        });
    };
    for (const Bytes& movi : movis)
        collect(movi, 0);

    const int w = format->width;
    const int h = std::abs(format->height);
    const qint64 frameBytes = qint64(w) * h;
    AviClip clip;
    clip.size = QSize(w, h);
    clip.palette = format->palette;
    clip.frameIntervalMs = intervalMs(microSecPerFrame, scale, rate);
    QByteArray rows(frameBytes, '\0');
    for (const Bytes& chunk : frameChunks) {
        if (qint64(clip.frames.size() + 1) * frameBytes > kMaxDecodedBytes)
            break;
        if (chunk.n == 0) {
            // An empty chunk repeats the previous frame.
            if (!clip.frames.empty())
                clip.frames.push_back(clip.frames.back());
            continue;
        }
        auto* out = reinterpret_cast<uchar*>(rows.data());
        if (format->rle)
            decodeRle8(chunk, w, h, out);
        else if (!decodePlain(chunk, w, h, format->height > 0, out))
            continue;
        QImage img = toImage(rows, w, h, clip.palette);
        if (img.isNull())
            return std::nullopt;
        clip.frames.push_back(std::move(img));
    }
    if (clip.frames.empty())
        return std::nullopt;
    return clip;
}

std::optional<AviClip> ReadAviFile(const QString& path)
{
    QFile f(path);
    // The clip is small; a file far too big for one is not read at all.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxDecodedBytes)
        return std::nullopt;
    return ReadAviClip(f.readAll());
}

ClipPlayer::ClipPlayer(QWidget* parent) : QWidget(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ClipPlayer::nextFrame);
}

bool ClipPlayer::open(const QString& path)
{
    close();
    auto clip = ReadAviFile(path);
    if (!clip)
        return false;
    clip_ = std::move(*clip);
    backIndex_ = clip_.frames.front().pixelIndex(0, 0);
    applyPalette();
    update();
    return true;
}

void ClipPlayer::close()
{
    stop();
    clip_ = AviClip();
    backIndex_ = -1;
    frame_ = 0;
    update();
}

void ClipPlayer::play()
{
    if (!isOpen())
        return;
    frame_ = 0;
    timer_.start(clip_.frameIntervalMs);
    update();
}

void ClipPlayer::stop() { timer_.stop(); }

void ClipPlayer::setBackColor(const QColor& colour)
{
    backColor_ = colour;
    applyPalette();
    update();
}

void ClipPlayer::applyPalette()
{
    if (backIndex_ < 0 || !backColor_.isValid())
        return;
    QVector<QRgb> palette = clip_.palette;
    palette[backIndex_] = backColor_.rgb();
    for (QImage& img : clip_.frames)
        img.setColorTable(palette);
}

void ClipPlayer::nextFrame()
{
    if (clip_.frames.empty())
        return;
    frame_ = (frame_ + 1) % int(clip_.frames.size());
    update();
}

void ClipPlayer::paintEvent(QPaintEvent*)
{
    if (clip_.frames.empty())
        return;
    QPainter p(this);
    const QImage& img = clip_.frames[size_t(frame_)];
    p.drawImage((width() - img.width()) / 2, (height() - img.height()) / 2, img);
}

} // namespace vendaro
