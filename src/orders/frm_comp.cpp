/*
 * Shows a drawn computer and tints each of its twelve parts by whether an order line names it. On
 * activation frmComp walks the order grid, counts keyword hits in each name through CompHits and
 * gives the line to the first part that qualifies. SetComplekt then changes that part's fill
 * colour, which CompPicture reads at its next paint. The part number 1 .. 12 ties it all together:
 * the look table, the keyword lists, the fills, the captions and the counts share it as their
 * index, so a change of order must be made in all of them.
 */
#include "orders/frm_comp.h"

#include "platform/flexgrid.h"
#include "platform/textnum.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace vendaro {

namespace {

// One entry serves the drawing, the tint and the caption of a part, so moving a rectangle here
// moves all three.
struct PartLook {
    const char* caption;
    int left, top, width, height;  // the shape, twips within the picture
    bool centred;
};

// Parts 1 .. 12.
const PartLook kParts[comp::kParts + 1] = {
    {"", 0, 0, 0, 0, false},
    {"Материнская плата", 330, 2760, 1275, 435, true},
    {"Вентилятор", 560, 2250, 1160, 285, false},
    {"CD-ROM", 4920, 180, 1060, 315, false},
    {"Процессор", 560, 1890, 1095, 285, false},
    {"Видеокарта", 690, 3930, 1155, 300, false},
    {"Корпус", 3000, 195, 900, 315, false},
    {"Клавиатура", 320, 440, 1155, 300, false},
    {"Мышь", 720, 1035, 820, 315, false},
    {"Флоппи дисковод", 5400, 1560, 1100, 435, true},
    {"Винчестер", 5360, 3315, 1100, 315, false},
    {"Монитор", 660, 3330, 915, 285, false},
    {"Память", 1800, 240, 900, 315, false},
};

struct CompState {
    QPointer<frmComp> window;
};

// Each value is converted on its own, so the right edge is the converted left plus the converted
// width, which rounding may set a pixel apart from the converted sum.
QRect Twips(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

} // namespace

// The order of the lists is the order of recognition, as the first part that qualifies takes a
// line. Trailing blanks belong to the keywords: "fan " is not found in a name that ends in "fan".
// New entries must be lower case, since only the name is lowered before comparing.
const std::array<QStringList, comp::kParts + 1>& CompKeywords()
{
    static const std::array<QStringList, comp::kParts + 1> keywords = {
        QStringList{},
        // "mb " and "m/b " twice: each of their occurrences counts two hits.
        {"socket", "mb ", "mb ", "m/b ", "m/b "},
        {"cooler", "охлажден", "вентилятор", "fan ", "кулер"},
        {"cd-rom", "dvd-rom", "cd-rw", "cd-rew", "dvd-rw", "dvd+rw", "dvd-r", "dvd+r"},
        {"cpu ", "процессор"},
        {"geforce", "<agp>", "radeon", "albatron", "видеокарта", "rage", "connect 3d"},
        {"miditower", "inwin", "midi tower", "case", "bigtower", "minitower", "корпус"},
        {"keyboard", "клавиатура", "кл-ра"},
        {"mouse", "scroll", "roll", "мышь"},
        {"fdd", "флоппи"},
        {"hdd", "винчестер"},
        {"15\"", "17\"", "18\"", "19\"", "21\"", "22\"", "24\"", "tft ", "tco'99", "lcd ", "монитор"},
        {"pc-100", "pc-133", "pc-2100", "pc-2700", "pc-3200", "pc-3500", "pc800", "pc1066",
         "pc4200", "pc-800", "pc-1066", "pc-4200", "simm"},
    };
    return keywords;
}

// Slides each keyword over the whole name. "Scroll Mouse" gives part 8 three hits: "mouse",
// "scroll", and "roll" inside "scroll". A part outside 1 .. 12 has none.
int CompHits(int part, const QString& name)
{
    if (part < 1 || part > comp::kParts)
        return 0;
    const QString t = name.toLower();
    int hits = 0;
    for (const QString& k : CompKeywords()[size_t(part)]) {
        // The bound is tested before the comparison, so a keyword longer than the name is skipped.
        for (qsizetype j = 0; j + k.size() <= t.size(); ++j)
            if (QStringView(t).mid(j, k.size()) == k)
                ++hits;
    }
    return hits;
}

// Lower part numbers win: "CPU Cooler" goes to part 2 by "cooler", although "cpu " would also give
// part 4 a hit.
int CompPartOf(const QString& name)
{
    for (int p = 1; p <= comp::kParts; ++p) {
        const int hits = CompHits(p, name);
        // "MB Socket 478" reaches three hits, one from "socket" and two from "mb ". "128MB DDR
        // PC-3200" has only the two from "mb ", so the search goes on to part 12 and its
        // "pc-3200".
        if (hits > 0 && (p != 1 || hits >= 3))
            return p;
    }
    return 0;
}

CompPicture::CompPicture(QWidget* parent) : QWidget(parent)
{
    fill.fill(comp::kMissing);
}

// The part is not checked: it must be 0 .. 12, and 0 gives an empty rectangle.
QRect CompPicture::ShapeRect(int part)
{
    const PartLook& l = kParts[part];
    return Twips(l.left, l.top, l.width, l.height);
}

// Paints from the back to the front, since later shapes cover earlier ones. The captions are child
// labels, which Qt paints after their parent, so they stay above the tint.
void CompPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Our own drawing of a computer: the case with its drives on the right, the parts of
    // its inside, the monitor, keyboard and mouse on the left.
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(236, 240, 246));
    ground.setColorAt(1, QColor(205, 214, 228));
    p.fillRect(rect(), ground);
    const QColor frame(60, 64, 72);
    p.setPen(QPen(frame, 1.5));

    // The case: a tower.
    const QRectF tower(Px(3000) - 8, Px(120), Px(3300), Px(4500));
    p.setBrush(QColor(226, 226, 222));
    p.drawRoundedRect(tower, 8, 8);
    // Drive bays: CD at the top, floppy, hard disk lower down.
    p.setBrush(QColor(175, 178, 184));
    p.drawRoundedRect(QRectF(ShapeRect(3)).adjusted(-6, -4, 6, 10), 3, 3);
    p.drawRoundedRect(QRectF(ShapeRect(9)).adjusted(-6, -4, 6, 8), 3, 3);
    p.drawRoundedRect(QRectF(ShapeRect(10)).adjusted(-6, -10, 6, 14), 3, 3);
    p.setBrush(QColor(90, 94, 100));
    p.drawEllipse(QPointF(tower.right() - 30, tower.bottom() - 30), 9, 9);

    // The motherboard with processor, cooler, memory and video card.
    const QRectF board(Px(240), Px(1740), Px(2500), Px(2900));
    p.setBrush(QColor(74, 140, 92));
    p.drawRoundedRect(board, 5, 5);
    p.setBrush(QColor(200, 200, 190));
    p.drawRect(QRectF(ShapeRect(4)).adjusted(-4, -3, 4, 3));
    p.setBrush(QColor(150, 170, 200));
    p.drawEllipse(QRectF(ShapeRect(2)).adjusted(-4, -6, 4, 6));
    p.setBrush(QColor(150, 180, 230));
    p.drawRect(QRectF(ShapeRect(5)).adjusted(-6, -4, 6, 4));
    p.setBrush(QColor(190, 225, 195));
    p.drawRect(QRectF(ShapeRect(1)).adjusted(-4, -3, 4, 3));

    // Memory sticks above, on their own.
    p.setBrush(QColor(170, 215, 180));
    // Both sticks have the same height, the second 9 pixels lower: the top moves by -6 and the
    // bottom by -24 + 18 = -6 for the first, both by +3 for the second.
    for (int i = 0; i < 2; ++i)
        p.drawRect(QRectF(ShapeRect(12)).adjusted(-6, -6 + 9 * i, 6, -24 + 9 * i + 18));

    // The monitor stands on the board's left edge, low down.
    p.setBrush(QColor(40, 44, 52));
    p.drawRoundedRect(QRectF(ShapeRect(11)).adjusted(-12, -8, 12, 8), 4, 4);
    p.setBrush(QColor(200, 220, 240));
    p.drawRect(QRectF(ShapeRect(11)).adjusted(-6, -3, 6, 3));

    // Keyboard and mouse at the top left.
    p.setBrush(QColor(245, 245, 245));
    const QRectF keys = QRectF(ShapeRect(7)).adjusted(-8, -6, 8, 8);
    p.drawRoundedRect(keys, 4, 4);
    p.setPen(QPen(QColor(170, 170, 170), 1));
    for (int x = int(keys.left()) + 6; x < keys.right() - 4; x += 8)
        p.drawLine(QPointF(x, keys.top() + 2), QPointF(x, keys.bottom() - 2));
    p.setPen(QPen(frame, 1.5));
    p.setBrush(QColor(245, 245, 245));
    p.drawEllipse(QRectF(ShapeRect(8)).adjusted(-4, -8, 4, 8));
    QPainterPath cord;
    cord.moveTo(ShapeRect(8).center().x(), ShapeRect(8).top() - 8);
    cord.cubicTo(ShapeRect(8).center().x(), ShapeRect(7).bottom() + 10, keys.right(),
                 ShapeRect(7).bottom() + 4, keys.right() + 20, keys.center().y());
    p.setBrush(Qt::NoBrush);
    p.drawPath(cord);

    // The part areas, each tinted with its fill: the picture AND the inverse of the fill.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // This mode works on the pixels already there, so it has to come after the drawing. On white,
    // kMissing (0, 128, 128) leaves 255, 127, 127, and kFound (192, 0, 192) leaves 63, 255, 63.
    p.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
    for (int part = 1; part <= comp::kParts; ++part)
        p.fillRect(ShapeRect(part), ToQColor(fill[size_t(part)]));
}

