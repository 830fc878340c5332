#pragma once
// A picture box: a widget over a persistent image that keeps what is drawn into it until it
// is cleared. Drawing combines the pen with what lies under it by one of the sixteen binary
// raster operations; block copies combine source, destination and the fill colour by a
// ternary raster operation code. All coordinates are pixels of the drawing surface (inside
// the border); callers convert twips with Px().
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace vendaro {

// Pen raster operations (DrawMode).
enum DrawModes : int {
    vbBlackness = 1,
    vbNotMergePen = 2,
    vbMaskNotPen = 3,
    vbNotCopyPen = 4,
    vbMaskPenNot = 5,
    vbInvert = 6,
    vbXorPen = 7,
    vbNotMaskPen = 8,
    vbMaskPen = 9,
    vbNotXorPen = 10,
    vbNop = 11,
    vbMergeNotPen = 12,
    vbCopyPen = 13,
    vbMergePenNot = 14,
    vbMergePen = 15,
    vbWhiteness = 16,
};

// Block-copy raster operations (the common ternary codes).
constexpr uint32_t vbSrcCopy = 0x00CC0020;
constexpr uint32_t vbSrcPaint = 0x00EE0086;   // source OR destination
constexpr uint32_t vbSrcAnd = 0x008800C6;
constexpr uint32_t vbSrcInvert = 0x00660046;  // source XOR destination
constexpr uint32_t vbSrcErase = 0x00440328;   // source AND NOT destination
constexpr uint32_t vbNotSrcCopy = 0x00330008;
constexpr uint32_t vbNotSrcErase = 0x001100A6;
constexpr uint32_t vbMergeCopy = 0x00C000CA;  // source AND fill colour
constexpr uint32_t vbMergePaint = 0x00BB0226; // NOT source OR destination
constexpr uint32_t vbPatCopy = 0x00F00021;
constexpr uint32_t vbPatPaint = 0x00FB0A09;
constexpr uint32_t vbPatInvert = 0x005A0049;
constexpr uint32_t vbDstInvert = 0x00550009;

// One pixel's colour bits (0xRRGGBB, any channel order) through a raster operation.
uint32_t ApplyDrawMode(int drawMode, uint32_t pen, uint32_t dest);
uint32_t ApplyRop3(uint32_t rop, uint32_t pattern, uint32_t source, uint32_t dest);

class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum BoxKind { NoBox, Box, FilledBox }; // Line, "B" and "BF"
    enum FillStyles { Solid = 0, Transparent = 1 };

    explicit PictureBox(QWidget* parent = nullptr);

    // 0: no border; 1: a sunken 3D border two pixels wide, taken from the outer size.
    void setBorderStyle(int style);
    int borderStyle() const { return border_; }
    int borderWidth() const { return border_ ? 2 : 0; }
    // The drawing surface's size (inner size).
    int scaleWidth() const;
    int scaleHeight() const;

    // Colours are platform colour numbers. A new back colour clears the surface.
    void setBackColor(int32_t c);
    int32_t backColor() const { return back_; }
    void setForeColor(int32_t c) { fore_ = c; }
    int32_t foreColor() const { return fore_; }
    void setFillColor(int32_t c) { fill_ = c; }
    int32_t fillColor() const { return fill_; }
    void setFillStyle(int s) { fillStyle_ = s; }
    int fillStyle() const { return fillStyle_; }
    void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    int drawWidth() const { return drawWidth_; }
    void setDrawMode(int m) { drawMode_ = m; }
    int drawMode() const { return drawMode_; }

    // Setting what the font already has keeps it as it is: a bar sets its font at every step,
    // and a changed font is looked up and measured afresh.
    void setDrawFont(const QFont& f);
    const QFont& drawFont() const { return font_; }
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool bold);

    int currentX() const { return curX_; }
    int currentY() const { return curY_; }
    void setCurrentX(int x) { curX_ = x; }
    void setCurrentY(int y) { curY_ = y; }

    // Clears the surface to the back colour with the picture over it; the position goes to 0, 0.
    void Cls();
    // A line from (x1, y1) to (x2, y2) without its last point, or a box with those corners
    // (the far edges excluded, as a rectangle of width x2 - x1); a box is filled with the fill
    // colour unless transparent, a filled box with the line's colour. The position goes to
    // (x2, y2).
    void Line(int x1, int y1, int x2, int y2, std::optional<int32_t> colour = std::nullopt,
              BoxKind kind = NoBox);
    // A full circle, filled with the fill colour unless transparent; the position goes to its
    // centre. Fractional pixels are kept (callers convert twips that need not divide by 15).
    void Circle(double x, double y, double radius, std::optional<int32_t> colour = std::nullopt);
    void PSet(int x, int y, std::optional<int32_t> colour = std::nullopt);
    // Text in the fore colour with its top left at the current position, on a transparent
    // background. With newline the position goes to the start of the next line, else to the
    // end of the text.
    void Print(const QString& text, bool newline = true);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // Block copy of w x h pixels from (sx, sy) of src to (dx, dy), clipped to both images.
    void BitBlt(int dx, int dy, int w, int h, const QImage& src, int sx, int sy,
                uint32_t rop = vbSrcCopy);
    void BitBlt(int dx, int dy, int w, int h, const PictureBox& src, int sx, int sy,
                uint32_t rop = vbSrcCopy);
    // The whole picture to (x, y); its fully transparent pixels leave the surface alone.
    void PaintPicture(const QImage& picture, int x, int y, uint32_t rop = vbSrcCopy);

    // The picture under the drawings; setting it clears the surface to it.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Loads a picture file; false (and nothing changed) when it cannot be read.
    bool LoadPicture(const QString& path);

    // The persistent surface with everything drawn so far.
    const QImage& image() const;
    // The pixel at (x, y) as a colour number; -1 outside the surface.
    int32_t Point(int x, int y) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // A hidden widget learns of its new size only when shown: the surface follows size()
    // on every use instead.
    void fitSurface() const;
    void clearSurface();
    // Repaints the surface and not the border around it.
    void surfaceChanged();
    // A plain one-line text laid out in font_ once: its width and glyphs, drawn again without
    // shaping it again (the same pixels as drawing the text). nullptr for other texts.
    struct Shaped {
        int width = 0;
        qreal ascent = 0;
        QList<QGlyphRun> runs;
    };
    const Shaped* shaped(const QString& text) const;
    // font_'s ascent and line height, measured once per font.
    struct LineMetrics {
        int ascent = 0;
        int height = 0;
    };
    LineMetrics lineMetrics() const;
    void fontChanged()
    {
        shaped_.clear();
        lineMetrics_.reset();
    }
    // Combines every pixel covered by mask (same size as the surface) with the pen colour.
    void applyMask(const QImage& mask, const QRect& bounds, int32_t colour);
    QImage newMask() const;

    mutable QImage image_;
    QImage picture_;
    bool pictureOpaque_ = false;  // picture_ has no transparent pixels
    QFont font_;
    // Texts laid out in font_ (a bar measures and prints the same hundred texts every load).
    mutable QHash<QString, Shaped> shaped_;
    mutable std::optional<LineMetrics> lineMetrics_;
    int border_ = 0;
    int32_t back_ = 0xFFFFFF;
    int32_t fore_ = 0;
    int32_t fill_ = 0;
    int fillStyle_ = Transparent;
    int drawWidth_ = 1;
    int drawMode_ = vbCopyPen;
    int curX_ = 0;
    int curY_ = 0;
};

} // namespace vendaro
