// The layout of the tag workbook worked out without the office: bands, paste and name cells,
// the shapes that take the price and firm texts, the progress; and which grid rows it takes.
#include "publications_fixture.h"

#include <QCheckBox>
#include <QFile>

#include <optional>

namespace vendaro::test {
namespace {

// Checks how chosen tags become places and texts in the tag workbook, and how its making is
// refused. The layout tests pass plain tag lists to LayoutCennic and need no window; Tags numbers
// its goods from 1 and prices them 100 p., 200 p. and so on. The other tests use the tag grid and
// the flags in Cennic().chosen, read back through ChosenCennicTags or MakeCennic. A refusal has
// three signs: a false flag, a text for the operator and no working copy under its name.
std::vector<CennicTag> Tags(int n)
{
    std::vector<CennicTag> tags;
    for (int i = 0; i < n; ++i)
        tags.push_back({QStringLiteral("Товар %1").arg(i + 1), QStringLiteral("%1 p.").arg(100 * (i + 1))});
    return tags;
}

struct Cell {
    int row, col;
    // Lets whole lists of cells be compared in one expectation.
    bool operator==(const Cell&) const = default;
};

TEST(CennicLayout, PlacesOfEachTag)
{
    struct Case {
        int tags;
        QString design;
        // First and last row of each band. A band is eight rows high and holds three tags, so
        // seven tags need three bands, the last one being rows 17 to 24.
        std::vector<std::pair<int, int>> bands;
        // Tags fill a band from left to right in columns 1, 5 and 9. The paste cell is in the
        // band's second row and the name cell in its fifth: the fifth tag is the second of band 9
        // to 16, so it pastes at (10, 5) and has its name at (13, 5).
        std::vector<Cell> paste, name;
        // Shapes are numbered through the whole sheet, and the step from tag to tag depends on the
        // design. With two shapes a tag the prices take 1, 3, 5; with three, as in "Ценник 5",
        // they take 1, 4, 7; "Ценник 8" has one a tag.
        std::vector<int> priceShapes, firmShapes; // firm shape 0: into the paste cell
        // The tag's index times 100 over the number of tags less one, rounded down: four tags give
        // 0, 33, 66, 100. A single tag would divide by zero and so has no percent.
        std::vector<std::optional<int16_t>> percents;
    };
    // Makes {none} a list of one tag without a percent, unlike the empty list of the case without
    // tags.
    const std::optional<int16_t> none;
    const Case cases[] = {
        {1, "Ценник 1", {{1, 8}}, {{2, 1}}, {{5, 1}}, {1}, {2}, {none}},
        {3, "Ценник 2", {{1, 8}}, {{2, 1}, {2, 5}, {2, 9}}, {{5, 1}, {5, 5}, {5, 9}}, {1, 3, 5}, {2, 4, 6},
         {0, 50, 100}},
        {4, "Ценник 3", {{1, 8}, {9, 16}}, {{2, 1}, {2, 5}, {2, 9}, {10, 1}}, {{5, 1}, {5, 5}, {5, 9}, {13, 1}},
         {1, 3, 5, 7}, {2, 4, 6, 8}, {0, 33, 66, 100}},
        {5, "Ценник 1", {{1, 8}, {9, 16}}, {{2, 1}, {2, 5}, {2, 9}, {10, 1}, {10, 5}},
         {{5, 1}, {5, 5}, {5, 9}, {13, 1}, {13, 5}}, {1, 3, 5, 7, 9}, {2, 4, 6, 8, 10}, {0, 25, 50, 75, 100}},
        {4, "Ценник 4", {{1, 8}, {9, 16}}, {{2, 1}, {2, 5}, {2, 9}, {10, 1}}, {{5, 1}, {5, 5}, {5, 9}, {13, 1}},
         {1, 3, 5, 7}, {2, 4, 6, 8}, {0, 33, 66, 100}},
        {4, "Ценник 7", {{1, 8}, {9, 16}}, {{2, 1}, {2, 5}, {2, 9}, {10, 1}}, {{5, 1}, {5, 5}, {5, 9}, {13, 1}},
         {1, 3, 5, 7}, {2, 4, 6, 8}, {0, 33, 66, 100}},
        {4, "Ценник 5", {{1, 8}, {9, 16}}, {{2, 1}, {2, 5}, {2, 9}, {10, 1}}, {{5, 1}, {5, 5}, {5, 9}, {13, 1}},
         {1, 4, 7, 10}, {2, 5, 8, 11}, {0, 33, 66, 100}},
        {4, "Ценник 6", {{1, 8}, {9, 16}}, {{2, 1}, {2, 5}, {2, 9}, {10, 1}}, {{5, 1}, {5, 5}, {5, 9}, {13, 1}},
         {1, 4, 7, 10}, {0, 0, 0, 0}, {0, 33, 66, 100}},
        {4, "Ценник 8", {{1, 8}, {9, 16}}, {{2, 1}, {2, 5}, {2, 9}, {10, 1}}, {{5, 1}, {5, 5}, {5, 9}, {13, 1}},
         {1, 2, 3, 4}, {0, 0, 0, 0}, {0, 33, 66, 100}},
        {7, "Ценник 8", {{1, 8}, {9, 16}, {17, 24}}, {{2, 1}, {2, 5}, {2, 9}, {10, 1}, {10, 5}, {10, 9}, {18, 1}},
         {{5, 1}, {5, 5}, {5, 9}, {13, 1}, {13, 5}, {13, 9}, {21, 1}}, {1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 0},
         {0, 16, 33, 50, 66, 83, 100}},
        {0, "Ценник 1", {}, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design.toStdString() + " x " + std::to_string(c.tags));
        const CennicLayout l = LayoutCennic(Tags(c.tags), c.design, false, QStringLiteral("ООО \"Фирма\""));
        // The design is found even for zero tags; a null design means an unknown design name.
        ASSERT_NE(l.design, nullptr);
        std::vector<std::pair<int, int>> bands;
        for (const CennicBand& b : l.bands)
            bands.push_back({b.firstRow, b.lastRow});
        EXPECT_EQ(bands, c.bands);
        // Stops the case here if the count is wrong, before the lists are compared place by place.
        ASSERT_EQ(l.tags.size(), size_t(c.tags));
        std::vector<Cell> paste, name;
        std::vector<int> price, firm;
        std::vector<std::optional<int16_t>> percents;
        for (const CennicPlace& p : l.tags) {
            paste.push_back({p.pasteRow, p.pasteCol});
            name.push_back({p.nameRow, p.nameCol});
            price.push_back(p.priceShape);
            firm.push_back(p.firmShape);
            percents.push_back(p.percent);
            // Designs without a firm shape put the firm text into the tag's own paste cell.
            if (p.firmShape == 0) {
                EXPECT_EQ(p.firmRow, p.pasteRow);
                EXPECT_EQ(p.firmCol, p.pasteCol);
            }
            EXPECT_EQ(p.firmText, QStringLiteral("ООО \"Фирма\""));
        }
        EXPECT_EQ(paste, c.paste);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(price, c.priceShapes);
        EXPECT_EQ(firm, c.firmShapes);
        EXPECT_EQ(percents, c.percents);
    }
}

TEST(CennicLayout, TextsOfTheTags)
{
    std::vector<CennicTag> tags = {{QStringLiteral("Монитор \"Samsung\"\n24 дюйма"), QStringLiteral("15750 p.")},
                                   {QStringLiteral("Мышь"), QStringLiteral("300")},
                                   {QString(), QString()}};
    CennicLayout l = LayoutCennic(tags, QStringLiteral("Ценник 2"), false, QString());
    // A tag with neither name nor price still gets its place.
    ASSERT_EQ(l.tags.size(), 3u);
    EXPECT_EQ(l.tags[0].name, tags[0].Name) << "names go as the grid holds them";
    EXPECT_EQ(l.tags[0].priceText, QStringLiteral("Цена: 15750 p."));
    EXPECT_EQ(l.tags[1].priceText, QStringLiteral("Цена: 300")) << "a price without \" p.\" unchanged";
    EXPECT_EQ(l.tags[2].priceText, QStringLiteral("Цена: "));
    EXPECT_EQ(l.tags[0].firmText, QString()) << "an empty firm text is written empty";

    // With the third argument true the fixed text replaces the price of each tag, the one without
    // a price included.
    l = LayoutCennic(tags, QStringLiteral("Ценник 6"), true, QStringLiteral("Вектор"));
    for (const CennicPlace& p : l.tags) {
        EXPECT_EQ(p.priceText, QStringLiteral("Цены в прайсе"));
        EXPECT_EQ(p.firmText, QStringLiteral("Вектор"));
    }
}

TEST(CennicLayout, NoDesignLaysOutNothing)
{
    // Near misses: no text, a text without a number, the numbers just past both ends of the range,
    // and a small first letter.
    for (const QString& type : {QString(), QStringLiteral("Тип ценника"), QStringLiteral("Ценник 9"),
                                QStringLiteral("Ценник 0"), QStringLiteral("ценник 1")}) {
        const CennicLayout l = LayoutCennic(Tags(4), type, false, QString());
        EXPECT_EQ(l.design, nullptr) << type.toStdString();
        EXPECT_TRUE(l.bands.empty());
        EXPECT_TRUE(l.tags.empty());
    }
    // DesignName and DesignOf must undo each other for each design number.
    for (int n = 1; n <= cennic::kDesigns; ++n)
        EXPECT_EQ(cennic::DesignOf(cennic::DesignName(n))->number, n);
}

// The tags are the rows whose flag is set, in grid order, with the texts as edited.
struct CennicChosenRows : PublicationsFixture {
    void SetUp() override
    {
        PublicationsFixture::SetUp();
        BuildCennicTab(*main);
        InitCennicTypes();
    }
};

TEST_F(CennicChosenRows, FlaggedRowsWithTheirEditedTexts)
{
    FlexGrid& w = *main->FlexSklad;
    const std::vector<std::pair<QString, QString>> rows = {
        {"Процессоры", ""}, {"Intel i5", "15750 p."}, {"AMD Ryzen 5", "12600 p."}, {"Кулер", "900 p."}};
    // The four goods go to warehouse rows 2 to 5 and arrive in tag rows 1 to 4 after the load.
    w.setRows(int(rows.size()) + 3);
    for (size_t i = 0; i < rows.size(); ++i)
        w.setRowTexts(int(i) + 2, {rows[i].first, QString(), rows[i].second});
    SkladData().SkladLastRow = int32_t(rows.size() + 1);
    LoadCennic();
    EXPECT_TRUE(ChosenCennicTags().empty());

    FlexGrid& g = *main->FlexCennic;
    g.setCol(2);
    // Chosen from the bottom up, so that a result in order of choice would differ from the
    // expected grid order.
    for (int r : {4, 2}) {
        g.setRow(r);
        ToggleCennic();
    }
    // Edited after the load, so the warehouse grid still holds the old texts; the tags must take
    // the new ones from the tag grid.
    g.setTextMatrix(2, 0, QStringLiteral("Intel Core i5 (BOX)"));
    g.setTextMatrix(4, 1, QStringLiteral("850 p."));
    // A typed "Ок" without the flag is no choice.
    g.setTextMatrix(3, 2, cennic::kChosen);
    const std::vector<CennicTag> tags = ChosenCennicTags();
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].Name, QStringLiteral("Intel Core i5 (BOX)"));
    EXPECT_EQ(tags[0].Price, QStringLiteral("15750 p."));
    EXPECT_EQ(tags[1].Name, QStringLiteral("Кулер"));
    EXPECT_EQ(tags[1].Price, QStringLiteral("850 p."));
}

