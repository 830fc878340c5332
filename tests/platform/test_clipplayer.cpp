/*
 * Tests the AVI reader and the clip player with a shipped clip and with small AVI files assembled
 * in memory. A ClipSpec describes the headers, makeAvi turns it and a list of raw frame payloads
 * into file bytes, and ReadAviClip decodes them. The decoded pictures are then compared as rows of
 * palette indexes, so a wrong pixel shows up by its place. The player test runs the event loop
 * itself, since the current frame advances only while events are processed.
 */
#include "platform/clipplayer.h"

#include "testenv.h"
#include "../../tools/riff.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <random>

using namespace vendaro;

namespace {

QString shippedClip() { return QStringLiteral(VENDARO_SEED_DIR "/ris/delay.avi"); }

// A file that can't be opened gives an empty array, so callers check the size before they rely on
// the contents.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using riff::chunk, riff::list, riff::put16, riff::put32;

// The defaults describe a valid 4 x 3 RLE8 clip at 40 ms a frame. Width and height are signed
// because a negative height is a legal way to mark rows stored from the top down.
struct ClipSpec {
    int width = 4;
    int height = 3;
    int compression = 1; // 1 RLE8, 0 plain
    quint32 microSecPerFrame = 40000;
    quint32 scale = 1, rate = 25;
    int bits = 8;
    int colours = 4;
    const char* frameId = "00dc";
};

// Fields are written as given, without checking that they agree with each other or with the
// frames. The refusal tests depend on that to build broken headers.
QByteArray makeAvi(const ClipSpec& s, const QList<QByteArray>& frames)
{
    // Only the frame time is filled in; the other 13 words stay zero, including the frame count
    // and picture size. The reader therefore has to take those from the stream format and the
    // chunks themselves.
    QByteArray avih;
    put32(avih, s.microSecPerFrame);
    for (int i = 0; i < 13; ++i)
        put32(avih, 0);
    // The handler stays "mrle" even for plain frames, so the compression field in strf has to
    // decide how a frame is decoded.
    QByteArray strh("vids", 4);
    strh.append("mrle", 4);
    put32(strh, 0);
    put32(strh, 0);
    put32(strh, 0);
    put32(strh, s.scale);
    put32(strh, s.rate);
    for (int i = 0; i < 7; ++i)
        put32(strh, 0);
    // A 40-byte bitmap header followed by the palette. A height of -2 passes through quint32 and
    // keeps its two's complement bits.
    QByteArray strf;
    put32(strf, 40);
    put32(strf, quint32(s.width));
    put32(strf, quint32(s.height));
    put16(strf, 1);
    put16(strf, quint16(s.bits));
    put32(strf, quint32(s.compression));
    for (int i = 0; i < 3; ++i)
        put32(strf, 0);
    // The count is written unclipped while the palette loop stops at 256 entries, so colours =
    // 1000 claims more than the chunk holds. Entries are stored blue first: index 3 becomes the
    // bytes 90 60 30 0.
    put32(strf, quint32(s.colours));
    put32(strf, 0);
    // Palette: index i is (10 i, 20 i, 30 i).
    for (int i = 0; i < std::min(s.colours, 256); ++i)
        strf.append(char(30 * i)).append(char(20 * i)).append(char(10 * i)).append(char(0));
    QByteArray movi;
    for (const QByteArray& f : frames)
        movi += chunk(s.frameId, f);
    return list("AVI ",
                list("hdrl", chunk("avih", avih) +
                                 list("strl", chunk("strh", strh) + chunk("strf", strf))) +
                    list("movi", movi),
                "RIFF");
}

QByteArray bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v)
        b.append(char(x));
    return b;
}

// The frame's indexes row by row from the top.
std::vector<std::vector<int>> indexes(const QImage& img)
{
    // Reads palette indexes, not colours, so the result doesn't depend on the palette. Image row 0
    // is the top, whereas RLE8 data starts with the bottom row.
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < img.height(); ++y) {
        std::vector<int> row;
        for (int x = 0; x < img.width(); ++x)
            row.push_back(img.pixelIndex(x, y));
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::vector<int>>;

} // namespace

