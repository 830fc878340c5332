#pragma once
// Spreadsheet automation in the shape of an Excel object model, over the program's hidden
// LibreOffice (office_process.h). An ExcelApp is one session: it remembers the workbooks it
// opened and Quit closes those only.
//
// Every call returns a Status (or a value and, on request, a Status) and never throws.
// Objects got from a failed call are empty; every call on an empty object fails with
// NoTarget, so a caller that goes on after a failure simply goes on. Rows and columns count
// from 1. Colours are platform colour numbers (red + 256 * green + 65536 * blue); sizes and
// positions are in points.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>

namespace vendaro::office {

enum class Status {
    Ok,
    NoOffice, // the office cannot be started or reached
    NoTarget, // no such workbook, sheet, shape or cell, or an earlier call failed
    Failed,   // the office refused the call, died or hung
};
inline bool Ok(Status s) { return s == Status::Ok; }

// Cell values: a QString is always text (never parsed, "=A1" stays text); integers and
// doubles are numbers; a null QVariant is an empty cell.
using Table = QVector<QVector<QVariant>>;

// Excel's alignment codes; 2..4 are the short forms the callers use.
enum HAlign : int {
    xlGeneral = 1,
    xlLeftShort = 2,
    xlCenterShort = 3,
    xlRightShort = 4,
    xlFill = 5,
    xlJustify = 6,
    xlCenterAcrossSelection = 7,
    xlLeft = -4131,
    xlCenter = -4108,
    xlRight = -4152,
};
// Excel's vertical alignment codes.
enum VAlign : int { xlVAlignTop = -4160, xlVAlignCenter = -4108, xlVAlignBottom = -4107 };
// Excel's text orientation of a text box.
enum TextOrientation : int { msoTextOrientationHorizontal = 1 };
// Border indexes of every cell of a range, line styles and weights.
enum BorderIndex : int { xlBorderLeft = 1, xlBorderRight = 2, xlBorderTop = 3, xlBorderBottom = 4 };
enum LineStyle : int { xlContinuous = 1, xlDash = -4115, xlDot = -4118, xlDouble = -4119, xlLineStyleNone = -4142 };
enum BorderWeight : int { xlHairline = 1, xlThin = 2, xlMedium = -4138, xlThick = 4 };
// Excel's paper codes.
enum PaperSize : int { xlPaperLetter = 1, xlPaperA4 = 9 };
enum PageOrientation : int { xlPortrait = 1, xlLandscape = 2 };

// Rows of one sheet of an .xls workbook: the office keeps more in memory, but a save as .xls
// drops whatever lies below.
inline constexpr int kXlsSheetRows = 65536;

namespace detail {
struct Session;
struct Book;
struct Sheet;
struct Area;
struct Pic;
struct Access;
} // namespace detail

class XlRange;

class XlFont {
public:
    Status SetSize(double points);
    Status SetBold(bool bold);
    Status SetName(const QString& name);
    Status SetItalic(bool italic);
    Status SetColor(int32_t colour);
    double Size(Status* st = nullptr) const;
    bool Bold(Status* st = nullptr) const;
    QString Name(Status* st = nullptr) const;
    int32_t Color(Status* st = nullptr) const;

private:
    friend struct detail::Access;
    friend class XlRange;
    std::shared_ptr<detail::Area> a_;
};

class XlInterior {
public:
    Status SetColor(int32_t colour);
    // -1 when the cells have no fill.
    int32_t Color(Status* st = nullptr) const;

private:
    friend struct detail::Access;
    friend class XlRange;
    std::shared_ptr<detail::Area> a_;
};

// One edge of every cell of a range.
class XlBorder {
public:
    Status SetLineStyle(int style);
    Status SetWeight(int weight);
    Status SetColor(int32_t colour);
    // Of the range's first cell: xlLineStyleNone when it has no line on this edge.
    int LineStyle(Status* st = nullptr) const;
    int Weight(Status* st = nullptr) const;
    int32_t Color(Status* st = nullptr) const;

private:
    friend struct detail::Access;
    friend class XlRange;
    std::shared_ptr<detail::Area> a_;
    int index_ = 0;
};

class XlRange {
public:
    bool IsValid() const { return a_ != nullptr; }
    // "A1:D4" style address of the range ("$" left out).
    QString Address() const;

