/*
 * Offers an Excel-like object model (application, workbooks, sheets, ranges, shapes) that a
 * LibreOffice process carries out over UNO. The public objects are thin handles on shared inner
 * records: a Session lists its Books, a Sheet points to its Book, an Area or Pic to its Sheet, and
 * a handle works while that chain is alive. Guarded and Get turn exceptions of office calls into a
 * Status. Load leaves a workbook with repainting and height fitting held back, so saving,
 * exporting and reading heights or positions settle it first. Copy and Select just note an Area in
 * the Session, and Paste acts on both.
 */
#include "excel.h"
#include "office_process.h"
#include "office_uno.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyAttribute.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertyContainer.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/drawing/FillStyle.hpp>
#include <com/sun/star/drawing/LineStyle.hpp>
#include <com/sun/star/drawing/TextHorizontalAdjust.hpp>
#include <com/sun/star/drawing/TextVerticalAdjust.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/graphic/XGraphicProvider.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/script/provider/XScript.hpp>
#include <com/sun/star/script/provider/XScriptProvider.hpp>
#include <com/sun/star/script/provider/XScriptProviderSupplier.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/sheet/CellDeleteMode.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/CellInsertMode.hpp>
#include <com/sun/star/sheet/XCellAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <cppuhelper/exc_hlp.hxx>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace vendaro::office {

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using detail::ToOU;
using rtl::OUString;
using detail::ToQ;

namespace detail {

// A shape anchored inside a copied range: its anchor cell from the range's top-left
// corner and its place from that cell's corner (1/100 mm).
struct AnchoredShape {
    // Zero-based steps from the top-left cell of the range, so the same record fits wherever the
    // range is pasted.
    int row = 0, column = 0;
    sal_Int32 dx = 0, dy = 0;
};

// What one ExcelApp and the objects made from it share. The session holds its Books and they hold
// it weakly, so no cycle keeps them alive; `active` is weak as well, since `books` is the list
// that owns them.
struct Session {
    std::vector<std::shared_ptr<Book>> books; // opened by this session
    std::weak_ptr<Book> active;
    // A reference to the cells, not their contents: what Paste brings is the state of the range at
    // paste time.
    std::shared_ptr<Area> copied;   // the last Copy
    // The shapes of the copied range, in their order, read at its first Paste.
    std::shared_ptr<Area> shapesOf;
    // Valid while shapesOf is the Area in `copied`. shapesOf owns its Area, so a new Area cannot
    // turn up at the same address and pass for the old one.
    std::vector<AnchoredShape> copiedShapes;
    std::shared_ptr<Area> selection;// the last Select
    // Remembered for Visible() alone; the flag reaches no window.
    bool visible = false;
};

// One loaded document. The handles made from it share this record, so setting `closed` takes the
// document away from all of them at once.
struct Book {
    std::weak_ptr<Session> session;
    Reference<css::frame::XModel> model;
    QString path;
    // The office generation the document was loaded in. Once Generation() gives another number,
    // alive() is false and calls on the handles end as NoTarget.
    int generation = 0;
    bool closed = false;
    bool macros = false; // opened with its macros allowed to run
    bool relaxed = false; // repaint and row-height fitting held back (Relax)
    // The view's active sheet as last set or asked: only this layer changes it, and asking
    // the office costs three round trips per cell call on the application object.
    Reference<css::sheet::XSpreadsheet> activeSheet;
    bool alive() const { return !closed && model.is() && generation == Generation(); }
};

// Several Sheet records may stand for one sheet, because Access::sheet makes a new one at each
// call; code that must know whether two are the same sheet compares the Book and the sheet index.
struct Sheet {
    std::shared_ptr<Book> book;
    Reference<css::sheet::XSpreadsheet> sheet;
    // Asked for at the first paste onto the sheet: a tag sheet takes hundreds of pastes.
    Reference<css::sheet::XCellRangeMovement> movement;
    // Also the mark that both caches are filled: Paste tests this one and sets `movement` before
    // it.
    Reference<css::container::XIndexAccess> drawPage;
    bool alive() const { return book && book->alive() && sheet.is(); }
};

// A rectangle of cells. `range` is what the office calls use, while r0 to c1 are the place it had
// when the record was made; they serve for arithmetic and addresses, and Insert or Delete does not
// renumber them.
struct Area {
    enum Entire { None, WholeRows, WholeColumns };
    enum CountBy { ByCells, ByRows, ByColumns };
    std::shared_ptr<Sheet> sheet;
    Reference<css::table::XCellRange> range;
    int r0 = 0, c0 = 0, r1 = 0, c1 = 0; // zero-based, inclusive
    // Set for ranges made by Rows and Columns of a sheet; it makes Insert and Delete work on whole
    // rows or columns and closes Values to them.
    Entire entire = None;
    // What Count() counts; it has no effect on the cells addressed.
    CountBy countBy = ByCells;
    bool alive() const { return sheet && sheet->alive() && range.is(); }
};

struct Pic {
    std::shared_ptr<Sheet> sheet;
    Reference<css::drawing::XShape> shape;
    bool alive() const { return sheet && sheet->alive() && shape.is(); }
};

// Builds the public objects around the inner ones.
struct Access {
    static XlRange range(std::shared_ptr<Area> a)
    {
        XlRange r;
        r.a_ = std::move(a);
        return r;
    }
    static XlWorksheet sheet(const std::shared_ptr<Book>& b,
                             const Reference<css::sheet::XSpreadsheet>& s)
    {
        XlWorksheet w;
        if (s.is()) {
            auto sh = std::make_shared<Sheet>();
            sh->book = b;
            sh->sheet = s;
            w.s_ = sh;
        }
        return w;
    }
    static XlWorkbook book(std::shared_ptr<Book> b)
    {
        XlWorkbook w;
        w.b_ = std::move(b);
        return w;
    }
};

} // namespace detail

