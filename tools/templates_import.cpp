/*
 * Builds one fixed set of goods and writes it as three .xls price lists of different shape, then
 * expresses the same goods as a flat list of rows with markers. MakeImportSamples runs the three
 * layout writers in turn. Each hands Write a callback that collects its rows in a Table, puts them
 * on the sheet in one SetValues call from A1, and then formats by row and column number. Table row
 * n therefore lands on sheet row n, and the numbers passed to Decorate must follow any change in
 * the lines above the headings.
 */
#include "templates_import.h"
#include "templates_save.h"

#include "platform/office/excel.h"

#include <QDir>

#include <functional>
#include <map>

namespace vendaro::templates {

using office::ExcelApp;
using office::Status;
using office::Table;
using office::XlWorksheet;

namespace {

// A fixed text rather than today's date, so repeated runs put the same words in the sheets.
const QString kDate = QStringLiteral("29.12.2026");

// The limits match the wording on the terms sheet of WriteOldiLayout: 11 gives «много», 10 and 1
// give «мало», 0 gives «нет».
QString StockWord(int stock)
{
    return stock > 10 ? QStringLiteral("много") : stock > 0 ? QStringLiteral("мало") : QStringLiteral("нет");
}

// "4 100,00": what an accounting program exports as text.
QString RubleText(double price)
{
    // The cast drops the fraction; the kopecks are worked out separately below.
    QString whole = QString::number(qint64(price));
    // Goes from right to left so that an insertion doesn't shift the positions still to be
    // visited. "27450" gets its space at index 2; a number of three digits or fewer gets none.
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QChar(0x00A0));
    // Rounding comes before the remainder because a product such as 3349.9 * 100 may fall just
    // short of the whole number. Here it gives 334990, so 90 kopecks, padded to two digits when
    // below 10.
    const int kopecks = int(std::lround(price * 100)) % 100;
    return whole + QStringLiteral(",%1").arg(kopecks, 2, 10, QLatin1Char('0'));
}

// Lets one row mix texts, numbers and empty cells. Row({}) is a row without cells, used as a blank
// line, so the rows of a table differ in length.
QVector<QVariant> Row(std::initializer_list<QVariant> cells) { return QVector<QVariant>(cells); }

// A bold title block at the top and a bold heading row; widths for reading.
bool Decorate(XlWorksheet sheet, int titleRows, int headingRow, int columns,
              const std::vector<double>& widths)
{
    // The &= operator doesn't short-circuit: after one failed call the remaining formatting is
    // still tried, and the failure stays in the result.
    bool ok = true;
    ok &= sheet.Range(QStringLiteral("A1")).Font().SetSize(14) == Status::Ok;
    for (int r = 1; r <= titleRows; ++r)
        ok &= sheet.Cells(r, 1).Font().SetBold(true) == Status::Ok;
    for (int c = 1; c <= columns; ++c) {
        auto h = sheet.Cells(headingRow, c);
        ok &= h.Font().SetBold(true) == Status::Ok;
        ok &= h.Interior().SetColor(0xDDDDDD) == Status::Ok;
    }
    // A width is matched to its column by position, so widths may hold at most eight entries; a
    // ninth would get an empty column name.
    const QString letters = QStringLiteral("ABCDEFGH");
    for (size_t c = 0; c < widths.size(); ++c)
        ok &= sheet.Columns(letters.mid(int(c), 1)).SetColumnWidth(widths[c]) == Status::Ok;
    return ok;
}

// A new workbook whose first sheet is named `firstSheet`, filled by `fill`, saved as .xls.
bool Write(const QString& path, const QString& firstSheet,
           const std::function<bool(office::XlWorkbook&, XlWorksheet&)>& fill)
{
    ExcelApp app;
    Status st;
    auto book = app.Workbooks().Add(&st);
    if (st != Status::Ok)
        return false;
    auto sheet = book.Worksheets(1);
    bool ok = sheet.SetName(firstSheet) == Status::Ok;
    ok &= fill(book, sheet);
    // Saves only when naming and filling both succeeded, so a half-filled sheet isn't written to
    // path. The book is closed in either case.
    ok = ok && SaveTemplate(book, path);
    book.Close(false);
    return ok;
}

} // namespace