    // The first cell's value: text as QString, numbers as double, empty as null.
    QVariant Value(Status* st = nullptr) const;
    // The first cell's shown text.
    QString Text(Status* st = nullptr) const;
    // Every cell of the range.
    Status SetValue(const QVariant& v);
    // Bulk: one call for the whole block. SetValues writes from the range's first cell and
    // takes the table's own size.
    Status SetValues(const Table& rows);
    Table Values(Status* st = nullptr) const;

    XlFont Font() const;
    XlInterior Interior() const;
    XlBorder Borders(int index) const;
    Status SetHorizontalAlignment(int code);
    int HorizontalAlignment(Status* st = nullptr) const;
    // A VAlign code.
    Status SetVerticalAlignment(int code);
    int VerticalAlignment(Status* st = nullptr) const;
    Status SetNumberFormat(const QString& format);
    Status SetWrapText(bool on);
    bool WrapText(Status* st = nullptr) const;
    // Excel's character units (digits of the standard font).
    Status SetColumnWidth(double chars);
    double ColumnWidth(Status* st = nullptr) const;
    Status SetRowHeight(double points);
    double RowHeight(Status* st = nullptr) const;
    // Excel's Rows.AutoFit: the range's rows take the height of their contents (wrapped
    // texts on as many lines as they need).
    Status AutoFit();

    // Rows(n) and Columns(x) insert whole rows or columns in their place, moving the rest
    // down or right; any other range inserts cells there, moving the cells below down.
    Status Insert();
    Status Delete();
    Status Clear();
    Status Merge();
    Status UnMerge();
    // Remembers the range for the sheet's Paste of the same session.
    Status Copy();
    // Makes the range the selection: the target of the next Paste.
    Status Select();

    // The rows or columns of the range; Count on them counts rows or columns, else cells.
    XlRange Rows() const;
    XlRange Columns() const;
    int Count(Status* st = nullptr) const;
    // Position from the sheet's top-left corner and size of the whole range, in points.
    double Left(Status* st = nullptr) const;
    double Top(Status* st = nullptr) const;
    double Width(Status* st = nullptr) const;
    double Height(Status* st = nullptr) const;
    int Row() const;    // first row, 0 for an empty range
    int Column() const; // first column

private:
    friend struct detail::Access;
    friend class XlWorksheet;
    std::shared_ptr<detail::Area> a_;
};

class XlShape {
public:
    bool IsValid() const { return p_ != nullptr; }
    // The text of the shape's characters (text boxes, shapes with text).
    QString CharactersText(Status* st = nullptr) const;
    // Replaces the whole text of the shape (text boxes, shapes with text); the new text
    // takes the look of the old one's first character (of the shape, when it was empty).
    Status SetCharactersText(const QString& text);
    QString Name(Status* st = nullptr) const;
    Status SetName(const QString& name);
    // The cell the shape is anchored to, moving and copying with it; empty when the shape
    // is anchored to the page.
    XlRange AnchorCell(Status* st = nullptr) const;

