/*
 * Draws on small PictureBox surfaces and reads the pixels back, to pin down which pixels each call
 * touches and how pen, source and destination colours combine. The combining rules are first tried
 * on bare colour values, then through lines, boxes, circles, block copies, pictures and text. Draw
 * mode, fill, font and current position stay set on a box from one call to the next, so the order
 * of the calls within a test matters. The final test puts the pieces together as two progress bars
 * and saves enlarged screenshots of them.
 */
#include "platform/picturebox.h"
#include "platform/textnum.h"
#include "testenv.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vendaro;

namespace {

// Keeps the 24 colour bits. The expected values are built with ~ on 32-bit numbers, which also
// sets the top byte, and that byte is no part of a colour.
constexpr uint32_t kBits = 0xFFFFFF;

// A bare surface of w x h pixels in one back colour.
std::unique_ptr<PictureBox> surface(int w, int h, int32_t back)
{
    auto p = std::make_unique<PictureBox>();
    p->resize(w, h);
    // Comes after the size, so the whole surface takes the colour; it also clears whatever was
    // drawn.
    p->setBackColor(back);
    return p;
}

// Pixels of `box` inside `r` that differ from `colour`.
int countOther(const PictureBox& box, const QRect& r, int32_t colour)
{
    // Counting the wrong pixels serves two ways: 0 proves an area fully covered, and on the whole
    // surface the count shows how much was painted.
    int n = 0;
    // right() and bottom() of a QRect are its last pixels, hence the <=: QRect(2, 1, 10, 5) covers
    // x 2 to 11 and y 1 to 5.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += box.Point(x, y) != colour;
    return n;
}

} // namespace

TEST(PictureBox, PenModesCombinePenAndDestination)
{
    // Among their bits these two colours hold all four pairs of pen and destination bit, so any
    // two of the sixteen modes give different results and a mix-up cannot go unseen.
    const uint32_t P = 0x12AB7F, D = 0xF0C30A;
    const std::pair<int, uint32_t> cases[] = {
        {vbBlackness, 0},         {vbNotMergePen, ~(P | D)}, {vbMaskNotPen, ~P & D},
        {vbNotCopyPen, ~P},       {vbMaskPenNot, P & ~D},    {vbInvert, ~D},
        {vbXorPen, P ^ D},        {vbNotMaskPen, ~(P & D)},  {vbMaskPen, P & D},
        {vbNotXorPen, ~(P ^ D)},  {vbNop, D},                {vbMergeNotPen, ~P | D},
        {vbCopyPen, P},           {vbMergePenNot, P | ~D},   {vbMergePen, P | D},
        {vbWhiteness, kBits},
    };
    for (auto [mode, expected] : cases)
        EXPECT_EQ(ApplyDrawMode(mode, P, D), expected & kBits) << mode;
    EXPECT_EQ(ApplyDrawMode(0, P, D), P) << "an unknown mode copies";
}

TEST(PictureBox, BlockCopyCodesCombinePatternSourceAndDestination)
{
    // The three colours together hold all eight combinations of pattern, source and destination
    // bit, so a wrong entry in a code's result table shows up as a wrong colour.
    const uint32_t Pt = 0x5A3C99, S = 0x12AB7F, D = 0xF0C30A;
    const std::pair<uint32_t, uint32_t> cases[] = {
        {vbSrcCopy, S},           {vbSrcPaint, S | D},       {vbSrcAnd, S & D},
        {vbSrcInvert, S ^ D},     {vbSrcErase, S & ~D},      {vbNotSrcCopy, ~S},
        {vbNotSrcErase, ~(S | D)}, {vbMergeCopy, Pt & S},    {vbMergePaint, ~S | D},
        {vbPatCopy, Pt},          {vbPatPaint, Pt | ~S | D}, {vbPatInvert, Pt ^ D},
        {vbDstInvert, ~D},        {0x00000042, 0},           {0x00FF0062, kBits},
    };
    // The two codes written as numbers ignore their inputs: one gives all zeros, the other all
    // ones.
    for (auto [rop, expected] : cases)
        EXPECT_EQ(ApplyRop3(rop, Pt, S, D), expected & kBits) << std::hex << rop;
}