namespace {

using detail::Area;
using detail::Book;
using detail::Pic;
using detail::Session;
using detail::Sheet;

// A function-local static, so the handler exists from the first use and is shared by every
// worksheet of the process.
PreviewHandler& PreviewHook()
{
    static PreviewHandler h;
    return h;
}

// Runs f under the watchdog; a failed call becomes a status, never an exception.
template <class F>
Status Guarded(bool valid, F&& f)
{
    // An invalid target is answered before the guard is set up, so a call on an empty or closed
    // object never reaches the office.
    if (!valid)
        return Status::NoTarget;
    detail::CallGuard guard;
    try {
        return f();
    } catch (const css::uno::Exception&) {
        // A UNO exception is also reported through NoteFailure; a standard one, such as a failed
        // allocation, is just turned into a status.
        detail::NoteFailure();
        return Status::Failed;
    } catch (const std::exception&) {
        return Status::Failed;
    }
}

template <class T, class F>
T Get(Status* st, bool valid, T fallback, F&& f)
{
    // Reads through Guarded. The lambda's value counts only when the call ended Ok; otherwise the
    // caller gets `fallback`, and `st`, which may be null, tells the two apart.
    T out = fallback;
    const Status s = Guarded(valid, [&] {
        out = f();
        return Status::Ok;
    });
    if (st)
        *st = s;
    return s == Status::Ok ? out : fallback;
}

css::beans::PropertyValue Prop(const char* name, const Any& value)
{
    css::beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

Sequence<css::beans::PropertyValue> Props(const std::vector<css::beans::PropertyValue>& v)
{
    Sequence<css::beans::PropertyValue> s(static_cast<sal_Int32>(v.size()));
    std::copy(v.begin(), v.end(), s.getArray());
    return s;
}

// Platform colour numbers are red in the low byte; the office keeps red in the high one.
sal_Int32 ToOfficeColour(int32_t c)
{
    // Red and blue change places and green stays: 0x0080FF, an orange with red 255 and green 128,
    // becomes 0xFF8000. Bits above the 24 of the colour are dropped.
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return (r << 16) | (g << 8) | b;
}
int32_t FromOfficeColour(sal_Int32 c)
{
    // The reverse of ToOfficeColour: 0xFF8000 gives 255 + 256 * 128 + 0 = 33023, which is
    // 0x0080FF.
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r + 256 * g + 65536 * b;
}

// Hundredths of a millimetre, the office's unit of length, per point and per pixel at 96 dpi: an
// inch is 2540 of them.
constexpr double kHmmPerPoint = 2540.0 / 72.0;
constexpr double kHmmPerPixel = 2540.0 / 96.0;
// Whole hundredths of a millimetre are coarser than the two decimals given back, so a round trip
// may shift a little: 10 pt is stored as 353 and read as 10.01.
sal_Int32 PointsToHmm(double pt) { return static_cast<sal_Int32>(std::lround(pt * kHmmPerPoint)); }
double HmmToPoints(double hmm) { return std::round(hmm / kHmmPerPoint * 100.0) / 100.0; }

// Excel's column width counts digits of the standard font (7 px at 96 dpi) plus 5 px of
// padding.
sal_Int32 CharsToHmm(double chars)
{
    // Below one character the width runs straight from 0 to 12 pixels, and at one character both
    // rules give 12. An example: 8.43 characters are round(59.01 + 5) = 64 px, stored as 1693.
    const double px = chars < 1.0 ? std::round(chars * 12.0) : std::round(chars * 7.0 + 5.0);
    return static_cast<sal_Int32>(std::lround(px * kHmmPerPixel));
}
double HmmToChars(double hmm)
{
    // Goes back to whole pixels first, so the rounding of the stored length drops out: 1693 is 64
    // px again, and (64 - 5) / 7 gives 8.43.
    const double px = std::round(hmm / kHmmPerPixel);
    const double chars = px < 12.0 ? px / 12.0 : (px - 5.0) / 7.0;
    return std::round(chars * 100.0) / 100.0;
}

QString ColumnLetters(int c) // zero-based
{
    // Base 26 without a zero digit, hence the n - 1 in both places. For c = 27, n is 28: 27 % 26
    // gives B, then n = 1 gives A, so the text is AB.
    QString s;
    for (int n = c + 1; n > 0; n = (n - 1) / 26)
        s.prepend(QChar('A' + (n - 1) % 26));
    return s;
}
int ColumnIndex(const QString& letters) // zero-based, -1 when not letters
{
    // Three letters are enough for Excel's last column, XFD, and the limit keeps n small. "AB"
    // gives 1 and then 1 * 26 + 2 = 28, so index 27.
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int n = 0;
    for (QChar ch : letters) {
        const QChar u = ch.toUpper();
        if (u < 'A' || u > 'Z')
            return -1;
        n = n * 26 + (u.unicode() - 'A' + 1);
    }
    return n - 1;
}

Reference<css::beans::XPropertySet> PropsOf(const Area& a)
{
    // UNO_QUERY_THROW makes a missing interface an exception, so this belongs inside Guarded,
    // where it ends as Failed.
    return Reference<css::beans::XPropertySet>(a.range, UNO_QUERY_THROW);
}
Reference<css::beans::XPropertySet> FirstCellProps(const Area& a)
{
    // The format getters read the top-left cell alone, since a range with mixed formats has no
    // single value to give.
    return Reference<css::beans::XPropertySet>(a.range->getCellByPosition(0, 0), UNO_QUERY_THROW);
}

Reference<css::sheet::XSpreadsheetView> ViewOf(const Book& b)
{
    return Reference<css::sheet::XSpreadsheetView>(b.model->getCurrentController(), UNO_QUERY);
}

Reference<css::container::XIndexAccess> SheetsOf(const Book& b)
{
    Reference<css::sheet::XSpreadsheetDocument> doc(b.model, UNO_QUERY_THROW);
    return Reference<css::container::XIndexAccess>(doc->getSheets(), UNO_QUERY_THROW);
}

int SheetIndexOf(const Sheet& s)
{
    Reference<css::sheet::XCellRangeAddressable> a(s.sheet, UNO_QUERY_THROW);
    return a->getRangeAddress().Sheet;
}

Any ToAny(const QVariant& v)
{
    // An invalid or null QVariant becomes a void Any, which SetValue reads as a request to clear
    // and SetValues replaces by an empty text.
    if (!v.isValid() || v.isNull())
        return Any();
    switch (v.typeId()) {
    case QMetaType::QString:
        return Any(ToOU(v.toString()));
    case QMetaType::Bool:
        // The office has no separate cell type for truth values, so they go in as 1 and 0.
        return Any(v.toBool() ? 1.0 : 0.0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return Any(v.toDouble());
    default:
        return Any(ToOU(v.toString()));
    }
}

QVariant FromAny(const Any& a)
{
    // The number is tried first and takes any numeric type that widens to double. An empty text
    // comes back as an invalid QVariant, so an empty cell reads the same through Value and Values.
    double d = 0;
    OUString s;
    if (a >>= d)
        return d;
    if (a >>= s)
        return s.isEmpty() ? QVariant() : QVariant(ToQ(s));
    return QVariant();
}

QString FilterFor(const QString& path)
{
    // The suffix alone picks the format, whatever case it is in; any other suffix, or none, gets
    // the Excel 97 filter of .xls.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "xlsx")
        return QStringLiteral("Calc MS Excel 2007 XML");
    if (ext == "ods")
        return QStringLiteral("calc8");
    if (ext == "xlt")
        return QStringLiteral("MS Excel 97 Vorlage/Template");
    if (ext == "csv")
        return QStringLiteral("Text - txt - csv (StarCalc)");
    return QStringLiteral("MS Excel 97");
}

std::shared_ptr<Area> MakeArea(const std::shared_ptr<Sheet>& s, int r0, int c0, int r1, int c1,
                               Area::Entire entire = Area::None)
{
    // Indexes are zero-based and inclusive, so one cell has r1 == r0 and c1 == c0. A reversed or
    // negative rectangle gives null, and the handle around it is then empty.
    if (!s || r0 < 0 || c0 < 0 || r1 < r0 || c1 < c0)
        return nullptr;
    auto a = std::make_shared<Area>();
    a->sheet = s;
    a->r0 = r0;
    a->c0 = c0;
    a->r1 = r1;
    a->c1 = c1;
    a->entire = entire;
    a->countBy = entire == Area::WholeRows ? Area::ByRows
               : entire == Area::WholeColumns ? Area::ByColumns : Area::ByCells;
    try {
        // This carries its own guard because Cells calls it without one; a position past the
        // sheet's edge makes the office throw and also ends as null.
        detail::CallGuard g;
        a->range = s->sheet->getCellRangeByPosition(c0, r0, c1, r1);
    } catch (const css::uno::Exception&) {
        detail::NoteFailure();
        return nullptr;
    }
    return a;
}

std::shared_ptr<Area> AreaFromRange(const std::shared_ptr<Sheet>& s,
                                    const Reference<css::table::XCellRange>& r)
{
    // Takes the place from the office's own answer. It may throw, so it is called from inside
    // Guarded, and `entire` stays None even for a range that spans full rows.
    Reference<css::sheet::XCellRangeAddressable> ra(r, UNO_QUERY_THROW);
    const auto addr = ra->getRangeAddress();
    auto a = std::make_shared<Area>();
    a->sheet = s;
    a->range = r;
    a->r0 = addr.StartRow;
    a->c0 = addr.StartColumn;
    a->r1 = addr.EndRow;
    a->c1 = addr.EndColumn;
    return a;
}

// Last row and column index of a sheet.
std::pair<int, int> SheetLimits(const Sheet& s)
{
    Reference<css::table::XColumnRowRange> cr(s.sheet, UNO_QUERY_THROW);
    return {cr->getRows()->getCount() - 1, cr->getColumns()->getCount() - 1};
}

css::table::CellHoriJustify JustifyFor(int code)
{
    // Long and short codes for one alignment lead to the same setting, and an unknown code falls
    // to the standard alignment rather than to an error.
    switch (code) {
    case xlLeftShort:
    case xlLeft:
        return css::table::CellHoriJustify_LEFT;
    case xlCenterShort:
    case xlCenter:
    case xlCenterAcrossSelection:
        return css::table::CellHoriJustify_CENTER;
    case xlRightShort:
    case xlRight:
        return css::table::CellHoriJustify_RIGHT;
    case xlFill:
        return css::table::CellHoriJustify_REPEAT;
    case xlJustify:
        return css::table::CellHoriJustify_BLOCK;
    default:
        return css::table::CellHoriJustify_STANDARD;
    }
}

int CodeFor(css::table::CellHoriJustify j)
{
    // Answers in the short codes, so xlCenter or xlCenterAcrossSelection, once set, reads back as
    // xlCenterShort.
    switch (j) {
    case css::table::CellHoriJustify_LEFT:
        return xlLeftShort;
    case css::table::CellHoriJustify_CENTER:
        return xlCenterShort;
    case css::table::CellHoriJustify_RIGHT:
        return xlRightShort;
    case css::table::CellHoriJustify_REPEAT:
        return xlFill;
    case css::table::CellHoriJustify_BLOCK:
        return xlJustify;
    default:
        return xlGeneral;
    }
}

const char* BorderProperty(int index)
{
    // Null marks an index that is none of the four outer edges; ChangeBorder and the getters of
    // XlBorder turn it into NoTarget.
    switch (index) {
    case xlBorderLeft:
        return "LeftBorder";
    case xlBorderRight:
        return "RightBorder";
    case xlBorderTop:
        return "TopBorder";
    case xlBorderBottom:
        return "BottomBorder";
    default:
        return nullptr;
    }
}

// Widths that an .xls file keeps apart: it stores medium above 35 twips and thick above 50,
// and reads them back as 62 and 88 (1/100 mm).
sal_uInt32 WidthForWeight(int weight)
{
    // Each width falls inside the band of WeightForWidth for its own weight (9, 26, 71 and 106
    // against the limits 12, 35 and 75), so a weight survives a set and a read.
    switch (weight) {
    case xlHairline:
        return 9;
    case xlMedium:
        return 71;
    case xlThick:
        return 106;
    default:
        return 26; // thin: 0.75 pt
    }
}
int WeightForWidth(sal_uInt32 w)
{
    // The limits leave room for widths changed by a file: medium written as 71 and read back as 62
    // is still between 35 and 75, and thick read back as 88 is above 75.
    if (w <= 12)
        return xlHairline;
    if (w <= 35)
        return xlThin;
    if (w <= 75)
        return xlMedium;
    return xlThick;
}

sal_Int16 OfficeLineStyle(int style)
{
    namespace S = css::table::BorderLineStyle;
    switch (style) {
    case xlDash:
        return S::DASHED;
    case xlDot:
        return S::DOTTED;
    case xlDouble:
        return S::DOUBLE;
    case xlLineStyleNone:
        return S::NONE;
    default:
        return S::SOLID;
    }
}
int ExcelLineStyle(const css::table::BorderLine2& l)
{
    namespace S = css::table::BorderLineStyle;
    // A line of zero width shows nothing, so it counts as none whatever style it carries.
    if (l.LineStyle == S::NONE || (l.LineWidth == 0 && l.OuterLineWidth == 0))
        return xlLineStyleNone;
    switch (l.LineStyle) {
    case S::DASHED:
        return xlDash;
    case S::DOTTED:
        return xlDot;
    case S::DOUBLE:
        return xlDouble;
    default:
        return xlContinuous;
    }
}

// Lets go of a closed or dead workbook in its session.
void Forget(const std::shared_ptr<Book>& b)
{
    // Marked before the list is touched: handles that still share the Book see it closed even when
    // the session is already gone.
    b->closed = true;
    if (auto s = b->session.lock()) {
        auto& v = s->books;
        v.erase(std::remove(v.begin(), v.end(), b), v.end());
        // When the active workbook goes, the one opened last among those left takes its place;
        // with none left `active` is empty.
        if (s->active.lock() == b || s->active.expired())
            s->active = v.empty() ? std::weak_ptr<Book>() : std::weak_ptr<Book>(v.back());
    }
}

Status CloseModel(const Reference<css::frame::XModel>& model)
{
    // close(true) may be refused by a listener with an exception, which the caller's Guarded
    // reports. dispose() is for a model that offers no XCloseable.
    Reference<css::util::XCloseable> c(model, UNO_QUERY);
    if (c.is()) {
        c->close(true);
        return Status::Ok;
    }
    Reference<css::lang::XComponent> comp(model, UNO_QUERY_THROW);
    comp->dispose();
    return Status::Ok;
}

// While a session fills a workbook the office neither repaints nor fits row heights after
// every call; both are brought up to date once before the workbook is saved, printed or
// exported.
void Relax(Book& b)
{
    // The office counts controller locks, so one lock must meet one unlock; the flag keeps a
    // second Relax from locking again.
    if (b.relaxed)
        return;
    Reference<css::beans::XPropertySet> p(b.model, UNO_QUERY);
    if (p.is())
        p->setPropertyValue("IsAdjustHeightEnabled", Any(false));
    b.model->lockControllers();
    // Set last: if lockControllers throws, the flag stays false and no unlock without a lock
    // follows.
    b.relaxed = true;
}

void Settle(Book& b)
{
    if (!b.relaxed)
        return;
    // Cleared first, so a failure further down cannot lead to a second unlock of the same lock.
    b.relaxed = false;
    b.model->unlockControllers();
    Reference<css::beans::XPropertySet> p(b.model, UNO_QUERY);
    if (p.is())
        p->setPropertyValue("IsAdjustHeightEnabled", Any(true));
}

// A read that needs the workbook brought up to date (fitted heights, positions): the writes
// that follow are bundled again, or every later call of the fill would repaint and refit.
class SettledRead {
public:
    // `was_` is taken in the initialiser, before the body settles the book; the destructor relaxes
    // it again only if it was relaxed then, so an already settled workbook stays settled.
    explicit SettledRead(Book& b) : b_(b), was_(b.relaxed) { Settle(b_); }
    ~SettledRead()
    {
        if (!was_)
            return;
        // An exception that leaves a destructor would end the program, so it stops here; the
        // `relaxed` flag then simply stays false.
        try {
            Relax(b_);
        } catch (const css::uno::Exception&) {
        }
    }
    SettledRead(const SettledRead&) = delete;
    SettledRead& operator=(const SettledRead&) = delete;

private:
    Book& b_;
    bool was_;
};

} // namespace

// ---------------------------------------------------------------- XlFont

Status XlFont::SetSize(double points)
{
    // The setters write to the whole range at once, while the getters below read its first cell.
    // The cast matters: CharHeight is a float property.
    return Guarded(a_ && a_->alive() && points > 0, [&] {
        PropsOf(*a_)->setPropertyValue("CharHeight", Any(static_cast<float>(points)));
        return Status::Ok;
    });
}

Status XlFont::SetBold(bool bold)
{
    return Guarded(a_ && a_->alive(), [&] {
        const float w = bold ? css::awt::FontWeight::BOLD : css::awt::FontWeight::NORMAL;
        PropsOf(*a_)->setPropertyValue("CharWeight", Any(w));
        return Status::Ok;
    });
}

Status XlFont::SetName(const QString& name)
{
    return Guarded(a_ && a_->alive() && !name.isEmpty(), [&] {
        PropsOf(*a_)->setPropertyValue("CharFontName", Any(ToOU(name)));
        return Status::Ok;
    });
}

Status XlFont::SetItalic(bool italic)
{
    return Guarded(a_ && a_->alive(), [&] {
        PropsOf(*a_)->setPropertyValue(
            "CharPosture", Any(italic ? css::awt::FontSlant_ITALIC : css::awt::FontSlant_NONE));
        return Status::Ok;
    });
}

Status XlFont::SetColor(int32_t colour)
{
    return Guarded(a_ && a_->alive(), [&] {
        PropsOf(*a_)->setPropertyValue("CharColor", Any(ToOfficeColour(colour)));
        return Status::Ok;
    });
}

int32_t XlFont::Color(Status* st) const
{
    return Get(st, a_ && a_->alive(), int32_t(0), [&] {
        sal_Int32 c = -1;
        FirstCellProps(*a_)->getPropertyValue("CharColor") >>= c;
        return c < 0 ? int32_t(0) : FromOfficeColour(c); // automatic is black on paper
    });
}

double XlFont::Size(Status* st) const
{
    return Get(st, a_ && a_->alive(), 0.0, [&] {
        float v = 0;
        FirstCellProps(*a_)->getPropertyValue("CharHeight") >>= v;
        return double(v);
    });
}

bool XlFont::Bold(Status* st) const
{
    return Get(st, a_ && a_->alive(), false, [&] {
        float v = 0;
        FirstCellProps(*a_)->getPropertyValue("CharWeight") >>= v;
        return v >= css::awt::FontWeight::SEMIBOLD;
    });
}

QString XlFont::Name(Status* st) const
{
    return Get(st, a_ && a_->alive(), QString(), [&] {
        OUString v;
        FirstCellProps(*a_)->getPropertyValue("CharFontName") >>= v;
        return ToQ(v);
    });
}

// ---------------------------------------------------------------- XlInterior

Status XlInterior::SetColor(int32_t colour)
{
    return Guarded(a_ && a_->alive(), [&] {
        auto p = PropsOf(*a_);
        // The transparency flag is cleared as well, because Color() takes a transparent cell for
        // one without a fill.
        p->setPropertyValue("CellBackColor", Any(ToOfficeColour(colour)));
        p->setPropertyValue("IsCellBackgroundTransparent", Any(false));
        return Status::Ok;
    });
}

int32_t XlInterior::Color(Status* st) const
{
    return Get(st, a_ && a_->alive(), int32_t(-1), [&] {
        auto p = FirstCellProps(*a_);
        bool transparent = true;
        p->getPropertyValue("IsCellBackgroundTransparent") >>= transparent;
        sal_Int32 c = -1;
        p->getPropertyValue("CellBackColor") >>= c;
        // -1 means no fill; it cannot be mistaken for a colour, as those are 0 to 0xFFFFFF.
        return transparent || c < 0 ? int32_t(-1) : FromOfficeColour(c);
    });
}

// ---------------------------------------------------------------- XlBorder

namespace {
// Changes one edge of every cell, starting from how the first cell has it.
template <class F>
Status ChangeBorder(const std::shared_ptr<Area>& a, int index, F&& change)
{
    // Reads the edge of the first cell, lets `change` alter that copy and writes it to the whole
    // range, so the parts left alone (say the colour while the weight changes) come from the first
    // cell for all cells.
    const char* name = BorderProperty(index);
    return Guarded(a && a->alive() && name, [&] {
        css::table::BorderLine2 line;
        FirstCellProps(*a)->getPropertyValue(OUString::createFromAscii(name)) >>= line;
        change(line);
        // The range's one edge property would put the first cell's other edges on every
        // cell, wiping the frame's sides where a top or bottom is drawn: the table border
        // changes the one edge of every cell (outer line and inner lines) and nothing else.
        css::table::TableBorder2 b;
        // The office ignores a line whose flag is false; with all flags off, only the ones raised
        // below have an effect.
        b.IsTopLineValid = b.IsBottomLineValid = b.IsLeftLineValid = b.IsRightLineValid = false;
        b.IsHorizontalLineValid = b.IsVerticalLineValid = b.IsDistanceValid = false;
        switch (index) {
        case xlBorderLeft:
            b.LeftLine = line;
            b.IsLeftLineValid = true;
            break;
        case xlBorderRight:
            b.RightLine = line;
            b.IsRightLineValid = true;
            break;
        case xlBorderTop:
            b.TopLine = line;
            b.IsTopLineValid = true;
            break;
        default:
            b.BottomLine = line;
            b.IsBottomLineValid = true;
            break;
        }
        // An inner line is the shared edge of two neighbours. For xlBorderLeft on B2:D4, LeftLine
        // covers column B and VerticalLine the left edges of C and D; a single column has no inner
        // line to set.
        if (index == xlBorderLeft || index == xlBorderRight) {
            b.VerticalLine = line;
            b.IsVerticalLineValid = a->c1 > a->c0;
        } else {
            b.HorizontalLine = line;
            b.IsHorizontalLineValid = a->r1 > a->r0;
        }
        PropsOf(*a)->setPropertyValue("TableBorder2", Any(b));
        return Status::Ok;
    });
}

// An edge without a line gets a thin continuous one before its weight or colour is set.
void EnsureLine(css::table::BorderLine2& l)
{
    // Only an edge that shows nothing is given a line; an existing one keeps its style and width
    // for the caller to change.
    if (ExcelLineStyle(l) == xlLineStyleNone) {
        l.LineStyle = css::table::BorderLineStyle::SOLID;
        l.LineWidth = WidthForWeight(xlThin);
        // Both width fields are kept equal, since ExcelLineStyle takes a line for none when
        // LineWidth and OuterLineWidth are both zero.
        l.OuterLineWidth = static_cast<sal_Int16>(l.LineWidth);
        l.InnerLineWidth = 0;
        l.LineDistance = 0;
    }
}
} // namespace

Status XlBorder::SetLineStyle(int style)
{
    return ChangeBorder(a_, index_, [&](css::table::BorderLine2& l) {
        if (style == xlLineStyleNone) {
            // Starts from a blank line, so the width and colour of the former line go as well; a
            // later style, weight or colour begins again with EnsureLine.
            l = css::table::BorderLine2();
            l.LineStyle = css::table::BorderLineStyle::NONE;
            return;
        }
        // EnsureLine has to run first: on an edge without width it would put SOLID over a style
        // set before it.
        EnsureLine(l);
        l.LineStyle = OfficeLineStyle(style);
    });
}

Status XlBorder::SetWeight(int weight)
{
    return ChangeBorder(a_, index_, [&](css::table::BorderLine2& l) {
        EnsureLine(l);
        l.LineWidth = WidthForWeight(weight);
        l.OuterLineWidth = static_cast<sal_Int16>(l.LineWidth);
    });
}

Status XlBorder::SetColor(int32_t colour)
{
    return ChangeBorder(a_, index_, [&](css::table::BorderLine2& l) {
        EnsureLine(l);
        l.Color = ToOfficeColour(colour);
    });
}

namespace {
css::table::BorderLine2 ReadBorder(const Area& a, int index)
{
    // The index must be one of the four edges, as a null name cannot be made into an OUString; the
    // getters check that before they call.
    css::table::BorderLine2 line;
    FirstCellProps(a)->getPropertyValue(OUString::createFromAscii(BorderProperty(index))) >>= line;
    return line;
}
} // namespace

int XlBorder::LineStyle(Status* st) const
{
    return Get(st, a_ && a_->alive() && BorderProperty(index_), int(xlLineStyleNone),
               [&] { return ExcelLineStyle(ReadBorder(*a_, index_)); });
}

int XlBorder::Weight(Status* st) const
{
    return Get(st, a_ && a_->alive() && BorderProperty(index_), 0, [&] {
        const auto l = ReadBorder(*a_, index_);
        // Zero is the answer for an edge without a line, as no weight constant would be true of
        // it.
        return ExcelLineStyle(l) == xlLineStyleNone ? 0 : WeightForWidth(l.LineWidth);
    });
}

int32_t XlBorder::Color(Status* st) const
{
    return Get(st, a_ && a_->alive() && BorderProperty(index_), int32_t(0),
               [&] { return FromOfficeColour(ReadBorder(*a_, index_).Color); });
}

// ---------------------------------------------------------------- XlRange

QString XlRange::Address() const
{
    // Worked out from the stored numbers without the office, so it also answers for a closed
    // workbook. r0 = 1, c0 = 1, r1 = 3, c1 = 3 gives B2:D4; one cell gives just B2.
    if (!a_)
        return {};
    const QString first = ColumnLetters(a_->c0) + QString::number(a_->r0 + 1);
    if (a_->r0 == a_->r1 && a_->c0 == a_->c1)
        return first;
    return first + ":" + ColumnLetters(a_->c1) + QString::number(a_->r1 + 1);
}

QVariant XlRange::Value(Status* st) const
{
    return Get(st, a_ && a_->alive(), QVariant(), [&] {
        // Only the first cell is read, whatever the size of the range.
        auto cell = a_->range->getCellByPosition(0, 0);
        switch (cell->getType()) {
        case css::table::CellContentType_EMPTY:
            return QVariant();
        case css::table::CellContentType_VALUE:
            return QVariant(cell->getValue());
        case css::table::CellContentType_TEXT:
            return QVariant(ToQ(Reference<css::text::XText>(cell, UNO_QUERY_THROW)->getString()));
        default: {
            // What is left is a formula. Its result may be a number or a text, and the data array
            // delivers it in its own type, where the cell's getValue would give a number alone.
            Reference<css::sheet::XCellRangeData> d(
                a_->range->getCellRangeByPosition(0, 0, 0, 0), UNO_QUERY_THROW);
            const auto data = d->getDataArray();
            return FromAny(data[0][0]);
        }
        }
    });
}

QString XlRange::Text(Status* st) const
{
    return Get(st, a_ && a_->alive(), QString(), [&] {
        // getString gives the text as the cell shows it, number format applied, where Value gives
        // the bare number.
        Reference<css::text::XText> t(a_->range->getCellByPosition(0, 0), UNO_QUERY_THROW);
        return ToQ(t->getString());
    });
}

Status XlRange::SetValue(const QVariant& v)
{
    if (!a_ || !a_->alive())
        return Status::NoTarget;
    // One cell is written by its own calls, which can also clear it; a block goes through
    // SetValues, where an empty value becomes an empty text.
    if (a_->r0 == a_->r1 && a_->c0 == a_->c1) {
        return Guarded(true, [&] {
            auto cell = a_->range->getCellByPosition(0, 0);
            const Any any = ToAny(v);
            double d = 0;
            OUString s;
            // setString stores the text as it is, so "=A1" or "007" stays text and is not taken
            // for a formula or a number. A void value clears the contents and leaves formats and
            // notes in place.
            if (any >>= d)
                cell->setValue(d);
            else if (any >>= s)
                Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(s);
            else
                Reference<css::sheet::XSheetOperation>(cell, UNO_QUERY_THROW)
                    ->clearContents(css::sheet::CellFlags::VALUE | css::sheet::CellFlags::STRING
                                    | css::sheet::CellFlags::DATETIME
                                    | css::sheet::CellFlags::FORMULA);
            return Status::Ok;
        });
    }
    // Every cell of a block, in one call; whole rows or columns are too big for that.
    const qint64 cells = qint64(a_->r1 - a_->r0 + 1) * (a_->c1 - a_->c0 + 1);
    // The product is taken in 64 bits, as a sheet can have more cells than an int holds; the limit
    // also bounds the table built in memory below.
    if (cells > 1000000)
        return Status::Failed;
    Table t(a_->r1 - a_->r0 + 1, QVector<QVariant>(a_->c1 - a_->c0 + 1, v));
    return SetValues(t);
}

Status XlRange::SetValues(const Table& rows)
{
    // No rows, or rows without cells, is nothing to write: Ok on a live range and NoTarget
    // otherwise.
    if (rows.isEmpty())
        return a_ && a_->alive() ? Status::Ok : Status::NoTarget;
    // The widest row sets the width and shorter rows are filled up with empty texts, so their
    // cells are overwritten too: rows of 3 and 1 values write a block of 2 by 3.
    int width = 0;
    for (const auto& r : rows)
        width = std::max(width, int(r.size()));
    if (width == 0)
        return a_ && a_->alive() ? Status::Ok : Status::NoTarget;
    return Guarded(a_ && a_->alive(), [&] {
        Sequence<Sequence<Any>> data(rows.size());
        auto* out = data.getArray();
        for (int i = 0; i < rows.size(); ++i) {
            // An empty text is an empty cell; a void value would bring the office down.
            Sequence<Any> line(width);
            auto* cells = line.getArray();
            for (int j = 0; j < width; ++j) {
                const Any v = j < rows[i].size() ? ToAny(rows[i][j]) : Any();
                cells[j] = v.hasValue() ? v : Any(OUString());
            }
            out[i] = line;
        }
        // setDataArray insists on a range of exactly the data's size, so the target is cut from
        // the sheet at this range's top-left corner; the range's own bottom and right ends play no
        // part. A block past the sheet's edge throws and ends as Failed.
        Reference<css::sheet::XCellRangeData> d(
            a_->sheet->sheet->getCellRangeByPosition(a_->c0, a_->r0, a_->c0 + width - 1,
                                                     a_->r0 + int(rows.size()) - 1),
            UNO_QUERY_THROW);
        d->setDataArray(data);
        return Status::Ok;
    });
}

Table XlRange::Values(Status* st) const
{
    // Whole rows or columns are refused with NoTarget; their data array would hold every cell up
    // to the sheet's edge.
    const bool valid = a_ && a_->alive() && a_->entire == Area::None;
    return Get(st, valid, Table(), [&] {
        Reference<css::sheet::XCellRangeData> d(a_->range, UNO_QUERY_THROW);
        const auto data = d->getDataArray();
        Table t;
        t.reserve(data.getLength());
        for (const auto& line : data) {
            QVector<QVariant> r;
            r.reserve(line.getLength());
            for (const auto& cell : line)
                r.push_back(FromAny(cell));
            t.push_back(std::move(r));
        }
        return t;
    });
}

XlFont XlRange::Font() const
{
    // The font, interior and border objects share this Area, so they act on the same cells and die
    // with the same workbook.
    XlFont f;
    f.a_ = a_;
    return f;
}

XlInterior XlRange::Interior() const
{
    XlInterior i;
    i.a_ = a_;
    return i;
}

XlBorder XlRange::Borders(int index) const
{
    XlBorder b;
    b.a_ = a_;
    b.index_ = index;
    return b;
}

Status XlRange::SetHorizontalAlignment(int code)
{
    return Guarded(a_ && a_->alive(), [&] {
        PropsOf(*a_)->setPropertyValue("HoriJustify", Any(JustifyFor(code)));
        // No office has "centred across the selection": each row of a wider range becomes
        // one merged cell with its text centred, which looks the same.
        if (code == xlCenterAcrossSelection && a_->c1 > a_->c0 && a_->entire == Area::None) {
            // Row by row, since one merge over the block would join the rows into a single cell.
            // For A1:C2 this makes A1:C1 and A2:C2.
            for (int r = a_->r0; r <= a_->r1; ++r) {
                Reference<css::util::XMergeable> m(
                    a_->sheet->sheet->getCellRangeByPosition(a_->c0, r, a_->c1, r),
                    UNO_QUERY_THROW);
                m->merge(true);
            }
        }
        return Status::Ok;
    });
}

int XlRange::HorizontalAlignment(Status* st) const
{
    return Get(st, a_ && a_->alive(), int(xlGeneral), [&] {
        css::table::CellHoriJustify j = css::table::CellHoriJustify_STANDARD;
        FirstCellProps(*a_)->getPropertyValue("HoriJustify") >>= j;
        return CodeFor(j);
    });
}

Status XlRange::SetVerticalAlignment(int code)
{
    sal_Int32 j = 0;
    // Unlike the horizontal codes, an unknown vertical code is an error, found before the office
    // is called.
    switch (code) {
    case xlVAlignTop:
        j = css::table::CellVertJustify2::TOP;
        break;
    case xlVAlignCenter:
        j = css::table::CellVertJustify2::CENTER;
        break;
    case xlVAlignBottom:
        j = css::table::CellVertJustify2::BOTTOM;
        break;
    default:
        return Status::Failed;
    }
    return Guarded(a_ && a_->alive(), [&] {
        PropsOf(*a_)->setPropertyValue("VertJustify", Any(j));
        return Status::Ok;
    });
}

int XlRange::VerticalAlignment(Status* st) const
{
    return Get(st, a_ && a_->alive(), int(xlVAlignBottom), [&] {
        sal_Int32 j = 0;
        FirstCellProps(*a_)->getPropertyValue("VertJustify") >>= j;
        // The standard setting and any other one read as bottom, which is where Excel puts text by
        // default.
        return j == css::table::CellVertJustify2::TOP      ? int(xlVAlignTop)
             : j == css::table::CellVertJustify2::CENTER ? int(xlVAlignCenter)
                                                           : int(xlVAlignBottom);
    });
}

Status XlRange::SetNumberFormat(const QString& format)
{
    return Guarded(a_ && a_->alive(), [&] {
        // Number formats belong to the document: the key is valid in this workbook alone and must
        // come from its own list.
        Reference<css::util::XNumberFormatsSupplier> sup(a_->sheet->book->model,
                                                         UNO_QUERY_THROW);
        auto formats = sup->getNumberFormats();
        // Excel's NumberFormat: the code in its English notation ("#,##0.00", "General"),
        // kept in the default language, so that the grouping and decimal marks are those of
        // the reader's locale.
        const css::lang::Locale english(OUString("en"), OUString("US"), OUString());
        // General has a ready-made index and skips the conversion. An invalid code makes
        // addNewConverted throw, so the call ends as Failed and the old format stays.
        const sal_Int32 key =
            format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
                ? Reference<css::util::XNumberFormatTypes>(formats, UNO_QUERY_THROW)
                      ->getStandardIndex(css::lang::Locale())
                : formats->addNewConverted(ToOU(format), english, css::lang::Locale());
        PropsOf(*a_)->setPropertyValue("NumberFormat", Any(key));
        return Status::Ok;
    });
}

Status XlRange::SetWrapText(bool on)
{
    return Guarded(a_ && a_->alive(), [&] {
        PropsOf(*a_)->setPropertyValue("IsTextWrapped", Any(on));
        return Status::Ok;
    });
}

bool XlRange::WrapText(Status* st) const
{
    return Get(st, a_ && a_->alive(), false, [&] {
        bool on = false;
        FirstCellProps(*a_)->getPropertyValue("IsTextWrapped") >>= on;
        return on;
    });
}

Status XlRange::SetColumnWidth(double chars)
{
    // The bounds are Excel's own limits for a width in characters. Every column the range touches
    // gets the width.
    return Guarded(a_ && a_->alive() && chars >= 0 && chars <= 255, [&] {
        Reference<css::table::XColumnRowRange> cr(a_->range, UNO_QUERY_THROW);
        Reference<css::beans::XPropertySet> p(cr->getColumns(), UNO_QUERY_THROW);
        p->setPropertyValue("Width", Any(CharsToHmm(chars)));
        return Status::Ok;
    });
}

double XlRange::ColumnWidth(Status* st) const
{
    return Get(st, a_ && a_->alive(), 0.0, [&] {
        Reference<css::table::XColumnRowRange> cr(a_->range, UNO_QUERY_THROW);
        Reference<css::beans::XPropertySet> p(cr->getColumns()->getByIndex(0), UNO_QUERY_THROW);
        sal_Int32 w = 0;
        p->getPropertyValue("Width") >>= w;
        return HmmToChars(w);
    });
}

Status XlRange::SetRowHeight(double points)
{
    return Guarded(a_ && a_->alive() && points >= 0 && points <= 409, [&] {
        Reference<css::table::XColumnRowRange> cr(a_->range, UNO_QUERY_THROW);
        Reference<css::beans::XPropertySet> p(cr->getRows(), UNO_QUERY_THROW);
        p->setPropertyValue("Height", Any(PointsToHmm(points)));
        return Status::Ok;
    });
}

Status XlRange::AutoFit()
{
    return Guarded(a_ && a_->alive(), [&] {
        Settle(*a_->sheet->book); // heights are not fitted while writes are bundled
        Reference<css::table::XColumnRowRange> cr(a_->range, UNO_QUERY_THROW);
        // Fits the heights of the rows to their content; column widths are left alone.
        Reference<css::beans::XPropertySet> p(cr->getRows(), UNO_QUERY_THROW);
        p->setPropertyValue("OptimalHeight", Any(true));
        return Status::Ok;
    });
}

double XlRange::RowHeight(Status* st) const
{
    return Get(st, a_ && a_->alive(), 0.0, [&] {
        const SettledRead settled(*a_->sheet->book); // fitted heights are only known once settled
        Reference<css::table::XColumnRowRange> cr(a_->range, UNO_QUERY_THROW);
        Reference<css::beans::XPropertySet> p(cr->getRows()->getByIndex(0), UNO_QUERY_THROW);
        sal_Int32 h = 0;
        p->getPropertyValue("Height") >>= h;
        return HmmToPoints(h);
    });
}

namespace {
css::table::CellRangeAddress AddressOf(const Area& a)
{
    // Asked of the office at the time of use rather than put together from r0 to c1, which are not
    // renumbered when rows are inserted above.
    Reference<css::sheet::XCellRangeAddressable> ra(a.range, UNO_QUERY_THROW);
    return ra->getRangeAddress();
}
} // namespace

Status XlRange::Insert()
{
    return Guarded(a_ && a_->alive(), [&] {
        Reference<css::sheet::XCellRangeMovement> mv(a_->sheet->sheet, UNO_QUERY_THROW);
        // The kind of range decides what moves: whole rows or columns push their neighbours on,
        // while a plain block shifts only the cells beneath it down.
        const auto mode = a_->entire == Area::WholeRows      ? css::sheet::CellInsertMode_ROWS
                        : a_->entire == Area::WholeColumns ? css::sheet::CellInsertMode_COLUMNS
                                                           : css::sheet::CellInsertMode_DOWN;
        mv->insertCells(AddressOf(*a_), mode);
        return Status::Ok;
    });
}

Status XlRange::Delete()
{
    return Guarded(a_ && a_->alive(), [&] {
        Reference<css::sheet::XCellRangeMovement> mv(a_->sheet->sheet, UNO_QUERY_THROW);
        // The mirror of Insert: for a plain block the cells below move up to fill the gap.
        const auto mode = a_->entire == Area::WholeRows      ? css::sheet::CellDeleteMode_ROWS
                        : a_->entire == Area::WholeColumns ? css::sheet::CellDeleteMode_COLUMNS
                                                           : css::sheet::CellDeleteMode_UP;
        mv->removeRange(AddressOf(*a_), mode);
        return Status::Ok;
    });
}

Status XlRange::Clear()
{
    return Guarded(a_ && a_->alive(), [&] {
        namespace F = css::sheet::CellFlags;
        Reference<css::sheet::XSheetOperation> op(a_->range, UNO_QUERY_THROW);
        // Takes contents, notes, formats and styles together. Merged cells are no part of this and
        // are separated by the call after it.
        op->clearContents(F::VALUE | F::DATETIME | F::STRING | F::ANNOTATION | F::FORMULA
                          | F::HARDATTR | F::STYLES | F::OBJECTS | F::EDITATTR | F::FORMATTED);
        Reference<css::util::XMergeable> m(a_->range, UNO_QUERY);
        if (m.is())
            m->merge(false);
        return Status::Ok;
    });
}

Status XlRange::Merge()
{
    return Guarded(a_ && a_->alive(), [&] {
        // The office draws a merged cell with the borders of its first cell alone, where
        // Excel keeps the right and bottom edges of the cells along them: those are put
        // on the merged cell.
        auto cellProps = [&](int r, int c) {
            // Takes sheet coordinates and makes them relative, as getCellByPosition counts from
            // the range's own corner.
            return Reference<css::beans::XPropertySet>(
                a_->range->getCellByPosition(c - a_->c0, r - a_->r0), UNO_QUERY_THROW);
        };
        // For B2:D4 the right edge is read from D2 and the bottom one from B4. Both are read
        // before the merge, while those cells still stand for themselves.
        css::table::BorderLine2 right, bottom;
        cellProps(a_->r0, a_->c1)->getPropertyValue("RightBorder") >>= right;
        cellProps(a_->r1, a_->c0)->getPropertyValue("BottomBorder") >>= bottom;
        Reference<css::util::XMergeable>(a_->range, UNO_QUERY_THROW)->merge(true);
        css::table::TableBorder2 b;
        b.IsTopLineValid = b.IsLeftLineValid = false;
        b.IsHorizontalLineValid = b.IsVerticalLineValid = b.IsDistanceValid = false;
        b.RightLine = right;
        // An edge without a line is left out rather than written as none, so the merged cell keeps
        // what its first cell has there.
        b.IsRightLineValid = ExcelLineStyle(right) != xlLineStyleNone;
        b.BottomLine = bottom;
        b.IsBottomLineValid = ExcelLineStyle(bottom) != xlLineStyleNone;
        if (b.IsRightLineValid || b.IsBottomLineValid)
            PropsOf(*a_)->setPropertyValue("TableBorder2", Any(b));
        return Status::Ok;
    });
}

Status XlRange::UnMerge()
{
    return Guarded(a_ && a_->alive(), [&] {
        Reference<css::util::XMergeable>(a_->range, UNO_QUERY_THROW)->merge(false);
        return Status::Ok;
    });
}

Status XlRange::Copy()
{
    if (!a_ || !a_->alive())
        return Status::NoTarget;
    // The workbook holds its session weakly, so the session may be gone while the range object
    // still exists.
    auto s = a_->sheet->book->session.lock();
    if (!s)
        return Status::NoTarget;
    // Nothing is sent to the office and no clipboard is touched; Paste later copies straight from
    // this Area. A later Copy replaces it.
    s->copied = a_;
    return Status::Ok;
}

Status XlRange::Select()
{
    if (!a_ || !a_->alive())
        return Status::NoTarget;
    auto s = a_->sheet->book->session.lock();
    if (!s)
        return Status::NoTarget;
    // Marks where the next Paste goes. The selection in the office's own view does not change.
    s->selection = a_;
    return Status::Ok;
}

XlRange XlRange::Rows() const
{
    XlRange r;
    if (a_) {
        // A copy, because the Area is shared: changing countBy in place would change what Count()
        // gives for the range this came from.
        auto a = std::make_shared<Area>(*a_);
        a->countBy = Area::ByRows;
        r.a_ = a;
    }
    return r;
}

XlRange XlRange::Columns() const
{
    XlRange r;
    if (a_) {
        auto a = std::make_shared<Area>(*a_);
        a->countBy = Area::ByColumns;
        r.a_ = a;
    }
    return r;
}

int XlRange::Count(Status* st) const
{
    const bool valid = a_ && a_->alive();
    if (st)
        *st = valid ? Status::Ok : Status::NoTarget;
    if (!valid)
        return 0;
    const int rows = a_->r1 - a_->r0 + 1, cols = a_->c1 - a_->c0 + 1;
    // For B2:D5 the plain range counts 12, its Rows() 4 and its Columns() 3.
    return a_->countBy == Area::ByRows ? rows : a_->countBy == Area::ByColumns ? cols : rows * cols;
}

namespace {
template <class T>
T RangeGeometry(const std::shared_ptr<Area>& a, const char* name, Status* st)
{
    return Get(st, a && a->alive(), T(), [&] {
        const SettledRead settled(*a->sheet->book); // heights are only known once settled
        T v;
        PropsOf(*a)->getPropertyValue(OUString::createFromAscii(name)) >>= v;
        return v;
    });
}
} // namespace

double XlRange::Left(Status* st) const
{
    return HmmToPoints(RangeGeometry<css::awt::Point>(a_, "Position", st).X);
}
double XlRange::Top(Status* st) const
{
    return HmmToPoints(RangeGeometry<css::awt::Point>(a_, "Position", st).Y);
}
double XlRange::Width(Status* st) const
{
    return HmmToPoints(RangeGeometry<css::awt::Size>(a_, "Size", st).Width);
}
double XlRange::Height(Status* st) const
{
    return HmmToPoints(RangeGeometry<css::awt::Size>(a_, "Size", st).Height);
}

// One-based as in Excel, and 0 for an empty object.
int XlRange::Row() const { return a_ ? a_->r0 + 1 : 0; }
int XlRange::Column() const { return a_ ? a_->c0 + 1 : 0; }

// ---------------------------------------------------------------- XlShape(s)

QString XlShape::CharactersText(Status* st) const
{
    return Get(st, p_ && p_->alive(), QString(), [&] {
        Reference<css::text::XText> t(p_->shape, UNO_QUERY);
        return t.is() ? ToQ(t->getString()) : QString();
    });
}

namespace {
Reference<css::beans::XPropertySet> ShapeProps(const Pic& p)
{
    return Reference<css::beans::XPropertySet>(p.shape, UNO_QUERY_THROW);
}

// The look of a shape's text that a rewrite keeps. A shape's own character properties do
// not reach text written later, nor an .xls file: the text's portions carry the look.
constexpr const char* kTextLook[] = {"CharFontName", "CharHeight", "CharWeight", "CharColor",
                                     "CharPosture", "ParaAdjust"};

Reference<css::beans::XPropertySet> WholeText(const Reference<css::text::XText>& t)
{
    // The cursor goes to the start without selecting and then extends to the end, so it spans the
    // whole text.
    auto cursor = t->createTextCursor();
    cursor->gotoStart(false);
    cursor->gotoEnd(true);
    return Reference<css::beans::XPropertySet>(cursor, UNO_QUERY_THROW);
}

// Sets a property of the look on the shape and on the text it holds now.
void SetLook(const Pic& p, const char* name, const Any& value)
{
    const OUString n = OUString::createFromAscii(name);
    // Set on both, because the shape's own properties serve an empty box, from which
    // SetCharactersText takes the look, and the text's serve what stands there now.
    ShapeProps(p)->setPropertyValue(n, value);
    Reference<css::text::XText> t(p.shape, UNO_QUERY);
    if (t.is() && !t->getString().isEmpty())
        WholeText(t)->setPropertyValue(n, value);
}
} // namespace

Status XlShape::SetCharactersText(const QString& text)
{
    return Guarded(p_ && p_->alive(), [&] {
        Reference<css::text::XText> t(p_->shape, UNO_QUERY);
        if (!t.is())
            return Status::NoTarget;
        // An empty box has only the shape's look; else the first character's is kept.
        Reference<css::beans::XPropertySet> look =
            t->getString().isEmpty()
                ? ShapeProps(*p_)
                : Reference<css::beans::XPropertySet>(t->getStart(), UNO_QUERY_THROW);
        // All of the look in one call each way where the text offers it: every single
        // property set lays the text out again.
        std::vector<OUString> sorted;
        for (const char* name : kTextLook)
            sorted.push_back(OUString::createFromAscii(name));
        // XMultiPropertySet requires its names in ascending order, which kTextLook does not have.
        // `kept` follows the sorted order, so names and values stay paired.
        std::sort(sorted.begin(), sorted.end());
        Sequence<OUString> names(sal_Int32(sorted.size()));
        std::copy(sorted.begin(), sorted.end(), names.getArray());
        Sequence<Any> kept(names.getLength());
        Reference<css::beans::XMultiPropertySet> lookAll(look, UNO_QUERY);
        if (lookAll.is())
            kept = lookAll->getPropertyValues(names);
        else
            for (sal_Int32 k = 0; k < names.getLength(); ++k)
                kept.getArray()[k] = look->getPropertyValue(names[k]);
        // Replaces the text together with its portions, which is why the look was read first. An
        // empty text has nothing to carry the look, so the work then ends here.
        t->setString(ToOU(text));
        if (text.isEmpty())
            return Status::Ok;
        auto whole = WholeText(t);
        Reference<css::beans::XMultiPropertySet> wholeAll(whole, UNO_QUERY);
        if (wholeAll.is()) {
            wholeAll->setPropertyValues(names, kept);
        } else {
            for (sal_Int32 k = 0; k < names.getLength(); ++k)
                whole->setPropertyValue(names[k], kept[k]);
        }
        return Status::Ok;
    });
}

Status XlShape::SetName(const QString& name)
{
    return Guarded(p_ && p_->alive(), [&] {
        Reference<css::beans::XPropertySet>(p_->shape, UNO_QUERY_THROW)
            ->setPropertyValue("Name", Any(ToOU(name)));
        return Status::Ok;
    });
}

XlRange XlShape::AnchorCell(Status* st) const
{
    XlRange r;
    const Status s = Guarded(p_ && p_->alive(), [&] {
        Reference<css::beans::XPropertySet> props(p_->shape, UNO_QUERY_THROW);
        // Right after a copy the anchor can read as nothing once.
        // A shape anchored to the page gives the sheet, which is no cell.
        Reference<css::table::XCell> cell;
        for (int attempt = 0; attempt < 2 && !cell.is(); ++attempt)
            cell.set(props->getPropertyValue("Anchor"), UNO_QUERY);
        if (!cell.is())
            return Status::NoTarget;
        r = detail::Access::range(
            AreaFromRange(p_->sheet, Reference<css::table::XCellRange>(cell, UNO_QUERY_THROW)));
        return Status::Ok;
    });
    if (st)
        *st = s;
    return r;
}

Status XlShape::SetFillColor(int32_t colour)
{
    return Guarded(p_ && p_->alive(), [&] {
        auto props = ShapeProps(*p_);
        // Any negative colour means no fill, the same answer FillColor gives for such a shape.
        if (colour < 0) {
            props->setPropertyValue("FillStyle", Any(css::drawing::FillStyle_NONE));
        } else {
            props->setPropertyValue("FillStyle", Any(css::drawing::FillStyle_SOLID));
            props->setPropertyValue("FillColor", Any(ToOfficeColour(colour)));
        }
        return Status::Ok;
    });
}

int32_t XlShape::FillColor(Status* st) const
{
    return Get(st, p_ && p_->alive(), int32_t(-1), [&] {
        auto props = ShapeProps(*p_);
        css::drawing::FillStyle style = css::drawing::FillStyle_NONE;
        props->getPropertyValue("FillStyle") >>= style;
        sal_Int32 c = -1;
        props->getPropertyValue("FillColor") >>= c;
        // A gradient, hatch or picture fill has no single colour and reads as -1, like no fill.
        return style != css::drawing::FillStyle_SOLID || c < 0 ? int32_t(-1) : FromOfficeColour(c);
    });
}

Status XlShape::SetLine(int32_t colour, double weight)
{
    return Guarded(p_ && p_->alive() && weight >= 0, [&] {
        auto props = ShapeProps(*p_);
        // Zero weight removes the line, because the office draws a line of width 0 as its thinnest
        // one.
        if (colour < 0 || weight == 0) {
            props->setPropertyValue("LineStyle", Any(css::drawing::LineStyle_NONE));
        } else {
            props->setPropertyValue("LineStyle", Any(css::drawing::LineStyle_SOLID));
            props->setPropertyValue("LineColor", Any(ToOfficeColour(colour)));
            props->setPropertyValue("LineWidth", Any(PointsToHmm(weight)));
        }
        return Status::Ok;
    });
}

Status XlShape::SetFont(const QString& name, double points, bool bold, int32_t colour)
{
    return Guarded(p_ && p_->alive() && !name.isEmpty() && points > 0, [&] {
        SetLook(*p_, "CharFontName", Any(ToOU(name)));
        SetLook(*p_, "CharHeight", Any(static_cast<float>(points)));
        const float w = bold ? css::awt::FontWeight::BOLD : css::awt::FontWeight::NORMAL;
        SetLook(*p_, "CharWeight", Any(w));
        SetLook(*p_, "CharColor", Any(ToOfficeColour(colour)));
        return Status::Ok;
    });
}

double XlShape::FontSize(Status* st) const
{
    return Get(st, p_ && p_->alive(), 0.0, [&] {
        // What the text shows: read back from a file, the look is the text's own, not the
        // shape's.
        Reference<css::text::XText> t(p_->shape, UNO_QUERY);
        Reference<css::beans::XPropertySet> props =
            t.is() ? Reference<css::beans::XPropertySet>(t->getStart(), UNO_QUERY) : nullptr;
        if (!props.is())
            props = ShapeProps(*p_);
        float v = 0;
        props->getPropertyValue("CharHeight") >>= v;
        return double(v);
    });
}

Status XlShape::SetTextAlignment(int horizontal, int vertical)
{
    // Both codes are translated before anything is set, so a wrong one leaves the shape as it was.
    css::style::ParagraphAdjust para;
    switch (horizontal) {
    case xlLeft:
    case xlLeftShort:
        para = css::style::ParagraphAdjust_LEFT;
        break;
    case xlCenter:
    case xlCenterShort:
        para = css::style::ParagraphAdjust_CENTER;
        break;
    case xlRight:
    case xlRightShort:
        para = css::style::ParagraphAdjust_RIGHT;
        break;
    default:
        return Status::Failed;
    }
    css::drawing::TextVerticalAdjust vert;
    switch (vertical) {
    case xlVAlignTop:
        vert = css::drawing::TextVerticalAdjust_TOP;
        break;
    case xlVAlignCenter:
        vert = css::drawing::TextVerticalAdjust_CENTER;
        break;
    case xlVAlignBottom:
        vert = css::drawing::TextVerticalAdjust_BOTTOM;
        break;
    default:
        return Status::Failed;
    }
    return Guarded(p_ && p_->alive(), [&] {
        auto props = ShapeProps(*p_);
        // The paragraphs fill the box's width and align inside it.
        props->setPropertyValue("TextHorizontalAdjust", Any(css::drawing::TextHorizontalAdjust_BLOCK));
        // ParaAdjust is held as a 16-bit number, not as the enum, hence the cast.
        SetLook(*p_, "ParaAdjust", Any(sal_Int16(para)));
        props->setPropertyValue("TextVerticalAdjust", Any(vert));
        return Status::Ok;
    });
}

QString XlShape::Name(Status* st) const
{
    return Get(st, p_ && p_->alive(), QString(), [&] {
        Reference<css::beans::XPropertySet> p(p_->shape, UNO_QUERY_THROW);
        OUString n;
        p->getPropertyValue("Name") >>= n;
        return ToQ(n);
    });
}

double XlShape::Left() const
{
    return Get(nullptr, p_ && p_->alive(), 0.0,
               [&] { return HmmToPoints(p_->shape->getPosition().X); });
}
double XlShape::Top() const
{
    return Get(nullptr, p_ && p_->alive(), 0.0,
               [&] { return HmmToPoints(p_->shape->getPosition().Y); });
}
double XlShape::Width() const
{
    return Get(nullptr, p_ && p_->alive(), 0.0,
               [&] { return HmmToPoints(p_->shape->getSize().Width); });
}
double XlShape::Height() const
{
    return Get(nullptr, p_ && p_->alive(), 0.0,
               [&] { return HmmToPoints(p_->shape->getSize().Height); });
}

bool XlShape::HasPicture() const
{
    return Get(nullptr, p_ && p_->alive(), false, [&] {
        Reference<css::beans::XPropertySet> p(p_->shape, UNO_QUERY_THROW);
        // Asked first, because reading an unknown property throws: a shape without a picture would
        // then count as a failed office call through NoteFailure.
        if (!p->getPropertySetInfo()->hasPropertyByName("Graphic"))
            return false;
        Reference<css::graphic::XGraphic> g;
        p->getPropertyValue("Graphic") >>= g;
        return g.is();
    });
}

namespace {
Reference<css::container::XIndexAccess> DrawPageOf(const Sheet& s)
{
    // A sheet's draw page is still reached through this interface in this office.
    Reference<css::drawing::XDrawPageSupplier> sup(s.sheet, UNO_QUERY_THROW);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    auto page = sup->getDrawPage();
#pragma GCC diagnostic pop
    return Reference<css::container::XIndexAccess>(page, UNO_QUERY_THROW);
}
} // namespace

XlShape XlShapes::AddPicture(const QString& file, bool link, bool embed, double left,
                             double top, double width, double height, Status* st)
{
    XlShape result;
    // The file has to exist, and either a link or an embedded copy must be asked for; with both,
    // the embedded copy is made.
    const bool valid = s_ && s_->alive() && QFileInfo(file).isFile() && (link || embed);
    const Status s = Guarded(valid, [&] {
        auto ctx = detail::Context();
        if (!ctx.is())
            return Status::NoOffice;
        Reference<css::lang::XMultiServiceFactory> fac(s_->book->model, UNO_QUERY_THROW);
        Reference<css::drawing::XShape> shape(
            fac->createInstance("com.sun.star.drawing.GraphicObjectShape"), UNO_QUERY_THROW);
        Reference<css::drawing::XShapes> page(DrawPageOf(*s_), UNO_QUERY_THROW);
        page->add(shape);
        Reference<css::beans::XPropertySet> props(shape, UNO_QUERY_THROW);
        const OUString url = detail::FileUrl(file);
        if (embed) {
            auto provider = css::graphic::GraphicProvider::create(ctx);
            const auto graphic = provider->queryGraphic(Props({Prop("URL", Any(url))}));
            if (!graphic.is())
                return Status::Failed;
            props->setPropertyValue("Graphic", Any(graphic));
        } else {
            props->setPropertyValue("GraphicURL", Any(url));
        }
        shape->setPosition(css::awt::Point(PointsToHmm(left), PointsToHmm(top)));
        shape->setSize(css::awt::Size(PointsToHmm(width), PointsToHmm(height)));
        auto pic = std::make_shared<Pic>();
        pic->sheet = s_;
        pic->shape = shape;
        result.p_ = pic;
        return Status::Ok;
    });
    if (st)
        *st = s;
    return result;
}

namespace {
// The cell of the sheet under a point (1/100 mm from the sheet's top-left corner): the
// last column and row that begin at or before it.
Reference<css::table::XCell> CellAt(const Sheet& s, sal_Int32 x, sal_Int32 y)
{
    const auto [maxRow, maxCol] = SheetLimits(s);
    auto start = [&](int col, int row) {
        css::awt::Point p;
        Reference<css::beans::XPropertySet>(s.sheet->getCellByPosition(col, row), UNO_QUERY_THROW)
            ->getPropertyValue("Position") >>= p;
        return p;
    };
    // Binary search for the greatest index whose cell still begins at or before the point, given
    // that index 0 does. mid is rounded up: with lo = 2 and hi = 3 a rounded-down mid would stay 2
    // and the loop would not end.
    auto last = [](int hi, auto begins) {
        int lo = 0;
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (begins(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    };
    // Columns are measured along the first row and rows along the first column. Halving keeps this
    // to some twenty office calls for a million rows. Where a column of width 0 begins at the same
    // point as the next one, the later of them wins.
    const int col = last(maxCol, [&](int c) { return start(c, 0).X <= x; });
    const int row = last(maxRow, [&](int r) { return start(0, r).Y <= y; });
    return s.sheet->getCellByPosition(col, row);
}
} // namespace

XlShape XlShapes::AddTextbox(int orientation, double left, double top, double width,
                             double height, Status* st)
{
    XlShape result;
    const bool valid = s_ && s_->alive() && width > 0 && height > 0;
    // Any orientation but the horizontal one is refused without an office call.
    const Status s = orientation != msoTextOrientationHorizontal ? Status::Failed : Guarded(valid, [&] {
        const SettledRead settled(*s_->book); // the cell under the corner depends on fitted row heights
        Reference<css::lang::XMultiServiceFactory> fac(s_->book->model, UNO_QUERY_THROW);
        Reference<css::drawing::XShape> shape(
            fac->createInstance("com.sun.star.drawing.TextShape"), UNO_QUERY_THROW);
        Reference<css::drawing::XShapes> page(DrawPageOf(*s_), UNO_QUERY_THROW);
        page->add(shape);
        // Clamped to the sheet, because CellAt relies on the first column and row beginning at or
        // before the point.
        const css::awt::Point at(PointsToHmm(std::max(0.0, left)), PointsToHmm(std::max(0.0, top)));
        Reference<css::beans::XPropertySet> props(shape, UNO_QUERY_THROW);
        // Anchored before it is placed: anchored last, a save writes it to the page.
        props->setPropertyValue("Anchor", Any(CellAt(*s_, at.X, at.Y)));
        shape->setPosition(at);
        shape->setSize(css::awt::Size(PointsToHmm(width), PointsToHmm(height)));
        // A box of its own size whose text wraps inside it, as Excel's.
        props->setPropertyValue("TextAutoGrowHeight", Any(false));
        props->setPropertyValue("TextAutoGrowWidth", Any(false));
        if (props->getPropertySetInfo()->hasPropertyByName("TextWordWrap"))
            props->setPropertyValue("TextWordWrap", Any(true));
        auto pic = std::make_shared<Pic>();
        pic->sheet = s_;
        pic->shape = shape;
        // `result` holds the shape from here on, which the setters called next need: they work
        // through p_ like calls from outside.
        result.p_ = pic;
        result.SetFillColor(0xFFFFFF);
        result.SetLine(0, 0.75);
        result.SetFont(QStringLiteral("Arial"), 10, false, 0);
        return Status::Ok;
    });
    if (st)
        *st = s;
    return result;
}

int XlShapes::Count(Status* st) const
{
    return Get(st, s_ && s_->alive(), 0, [&] { return int(DrawPageOf(*s_)->getCount()); });
}

XlShape XlShapes::Item(int k) const
{
    XlShape result;
    // k is one-based and the page's index zero-based. A number past the end leaves the result
    // empty, and office calls on it answer NoTarget.
    Guarded(s_ && s_->alive() && k >= 1, [&] {
        auto page = DrawPageOf(*s_);
        if (k > page->getCount())
            return Status::NoTarget;
        auto pic = std::make_shared<Pic>();
        pic->sheet = s_;
        pic->shape.set(page->getByIndex(k - 1), UNO_QUERY_THROW);
        result.p_ = pic;
        return Status::Ok;
    });
    return result;
}

// ---------------------------------------------------------------- XlPageSetup

namespace {

// The page style the sheet prints with.
Reference<css::beans::XPropertySet> PageStyleOf(const Sheet& s)
{
    // Page settings live in a named style, not in the sheet, so a change shows on every sheet that
    // uses the same style.
    OUString name;
    Reference<css::beans::XPropertySet>(s.sheet, UNO_QUERY_THROW)->getPropertyValue("PageStyle") >>= name;
    Reference<css::style::XStyleFamiliesSupplier> families(s.book->model, UNO_QUERY_THROW);
    Reference<css::container::XNameAccess> pages(
        families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
    return Reference<css::beans::XPropertySet>(pages->getByName(name), UNO_QUERY_THROW);
}

template <class T>
Status SetPageProperty(const std::shared_ptr<Sheet>& s, const char* name, const T& value)
{
    return Guarded(s && s->alive(), [&] {
        PageStyleOf(*s)->setPropertyValue(OUString::createFromAscii(name), Any(value));
        return Status::Ok;
    });
}

template <class T>
T PageProperty(const std::shared_ptr<Sheet>& s, const char* name, Status* st)
{
    return Get(st, s && s->alive(), T(), [&] {
        T v = T();
        PageStyleOf(*s)->getPropertyValue(OUString::createFromAscii(name)) >>= v;
        return v;
    });
}

struct Paper {
    int code;
    sal_Int32 width, height; // 1/100 mm, portrait
};
// The sizes SetPaperSize accepts; a new entry is enough for PaperSize to recognise it as well.
// Width is the short side, since SetPaperSize writes the pair as portrait.
constexpr Paper kPapers[] = {{xlPaperLetter, 21590, 27940}, {xlPaperA4, 21000, 29700}};

} // namespace

Status XlPageSetup::SetHeaderOn(bool on) { return SetPageProperty(s_, "HeaderIsOn", on); }
Status XlPageSetup::SetFooterOn(bool on) { return SetPageProperty(s_, "FooterIsOn", on); }
bool XlPageSetup::HeaderOn(Status* st) const { return PageProperty<bool>(s_, "HeaderIsOn", st); }
bool XlPageSetup::FooterOn(Status* st) const { return PageProperty<bool>(s_, "FooterIsOn", st); }

// Zero pages tall leaves the height free, so a long table runs on over as many pages as it needs.
Status XlPageSetup::SetFitToPagesWide(int pages) { return SetFitToPages(pages, 0); }

int XlPageSetup::FitToPagesWide(Status* st) const
{
    return PageProperty<sal_Int16>(s_, "ScaleToPagesX", st);
}

Status XlPageSetup::SetFitToPages(int wide, int tall)
{
    // The bound keeps both numbers well inside the 16 bits of the properties.
    if (wide < 0 || wide > 1000 || tall < 0 || tall > 1000)
        return Status::Failed;
    return Guarded(s_ && s_->alive(), [&] {
        auto style = PageStyleOf(*s_);
        style->setPropertyValue("ScaleToPagesX", Any(sal_Int16(wide)));
        style->setPropertyValue("ScaleToPagesY", Any(sal_Int16(tall)));
        // With both at zero no fitting is left, and the scale goes back to 100 percent rather than
        // to whatever was set before.
        if (wide == 0 && tall == 0)
            style->setPropertyValue("PageScale", Any(sal_Int16(100)));
        return Status::Ok;
    });
}

int XlPageSetup::FitToPagesTall(Status* st) const
{
    return PageProperty<sal_Int16>(s_, "ScaleToPagesY", st);
}

Status XlPageSetup::SetPaperSize(int code)
{
    const auto* paper = std::find_if(std::begin(kPapers), std::end(kPapers),
                                     [code](const Paper& p) { return p.code == code; });
    if (paper == std::end(kPapers))
        return Status::Failed;
    return Guarded(s_ && s_->alive(), [&] {
        auto style = PageStyleOf(*s_);
        // Paper comes first and orientation second: this sets portrait and its sizes, so an
        // earlier SetOrientation(xlLandscape) is undone.
        style->setPropertyValue("IsLandscape", Any(false));
        style->setPropertyValue("Width", Any(paper->width));
        style->setPropertyValue("Height", Any(paper->height));
        return Status::Ok;
    });
}

int XlPageSetup::PaperSize(Status* st) const
{
    return Get(st, s_ && s_->alive(), 0, [&] {
        auto style = PageStyleOf(*s_);
        // Both ways round are tried, so landscape A4, 29700 by 21000, is still A4; the tolerance
        // of 50 is half a millimetre. Letter and A4 differ by more than that, so one size cannot
        // match both.
        sal_Int32 w = 0, h = 0;
        style->getPropertyValue("Width") >>= w;
        style->getPropertyValue("Height") >>= h;
        // A size read back from a file may be off by a few hundredths of a millimetre.
        for (const Paper& p : kPapers)
            if ((std::abs(w - p.width) <= 50 && std::abs(h - p.height) <= 50)
                || (std::abs(h - p.width) <= 50 && std::abs(w - p.height) <= 50))
                return p.code;
        return 0;
    });
}

Status XlPageSetup::SetOrientation(int code)
{
    if (code != xlPortrait && code != xlLandscape)
        return Status::Failed;
    return Guarded(s_ && s_->alive(), [&] {
        auto style = PageStyleOf(*s_);
        sal_Int32 w = 0, h = 0;
        style->getPropertyValue("Width") >>= w;
        style->getPropertyValue("Height") >>= h;
        const bool landscape = code == xlLandscape;
        style->setPropertyValue("IsLandscape", Any(landscape));
        // IsLandscape alone does not turn the page, so the sides are exchanged here when they
        // disagree with it: A4 of 21000 by 29700 becomes 29700 by 21000 for landscape, and a
        // second call exchanges nothing.
        if ((w > h) != landscape) {
            style->setPropertyValue("Width", Any(h));
            style->setPropertyValue("Height", Any(w));
        }
        return Status::Ok;
    });
}

int XlPageSetup::Orientation(Status* st) const
{
    return Get(st, s_ && s_->alive(), 0, [&] {
        auto style = PageStyleOf(*s_);
        sal_Bool landscape = false;
        style->getPropertyValue("IsLandscape") >>= landscape;
        return landscape ? int(xlLandscape) : int(xlPortrait);
    });
}

Status XlPageSetup::SetMargins(double left, double top, double right, double bottom)
{
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        return Status::Failed;
    return Guarded(s_ && s_->alive(), [&] {
        auto style = PageStyleOf(*s_);
        style->setPropertyValue("LeftMargin", Any(PointsToHmm(left)));
        style->setPropertyValue("TopMargin", Any(PointsToHmm(top)));
        style->setPropertyValue("RightMargin", Any(PointsToHmm(right)));
        style->setPropertyValue("BottomMargin", Any(PointsToHmm(bottom)));
        return Status::Ok;
    });
}

double XlPageSetup::LeftMargin(Status* st) const
{
    return HmmToPoints(PageProperty<sal_Int32>(s_, "LeftMargin", st));
}
double XlPageSetup::TopMargin(Status* st) const
{
    return HmmToPoints(PageProperty<sal_Int32>(s_, "TopMargin", st));
}
double XlPageSetup::RightMargin(Status* st) const
{
    return HmmToPoints(PageProperty<sal_Int32>(s_, "RightMargin", st));
}
double XlPageSetup::BottomMargin(Status* st) const
{
    return HmmToPoints(PageProperty<sal_Int32>(s_, "BottomMargin", st));
}

// ---------------------------------------------------------------- XlWorksheet

Status XlWorksheet::Activate()
{
    return Guarded(s_ && s_->alive(), [&] {
        auto view = ViewOf(*s_->book);
        if (!view.is())
            return Status::Failed;
        // The cache is written after the office has taken the change; if setActiveSheet throws,
        // activeSheet still holds what it held before.
        view->setActiveSheet(s_->sheet);
        s_->book->activeSheet = s_->sheet;
        return Status::Ok;
    });
}

QString XlWorksheet::Name(Status* st) const
{
    return Get(st, s_ && s_->alive(), QString(), [&] {
        Reference<css::container::XNamed> n(s_->sheet, UNO_QUERY_THROW);
        return ToQ(n->getName());
    });
}

Status XlWorksheet::SetName(const QString& name)
{
    return Guarded(s_ && s_->alive() && !name.isEmpty(), [&] {
        Reference<css::container::XNamed> n(s_->sheet, UNO_QUERY_THROW);
        n->setName(ToOU(name));
        return Status::Ok;
    });
}

int XlWorksheet::Index() const
{
    return Get(nullptr, s_ && s_->alive(), 0, [&] { return SheetIndexOf(*s_) + 1; });
}

XlRange XlWorksheet::Cells(int row, int column) const
{
    XlRange r;
    // MakeArea guards its own office call, so Guarded is not needed here; a cell past the sheet's
    // edge gives an empty range.
    if (s_ && s_->alive() && row >= 1 && column >= 1)
        r.a_ = MakeArea(s_, row - 1, column - 1, row - 1, column - 1);
    return r;
}

XlRange XlWorksheet::Range(const QString& address) const
{
    XlRange r;
    Guarded(s_ && s_->alive() && !address.trimmed().isEmpty(), [&] {
        // The office reads the address itself; a text it cannot read throws and leaves the range
        // empty. Rows or columns obtained this way are plain blocks to Insert and Delete.
        r.a_ = AreaFromRange(s_, s_->sheet->getCellRangeByName(ToOU(address.trimmed())));
        return Status::Ok;
    });
    return r;
}

XlRange XlWorksheet::Rows(int row) const { return Rows(row, row); }

XlRange XlWorksheet::Rows(int first, int last) const
{
    XlRange r;
    Guarded(s_ && s_->alive() && first >= 1 && last >= first, [&] {
        // Checked here so that rows past the end are NoTarget, not a failed office call. The area
        // runs to the last column and is marked WholeRows, which Insert, Delete and Count go by.
        const auto [maxRow, maxCol] = SheetLimits(*s_);
        if (last - 1 > maxRow)
            return Status::NoTarget;
        r.a_ = MakeArea(s_, first - 1, 0, last - 1, maxCol, Area::WholeRows);
        return Status::Ok;
    });
    return r;
}

XlRange XlWorksheet::Columns(const QString& letters) const
{
    XlRange r;
    const QStringList parts = letters.trimmed().split(':');
    // "B:D" gives 1 and 3, a single "C" gives 2 and 2. A part that is not made of letters gives -1
    // and is refused below, as are "D:B" and more than two parts.
    const int c0 = ColumnIndex(parts.value(0));
    const int c1 = parts.size() == 2 ? ColumnIndex(parts.value(1)) : c0;
    Guarded(s_ && s_->alive() && parts.size() <= 2 && c0 >= 0 && c1 >= c0, [&] {
        const auto [maxRow, maxCol] = SheetLimits(*s_);
        if (c1 > maxCol)
            return Status::NoTarget;
        r.a_ = MakeArea(s_, 0, c0, maxRow, c1, Area::WholeColumns);
        return Status::Ok;
    });
    return r;
}

XlRange XlWorksheet::UsedRange(Status* st) const
{
    XlRange r;
    const Status s = Guarded(s_ && s_->alive(), [&] {
        Reference<css::sheet::XSheetCellCursor> cursor = s_->sheet->createCursor();
        Reference<css::sheet::XUsedAreaCursor> used(cursor, UNO_QUERY_THROW);
        // The cursor jumps to the first used cell and then stretches to the last one. The flag is
        // what stretches it: true keeps the start.
        used->gotoStartOfUsedArea(false);
        used->gotoEndOfUsedArea(true);
        r.a_ = AreaFromRange(s_, Reference<css::table::XCellRange>(cursor, UNO_QUERY_THROW));
        return Status::Ok;
    });
    if (st)
        *st = s;
    return r;
}

XlShapes XlWorksheet::Shapes() const
{
    XlShapes s;
    s.s_ = s_;
    return s;
}

XlPageSetup XlWorksheet::PageSetup() const
{
    XlPageSetup p;
    p.s_ = s_;
    return p;
}

namespace {
// The shapes anchored to cells of the range, in their sheet's order.
std::vector<detail::AnchoredShape> ShapesAnchoredIn(const Area& a)
{
    std::vector<detail::AnchoredShape> out;
    auto page = DrawPageOf(*a.sheet);
    const int sheet = SheetIndexOf(*a.sheet);
    for (sal_Int32 i = 0; i < page->getCount(); ++i) {
        Reference<css::drawing::XShape> shape(page->getByIndex(i), UNO_QUERY_THROW);
        Reference<css::beans::XPropertySet> props(shape, UNO_QUERY_THROW);
        Reference<css::sheet::XCellAddressable> cell;
        for (int attempt = 0; attempt < 2 && !cell.is(); ++attempt)
            cell.set(props->getPropertyValue("Anchor"), UNO_QUERY);
        if (!cell.is())
            continue; // anchored to the page: not copied with the cells
        const auto at = cell->getCellAddress();
        if (at.Sheet != sheet || at.Row < a.r0 || at.Row > a.r1 || at.Column < a.c0 || at.Column > a.c1)
            continue;
        css::awt::Point corner;
        Reference<css::beans::XPropertySet>(cell, UNO_QUERY_THROW)->getPropertyValue("Position") >>= corner;
        // The offset is taken from the shape's own cell, not from the range's corner, so it holds
        // even where the target's rows have other heights.
        const css::awt::Point p = shape->getPosition();
        out.push_back({at.Row - a.r0, at.Column - a.c0, p.X - corner.X, p.Y - corner.Y});
    }
    return out;
}
} // namespace

Status XlWorksheet::Paste()
{
    if (!s_ || !s_->alive())
        return Status::NoTarget;
    auto session = s_->book->session.lock();
    if (!session || !session->copied || !session->copied->alive())
        return Status::NoTarget;
    auto src = session->copied;
    auto sel = session->selection;
    return Guarded(true, [&] {
        const int sheet = SheetIndexOf(*s_);
        // Proxies of one sheet need not be the same object: compare by place.
        const bool here = sel && sel->alive() && sel->sheet->book == s_->book
                       && (sel->sheet == s_ || SheetIndexOf(*sel->sheet) == sheet);
        // Without a live selection on this very sheet the paste goes to A1. A selection on another
        // sheet of the workbook counts as none.
        const int row = here ? sel->r0 : 0;
        const int col = here ? sel->c0 : 0;
        if (src->sheet->book != s_->book) {
            // Another workbook: the values travel, the formats stay behind.
            const Table t = detail::Access::range(src).Values();
            // Written from the target cell on, at the size of the source whatever the size of the
            // selection.
            XlRange target = Cells(row + 1, col + 1);
            return target.SetValues(t);
        }
        if (!s_->drawPage.is()) {
            s_->movement.set(s_->sheet, UNO_QUERY_THROW);
            s_->drawPage = DrawPageOf(*s_);
        }
        css::table::CellAddress dest;
        dest.Sheet = static_cast<sal_Int16>(sheet);
        dest.Column = col;
        dest.Row = row;
        // The shapes are measured once for each copied Area and reused by the pastes that follow.
        // This happens before copyRange runs, so its copies cannot be taken for originals.
        if (session->shapesOf != src) {
            session->copiedShapes = ShapesAnchoredIn(*src);
            session->shapesOf = src;
        }
        const auto& shapes = session->copiedShapes;
        const auto& page = s_->drawPage;
        const sal_Int32 before = page->getCount();
        s_->movement->copyRange(dest, AddressOf(*src));
        // The copies are appended in the order of their originals. Copies of shapes read
        // from a file keep their originals' anchor cells and would jump there as soon as a
        // row or column changes: each is anchored to its own cell here.
        if (page->getCount() - before != sal_Int32(shapes.size()))
            return Status::Ok;
        // Reached when each original has one copy, so shapes[i] belongs to the new shape at before
        // + i. An original one row down and 50 to the right, pasted at row index 10, is anchored
        // to row index 11 and placed 50 from that cell's corner.
        for (size_t i = 0; i < shapes.size(); ++i) {
            Reference<css::drawing::XShape> shape(page->getByIndex(before + sal_Int32(i)), UNO_QUERY_THROW);
            auto cell = s_->sheet->getCellByPosition(col + shapes[i].column, row + shapes[i].row);
            css::awt::Point corner;
            Reference<css::beans::XPropertySet>(cell, UNO_QUERY_THROW)->getPropertyValue("Position") >>= corner;
            // Anchor first, then position, so that the new anchor cannot shift the shape away from
            // its place.
            Reference<css::beans::XPropertySet>(shape, UNO_QUERY_THROW)->setPropertyValue("Anchor", Any(cell));
            shape->setPosition(css::awt::Point(corner.X + shapes[i].dx, corner.Y + shapes[i].dy));
        }
        return Status::Ok;
    });
}

Status XlWorksheet::PrintOut(int copies, bool collate)
{
    if (!s_ || !s_->alive())
        return Status::NoTarget;
    if (copies < 1 || copies > 999)
        return Status::Failed;
    Activate();
    // The office's own print() of a hidden document prints the sheet its view had when
    // loaded, whatever was activated since. Its PDF of exactly this sheet is handed to the
    // default CUPS printer instead: lp returns once the job is spooled.
    QTemporaryDir dir;
    // The folder must last until lp has finished, because lp reads the PDF from it; it goes when
    // the function returns.
    if (!dir.isValid())
        return Status::Failed;
    QString title = QFileInfo(s_->book->path).fileName();
    if (title.isEmpty())
        title = QStringLiteral("Vendaro");
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    const Status exported = ExportPdf(pdf);
    if (!Ok(exported))
        return exported;
    QProcess lp;
    lp.setProcessChannelMode(QProcess::MergedChannels);
    // The arguments go as a list without a shell, so spaces in the title or path need no quoting,
    // and "--" ends the options before the file name.
    lp.start(QStringLiteral("lp"),
             {QStringLiteral("-n"), QString::number(copies), QStringLiteral("-o"),
              collate ? QStringLiteral("collate=true") : QStringLiteral("collate=false"),
              QStringLiteral("-t"), title, QStringLiteral("--"), pdf});
    if (!lp.waitForStarted(5000))
        return Status::Failed;
    // lp is given as long as CallTimeout() allows; if it hangs it is killed and waited for
    // briefly, so that the QProcess is not destroyed while it still runs.
    if (!lp.waitForFinished(int(CallTimeout().count()))) {
        lp.kill();
        lp.waitForFinished(1000);
        return Status::Failed;
    }
    // A normal exit with code 0 means the job was accepted, not that paper has come out.
    return lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0 ? Status::Ok
                                                                        : Status::Failed;
}

Status XlWorksheet::ExportPdf(const QString& pdfPath)
{
    return Guarded(s_ && s_->alive() && !pdfPath.isEmpty(), [&] {
        // Fitted heights decide the page breaks, so the bundled writes are settled before the
        // export.
        Settle(*s_->book);
        Reference<css::frame::XStorable> st(s_->book->model, UNO_QUERY_THROW);
        // Selection limits the PDF to this sheet; without it the filter would export the whole
        // workbook.
        Sequence<css::beans::PropertyValue> filterData =
            Props({Prop("Selection", Any(s_->sheet))});
        st->storeToURL(detail::FileUrl(pdfPath),
                       Props({Prop("FilterName", Any(OUString("calc_pdf_Export"))),
                              Prop("FilterData", Any(filterData)),
                              Prop("Overwrite", Any(true))}));
        return QFileInfo(pdfPath).size() > 0 ? Status::Ok : Status::Failed;
    });
}

Status XlWorksheet::PrintPreview()
{
    if (!s_ || !s_->alive())
        return Status::NoTarget;
    if (!PreviewHook())
        return Status::Failed;
    // The PDF goes with this folder when the function returns: the handler has to be finished with
    // the file by then.
    QTemporaryDir dir;
    if (!dir.isValid())
        return Status::Failed;
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    const Status s = ExportPdf(pdf);
    if (!Ok(s))
        return s;
    // The copy shares the Sheet record, so printing from the preview works even after this call
    // has returned; it exports the sheet anew and does not reuse the previewed PDF.
    XlWorksheet self = *this;
    const QString title = QFileInfo(s_->book->path).fileName();
    PreviewHook()(pdf, title, [self]() mutable { return self.PrintOut(1, true); });
    return Status::Ok;
}

// ---------------------------------------------------------------- XlWorkbook


XlWorksheet XlWorkbook::Worksheets(int n) const
{
    XlWorksheet w;
    Guarded(b_ && b_->alive() && n >= 1, [&] {
        auto sheets = SheetsOf(*b_);
        if (n > sheets->getCount())
            return Status::NoTarget;
        w = detail::Access::sheet(b_, Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(n - 1),
                                                                UNO_QUERY_THROW));
        return Status::Ok;
    });
    return w;
}

XlWorksheet XlWorkbook::Worksheets(const QString& name) const
{
    XlWorksheet w;
    Guarded(b_ && b_->alive() && !name.isEmpty(), [&] {
        Reference<css::sheet::XSpreadsheetDocument> doc(b_->model, UNO_QUERY_THROW);
        auto sheets = doc->getSheets();
        if (!sheets->hasByName(ToOU(name)))
            return Status::NoTarget;
        w = detail::Access::sheet(b_, Reference<css::sheet::XSpreadsheet>(sheets->getByName(ToOU(name)),
                                                                UNO_QUERY_THROW));
        return Status::Ok;
    });
    return w;
}

int XlWorkbook::SheetCount(Status* st) const
{
    return Get(st, b_ && b_->alive(), 0, [&] { return int(SheetsOf(*b_)->getCount()); });
}

QStringList XlWorkbook::SheetNames(Status* st) const
{
    return Get(st, b_ && b_->alive(), QStringList(), [&] {
        QStringList names;
        auto sheets = SheetsOf(*b_);
        for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
            Reference<css::container::XNamed> n(sheets->getByIndex(i), UNO_QUERY_THROW);
            names << ToQ(n->getName());
        }
        return names;
    });
}

XlWorksheet XlWorkbook::ActiveSheet() const
{
    XlWorksheet w;
    Guarded(b_ && b_->alive(), [&] {
        // Asked of the view once and then kept; Activate writes the cache and DeleteSheet empties
        // it.
        if (!b_->activeSheet.is()) {
            auto view = ViewOf(*b_);
            if (!view.is())
                return Status::Failed;
            b_->activeSheet = view->getActiveSheet();
        }
        w = detail::Access::sheet(b_, b_->activeSheet);
        return Status::Ok;
    });
    return w;
}

XlWorksheet XlWorkbook::AddSheet(const QString& name, Status* st)
{
    XlWorksheet w;
    const Status s = Guarded(b_ && b_->alive() && !name.isEmpty(), [&] {
        Reference<css::sheet::XSpreadsheetDocument> doc(b_->model, UNO_QUERY_THROW);
        auto sheets = doc->getSheets();
        // An index equal to the count puts the sheet at the end. A name already taken makes the
        // insert throw, and the result stays empty with Failed.
        const auto count = SheetsOf(*b_)->getCount();
        sheets->insertNewByName(ToOU(name), static_cast<sal_Int16>(count));
        w = detail::Access::sheet(b_, Reference<css::sheet::XSpreadsheet>(sheets->getByName(ToOU(name)),
                                                                UNO_QUERY_THROW));
        return Status::Ok;
    });
    if (st)
        *st = s;
    return w;
}

Status XlWorkbook::DeleteSheet(int n)
{
    // The office removes sheets by name, so the number is turned into one first; a number out of
    // range gives an empty name and so NoTarget.
    const QString name = Worksheets(n).Name();
    return Guarded(b_ && b_->alive() && !name.isEmpty(), [&] {
        Reference<css::sheet::XSpreadsheetDocument> doc(b_->model, UNO_QUERY_THROW);
        doc->getSheets()->removeByName(ToOU(name));
        // The deleted sheet may have been the active one, so the next ActiveSheet asks the view
        // again.
        b_->activeSheet.clear();
        return Status::Ok;
    });
}

QString XlWorkbook::FullName() const { return b_ ? b_->path : QString(); }

namespace {
Reference<css::beans::XPropertyContainer> UserProperties(const Book& b)
{
    Reference<css::document::XDocumentPropertiesSupplier> supplier(b.model, UNO_QUERY_THROW);
    return supplier->getDocumentProperties()->getUserDefinedProperties();
}
} // namespace

QString XlWorkbook::CustomProperty(const QString& name, Status* st) const
{
    return Get(st, b_ && b_->alive() && !name.isEmpty(), QString(), [&] {
        Reference<css::beans::XPropertySet> props(UserProperties(*b_), UNO_QUERY_THROW);
        // A missing property is an empty text with Ok, and one of another type also reads as
        // empty, as it does not convert to a string.
        if (!props->getPropertySetInfo()->hasPropertyByName(ToOU(name)))
            return QString();
        OUString value;
        props->getPropertyValue(ToOU(name)) >>= value;
        return ToQ(value);
    });
}

Status XlWorkbook::SetCustomProperty(const QString& name, const QString& value)
{
    return Guarded(b_ && b_->alive() && !name.isEmpty(), [&] {
        const auto container = UserProperties(*b_);
        Reference<css::beans::XPropertySet> props(container, UNO_QUERY_THROW);
        // A property of another type (set by hand in the office) gives way to the text.
        if (props->getPropertySetInfo()->hasPropertyByName(ToOU(name)))
            container->removeProperty(ToOU(name));
        // REMOVABLE lets the next call take the property out again; without it removeProperty
        // would refuse.
        container->addProperty(ToOU(name), css::beans::PropertyAttribute::REMOVABLE, Any(ToOU(value)));
        return Status::Ok;
    });
}

Status XlWorkbook::Save()
{
    // A workbook made by Add has no path until SaveAs has run.
    if (!b_ || b_->path.isEmpty())
        return Status::NoTarget;
    return SaveAs(b_->path);
}

Status XlWorkbook::SaveAs(const QString& path)
{
    return Guarded(b_ && b_->alive() && !path.isEmpty(), [&] {
        // The file must hold fitted row heights, and the workbook stays settled after this call.
        Settle(*b_);
        Reference<css::frame::XStorable> st(b_->model, UNO_QUERY_THROW);
        // storeAsURL, unlike storeToURL in ExportPdf, makes the new file the document's own. The
        // path is changed after it, so a failed save leaves the old one in place.
        st->storeAsURL(detail::FileUrl(path),
                       Props({Prop("FilterName", Any(ToOU(FilterFor(path)))),
                              Prop("Overwrite", Any(true))}));
        b_->path = QFileInfo(path).absoluteFilePath();
        return Status::Ok;
    });
}

Status XlWorkbook::ClearDocumentDates()
{
    return Guarded(b_ && b_->alive(), [&] {
        // The changes reach the file with the next save, so this has to be called before SaveAs.
        Reference<css::document::XDocumentPropertiesSupplier> supplier(b_->model, UNO_QUERY_THROW);
        Reference<css::document::XDocumentProperties> props = supplier->getDocumentProperties();
        // The fields run from nanoseconds up to the year, so this is midnight on 1 January 2000.
        const css::util::DateTime fixed(0, 0, 0, 0, 1, 1, 2000, false);
        props->setCreationDate(fixed);
        props->setModificationDate(fixed);
        // An empty DateTime means never printed.
        props->setPrintDate(css::util::DateTime());
        props->setEditingDuration(0);
        // Without this a save stamps its own time and the user's name into the file.
        Reference<css::lang::XMultiServiceFactory> factory(b_->model, UNO_QUERY_THROW);
        Reference<css::beans::XPropertySet> settings(
            factory->createInstance("com.sun.star.document.Settings"), UNO_QUERY_THROW);
        settings->setPropertyValue("ApplyUserData", Any(false));
        return Status::Ok;
    });
}

Status XlWorkbook::Close(bool saveChanges)
{
    if (!b_ || !b_->alive())
        return Status::NoTarget;
    // The workbook is closed whether or not the save succeeded, but the status of a failed save is
    // the one returned.
    Status saved = Status::Ok;
    if (saveChanges)
        saved = Save();
    const Status closed = Guarded(true, [&] { return CloseModel(b_->model); });
    // Done even when closing failed, so the session does not go on listing a workbook its caller
    // has given up.
    Forget(b_);
    return !Ok(saved) ? saved : closed;
}

// ---------------------------------------------------------------- XlWorkbooks

namespace {
XlWorkbook Load(const std::shared_ptr<Session>& s, const OUString& url, const QString& path,
                const XlWorkbooks::OpenOptions& options, Status* st)
{
    // Shared by Open and Add: `path` is empty for a new workbook, and the result is filled only
    // after every step has gone well.
    XlWorkbook result;
    auto desktop = detail::Desktop();
    if (!desktop.is()) {
        if (st)
            *st = Status::NoOffice;
        return result;
    }
    const Status status = Guarded(true, [&] {
        namespace M = css::document::MacroExecMode;
        Reference<css::frame::XComponentLoader> loader(desktop, UNO_QUERY_THROW);
        // Hidden keeps the document off the screen, and NO_UPDATE leaves links to other files as
        // they were saved. Macros either run without a question or not at all, so no dialog waits
        // for an answer.
        auto comp = loader->loadComponentFromURL(
            url, "_blank", 0,
            Props({Prop("Hidden", Any(true)),
                   Prop("ReadOnly", Any(options.readOnly)),
                   Prop("MacroExecutionMode",
                        Any(options.macros ? M::ALWAYS_EXECUTE_NO_WARN : M::NEVER_EXECUTE)),
                   Prop("UpdateDocMode", Any(css::document::UpdateDocMode::NO_UPDATE))}));
        Reference<css::frame::XModel> model(comp, UNO_QUERY);
        Reference<css::sheet::XSpreadsheetDocument> doc(comp, UNO_QUERY);
        // The office opens texts and drawings as readily; such a document is closed again, or it
        // would stay loaded with nobody holding it.
        if (!doc.is()) {
            if (model.is())
                CloseModel(model);
            return Status::Failed;
        }
        // The office takes a document's active sheet (saved into the file, printed) from
        // its visible views only. A headless office shows nothing on any screen, so the
        // view is made "visible" to count.
        if (auto controller = model->getCurrentController(); controller.is()) {
            if (auto frame = controller->getFrame(); frame.is())
                if (auto window = frame->getContainerWindow(); window.is())
                    window->setVisible(true);
        }
        auto b = std::make_shared<Book>();
        b->session = s;
        b->model = model;
        b->path = path;
        b->generation = detail::Generation();
        b->macros = options.macros;
        // From here the writes are bundled, until a save, an export or AutoFit settles the
        // workbook. Done before the Book joins the session, so a failure leaves no half-ready
        // entry.
        Relax(*b);
        s->books.push_back(b);
        s->active = b;
        result = detail::Access::book(b);
        return Status::Ok;
    });
    if (st)
        *st = status;
    return result;
}
} // namespace

XlWorkbook XlWorkbooks::Open(const QString& fileName, Status* st)
{
    return Open(fileName, OpenOptions(), st);
}

XlWorkbook XlWorkbooks::Open(const QString& fileName, const OpenOptions& options, Status* st)
{
    if (!s_ || !QFileInfo(fileName).isFile()) {
        if (st)
            *st = Status::NoTarget;
        return XlWorkbook();
    }
    // A relative path is made a full one, as the office may have another working folder.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    return Load(s_, detail::FileUrl(path), path, options, st);
}

XlWorkbook XlWorkbooks::Add(Status* st)
{
    if (!s_) {
        if (st)
            *st = Status::NoTarget;
        return XlWorkbook();
    }
    // Sheets are taken off from the last one down, so the first remains. If loading failed,
    // SheetCount() gives 0 and the loop is skipped.
    XlWorkbook b = Load(s_, "private:factory/scalc", QString(), OpenOptions(), st);
    // A new workbook has the office's default sheets; keep one.
    while (b.SheetCount() > 1)
        b.DeleteSheet(b.SheetCount());
    return b;
}

int XlWorkbooks::Count() const { return s_ ? int(s_->books.size()) : 0; }

// ---------------------------------------------------------------- ExcelApp

ExcelApp::ExcelApp() : s_(std::make_shared<Session>()) {}

// Closes the workbooks still open, without saving. After Release() there is none left to close, so
// those stay open in the office.
ExcelApp::~ExcelApp() { Quit(); }

XlWorkbooks ExcelApp::Workbooks()
{
    XlWorkbooks w;
    w.s_ = s_;
    return w;
}

XlWorkbook ExcelApp::ActiveWorkbook() const
{
    XlWorkbook b;
    if (s_) {
        auto active = s_->active.lock();
        // A dead active workbook gives an empty object, and the shortcuts below pass that on:
        // ActiveSheet().Cells(1, 1) is then an empty range with no special case.
        if (active && active->alive())
            b.b_ = active;
    }
    return b;
}

// The shortcuts go through the active workbook and sheet at the moment of the call, so the same
// call can reach another sheet after Activate or Open.
XlWorksheet ExcelApp::ActiveSheet() const { return ActiveWorkbook().ActiveSheet(); }
XlWorksheet ExcelApp::Worksheets(int n) const { return ActiveWorkbook().Worksheets(n); }
XlWorksheet ExcelApp::Worksheets(const QString& name) const
{
    return ActiveWorkbook().Worksheets(name);
}
XlRange ExcelApp::Cells(int row, int column) const { return ActiveSheet().Cells(row, column); }
XlRange ExcelApp::Range(const QString& address) const { return ActiveSheet().Range(address); }
XlRange ExcelApp::Rows(int row) const { return ActiveSheet().Rows(row); }
XlRange ExcelApp::Columns(const QString& letters) const { return ActiveSheet().Columns(letters); }

Status ExcelApp::SetVisible(bool visible)
{
    if (s_)
        s_->visible = visible;
    return Status::Ok;
}

bool ExcelApp::Visible() const { return s_ && s_->visible; }

QString ExcelApp::Version() const { return QStringLiteral("12.0"); }

namespace {
// The library and module that define `name` as a Sub or Function, searched in the
// document's Basic libraries (a workbook's VBA code lives in "VBAProject").
bool FindMacro(const Reference<css::frame::XModel>& model, const QString& module,
               const QString& name, QString* libOut, QString* moduleOut)
{
    Reference<css::beans::XPropertySet> p(model, UNO_QUERY_THROW);
    Reference<css::script::XLibraryContainer> libs;
    p->getPropertyValue("BasicLibraries") >>= libs;
    Reference<css::container::XNameAccess> names(libs, UNO_QUERY);
    if (!names.is())
        return false;
    // With Foo this matches "Public Sub Foo()" at the start of a line in any letter case. The \b
    // keeps Foobar out, and escape() keeps signs in a name from being read as a pattern.
    const QRegularExpression def(
        QStringLiteral("^\\s*(public\\s+|private\\s+)?(sub|function)\\s+%1\\b")
            .arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QStringList order;
    for (const auto& n : names->getElementNames())
        order << ToQ(n);
    // The workbook's own VBA project first.
    order.sort(Qt::CaseInsensitive);
    // removeAll both finds and takes out the name, so the library appears once, at the front. The
    // others stay in alphabetical order.
    if (order.removeAll(QStringLiteral("VBAProject")))
        order.prepend(QStringLiteral("VBAProject"));
    for (const QString& lib : order) {
        // Modules are loaded with their library, so it must be loaded before their source can be
        // searched.
        if (!libs->isLibraryLoaded(ToOU(lib)))
            libs->loadLibrary(ToOU(lib));
        Reference<css::container::XNameAccess> modules(names->getByName(ToOU(lib)), UNO_QUERY);
        if (!modules.is())
            continue;
        for (const auto& m : modules->getElementNames()) {
            // With no module given every module is searched, and the first that defines the name
            // wins.
            if (!module.isEmpty() && ToQ(m).compare(module, Qt::CaseInsensitive) != 0)
                continue;
            OUString source;
            modules->getByName(m) >>= source;
            if (def.match(ToQ(source)).hasMatch()) {
                *libOut = lib;
                *moduleOut = ToQ(m);
                return true;
            }
        }
    }
    return false;
}
} // namespace

Status ExcelApp::Run(const QString& macro, const QVariantList& args, QVariant* result)
{
    if (!s_ || macro.trimmed().isEmpty())
        return Status::NoTarget;
    // "Book.xls!Module.Macro": the workbook part picks one of the session's workbooks.
    QString book, rest = macro.trimmed();
    // An example: "'Book.xls'!Module1.Main" gives book Book.xls, module Module1 and name Main;
    // plain "Main" leaves book and module empty. The last '!' is used, as a file name may contain
    // one.
    const int bang = rest.lastIndexOf('!');
    if (bang >= 0) {
        book = rest.left(bang).remove('\'');
        rest = rest.mid(bang + 1);
    }
    const QStringList parts = rest.split('.');
    const QString name = parts.last();
    const QString module = parts.size() >= 2 ? parts.at(parts.size() - 2) : QString();
    std::shared_ptr<Book> target;
    // File names are compared without their folder and letter case. With two matches the one
    // opened later wins; with none the active workbook is used.
    for (const auto& b : s_->books)
        if (!book.isEmpty() && QFileInfo(b->path).fileName().compare(book, Qt::CaseInsensitive) == 0)
            target = b;
    if (!target)
        target = s_->active.lock();
    if (!target || !target->alive() || name.isEmpty())
        return Status::NoTarget;
    // The office would run any document's macros when asked; only workbooks opened for
    // that may.
    if (!target->macros)
        return Status::Failed;
    return Guarded(true, [&] {
        QString lib, mod;
        if (!FindMacro(target->model, module, name, &lib, &mod))
            return Status::NoTarget;
        Reference<css::script::provider::XScriptProviderSupplier> sup(target->model,
                                                                      UNO_QUERY_THROW);
        // The script URL names library, module and macro inside the document itself
        // (location=document), so a macro of the same name installed in the office is not meant.
        const QString url = QStringLiteral("vnd.sun.star.script:%1.%2.%3?language=Basic&location=document")
                                .arg(lib, mod, name);
        auto script = sup->getScriptProvider()->getScript(ToOU(url));
        Sequence<Any> params(args.size());
        for (int i = 0; i < args.size(); ++i)
            params.getArray()[i] = ToAny(args[i]);
        // The office hands back changed by-reference arguments here; they are dropped, and just
        // the return value goes to the caller.
        Sequence<sal_Int16> outIndex;
        Sequence<Any> outParams;
        const Any r = script->invoke(params, outIndex, outParams);
        if (result)
            *result = FromAny(r);
        return Status::Ok;
    });
}

Status ExcelApp::Quit()
{
    if (!s_)
        return Status::Ok;
    Status result = Status::Ok;
    // A copy, because Forget takes each workbook out of s_->books while the loop runs.
    const auto books = s_->books;
    for (const auto& b : books) {
        // A workbook that is no longer alive is just forgotten. One that fails to close does not
        // stop the others, and the last such failure is the status returned.
        if (b->alive()) {
            const Status s = Guarded(true, [&] { return CloseModel(b->model); });
            if (!Ok(s))
                result = s;
        }
        Forget(b);
    }
    s_->copied.reset();
    s_->selection.reset();
    return result;
}

void ExcelApp::Release()
{
    if (!s_)
        return;
    // Marks the workbooks closed for all handles but sends nothing to the office, so the documents
    // stay loaded there and a later Quit finds none.
    for (auto& b : s_->books)
        b->closed = true;
    s_->books.clear();
    s_->copied.reset();
    s_->selection.reset();
}

// One handler for the whole process. An empty one switches the preview off, and PrintPreview then
// answers Failed.
void SetPreviewHandler(PreviewHandler handler) { PreviewHook() = std::move(handler); }

} // namespace vendaro::office