frmComp::frmComp(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmComp"));
    setWindowTitle(QStringLiteral(" Конфигурация"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Px(7035 - 120), Px(5340 - 420));
    setModal(false);

    Picture1 = new CompPicture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The picture gives up 360 twips of its height at the bottom to make room for the legend.
    Picture1->setGeometry(Twips(120, 120, 6810, 4860).adjusted(0, 0, 0, -Px(360)));
    Picture1->setFixedSize(Px(6810), Px(4860) - Px(360));

    QFont font = BoldFont(8.25);
    for (int part = 1; part <= comp::kParts; ++part) {
        auto* l = new QLabel(QString::fromUtf8(kParts[part].caption), Picture1);
        l->setObjectName(QStringLiteral("Label%1").arg(part));
        l->setFont(font);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setAlignment(kParts[part].centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        l->setWordWrap(kParts[part].centred);
        // The labels are children of Picture1, so the picture's own coordinates fit them
        // unchanged.
        l->setGeometry(CompPicture::ShapeRect(part));
        label[size_t(part)] = l;
    }

    // The legend under the picture.
    const int y = Picture1->geometry().bottom() + Px(90);
    auto swatch = [this, y](const char* name, int32_t colour, int left) {
        auto* s = new QLabel(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setAutoFillBackground(true);
        QPalette pal = s->palette();
        pal.setColor(QPalette::Window, ToQColor(colour));
        s->setPalette(pal);
        s->setGeometry(left, y + 2, Px(300), Px(180));
    };
    auto text = [this, y](const char* name, const char* caption, int left) {
        auto* t = new QLabel(QString::fromUtf8(caption), this);
        t->setObjectName(QString::fromLatin1(name));
        t->setFont(BoldFont(8.25));
        t->setGeometry(left, y, Px(2400), Px(240));
    };
    swatch("L1", RGB(255, 128, 128), Px(240));
    text("L2", "Нет в конфигурации", Px(660));
    swatch("L3", RGB(0, 255, 0), Px(3480));
    text("L4", "Есть в конфигурации", Px(3900));

    if (owner)
        move(owner->geometry().center() - rect().center());
}

// Empties the counts as well as refilling the keywords, so that each recount starts from nothing.
// CompHits reads CompKeywords itself; changing an entry of Comp does not change the recognition.
void frmComp::InitComplekt()
{
    const auto& keywords = CompKeywords();
    for (int part = 1; part <= comp::kParts; ++part) {
        auto& entries = Comp[size_t(part)];
        entries.fill(QString());
        const QStringList& k = keywords[size_t(part)];
        // Entry 0 is the count, which leaves 16 of the 17 entries for keywords; the longest list,
        // part 12, has 13.
        for (qsizetype i = 0; i < k.size() && i < 16; ++i)
            entries[size_t(i + 1)] = k[i];
    }
}

// Marks a part as found. nPovtor is the hit number and matters for part 1 alone; colTovar is the
// count for the tooltip, and 0 leaves the tooltip as it is.
void frmComp::SetComplekt(int16_t numComp, int16_t nPovtor, int16_t colTovar)
{
    if (numComp < 1 || numComp > comp::kParts)
        return;
    // A motherboard needs three hits; one "mb " alone is no motherboard.
    if (numComp == 1 && nPovtor < 3)
        return;
    Picture1->fill[size_t(numComp)] = comp::kFound;
    Picture1->update();
    if (colTovar != 0)
        label[size_t(numComp)]->setToolTip(QStringLiteral("Всего - %1 шт.").arg(colTovar));
}

// Follows the same rule as CompPartOf, but marks and counts on the way. A line is counted for one
// part at most, and without an order grid only the counts are cleared.
void frmComp::Form_Activate()
{
    InitComplekt();
    const Main* m = App().main;
    if (!m || !m->FlexZakaz)
        return;
    const FlexGrid& g = *m->FlexZakaz;
    for (int r = 0; r < g.Rows(); ++r) {
        const QString t = g.TextMatrix(r, 1);
        for (int p = 1; p <= comp::kParts; ++p) {
            const int hits = CompHits(p, t);
            // Each hit marks the part at once (part 1 from its third).
            for (int h = 1; h <= hits; ++h)
                SetComplekt(int16_t(p), int16_t(h), 0);
            // The count goes up by one for a line, however many hits it has: two lines taken by
            // part 3 show 2 in its tooltip. An empty count reads as 0, so the first line gives 1.
            if (hits > 0 && (p != 1 || hits >= 3)) {
                QString& count = Comp[size_t(p)][0];
                count = QString::number(count.toInt() + 1);
                SetComplekt(int16_t(p), int16_t(hits), int16_t(count.toInt()));
                // Without this stop a later part with a hit would claim the same line too.
                break;
            }
        }
    }
}

bool frmComp::event(QEvent* e)
{
    // Every activation recounts; under a platform without activation, showing counts too.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Form_Activate();
    return QDialog::event(e);
}

// Closing deletes the window, which turns the QPointer null, and the next call makes a new one.
// While a window exists, owner is not used.
frmComp* ShowComp(QWidget* owner)
{
    auto& st = App().state<CompState>();
    if (!st.window) {
        st.window = new frmComp(owner);
        st.window->setAttribute(Qt::WA_DeleteOnClose);
    }
    st.window->show();
    st.window->raise();
    st.window->activateWindow();
    return st.window;
}

} // namespace vendaro