TEST_F(CennicChosenRows, MoreTagsThanASheetHoldsAreRefused)
{
    // 8,192 bands of three fill the 65,536 rows of an .xls sheet.
    const int tags = 65536 / 8 * 3 + 1;
    FlexGrid& g = *main->FlexCennic;
    // The header, 24577 tags and the empty last row.
    g.setRows(tags + 2);
    for (int r = 1; r <= tags; ++r)
        g.setRowTexts(r, {QStringLiteral("Товар %1").arg(r), QStringLiteral("10 p.")});
    // One flag per grid row. Row 0, the header, is flagged too, yet the message counts 24577, so
    // the header is not taken for a tag.
    Cennic().chosen.assign(size_t(tags) + 2, 1);
    Cennic().chosen.back() = 0;
    Cennic().CennicType = cennic::DesignName(1);
    const QString copy = folder.file(QStringLiteral("baza/temp/cennic.xls"));
    // A copy from an earlier run is already there; the refusal has to remove it, or it could be
    // taken for the new workbook.
    ASSERT_TRUE(WriteFile(copy, "old"));
    // Starts as true, so the false expected below must come from the call itself.
    bool made = true;
    EXPECT_EQ(MakeCennic(&made), QStringLiteral("Выбрано ценников: 24577, а на листе помещается не больше 24576. "
                                                "Выберите меньше товаров."));
    EXPECT_FALSE(made);
    EXPECT_FALSE(QFile::exists(copy));
}