// Goods of one category stand together, and within it those of one brand. WriteNixLayout and
// ExpectedPriceRows depend on this, since they start a heading whenever the value changes. The
// stocks cover zero, 1 to 10 and above 10, and two prices have a fraction, so each branch of the
// writers is used.
std::vector<SupplierGoods> SampleSupplierGoods()
{
    const QString cpu = QStringLiteral("Процессоры"), board = QStringLiteral("Материнские платы"),
                  ram = QStringLiteral("Оперативная память"), ssd = QStringLiteral("Накопители SSD");
    return {
        {"CP-1001", cpu, "Intel", "Процессор Intel Core i3-12100F 3.3 ГГц, LGA1700, OEM", 7300, 14, 12},
        {"CP-1002", cpu, "Intel", "Процессор Intel Core i5-12400F 2.5 ГГц, LGA1700, OEM", 10400, 6, 12},
        {"CP-1003", cpu, "Intel", "Процессор Intel Core i7-14700KF 3.4 ГГц, LGA1700, BOX", 36500, 0, 36},
        {"CP-2001", cpu, "AMD", "Процессор AMD Ryzen 5 5600 3.5 ГГц, AM4, OEM", 8900, 22, 12},
        {"CP-2002", cpu, "AMD", "Процессор AMD Ryzen 7 7700X 4.5 ГГц, AM5, BOX", 27450.5, 3, 36},
        {"MB-1001", board, "ASUS", "Материнская плата ASUS PRIME B660M-A D4, LGA1700, mATX", 11900, 5, 36},
        {"MB-1002", board, "ASUS", "Материнская плата ASUS TUF GAMING B650-PLUS, AM5, ATX", 17800, 0, 36},
        {"MB-2001", board, "MSI", "Материнская плата MSI PRO H610M-E DDR4, LGA1700, mATX", 7650, 11, 36},
        {"MB-2002", board, "MSI", "Материнская плата MSI MAG B550 TOMAHAWK, AM4, ATX", 13200, 2, 36},
        {"RM-1001", ram, "Kingston", "Память DDR4 8 ГБ 3200 МГц Kingston FURY Beast", 1890, 40, 36},
        {"RM-1002", ram, "Kingston", "Память DDR5 16 ГБ 5600 МГц Kingston FURY Beast", 4990, 0, 36},
        {"RM-2001", ram, "Crucial", "Память DDR4 16 ГБ 3200 МГц Crucial CT16G4DFRA32A", 3349.9, 9, 12},
        {"SD-1001", ssd, "Samsung", "SSD 500 ГБ Samsung 980 M.2 NVMe", 4790, 17, 60},
        {"SD-1002", ssd, "Samsung", "SSD 1 ТБ Samsung 990 PRO M.2 NVMe", 11490, 1, 60},
        {"SD-2001", ssd, "WD", "SSD 480 ГБ WD Green SATA 2.5\"", 2890, 0, 36},
        {"SD-2002", ssd, "WD", "SSD 1 ТБ WD Blue SN580 M.2 NVMe", 6590, 8, 60},
    };
}