TEST(ClipReader, ReadsTheShippedClip)
{
    const auto clip = ReadAviFile(shippedClip());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->size, QSize(272, 48));
    EXPECT_EQ(clip->frameIntervalMs, 50);
    ASSERT_EQ(clip->frames.size(), 24u);
    // The background is index 0 at the corner of every frame, and the frames move.
    for (const QImage& f : clip->frames) {
        EXPECT_EQ(f.format(), QImage::Format_Indexed8);
        EXPECT_EQ(f.pixelIndex(0, 0), 0);
    }
    // Images compare by content. If the frames shared one buffer that later frames overwrote, they
    // would all be equal and this would fail.
    EXPECT_NE(clip->frames[0], clip->frames[1]);
    EXPECT_NE(clip->frames[0], clip->frames[12]);
}

TEST(ClipReader, DecodesRle8EscapesAndDeltaFrames)
{
    ClipSpec s; // 4 x 3, rows stored bottom-up
    const QByteArray key = bytes({
        4, 1, 0, 0,             // bottom row: 1 1 1 1
        0, 3, 2, 3, 2, 0, 0, 0, // middle row: literal 2 3 2 (odd, padded), end of line
        2, 3, 1, 2, 0, 1,       // top row: 3 3 2, last pixel left as it was; end of picture
    });
    // On top of the first frame: move right 2 and up 1, two pixels of 1, end of picture.
    const QByteArray delta = bytes({0, 2, 2, 1, 2, 1, 0, 1});
    const auto clip = ReadAviClip(makeAvi(s, {key, delta, QByteArray()}));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->frames.size(), 3u);
    EXPECT_EQ(indexes(clip->frames[0]), (Rows{{3, 3, 2, 0}, {2, 3, 2, 0}, {1, 1, 1, 1}}));
    // The delta touches only columns 2 and 3 of the middle row, turning 2 0 into 1 1. The rest
    // must carry over from the first frame, so decoding onto a blank picture would fail here.
    EXPECT_EQ(indexes(clip->frames[1]), (Rows{{3, 3, 2, 0}, {2, 3, 1, 1}, {1, 1, 1, 1}}));
    // An empty chunk repeats the frame before it.
    EXPECT_EQ(indexes(clip->frames[2]), indexes(clip->frames[1]));
    EXPECT_EQ(clip->frames[0].color(3), qRgb(30, 60, 90));
    EXPECT_EQ(clip->frameIntervalMs, 40);
}

TEST(ClipReader, RunsPastTheRowEndAreCut)
{
    ClipSpec s;
    s.height = 2;
    // A run of nine 2s in a row of four keeps four and must not spill into the next row. The
    // literal of five keeps 1 2 3 1, but all five bytes and the pad must still be consumed, or the
    // closing 0 1 would be misread.
    const QByteArray frame = bytes({9, 2, 0, 0, 0, 5, 1, 2, 3, 1, 2, 0, 0, 1});
    const auto clip = ReadAviClip(makeAvi(s, {frame}));
    ASSERT_TRUE(clip);
    EXPECT_EQ(indexes(clip->frames[0]), (Rows{{1, 2, 3, 1}, {2, 2, 2, 2}}));
}

TEST(ClipReader, ReadsUncompressedFramesBothWaysUp)
{
    ClipSpec s;
    s.width = 3; // rows padded to 4 bytes
    s.height = 2;
    s.compression = 0;
    s.frameId = "00db";
    // Each row is three pixels and a pad byte of 9, which must never appear in the picture. With a
    // positive height the first stored row is the bottom one.
    const QByteArray frame = bytes({1, 2, 3, 9, 0, 1, 2, 9});
    auto up = ReadAviClip(makeAvi(s, {frame}));
    ASSERT_TRUE(up);
    EXPECT_EQ(indexes(up->frames[0]), (Rows{{0, 1, 2}, {1, 2, 3}}));
    s.height = -2;
    auto down = ReadAviClip(makeAvi(s, {frame}));
    ASSERT_TRUE(down);
    EXPECT_EQ(indexes(down->frames[0]), (Rows{{1, 2, 3}, {0, 1, 2}}));
    // A frame too short for the picture is left out.
    s.height = 2;
    // Two padded rows need 8 bytes. With 7 the only frame is dropped, and a clip left without
    // frames is refused, not returned empty.
    EXPECT_FALSE(ReadAviClip(makeAvi(s, {frame.left(7)})));
}