// On a full disk neither working copy is made from its template: the operator is told the
// file and the system's reason, and no cut copy stands under its name.
TEST_F(CennicChosenRows, TemplateCopiesOnAFullDiskSayWhyAndLeaveNoCutCopy)
{
    FlexGrid& g = *main->FlexCennic;
    g.setRows(3);
    g.setRowTexts(1, {QStringLiteral("Мышь"), QStringLiteral("500 p.")});
    Cennic().chosen = {0, 1, 0};
    Cennic().CennicType = cennic::DesignName(1);
    const QString temp = folder.file(QStringLiteral("baza/temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    // Hidden files are listed too, so that a leftover under another name would show in the
    // comparison at the end.
    const QStringList before = QDir(temp).entryList(QDir::Files | QDir::Hidden);
    // Bigger than the room left, smaller than a buffered writer's first flush.
    for (const char* tpl : {"baza/print/cennic.xls", "baza/print/price.xls"}) {
        const qint64 size = QFileInfo(folder.file(QString::fromLatin1(tpl))).size();
        ASSERT_GT(size, 4096) << tpl;
    }
    // Lives to the end of the test, so both attempts and the last listing run under the limit.
    FullDisk disk(temp, 4096);
    const struct {
        const char* copy;
        const char* refusal;
        QString (*make)(bool*);
    } cases[] = {
        {"/cennic.xls", "Не удалось скопировать шаблон ценников в файл", &MakeCennic},
        {"/price.xls", "Не удалось скопировать шаблон прайса в файл", &MakePrintPrice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        const QString copy = temp + QString::fromLatin1(c.copy);
        bool made = true;
        const QString text = c.make(&made);
        const QString start = QString::fromUtf8(c.refusal) + QStringLiteral("\r\n") + copy + QStringLiteral("\r\n");
        // The reason's wording belongs to the system, so the test asks just that some text follows
        // the file name.
        EXPECT_TRUE(text.startsWith(start) && text.size() > start.size()) << text.toStdString();
        EXPECT_FALSE(made);
        EXPECT_FALSE(QFile::exists(copy));
    }
    EXPECT_EQ(QDir(temp).entryList(QDir::Files | QDir::Hidden), before);
}

} // namespace
} // namespace vendaro::test