// The flat layout: category and brand are repeated in every goods row, and stock is reduced to yes
// or no. Headings are on row 5, so goods start on row 6.
bool WriteDefaultLayout(const QString& path, const std::vector<SupplierGoods>& goods)
{
    return Write(path, QStringLiteral("Прайс-лист"), [&](office::XlWorkbook&, XlWorksheet& sheet) {
        Table t;
        t << Row({QStringLiteral("ООО «Альфа-Компонент»")})
          << Row({QStringLiteral("Прайс-лист на ") + kDate})
          << Row({QStringLiteral("Цены в рублях с НДС. Отгрузка со склада в Казани.")})
          << Row({})
          << Row({QStringLiteral("Артикул"), QStringLiteral("Категория"), QStringLiteral("Производитель"),
                  QStringLiteral("Наименование"), QStringLiteral("Цена, руб."), QStringLiteral("Наличие"),
                  QStringLiteral("Гарантия")});
        for (const auto& g : goods)
            t << Row({g.article, g.category, g.brand, g.name, g.price,
                      g.stock > 0 ? QStringLiteral("есть") : QStringLiteral("нет"),
                      QStringLiteral("%1 мес.").arg(g.warrantyMonths)});
        t << Row({}) << Row({QStringLiteral("Всего позиций: %1").arg(goods.size())});
        bool ok = sheet.Range(QStringLiteral("A1")).SetValues(t) == Status::Ok;
        // Prices are stored here as numbers, and only the format of column E shows two decimals.
        ok &= sheet.Columns(QStringLiteral("E")).SetNumberFormat(QStringLiteral("#,##0.00")) == Status::Ok;
        ok &= Decorate(sheet, 2, 5, 7, {10, 20, 15, 60, 12, 10, 10});
        return ok;
    });
}

// The layout with headings inside the list: a category stands in column A, a brand in column B,
// and goods rows carry neither. Prices are text from RubleText.
bool WriteNixLayout(const QString& path, const std::vector<SupplierGoods>& goods)
{
    return Write(path, QStringLiteral("Прайс"), [&](office::XlWorkbook&, XlWorksheet& sheet) {
        Table t;
        t << Row({QStringLiteral("ЗАО «Северный дистрибьютор»")})
          << Row({QStringLiteral("Оптовый прайс-лист от ") + kDate})
          << Row({QStringLiteral("Склад: Казань, ул. Складская, 7. Тел. (843) 200-00-00")})
          << Row({})
          << Row({QStringLiteral("Код"), QStringLiteral("Наименование"), QStringLiteral("Цена, руб."),
                  QStringLiteral("Склад, шт."), QStringLiteral("Гарантия, мес.")});
        QString category, brand;
        std::vector<int> headingRows;
        for (const auto& g : goods) {
            if (g.category != category) {
                category = g.category;
                // Forces a brand heading under the new category even if its first brand equals the
                // last one of the previous category.
                brand.clear();
                t << Row({category});
                // The size after appending is the sheet row just added, counted from 1. The first
                // category follows five rows and gives 6.
                headingRows.push_back(int(t.size()));
            }
            if (g.brand != brand) {
                brand = g.brand;
                t << Row({QVariant(), brand});
            }
            // A column of mixed types: a stock of 14 becomes the text ">10", while 6 stays a
            // number.
            const QVariant stock = g.stock > 10 ? QVariant(QStringLiteral(">10")) : QVariant(g.stock);
            t << Row({g.article, g.name, RubleText(g.price), stock, g.warrantyMonths});
        }
        bool ok = sheet.Range(QStringLiteral("A1")).SetValues(t) == Status::Ok;
        for (int r : headingRows)
            ok &= sheet.Cells(r, 1).Font().SetBold(true) == Status::Ok;
        ok &= Decorate(sheet, 2, 5, 5, {22, 60, 12, 10, 14});
        return ok;
    });
}