TEST(PictureBox, BoxesCoverTheirCornersWithoutTheFarEdges)
{
    auto p = surface(20, 10, RGB(255, 255, 255));
    // The second corner is left out: x runs from 2 to 11 and y from 1 to 5, which makes 10 * 5 =
    // 50 pixels.
    p->Line(2, 1, 12, 6, RGB(255, 0, 0), PictureBox::FilledBox);
    EXPECT_EQ(countOther(*p, QRect(2, 1, 10, 5), RGB(255, 0, 0)), 0);
    // Exactly 50 changed pixels on the whole surface, so nothing was painted outside the box.
    EXPECT_EQ(countOther(*p, QRect(0, 0, 20, 10), RGB(255, 255, 255)), 50);
    // The current position moves to the second corner as it was given, although that pixel is not
    // painted.
    EXPECT_EQ(p->currentX(), 12);
    EXPECT_EQ(p->currentY(), 6);

    // A bar of width 0 (0 percent) draws nothing, even in a combining mode.
    auto q = surface(20, 10, RGB(255, 255, 255));
    q->setDrawMode(vbXorPen);
    q->Line(0, 0, 0, 8, RGB(0, 0, 255), PictureBox::FilledBox);
    EXPECT_EQ(countOther(*q, QRect(0, 0, 20, 10), RGB(255, 255, 255)), 0);

    // An outline box with the default transparent fill leaves its inside alone.
    q->setDrawMode(vbCopyPen);
    // The outline lies within x 1 to 8 and y 1 to 6, as the far corner (9, 7) is left out. Its
    // inside is therefore x 2 to 7 and y 2 to 5, the 6 by 4 area checked next.
    q->Line(1, 1, 9, 7, RGB(0, 0, 0), PictureBox::Box);
    EXPECT_EQ(countOther(*q, QRect(2, 2, 6, 4), RGB(255, 255, 255)), 0);
    EXPECT_EQ(countOther(*q, QRect(1, 1, 8, 1), RGB(0, 0, 0)), 0);
    EXPECT_EQ(countOther(*q, QRect(1, 6, 8, 1), RGB(0, 0, 0)), 0);
    EXPECT_EQ(countOther(*q, QRect(8, 1, 1, 6), RGB(0, 0, 0)), 0);
    EXPECT_EQ(q->Point(9, 7), RGB(255, 255, 255));
    // With a solid fill the inside takes the fill colour.
    q->setFillStyle(PictureBox::Solid);
    q->setFillColor(RGB(0, 255, 0));
    // The same box moved 10 to the right, so its inside starts at x 12. The line colour still
    // draws the outline; only the inside uses the fill colour.
    q->Line(11, 1, 19, 7, RGB(0, 0, 0), PictureBox::Box);
    EXPECT_EQ(countOther(*q, QRect(12, 2, 6, 4), RGB(0, 255, 0)), 0);
}

TEST(PictureBox, LinesLeaveOutTheirLastPoint)
{
    auto p = surface(12, 12, RGB(255, 255, 255));
    // Paints x 0 to 9 and leaves 10 alone. Lines joined end to end thus paint their shared point
    // once, which in XOR mode keeps the second line from undoing it.
    p->Line(0, 5, 10, 5, RGB(0, 0, 0));
    EXPECT_EQ(countOther(*p, QRect(0, 5, 10, 1), RGB(0, 0, 0)), 0);
    EXPECT_EQ(p->Point(10, 5), RGB(255, 255, 255));
    p->Line(3, 0, 3, 4, RGB(0, 0, 255));
    EXPECT_EQ(countOther(*p, QRect(3, 0, 1, 4), RGB(0, 0, 255)), 0);
    EXPECT_EQ(p->Point(3, 4), RGB(255, 255, 255));
    // A line that passes the surface's edge is clipped, not refused.
    p->Line(-5, 11, 20, 11, RGB(255, 0, 0));
    // All twelve pixels of the row are painted, though the line starts at -5 and ends at 20.
    EXPECT_EQ(countOther(*p, QRect(0, 11, 12, 1), RGB(255, 0, 0)), 0);
}