TEST(ClipReader, FrameRate)
{
    struct Case {
        quint32 us, scale, rate;
        int ms;
    };
    const Case cases[] = {
        {100000, 1, 25, 100}, // the main header wins
        {0, 1, 25, 40},       // else the stream's rate
        {0, 0, 0, 100},       // else a tenth of a second
        {1, 1, 25, 10},       // never faster than 10 ms
        {60000000, 1, 1, 10000},
    };
    for (const Case& c : cases) {
        ClipSpec s;
        s.microSecPerFrame = c.us;
        s.scale = c.scale;
        s.rate = c.rate;
        // The payload is a lone end-of-picture code. It draws nothing but counts as a frame, which
        // the clip needs to be accepted.
        const auto clip = ReadAviClip(makeAvi(s, {bytes({0, 1})}));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->frameIntervalMs, c.ms) << c.us << " " << c.scale << "/" << c.rate;
    }
}

TEST(ClipReader, RefusesWhatItCannotShow)
{
    // Applies one change to an otherwise valid spec with a valid frame, so the changed field is
    // the only reason for a refusal.
    auto with = [](auto change) {
        ClipSpec s;
        change(s);
        return makeAvi(s, {bytes({4, 1, 0, 0, 0, 1})});
    };
    const QByteArray cases[] = {
        with([](ClipSpec& s) { s.bits = 24; }),
        with([](ClipSpec& s) { s.compression = 2; }),
        with([](ClipSpec& s) { s.width = 0; }),
        with([](ClipSpec& s) { s.width = 100000; }),
        with([](ClipSpec& s) { s.height = -3; }), // RLE pictures are bottom-up only
        with([](ClipSpec& s) { s.frameId = "01dc"; }),
        makeAvi(ClipSpec(), {}),
        QByteArray(),
        QByteArray("RIFF"),
        QByteArray("RIFF\x04\0\0\0WAVE", 12),
        QByteArray(5000, '\xff'),
    };
    for (const QByteArray& data : cases)
        EXPECT_FALSE(ReadAviClip(data)) << data.left(40).toHex().constData();
    // More palette entries than a palette has are read as a whole palette.
    EXPECT_TRUE(ReadAviClip(with([](ClipSpec& s) { s.colours = 1000; })));
    EXPECT_FALSE(ReadAviFile(QStringLiteral("/nonexistent/delay.avi")));
}

TEST(ClipReader, ClipCutShortKeepsTheWholeFramesBeforeTheCut)
{
    const QByteArray data = readAll(shippedClip());
    ASSERT_GT(data.size(), 2000);
    size_t last = 0;
    // Tries each length up to 1500 bytes, then steps by 53 so the cuts fall at varied places
    // inside the chunks.
    for (qsizetype n = 0; n <= data.size(); n += (n < 1500 ? 1 : 53)) {
        const auto clip = ReadAviClip(data.left(n));
        const size_t frames = clip ? clip->frames.size() : 0;
        // A longer prefix may never give fewer frames than a shorter one.
        EXPECT_GE(frames, last) << "cut at " << n;
        EXPECT_LE(frames, 24u);
        if (clip) {
            EXPECT_EQ(clip->size, QSize(272, 48));
        }
        last = frames;
    }
    EXPECT_EQ(last, 24u);
}