// The layout with a sheet per category, after a first sheet that holds only the terms. Category
// names become sheet names, so they must meet Excel's limits, such as 31 characters.
bool WriteOldiLayout(const QString& path, const std::vector<SupplierGoods>& goods)
{
    return Write(path, QStringLiteral("Условия"), [&](office::XlWorkbook& book, XlWorksheet& terms) {
        Status st;
        Table about;
        about << Row({QStringLiteral("ООО «Восток-Трейд»")})
              << Row({QStringLiteral("Прайс-лист от ") + kDate})
              << Row({})
              << Row({QStringLiteral("Цены указаны в рублях с НДС.")})
              << Row({QStringLiteral("Наличие: «много» — больше 10 шт., «мало» — до 10 шт.")})
              << Row({QStringLiteral("Каждая категория товаров — на своём листе.")});
        bool ok = terms.Range(QStringLiteral("A1")).SetValues(about) == Status::Ok;
        ok &= terms.Cells(1, 1).Font().SetBold(true) == Status::Ok;

        // Keeps categories in order of first appearance, since the map alone would go through them
        // sorted by name. Goods of a category needn't be adjacent here.
        std::vector<QString> order;
        std::map<QString, std::vector<const SupplierGoods*>> byCategory;
        for (const auto& g : goods) {
            if (!byCategory.count(g.category))
                order.push_back(g.category);
            // The pointers refer to elements of goods, which stays alive and unchanged while Write
            // runs the callback.
            byCategory[g.category].push_back(&g);
        }
        for (const QString& category : order) {
            auto sheet = book.AddSheet(category, &st);
            ok &= st == Status::Ok;
            Table t;
            t << Row({QStringLiteral("ООО «Восток-Трейд» — ") + category})
              << Row({QStringLiteral("Цены на ") + kDate})
              << Row({})
              << Row({QStringLiteral("Артикул"), QStringLiteral("Бренд"), QStringLiteral("Наименование"),
                      QStringLiteral("Гарантия, мес."), QStringLiteral("Цена, руб."), QStringLiteral("Наличие")});
            for (const SupplierGoods* g : byCategory[category])
                t << Row({g->article, g->brand, g->name, g->warrantyMonths, g->price, StockWord(g->stock)});
            ok &= sheet.Range(QStringLiteral("A1")).SetValues(t) == Status::Ok;
            ok &= sheet.Columns(QStringLiteral("E")).SetNumberFormat(QStringLiteral("#,##0.00")) == Status::Ok;
            ok &= Decorate(sheet, 2, 4, 6, {10, 12, 60, 14, 12, 10});
        }
        return ok;
    });
}

// Stops at the first writer that fails: later files aren't written, and earlier ones remain in the
// folder.
bool MakeImportSamples(const QString& folder)
{
    QDir().mkpath(folder);
    const auto goods = SampleSupplierGoods();
    return WriteDefaultLayout(folder + QStringLiteral("/sample_Default.xls"), goods)
           && WriteNixLayout(folder + QStringLiteral("/sample_NIX.xls"), goods)
           && WriteOldiLayout(folder + QStringLiteral("/sample_OLDI.xls"), goods);
}

// The result doesn't depend on a layout: a heading row, then "m" for a category, "m1" for a brand,
// and "V" or an empty text for goods. The sample set gives 1 + 4 + 8 + 16 = 29 rows.
std::vector<QStringList> ExpectedPriceRows(const std::vector<SupplierGoods>& goods)
{
    std::vector<QStringList> rows{{QStringLiteral("Наименование"), QStringLiteral("Наличие"),
                                   QStringLiteral("Цена"), QStringLiteral("Гарантия")}};
    QString category, brand;
    for (const auto& g : goods) {
        if (g.category != category) {
            category = g.category;
            brand.clear();
            rows.push_back({category, QStringLiteral("m"), QString(), QString()});
        }
        if (g.brand != brand) {
            brand = g.brand;
            rows.push_back({brand, QStringLiteral("m1"), QString(), QString()});
        }
        // Fifteen significant digits keep the price as entered, without trailing zeros or binary
        // noise: 27450.5 gives "27450.5" and 7300 gives "7300".
        rows.push_back({g.name, g.stock > 0 ? QStringLiteral("V") : QString(),
                        QString::number(g.price, 'g', 15), QStringLiteral("%1 мес.").arg(g.warrantyMonths)});
    }
    return rows;
}

} // namespace vendaro::templates