TEST(PictureBox, XorTwiceRestoresTheImage)
{
    auto p = surface(60, 30, RGB(192, 192, 192));
    p->setForeColor(RGB(0, 0, 0));
    p->setFontName(u"Arial"_qs);
    p->setFontSize(12);
    // Text, a filled circle and plain grey give the bar different colours to invert, so restoring
    // is not tested on a flat area alone.
    p->Print(u"42 %"_qs);
    p->setFillStyle(PictureBox::Solid);
    p->setFillColor(RGB(255, 0, 0));
    p->Circle(40, 15, 8, RGB(0, 0, 128));
    // A copy of the pixels as they are now, to compare with after the surface has been drawn on
    // again.
    const QImage before = p->image().copy();

    p->setDrawMode(vbXorPen);
    p->Line(0, 0, 45, 25, RGB(255, 255, 255), PictureBox::FilledBox);
    EXPECT_NE(p->image(), before);
    EXPECT_EQ(p->Point(50, 5), RGB(192, 192, 192)) << "outside the bar";
    // (44, 24) is the last pixel of the bar and lies clear of the circle, so it held plain grey:
    // 192 XOR 255 = 63.
    EXPECT_EQ(p->Point(44, 24), RGB(63, 63, 63)) << "grey inverted";
    p->Line(0, 0, 45, 25, RGB(255, 255, 255), PictureBox::FilledBox);
    EXPECT_EQ(p->image(), before);

    // The solid red fill set above still applies, so the inside is XORed along with the outline,
    // and both have to cancel out.
    p->Circle(20, 15, 10, RGB(0, 255, 255));
    p->Circle(20, 15, 10, RGB(0, 255, 255));
    // A slanted line returns to the old image only if both calls choose exactly the same pixels.
    p->Line(0, 29, 59, 0, RGB(12, 34, 56));
    p->Line(0, 29, 59, 0, RGB(12, 34, 56));
    EXPECT_EQ(p->image(), before);
}

TEST(PictureBox, MergeNotPenLightensTheSplashBar)
{
    // The splash bar: colour 6 over light grey with the white percentage text.
    auto p = surface(40, 10, RGB(192, 192, 192));
    // One white and one black pixel stand in for what may lie under the bar, to show both ends of
    // the mode.
    p->PSet(5, 5, RGB(255, 255, 255));
    p->PSet(6, 5, RGB(0, 0, 0));
    p->setDrawMode(vbMergeNotPen);
    p->Line(0, 0, 20, 10, QBColor(6), PictureBox::FilledBox);
    // In each channel 127 OR 192 is 255, and 255 OR 192 is 255 too, so the grey turns white.
    EXPECT_EQ(p->Point(1, 1), RGB(255, 255, 255)); // (127,127,255) OR (192,192,192)
    EXPECT_EQ(p->Point(5, 5), RGB(255, 255, 255));
    // Black adds no bits, so the inverted pen shows by itself: colour 6 is (128, 128, 0), inverted
    // (127, 127, 255).
    EXPECT_EQ(p->Point(6, 5), RGB(127, 127, 255));
    // Beyond the bar's 20 pixels the grey is unchanged.
    EXPECT_EQ(p->Point(25, 5), RGB(192, 192, 192));
}