    // The look of a text box. Fill and line colours of -1 mean none; the line's weight is in
    // points. The font applies to the whole text, also to text written later.
    Status SetFillColor(int32_t colour);
    int32_t FillColor(Status* st = nullptr) const;
    Status SetLine(int32_t colour, double weight);
    Status SetFont(const QString& name, double points, bool bold, int32_t colour = 0);
    double FontSize(Status* st = nullptr) const;
    // HAlign codes (xlLeft, xlCenter, xlRight or their short forms) and VAlign codes.
    Status SetTextAlignment(int horizontal, int vertical);
    // Position and size in points.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    bool HasPicture() const;

private:
    friend struct detail::Access;
    friend class XlShapes;
    std::shared_ptr<detail::Pic> p_;
};

class XlShapes {
public:
    // link: the picture refers to the file; embed: a copy is kept in the workbook.
    XlShape AddPicture(const QString& file, bool link, bool embed, double left, double top,
                       double width, double height, Status* st = nullptr);
    // A text box anchored to the cell under its top-left corner, so that it moves and is
    // copied with that cell; empty, with a thin black line, a white fill and Arial 10.
    // Only the horizontal orientation (1) is offered.
    XlShape AddTextbox(int orientation, double left, double top, double width, double height,
                       Status* st = nullptr);
    int Count(Status* st = nullptr) const;
    XlShape Item(int k) const; // from 1

private:
    friend struct detail::Access;
    friend class XlWorksheet;
    std::shared_ptr<detail::Sheet> s_;
};

// How a sheet goes on paper: the settings of its page style. Sheets that share a style
// share them (a new workbook's sheets do; read back from .xls each has a style of its own).
class XlPageSetup {
public:
    // The header and the footer of every page; the office's default style prints the
    // sheet's name above and "Page 1" below.
    Status SetHeaderOn(bool on);
    Status SetFooterOn(bool on);
    bool HeaderOn(Status* st = nullptr) const;
    bool FooterOn(Status* st = nullptr) const;
    // Excel's FitToPagesWide with the pages tall left free: the columns in use are scaled
    // down to `pages` pages across; 0 prints at 100 %.
    Status SetFitToPagesWide(int pages);
    int FitToPagesWide(Status* st = nullptr) const;
    // Both of Excel's FitToPagesWide and FitToPagesTall: the scale that fits the sheet into
    // `wide` pages across and `tall` down (0: free in that direction).
    Status SetFitToPages(int wide, int tall);
    int FitToPagesTall(Status* st = nullptr) const;
    // A PaperSize code, portrait; 0 when the paper is of another size (in either
    // orientation).
    Status SetPaperSize(int code);
    int PaperSize(Status* st = nullptr) const;
    // Turns the page of the present size; a PageOrientation code.
    Status SetOrientation(int code);
    int Orientation(Status* st = nullptr) const;
    // Excel's LeftMargin .. BottomMargin, in points.
    Status SetMargins(double left, double top, double right, double bottom);
    double LeftMargin(Status* st = nullptr) const;
    double TopMargin(Status* st = nullptr) const;
    double RightMargin(Status* st = nullptr) const;
    double BottomMargin(Status* st = nullptr) const;

private:
    friend class XlWorksheet;
    std::shared_ptr<detail::Sheet> s_;
};

class XlWorksheet {
public:
    bool IsValid() const { return s_ != nullptr; }
    Status Activate();
    QString Name(Status* st = nullptr) const;
    Status SetName(const QString& name);
    int Index() const; // from 1

    XlRange Cells(int row, int column) const;
    XlRange Range(const QString& address) const;
    XlRange Rows(int row) const;
    XlRange Rows(int first, int last) const;
    XlRange Columns(const QString& letters) const;
    XlRange UsedRange(Status* st = nullptr) const;
    XlShapes Shapes() const;
    XlPageSetup PageSetup() const;

    // Pastes the range of the session's last Copy at the session's selection on this sheet.
    Status Paste();

    // Prints this sheet alone on the default printer and returns when the job is spooled.
    Status PrintOut(int copies = 1, bool collate = true);
    // The sheet as a PDF file made by the office.
    Status ExportPdf(const QString& pdfPath);
    // Shows the sheet in the program's preview window (SetPreviewHandler); returns when it
    // is closed.
    Status PrintPreview();

private:
    friend struct detail::Access;
    friend class XlWorkbook;
    friend class XlShapes;
    std::shared_ptr<detail::Sheet> s_;
};

class XlWorkbook {
public:
    bool IsValid() const { return b_ != nullptr; }
    XlWorksheet Worksheets(int n) const;
    XlWorksheet Worksheets(const QString& name) const;
    int SheetCount(Status* st = nullptr) const;
    QStringList SheetNames(Status* st = nullptr) const;
    XlWorksheet ActiveSheet() const;
    // Appends a sheet after the last one.
    XlWorksheet AddSheet(const QString& name, Status* st = nullptr);
    Status DeleteSheet(int n);
    QString FullName() const;

