#pragma once
// A toolbar button drawn by ourselves: a rounded body with a vertical gradient, an icon area
// above the caption, and hover and pressed looks. Its looks come from eight properties that a
// skin sets; colours are platform colour numbers (red + 256 * green + 65536 * blue).
#include <QAbstractButton>
#include <QFont>
#include <cstdint>

namespace vendaro {

class GradButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(int Color1 READ Color1 WRITE setColor1)
    Q_PROPERTY(int Color2 READ Color2 WRITE setColor2)
    Q_PROPERTY(int ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int AccentColor READ AccentColor WRITE setAccentColor)
    Q_PROPERTY(double ParamA READ ParamA WRITE setParamA)
    Q_PROPERTY(double Band READ Band WRITE setBand)
    Q_PROPERTY(int Shape READ Shape WRITE setShape)
    Q_PROPERTY(int Mode READ Mode WRITE setMode)

public:
    // Shape: the outline of the body.
    enum { ShapeFlat = 0, ShapeCircle = 1, ShapeSquare = 2 };
    // Mode: ModeFixed keeps the accent frame on at all times, not only under the mouse.
    enum { ModeNormal = 0, ModeFixed = 2 };

    explicit GradButton(QWidget* parent = nullptr);

    // Top and bottom colour of the gradient.
    int32_t Color1() const { return color1_; }
    void setColor1(int32_t c);
    int32_t Color2() const { return color2_; }
    void setColor2(int32_t c);
    // Caption and icon-outline colour.
    int32_t ForeColor() const { return foreColor_; }
    void setForeColor(int32_t c);
    // The frame shown under the mouse and while pressed.
    int32_t AccentColor() const { return accentColor_; }
    void setAccentColor(int32_t c);
    // Where the gradient turns, 0 (evenly) to 1 (late); values outside are clamped.
    double ParamA() const { return paramA_; }
    void setParamA(double a);
    // Number of gradient bands: 1 is one smooth run, 3, 5, 7 ... alternate the two colours.
    double Band() const { return band_; }
    void setBand(double b);
    int Shape() const { return shape_; }
    void setShape(int s);
    int Mode() const { return mode_; }
    void setMode(int m);

    QSize sizeHint() const override;

    // Where the icon and the caption are drawn, and in which face: on a round body both move
    // up and the face shrinks until the caption lies inside the circle.
    struct Layout {
        QFont font;
        QRect icon, caption;
    };
    // Worked out again only when the size, the face, the caption or the shape has changed:
    // a round body tries face after face.
    Layout layout() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int32_t color1_, color2_, foreColor_, accentColor_;
    double paramA_ = 0, band_ = 1;
    int shape_ = ShapeFlat, mode_ = ModeNormal;
    bool hover_ = false;
    // The last layout and what it was worked out for.
    struct LaidOut {
        QSize size;
        QFont font;
        QString text;
        int shape = -1;
        Layout layout;
    };
    mutable LaidOut laidOut_;
};

} // namespace vendaro