TEST(PictureBox, CirclesAreFilledAndOutlined)
{
    auto p = surface(40, 40, RGB(255, 255, 255));
    p->setFillStyle(PictureBox::Solid);
    p->setFillColor(RGB(0, 128, 0));
    // The colour given here is for the outline; the inside takes the fill colour set before.
    p->Circle(20, 20, 10, RGB(0, 0, 255));
    EXPECT_EQ(p->Point(20, 20), RGB(0, 128, 0));
    // The outline runs through the centre plus or minus the radius: 20 + 10 = 30 below and 20 - 10
    // = 10 to the left.
    EXPECT_EQ(p->Point(20, 30), RGB(0, 0, 255));
    EXPECT_EQ(p->Point(10, 20), RGB(0, 0, 255));
    EXPECT_EQ(p->Point(3, 3), RGB(255, 255, 255));
    // A circle leaves the current position at its centre.
    EXPECT_EQ(p->currentX(), 20);

    auto q = surface(40, 40, RGB(255, 255, 255));
    q->Circle(20, 20, 10, RGB(0, 0, 255)); // transparent fill by default
    EXPECT_EQ(q->Point(20, 20), RGB(255, 255, 255));
    EXPECT_EQ(q->Point(30, 20), RGB(0, 0, 255));
}

TEST(PictureBox, BlockCopiesClipAndCombine)
{
    auto src = surface(30, 20, RGB(0, 0, 0));
    // The red block covers x 10 to 19 and y 5 to 14, the far edges being left out again.
    src->Line(10, 5, 20, 15, RGB(255, 0, 0), PictureBox::FilledBox);

    // The splash copies the part of the artwork behind the bar, from the bar's own position.
    auto dst = surface(10, 10, RGB(0, 255, 0));
    dst->BitBlt(0, 0, 10, 10, *src, 10, 5, vbSrcCopy);
    EXPECT_EQ(countOther(*dst, QRect(0, 0, 10, 10), RGB(255, 0, 0)), 0);

    // Beyond either image nothing is read or written.
    auto clip = surface(10, 10, RGB(0, 255, 0));
    // When the left side is cut off, the source start has to move along with it. The copy begins
    // at -5, so pixel 0 of the target takes source column 12 + 5 = 17. Width and height run past
    // both images and are cut as well.
    clip->BitBlt(-5, 5, 40, 40, *src, 12, 5, vbSrcCopy);
    EXPECT_EQ(clip->Point(0, 5), RGB(255, 0, 0));   // source x 17
    EXPECT_EQ(clip->Point(3, 5), RGB(0, 0, 0));     // source x 20: outside the red block
    EXPECT_EQ(clip->Point(0, 4), RGB(0, 255, 0));

    auto mix = surface(10, 10, RGB(0, 0, 255));
    // The next three copies work on one surface, each with the result of the one before as its
    // destination: red OR blue is magenta, and magenta XOR red is blue again.
    mix->BitBlt(0, 0, 10, 10, *src, 10, 5, vbSrcPaint);
    EXPECT_EQ(mix->Point(2, 2), RGB(255, 0, 255));
    mix->BitBlt(0, 0, 10, 10, *src, 10, 5, vbSrcInvert);
    EXPECT_EQ(mix->Point(2, 2), RGB(0, 0, 255));
    mix->BitBlt(0, 0, 10, 10, *src, 10, 5, vbMergePaint); // NOT red OR blue
    EXPECT_EQ(mix->Point(2, 2), RGB(0, 255, 255));

    // A copy within one surface reads the source before overwriting it.
    auto self = surface(10, 1, RGB(255, 255, 255));
    // Every pixel gets its own colour, so it can be seen which source pixel ended up where.
    for (int x = 0; x < 10; ++x)
        self->PSet(x, 0, RGB(x, 0, 0));
    // Copied pixel by pixel from the left, x 4 would read x 2 after it had been overwritten and
    // get 0 instead of 2. The overlap comes out right only if the source is taken as it was before
    // the copy.
    self->BitBlt(2, 0, 8, 1, *self, 0, 0);
    for (int x = 2; x < 10; ++x)
        EXPECT_EQ(self->Point(x, 0), RGB(x - 2, 0, 0)) << x;
}