TEST(ClipReader, GarbageNeverCrashes)
{
    const QByteArray data = readAll(shippedClip());
    ASSERT_FALSE(data.isEmpty());
    // The fixed seed repeats the same damage on each run. Adding or reordering rng() calls changes
    // every later case.
    std::mt19937 rng(20031115);
    for (int i = 0; i < 3000; ++i) {
        QByteArray bad = data.left(i % 3 == 0 ? 4000 : data.size());
        // Most damage in the headers, where the sizes and counts are.
        const int flips = 1 + int(rng() % 8);
        for (int k = 0; k < flips; ++k) {
            const qsizetype at = (rng() % 4 == 0) ? qsizetype(rng() % bad.size())
                                                  : qsizetype(rng() % 1300);
            bad[at] = char(rng());
        }
        const auto clip = ReadAviClip(bad);
        if (clip) {
            // Surviving isn't enough: a damaged clip that is accepted must still have frames and
            // stay within the limits on width and total pixels.
            ASSERT_FALSE(clip->frames.empty());
            ASSERT_LE(clip->size.width(), 4096);
            ASSERT_LE(qint64(clip->frames.size()) * clip->size.width() * clip->size.height(),
                      64LL * 1024 * 1024);
        }
    }
    for (int i = 0; i < 500; ++i) {
        QByteArray noise(qsizetype(rng() % 3000), '\0');
        for (char& c : noise)
            c = char(rng());
        // Odd rounds get a RIFF header claiming 0x7fffffff bytes, so the noise is read as chunks.
        // The literal is split because the A of AVI would otherwise be taken as another hex digit
        // of \x7f.
        if (i % 2)
            noise.replace(0, std::min<qsizetype>(12, noise.size()),
                          QByteArray("RIFF\xff\xff\xff\x7f" "AVI ", 12));
        ReadAviClip(noise);
    }
}

TEST(ClipReader, DeeplyNestedListsAreCut)
{
    QByteArray body = chunk("00dc", bytes({4, 1, 0, 0, 0, 1}));
    for (int i = 0; i < 2000; ++i)
        body = list("rec ", body);
    const QByteArray avi = makeAvi(ClipSpec(), {});
    // Put the nested frame into the (empty) movi list of a valid header.
    const qsizetype movi = avi.indexOf("movi");
    ASSERT_GT(movi, 0);
    // Stepping back 8 bytes from "movi" removes the list's id and size as well, so a new list can
    // take its place.
    QByteArray nested = avi.left(movi - 8);
    nested += list("movi", body);
    QByteArray riffSize;
    // The RIFF size excludes its own 8-byte header. It must be rewritten, or the old size would
    // end the file before the nested frame and the depth limit would go untested.
    put32(riffSize, quint32(nested.size() - 8));
    nested.replace(4, 4, riffSize);
    EXPECT_FALSE(ReadAviClip(nested));
}

TEST(ClipPlayer, PlaysInALoopOnTheGivenBackColour)
{
    ClipPlayer player;
    player.resize(273, 49);
    EXPECT_FALSE(player.open(QStringLiteral("/nonexistent/delay.avi")));
    EXPECT_FALSE(player.isOpen());
    player.play(); // nothing to play: no effect
    EXPECT_FALSE(player.isPlaying());
    player.grab(); // paints nothing, without harm

    ASSERT_TRUE(player.open(shippedClip()));
    player.setBackColor(QColor(10, 200, 30));
    player.play();
    EXPECT_TRUE(player.isPlaying());
    // The whole loop goes round and starts again.
    std::vector<bool> seen(player.clip().frames.size());
    int wrapped = 0, previous = 0;
    QElapsedTimer guard;
    guard.start();
    // Frames last 50 ms and a pass handles events for at most 5 ms, so polling should catch every
    // frame. One loop takes about 1.2 s; the guard ends the test if playback stalls.
    while (wrapped < 1 && guard.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const int f = player.currentFrame();
        seen[size_t(f)] = true;
        if (f < previous)
            ++wrapped;
        previous = f;
    }
    EXPECT_EQ(wrapped, 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 24);

    const QImage shot = player.grab().toImage();
    shot.save(test::screenshotPath(QStringLiteral("clipplayer")));
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(10, 200, 30));
    player.stop();
    EXPECT_FALSE(player.isPlaying());
}