    // A text among the workbook's custom document properties (Excel's
    // CustomDocumentProperties), kept by the next save, .xls included: a mark of the program's
    // own that is neither a cell nor a sheet. The empty text when the workbook has none of
    // that name.
    QString CustomProperty(const QString& name, Status* st = nullptr) const;
    Status SetCustomProperty(const QString& name, const QString& value);

    // Saves into its own file, in the format the file name says (.xls as "MS Excel 97").
    Status Save();
    Status SaveAs(const QString& path);
    // Empties the document's creation, change and print dates and its editing time, so that
    // the same contents save as the same bytes.
    Status ClearDocumentDates();
    // Closes it, saving first when asked; a failed save still closes and reports Failed.
    Status Close(bool saveChanges);

private:
    friend struct detail::Access;
    friend class XlWorkbooks;
    friend class ExcelApp;
    std::shared_ptr<detail::Book> b_;
};

class XlWorkbooks {
public:
    struct OpenOptions {
        // Macros of the workbook may run (Run, and its own event macros). Off by default: a
        // supplier's workbook must not run anything on opening.
        bool macros = false;
        bool readOnly = false;
    };
    // The workbook becomes the active one.
    XlWorkbook Open(const QString& fileName, Status* st = nullptr);
    XlWorkbook Open(const QString& fileName, const OpenOptions& options, Status* st = nullptr);
    // A new, empty workbook with one sheet.
    XlWorkbook Add(Status* st = nullptr);
    int Count() const;

private:
    friend struct detail::Access;
    friend class ExcelApp;
    std::shared_ptr<detail::Session> s_;
};

class ExcelApp {
public:
    // A session on the shared hidden office; the office itself starts on first use.
    ExcelApp();
    // Quits (closing its workbooks without saving) unless Release was called.
    ~ExcelApp();
    ExcelApp(const ExcelApp&) = delete;
    ExcelApp& operator=(const ExcelApp&) = delete;

    XlWorkbooks Workbooks();
    XlWorkbook ActiveWorkbook() const;
    XlWorksheet ActiveSheet() const;
    XlWorksheet Worksheets(int n) const;
    XlWorksheet Worksheets(const QString& name) const;
    // On the active sheet, as the application object of old versions does.
    XlRange Cells(int row, int column) const;
    XlRange Range(const QString& address) const;
    XlRange Rows(int row) const;
    XlRange Columns(const QString& letters) const;

    // The office is never shown; kept so that callers can say what they want.
    Status SetVisible(bool visible);
    bool Visible() const;
    // The version of Excel whose object model this layer follows ("12.0").
    QString Version() const;

    // Runs a Basic or VBA macro of one of the session's workbooks: "Book.xls!Macro",
    // "Module.Macro" or "Macro". The workbook must have been opened with macros on.
    Status Run(const QString& macro, const QVariantList& args = {}, QVariant* result = nullptr);

    // Closes every workbook of this session without saving; the office keeps running for
    // other sessions.
    Status Quit();
    // Lets go of the session's workbooks without closing them (they stay open in the office
    // until it ends).
    void Release();

private:
    std::shared_ptr<detail::Session> s_;
};

// The preview window of the program: shows a PDF of one sheet, may print that sheet again
// through `print`, and returns when closed. Installed by the shell.
using PreviewHandler =
    std::function<void(const QString& pdfPath, const QString& title, std::function<Status()> print)>;
void SetPreviewHandler(PreviewHandler handler);

} // namespace vendaro::office