TEST(PictureBox, PicturesUnderTheDrawings)
{
    QTemporaryDir dir;
    QImage tick(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before only the diagonal is set.
    tick.fill(Qt::transparent);
    for (int i = 0; i < 16; ++i)
        tick.setPixelColor(i, i, QColor(0, 160, 0));
    const QString file = dir.filePath(u"tick.png"_qs);
    ASSERT_TRUE(tick.save(file));

    auto p = surface(20, 20, RGB(192, 192, 192));
    // The picture is laid over the back colour from the top left corner and lies beneath whatever
    // is drawn later.
    ASSERT_TRUE(p->LoadPicture(file));
    EXPECT_EQ(p->Point(3, 3), RGB(0, 160, 0));
    EXPECT_EQ(p->Point(3, 4), RGB(192, 192, 192)) << "transparent shows the back colour";
    EXPECT_EQ(p->picture().pixelColor(0, 1).alpha(), 0) << "the picture keeps its transparency";
    p->PSet(3, 4, RGB(255, 0, 0));
    // Clears the red point but not the picture, which is put back over the back colour.
    p->Cls();
    EXPECT_EQ(p->Point(3, 4), RGB(192, 192, 192));
    EXPECT_EQ(p->Point(3, 3), RGB(0, 160, 0));
    // A failed load answers false and leaves the present picture in place.
    EXPECT_FALSE(p->LoadPicture(dir.filePath(u"missing.gif"_qs)));
    EXPECT_EQ(p->Point(3, 3), RGB(0, 160, 0));

    auto q = surface(20, 20, RGB(0, 0, 255));
    // Draws the picture as part of the drawing, shifted by 2: its corner lands on (2, 2), while
    // (4, 2) is its transparent pixel (2, 0) and lets the blue through.
    q->PaintPicture(tick, 2, 2);
    EXPECT_EQ(q->Point(2, 2), RGB(0, 160, 0));
    EXPECT_EQ(q->Point(4, 2), RGB(0, 0, 255));
    // A new back colour clears what was drawn.
    q->setBackColor(RGB(1, 2, 3));
    EXPECT_EQ(countOther(*q, QRect(0, 0, 20, 20), RGB(1, 2, 3)), 0);
}

TEST(PictureBox, BorderTakesTwoPixelsEachSide)
{
    PictureBox p;
    p.resize(113, 25);
    EXPECT_EQ(p.scaleWidth(), 113);
    // Drawn before the border is switched on, to show that the drawing survives the smaller
    // surface and keeps its coordinates.
    p.PSet(1, 1, RGB(255, 0, 0));
    p.setBorderStyle(1);
    // Two pixels go on each side: 113 - 4 = 109 across and 25 - 4 = 21 down.
    EXPECT_EQ(p.scaleWidth(), 109);
    EXPECT_EQ(p.scaleHeight(), 21);
    EXPECT_EQ(p.Point(1, 1), RGB(255, 0, 0)) << "what was drawn stays";
    p.resize(200, 25);
    // The border is taken off again after a resize: 200 - 4 = 196.
    EXPECT_EQ(p.scaleWidth(), 196);
}

TEST(PictureBox, PrintDrawsTextAtTheCurrentPosition)
{
    auto p = surface(120, 40, RGB(255, 255, 255));
    p->setFontName(u"Arial"_qs);
    p->setFontSize(12);
    p->setForeColor(RGB(255, 0, 255));
    // Measured after the font is set, because width and height depend on it.
    const int w = p->TextWidth(u"100 %"_qs);
    const int h = p->TextHeight(u"100 %"_qs);
    EXPECT_GT(w, 20);
    EXPECT_GT(h, 10);
    p->setCurrentX(5);
    p->setCurrentY(3);
    // With false the line is not ended: the position moves right by the text's width and stays in
    // the same row.
    p->Print(u"100 %"_qs, false);
    EXPECT_EQ(p->currentX(), 5 + w);
    EXPECT_EQ(p->currentY(), 3);
    // Only a lower bound, as the exact number of coloured pixels depends on the installed font.
    EXPECT_GT(countOther(*p, QRect(5, 3, w, h), RGB(255, 255, 255)), 10);
    // Nothing to the left of x 5, and in the next check nothing above y 3: the current position is
    // the top left corner of the text, not its baseline.
    EXPECT_EQ(countOther(*p, QRect(0, 0, 5, 40), RGB(255, 255, 255)), 0);
    EXPECT_EQ(countOther(*p, QRect(0, 0, 120, 3), RGB(255, 255, 255)), 0);
    // Prints no text but ends the line, so x returns to 0 and y goes down by one line height.
    p->Print(QString());
    EXPECT_EQ(p->currentX(), 0);
    EXPECT_EQ(p->currentY(), 3 + h);

    // Cyrillic glyphs render: two different letters make two different pictures (missing
    // glyphs would both be the same box).
    auto a = surface(30, 30, RGB(255, 255, 255));
    auto b = surface(30, 30, RGB(255, 255, 255));
    for (auto* box : {a.get(), b.get()}) {
        box->setFontName(u"Arial"_qs);
        box->setFontSize(14);
    }
    a->Print(u"Ж"_qs);
    b->Print(u"Ш"_qs);
    EXPECT_NE(a->image(), b->image());
}

TEST(PictureBox, TextsLaidOutOnceDrawAndMeasureAsThePainterDoes)
{
    // A text printed again, and again after its font changed and changed back, gives the
    // pixels and width the painter gives it drawn directly in the font of the moment.
    struct Case {
        const char16_t* text;
        double size;
        bool bold;
    };
    const Case cases[] = {
        {u"7 %", 12, false},   {u"100 %", 12, false}, {u"100 %", 20, false},
        {u"100 %", 12, true},  {u"Товар на складе. AV To", 10, false},
        {u"a\tb", 12, false},  // not laid out ahead: drawn as the painter draws it
    };
    auto box = surface(200, 40, RGB(255, 255, 255));
    box->setFontName(u"Arial"_qs);
    box->setForeColor(RGB(255, 0, 255));
    // In the second pass each text comes back after other fonts were in use, so a layout kept from
    // the first pass has to match the font of the moment.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            const QString text = QString::fromUtf16(c.text);
            // Size and weight change from case to case on the same box, and one text appears in
            // several of them; a layout remembered by its text alone would come out wrong.
            box->setFontSize(c.size);
            box->setFontBold(c.bold);
            box->Cls();
            const int w = box->TextWidth(text);
            box->setCurrentX(3);
            box->setCurrentY(2);
            box->Print(text, false);

            // Same size and format as the box's image, so the two can be compared directly.
            QImage expected(box->image().size(), box->image().format());
            expected.fill(Qt::white);
            QFont f(u"Arial"_qs);
            f.setPointSizeF(c.size);
            f.setBold(c.bold);
            // Measured for this image, so that point sizes turn into pixels by the same resolution
            // the painter uses.
            const QFontMetrics fm(f, &expected);
            {
                // The inner block ends the painter before the image is compared.
                QPainter p(&expected);
                p.setFont(f);
                p.setPen(QColor(255, 0, 255));
                // drawText takes the baseline while the box counts from the top of the text, so
                // the ascent is added to y 2.
                p.drawText(QPoint(3, 2 + fm.ascent()), text);
            }
            SCOPED_TRACE(text.toStdString() + " " + std::to_string(c.size));
            EXPECT_EQ(w, fm.horizontalAdvance(text));
            EXPECT_EQ(box->currentX(), 3 + w);
            EXPECT_TRUE(box->image() == expected);
        }
    }
}

