#pragma once
// The configuration picture: a computer with its twelve parts, each tinted by whether the
// current order holds it, recognised by keywords in the order lines' names.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QLabel;

namespace vendaro {

namespace comp {
inline constexpr int kParts = 12;
// The tint of a part when the window loads (reddish on the picture) and once it is found
// (greenish): the picture combined with the inverse of the colour by a bitwise AND.
inline constexpr int32_t kMissing = 0 + 256 * 128 + 65536 * 128;
inline constexpr int32_t kFound = 192 + 256 * 0 + 65536 * 192;
} // namespace comp

// The keywords of parts 1 .. 12 (index 0 unused), lower case, as the recognition stores them.
const std::array<QStringList, comp::kParts + 1>& CompKeywords();
// Hits of part p's keywords in a name: every keyword at every position, overlapping and
// repeated ones included, the name compared in lower case.
int CompHits(int part, const QString& name);
// The part that takes an order line: the first part with a hit, part 1 only with three hits
// or more; 0 when none takes it.
int CompPartOf(const QString& name);

// The picture of a computer with its part areas.
class CompPicture : public QWidget {
    Q_OBJECT
public:
    explicit CompPicture(QWidget* parent = nullptr);
    // Fill colour of each part's shape (index 0 unused).
    std::array<int32_t, comp::kParts + 1> fill{};
    // The shape rectangle of a part, in pixels within the picture.
    static QRect ShapeRect(int part);

protected:
    void paintEvent(QPaintEvent*) override;
};

class frmComp : public QDialog {
    Q_OBJECT
public:
    explicit frmComp(QWidget* owner = nullptr);

    CompPicture* Picture1 = nullptr;
    std::array<QLabel*, comp::kParts + 1> label{};  // the captions, by part
    // Comp(part, entry): entry 0 the part's line count as text, entries 1 .. the keywords.
    std::array<std::array<QString, 17>, comp::kParts + 1> Comp;

    void InitComplekt();
    void SetComplekt(int16_t numComp, int16_t nPovtor, int16_t colTovar);
    // The recognition over the order grid.
    void Form_Activate();

protected:
    bool event(QEvent* e) override;
};

// "Сборка": shows the window modeless (made on first use, kept until it is closed).
frmComp* ShowComp(QWidget* owner);

} // namespace vendaro
