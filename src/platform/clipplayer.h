#pragma once
// A silent video clip in a RIFF AVI file, 8 bits a pixel with a palette, uncompressed or RLE8,
// and a widget that plays one in a loop. Only small clips are meant (wait animations).
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <optional>
#include <vector>

namespace vendaro {

struct AviClip {
    QSize size;
    int frameIntervalMs = 100;
    QVector<QRgb> palette;      // shared by every frame
    std::vector<QImage> frames; // Format_Indexed8, each carrying the palette
};

// Reads a clip from the bytes of an AVI file: the first video stream, whole frames only. A
// clip cut short keeps the frames read before the cut; no readable frame gives nothing.
std::optional<AviClip> ReadAviClip(const QByteArray& data);
std::optional<AviClip> ReadAviFile(const QString& path);

// Plays a clip from its first frame, over and over, centred in the widget. The clip's
// background (the colour of the first frame's top-left pixel) can be given another colour so
// that the clip sits on the window's own back colour.
class ClipPlayer : public QWidget {
    Q_OBJECT
public:
    explicit ClipPlayer(QWidget* parent = nullptr);

    // Loads a clip; false (and nothing to show) when the file is missing or unreadable.
    bool open(const QString& path);
    void close();
    void play();
    void stop();
    void setBackColor(const QColor& colour);

    bool isOpen() const { return !clip_.frames.empty(); }
    bool isPlaying() const { return timer_.isActive(); }
    int currentFrame() const { return frame_; }
    const AviClip& clip() const { return clip_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void applyPalette();
    void nextFrame();

    AviClip clip_;
    int backIndex_ = -1;
    QColor backColor_;
    int frame_ = 0;
    QTimer timer_;
};

} // namespace vendaro
