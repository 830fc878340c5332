// mktemplates <folder> [name...]: writes the workbook templates of the data folder through
// the program's spreadsheet layer (a hidden LibreOffice). With names, only those files
// ("book.xls", "print/zakaz.xls", "print/schet.xls"); without, all of them.
#include "templates_docs.h"
#include "templates_import.h"
#include "templates_publications.h"
#include "templates_save.h"
#include "platform/office/excel.h"
#include "platform/textnum.h"
#include "platform/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <map>

using namespace vendaro;
using namespace vendaro::office;

namespace {

const int32_t kHeadShade = RGB(250, 250, 195);

struct Column {
    QString title;
    double width;      // Excel characters
    bool wrap = false; // long texts go on in the lines below, never under the next column
    // Quantities stand in the middle, apart from the left-aligned money text beside them.
    bool centred = false;
};

// Row 1: the journal's title across its columns; row 2: the column titles in a bordered,
// shaded row. Postings and entries go below, after one empty row. What the rows below take
// is set on whole columns: formatted cells below the headings would count as used, and the
// posting writes below the used rows.
bool WriteJournal(XlWorksheet ws, const QString& name, const QString& title,
                  const QVector<Column>& columns)
{
    bool ok = Ok(ws.SetName(name));
    const int n = int(columns.size());
    QVector<QVariant> titles;
    for (int c = 0; c < n; ++c) {
        const QString letter = QString(QChar('A' + c));
        ok &= Ok(ws.Columns(letter).SetColumnWidth(columns[c].width));
        if (columns[c].wrap)
            ok &= Ok(ws.Columns(letter).SetWrapText(true));
        if (columns[c].centred)
            ok &= Ok(ws.Columns(letter).SetHorizontalAlignment(xlCenterShort));
        titles << columns[c].title;
    }
    const QString last = QString(QChar('A' + n - 1));
    // The title runs across the columns on one line.
    ok &= Ok(ws.Rows(1).SetWrapText(false));
    auto head = ws.Cells(1, 1);
    ok &= Ok(head.SetValue(title));
    ok &= Ok(head.Font().SetSize(14));
    ok &= Ok(head.Font().SetBold(true));
    ok &= Ok(ws.Range("A1:" + last + "1").SetHorizontalAlignment(xlCenterAcrossSelection));
    ok &= Ok(ws.Rows(1).SetRowHeight(24));

    auto row = ws.Range("A2:" + last + "2");
    ok &= Ok(row.SetValues({titles}));
    ok &= Ok(row.Font().SetBold(true));
    ok &= Ok(row.Font().SetSize(10));
    ok &= Ok(row.Interior().SetColor(kHeadShade));
    ok &= Ok(row.SetHorizontalAlignment(xlCenterShort));
    for (int edge = xlBorderLeft; edge <= xlBorderBottom; ++edge) {
        ok &= Ok(row.Borders(edge).SetLineStyle(xlContinuous));
        ok &= Ok(row.Borders(edge).SetWeight(xlThin));
        ok &= Ok(row.Borders(edge).SetColor(0));
    }
    return ok;
}

// The sales book: income on sheet 1, expense on sheet 2, in the posting's columns. Goods
// names wrap: the longest of the price list takes two lines on the income sheet.
bool WriteBook(XlWorkbook wb)
{
    bool ok = WriteJournal(wb.Worksheets(1), QStringLiteral("Приход"),
                           QStringLiteral("Журнал приходов товаров"),
                           {{QStringLiteral("Наименование"), 50, true},
                            {QStringLiteral("Цена"), 12},
                            {QStringLiteral("Цена с НП"), 12},
                            {QStringLiteral("Приход, шт."), 12, false, true}});
    ok &= WriteJournal(wb.AddSheet(QStringLiteral("Расход")), QStringLiteral("Расход"),
                       QStringLiteral("Журнал расходов товаров"),
                       {{QStringLiteral("Наименование"), 40, true},
                        {QStringLiteral("Цена"), 11},
                        {QStringLiteral("Расход"), 10, false, true},
                        {QStringLiteral("Цена с НП"), 11},
                        {QStringLiteral("Расход с НП"), 12, false, true},
                        {QStringLiteral("Всего"), 11}});
    return ok;
}

// The four office journals of the journals tab, in the order of its buttons.
bool WriteOffice(XlWorkbook wb)
{
    bool ok = WriteJournal(wb.Worksheets(1), QStringLiteral("Офисные расходы"),
                           QStringLiteral("Журнал офисных расходов"),
                           {{QStringLiteral("Дата"), 11},
                            {QStringLiteral("Статья расхода"), 36, true},
                            {QStringLiteral("Сумма"), 12},
                            {QStringLiteral("Примечание"), 27, true}});
    ok &= WriteJournal(wb.AddSheet(QStringLiteral("Сотрудники")), QStringLiteral("Сотрудники"),
                       QStringLiteral("Журнал сотрудников"),
                       {{QStringLiteral("Ф. И. О."), 22, true},
                        {QStringLiteral("Должность"), 13, true},
                        {QStringLiteral("Телефон"), 12},
                        {QStringLiteral("Адрес"), 13, true},
                        {QStringLiteral("Принят"), 8},
                        {QStringLiteral("Примечание"), 12, true}});
    ok &= WriteJournal(wb.AddSheet(QStringLiteral("Услуги")), QStringLiteral("Услуги"),
                       QStringLiteral("Журнал услуг"),
                       {{QStringLiteral("Дата"), 10},
                        {QStringLiteral("Клиент"), 16, true},
                        {QStringLiteral("Услуга"), 20, true},
                        {QStringLiteral("Стоимость"), 10},
                        {QStringLiteral("Исполнитель"), 13, true},
                        {QStringLiteral("Примечание"), 12, true}});
    ok &= WriteJournal(wb.AddSheet(QStringLiteral("Записная книжка")),
                       QStringLiteral("Записная книжка"), QStringLiteral("Записная книжка"),
                       {{QStringLiteral("Имя или организация"), 24, true},
                        {QStringLiteral("Телефон"), 14},
                        {QStringLiteral("Электронная почта"), 18},
                        {QStringLiteral("Адрес"), 18, true},
                        {QStringLiteral("Примечание"), 12, true}});
    return ok;
}

// The printed order: the program fills worksheet 1 from row 4 (title, column titles, lines,
// blank row, totals) and puts the logo (60 pt high, 2 pt from the top) and the date in C1
// above; here the sheet, its column widths, and the rows above the title: row 1 high enough
// that the date stands below the picture, rows 2 and 3 a thin gap before the title. Long
// names wrap in column B; every line's cells sit in the middle of its height.
bool WriteZakaz(XlWorkbook wb)
{
    XlWorksheet ws = wb.Worksheets(1);
    bool ok = Ok(ws.SetName(QStringLiteral("Заказ")));
    const char* letters[] = {"A", "B", "C", "D", "E"};
    const double widths[] = {4, 55, 4, 10, 10};
    for (int c = 0; c < 5; ++c)
        ok &= Ok(ws.Columns(QString::fromLatin1(letters[c])).SetColumnWidth(widths[c]));
    ok &= Ok(ws.Columns(QStringLiteral("A:E")).Font().SetName(QStringLiteral("Arial")));
    ok &= Ok(ws.Columns(QStringLiteral("B")).SetWrapText(true));
    ok &= Ok(ws.Columns(QStringLiteral("A:E")).SetVerticalAlignment(xlVAlignCenter));
    ok &= Ok(ws.Rows(1).SetRowHeight(80));
    ok &= Ok(ws.Rows(1).SetVerticalAlignment(xlVAlignBottom));
    ok &= Ok(ws.Rows(2).SetRowHeight(4));
    ok &= Ok(ws.Rows(3).SetRowHeight(4));
    return ok;
}

struct Template {
    std::function<bool(XlWorkbook)> write;
    // Further places of the same file, relative to the folder.
    QStringList copies;
    // Files made from the written template: (template, folder).
    std::function<bool(const QString&, const QString&)> then = {};
};

const std::map<QString, Template>& Templates()
{
    // The sales book's template also seeds a fresh book when the book is full.
    static const std::map<QString, Template> t = [] {
        std::map<QString, Template> m = {
            {QStringLiteral("book.xls"), {WriteBook, {QStringLiteral("print/book.xls")}}},
            {QStringLiteral("office.xls"), {WriteOffice, {}}},
            {QStringLiteral("print/price.xls"), {templates::WritePriceList, {}}},
            {QStringLiteral("print/cennic.xls"),
             {templates::WriteCennic, {},
              [](const QString& xls, const QString& folder) {
                  return templates::WriteCennicPictures(xls, QDir(folder).filePath("ris"));
              }}},
            {QStringLiteral("print/zakaz.xls"), {WriteZakaz, {}}},
        };
        for (const auto& [name, write] : templates::DocumentTemplates())
            m[name] = {write, {}};
        return m;
    }();
    return t;
}

bool Make(const QString& folder, const QString& name)
{
    const auto it = Templates().find(name);
    if (it == Templates().end()) {
        std::fprintf(stderr, "mktemplates: no template %s\n", qPrintable(name));
        return false;
    }
    const QString target = QDir(folder).filePath(name);
    if (!QDir().mkpath(QFileInfo(target).path()))
        return false;
    ExcelApp app;
    Status st;
    auto wb = app.Workbooks().Add(&st);
    if (!Ok(st)) {
        std::fprintf(stderr, "mktemplates: the office cannot be started\n");
        return false;
    }
    bool ok = it->second.write(wb);
    ok = ok && templates::SaveTemplate(wb, target);
    wb.Close(false);
    if (!ok) {
        std::fprintf(stderr, "mktemplates: %s not written\n", qPrintable(name));
        return false;
    }
    std::printf("%s\n", qPrintable(target));
    for (const QString& copy : it->second.copies) {
        const QString path = QDir(folder).filePath(copy);
        if (!QDir().mkpath(QFileInfo(path).path()) || !CopyFileWhole(target, path)) {
            std::fprintf(stderr, "mktemplates: cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return !it->second.then || it->second.then(target, folder);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    QStringList args = qapp.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: mktemplates <folder> [name...]\n");
        return 2;
    }
    const QString folder = args.takeFirst();
    if (!QDir().mkpath(folder))
        return 1;
    bool ok = true;
    if (args.isEmpty()) {
        for (const auto& [name, _] : Templates())
            args << name;
        // The supplier samples beside the import scripts.
        ok &= vendaro::templates::MakeImportSamples(folder + QStringLiteral("/macros/import"));
    }
    for (const QString& name : args)
        ok &= Make(folder, name);
    return ok ? 0 : 1;
}