TEST(PictureBox, ProgressBarsLookRight)
{
    // Both bars as the program draws them, grabbed to look at: the splash's (merge-not-pen
    // over its artwork) and the main window's (XOR pen over its background picture).
    struct Bar {
        int32_t back, barColour, textColour;
        int mode;
        int percent;
        const char16_t* name;
    };
    const Bar bars[] = {
        {RGB(192, 192, 192), QBColor(6), QBColor(15), vbMergeNotPen, 64, u"progress_splash"},
        {RGB(192, 192, 192), QBColor(15), QBColor(13), vbXorPen, 64, u"progress_main"},
        {RGB(192, 192, 192), QBColor(15), QBColor(13), vbXorPen, 100, u"progress_main_full"},
    };
    QImage artwork(113, 25, QImage::Format_RGB32);
    // The colour changes with both x and y, so a copy shifted by a single pixel would not match.
    // The largest values are 40 + 112 = 152 and 60 + 96 = 156, within a channel's range.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 113; ++x)
            artwork.setPixel(x, y, qRgb(40 + x, 60 + 4 * y, 150));
    PictureBox background;
    background.resize(113, 25);
    background.setPicture(artwork);

    for (const auto& bar : bars) {
        PictureBox buf;
        buf.resize(113, 25);
        // Set before anything is drawn or centred, because it shrinks the surface to 109 by 21.
        buf.setBorderStyle(1);
        buf.setBackColor(bar.back);
        buf.setFontName(u"Arial"_qs);
        buf.setFontSize(12);
        buf.setForeColor(bar.textColour);
        const QString text = QString::number(bar.percent) + u" %"_qs;
        // Asks for the full 113 by 25; what does not fit on the smaller surface is cut off.
        buf.BitBlt(0, 0, 113, 25, background, 0, 0, vbSrcCopy);
        // Centred on the inner size, and with the font already set, since TextWidth depends on it.
        buf.setCurrentX(buf.scaleWidth() / 2 - buf.TextWidth(text) / 2);
        buf.setCurrentY(buf.scaleHeight() / 2 - buf.TextHeight(text) / 2);
        buf.Print(text);
        // Switched only now, so that background and text are drawn plainly and the bar alone
        // combines with them. Where it covers the text it changes the text's colour too.
        buf.setDrawMode(bar.mode);
        // The width is worked out from the outer 113 pixels: 64 percent is about 72. At 100
        // percent the bar is wider than the inner 109 and is cut at the edge.
        const int width = *RoundInt32(Twips(113) / 100.0 * bar.percent);
        buf.Line(0, 0, Px(width), Px(Twips(25) - 75), bar.barColour, PictureBox::FilledBox);

        PictureBox target;
        target.resize(113, 25);
        target.setBorderStyle(1);
        target.Cls();
        target.setPicture(buf.image());
        // The finished image is passed on as a picture, and with the same size and border it fills
        // the target's surface exactly.
        EXPECT_EQ(target.image(), buf.image());
        // Renders the whole widget, border included, while image() holds only the surface inside
        // it.
        const QImage shot = target.grab().toImage();
        // Four times larger, so that single pixels can be told apart.
        shot.scaled(shot.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(test::screenshotPath(QString::fromUtf16(bar.name)));
        EXPECT_EQ(shot.size(), QSize(113, 25));
        // The sunken border is drawn around the surface, which is shown inside it.
        EXPECT_EQ(shot.copy(2, 2, 109, 21).convertToFormat(QImage::Format_RGB32),
                  buf.image().convertToFormat(QImage::Format_RGB32));
        // Row 12 of the widget is row 10 of the surface, as the border takes two rows. At x 0 the
        // widget shows its border, which has to differ from the surface's first pixel in that row.
        EXPECT_NE(QColor(shot.pixel(0, 12)), QColor(buf.image().pixel(0, 10)));
    }
}
