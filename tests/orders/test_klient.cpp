// Saved orders in "baza/klient.vdb", the client list and the client search.
#include "orders_fixture.h"

#include "extensions/mailbox.h"
#include "platform/picturebox.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractItemView>
#include <QTest>
#include <QTimer>

using namespace vendaro;
using namespace vendaro::test;

namespace {

// One cell stands for the header row. Tests put it first, so the client and order pairs start at
// row 1 and a file with n pairs holds 2n + 1 rows.
const QString kHeader = QStringLiteral("Сохранённые заказы");

// The key and the client's name are separate arguments, and the name falls back to the same
// "Иванов". A test that must know which row was read therefore gives each client a name of its own
// and looks for it in Text1.
QStringList ClientRow(const QString& key, const QString& name = QStringLiteral("Иванов"),
                      const QString& date = QStringLiteral("15.11.2003"))
{
    return ClientRowOf(key, {name, "Казань", "222-33-44", "40702", "30101", "Банк", "1655",
                             "049205", "примечание", date, "12:30:00"});
}

// Lays the order out as four-cell grid rows: title, column titles, the given lines, a blank row
// and the totals. The totals stay at 100 and 105 whatever the lines hold, so rows made here suit
// checks of layout and lookup, not of sums.
QStringList OrderRow(const QString& title, const std::vector<std::array<QString, 4>>& lines = {})
{
    std::vector<std::array<QString, 4>> rows{{title, "", "", ""},
                                             {"Наименование", "Шт.", "Цена", "Цена с НП"}};
    // The lines go in before the blank and totals rows are added, which keeps the totals as the
    // last grid row.
    rows.insert(rows.end(), lines.begin(), lines.end());
    rows.push_back({"", "", "", ""});
    rows.push_back({"Итого", "", "100 p.", "105 p."});
    return OrderRowOf(rows);
}

} // namespace

// "Заказ №" is exactly seven characters long, and the number is read from what follows without
// comparing the prefix. So "Счёт №15" loses its "1" as the seventh character and gives 5. Halves
// round to the even neighbour, 2.5 to 2 and 3.5 to 4.
TEST(SavedOrders, TitleNumbersCountAfterTheirFirstSevenCharacters)
{
    const struct {
        const char* title;
        // An empty optional means that the title takes no number. It differs from 0: a title of
        // just the seven characters gives 0, while a shorter one, a negative number or one past
        // the range gives nothing.
        std::optional<int> number;
    } cases[] = {
        {"Заказ №7", 7},      {"Заказ №7abc", 7},   {"Заказ №2.5", 2},  {"Заказ №3.5", 4},
        {"Заказ № 12", 12},   {"Заказ №32000", 32000}, {"Заказ №0", 0},
        {"Заказ №", 0},       {"Заказ №40000", std::nullopt}, {"Заказ №-3", std::nullopt},
        {"", std::nullopt},   {"Заказ", std::nullopt}, {"Счёт №15", 5},
    };
    // The conversion to QString matters for the count of seven, since each Cyrillic letter takes
    // two bytes in the UTF-8 literal but is one character in the QString.
    for (const auto& c : cases)
        EXPECT_EQ(SavedOrderNumber(QString::fromUtf8(c.title)), c.number) << c.title;
}

// Gives each test direct access to the saved rows, so that it can prepare the file, run the
// program's own functions and read the result back. The helpers with ASSERT_TRUE return void
// because gtest's fatal assertions require it, and a failure in one ends the helper, not the test
// that called it.
struct SavedOrderFile : OrdersFixture {
    // The clients tab on screen with the keyboard focus in the search box.
    void showClientsTab()
    {
        // The window has to be active before the box can really hold the keyboard focus. Tests
        // that type, press Tab or ask hasFocus() depend on it.
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->SSTab1->setCurrentIndex(Main::TabKlient);
        main->Combo3->setFocus();
        // Lets the pending focus and tab events run now, so that they cannot arrive between the
        // keys a test sends next.
        QApplication::processEvents();
    }
    void writeKlient(const Rows& rows) { ASSERT_TRUE(WriteRecords(klientFile(), rows)); }
    Rows klient() const { return ReadRecords(klientFile()); }
    // Fills in the client that the next SaveKlientZakaz() writes. The date is copied from
    // ZakazDate() at this moment, so a test that wants a fixed date sets it first, and ViewZakaz()
    // has to run before that because it puts today's date there.
    void newKlient(const QString& name, const QString& note = {})
    {
        Orders().NewKlient = {name, "Казань", "222-33-44", "40702", "30101", "Банк",
                              "1655", "049205", note, ZakazDate(), "12:30:00"};
    }
};

TEST_F(SavedOrderFile, NextNumberIsTheLowestGapAndAMissingFileGivesOne)
{
    // Nothing has been written yet, so this covers the missing file.
    EXPECT_EQ(GetZakazNumber(), QStringLiteral("1"));
    // Numbers 1, 2 and 4 are taken, which leaves 3 as the lowest gap. The last row has "Заказ №3"
    // where an order row keeps its title, but its first cell is "$", so 3 is still free.
    writeKlient({{kHeader},
                 ClientRow("a"), OrderRow("Заказ №1"),
                 ClientRow("b"), OrderRow("Заказ №2"),
                 ClientRow("c"), OrderRow("Заказ №4"),
                 // Client keys never count, only the order rows' titles.
                 {"$", "Заказ №3"}});
    EXPECT_EQ(GetZakazNumber(), QStringLiteral("3"));

    // Saved numbers from..to, one more number saved beside them, and the number offered.
    const struct {
        // A zero in "also" means that no extra number is saved. The fourth case saves 1 to 15000
        // and 15002, so the answer 15001 is a gap between them and not one past the highest
        // number.
        int from, to, also;
        const char* next;
    } cases[] = {
        {1, 31999, 0, "32000"},      // the last number is offered too
        {1, 31999, 40000, "32000"},  // a title past the range takes no number
        {2, 32000, 0, "1"},
        {1, 15000, 15002, "15001"},
        {1, 32000, 0, ""},           // every number taken: the order view shows none
    };
    // Each pass replaces the whole file, so no numbers carry over from the case before. The rows
    // are order rows with nothing but a title and have no client rows beside them, which is enough
    // for the number search.
    for (const auto& c : cases) {
        Rows all{{kHeader}};
        for (int n = c.from; n <= c.to; ++n)
            all << QStringList{"#", QStringLiteral("Заказ №%1").arg(n)};
        if (c.also)
            all << QStringList{"#", QStringLiteral("Заказ №%1").arg(c.also)};
        writeKlient(all);
        EXPECT_EQ(GetZakazNumber(), QString::fromUtf8(c.next)) << c.from << ".." << c.to;
    }
    // The file still holds the last case, with 1 to 32000 all taken. The empty number leaves the
    // bare prefix as the title, so this check depends on that case staying last.
    ViewZakaz();
    EXPECT_EQ(zakaz().TextMatrix(0, 1), QStringLiteral("Заказ №"));

    // Not a record file: read as empty, and left as it is.
    ASSERT_TRUE(WriteFile(klientFile(), "not a record file"));
    EXPECT_EQ(GetZakazNumber(), QStringLiteral("1"));
    EXPECT_EQ(ReadFile(klientFile()), QByteArray("not a record file"));
}

// Follows one order all the way round: marked goods, the order view, the two saved rows, and the
// view loaded back from them. The cells are compared one by one because files already saved rely
// on this exact layout.
TEST_F(SavedOrderFile, SavedPairHasTheLayoutAndShowsAgain)
{
    writeKlient({{kHeader}});
    // Two pieces at 1500 and 1575 give 3000 and 3150. The warehouse line has an empty quantity,
    // which counts as one piece, so the totals come to 3300 and 3465.
    setPrice({{"Процессор", "1500 p.", "1575 p.", QStringLiteral("Заказ"), "2"}});
    setSklad({{"Мышь", "300 p.", "315 p.", QStringLiteral("Заказ"), ""}});
    ViewZakaz();
    // The date is replaced after ViewZakaz(), which has just set it to today, and before
    // newKlient(), which copies it. In another order the saved key would change from day to day.
    ZakazDate() = QStringLiteral("15.11.2003");
    newKlient(QStringLiteral("Иванов"), QStringLiteral("звонить\nпосле обеда"));
    // A leftover key from an earlier lookup shows that saving does not select the order it has
    // just written.
    KlientKey() = QStringLiteral("старый ключ");
    ASSERT_TRUE(SaveKlientZakaz());

    const Rows rows = klient();
    ASSERT_EQ(rows.size(), 3);
    // The key is the client's name, four spaces, then the order title and date in brackets. Lookup
    // compares it exactly, so the number of spaces counts.
    const QString key = QStringLiteral("Иванов    [Заказ №1 от 15.11.2003]");
    // After "$" and the key, captions and values alternate. The two "Банк" cells are a caption and
    // its value, and the line break inside the note is stored unchanged.
    EXPECT_EQ(rows[1], (QStringList{"$", key, "Клиент", "Иванов", "Адрес", "Казань", "Тел.",
                                    "222-33-44", "Р/с", "40702", "Кор. счет", "30101", "Банк",
                                    "Банк", "ИНН", "1655", "БИК", "049205", "Прим.",
                                    "звонить\nпосле обеда", "Дата", "15.11.2003", "Время",
                                    "12:30:00"}));
    // Only grid columns 1 to 4 are stored, row after row; the position column is left out. Sums
    // are stored as text, already multiplied by the quantity.
    EXPECT_EQ(rows[2], (QStringList{"#", "Заказ №1", "", "", "", "Наименование", "Шт.", "Цена",
                                    "Цена с НП", "Процессор", "2", "3000 p.", "3150 p.", "Мышь",
                                    "1", "300 p.", "315 p.", "", "", "", "", "Итого", "",
                                    "3300 p.", "3465 p.", "<End Data>"}));
    // Six grid rows of four cells follow the "#", so the marker stands at 1 + 24 = 25. For n lines
    // that is 4n + 17, where 17 is the "#" plus the title, column titles, blank and totals rows.
    EXPECT_EQ(rows[2].indexOf("<End Data>"), 4 * 2 + 17);
    // The list has the new key; the box shows the key looked up last.
    EXPECT_EQ(ComboItems(main->Combo3), QStringList{key});
    EXPECT_EQ(main->Combo3->currentText(), QStringLiteral("старый ключ"));

    ViewZakaz();
    // Number 1 is in the file now, so a fresh view moves on to the next free one.
    EXPECT_EQ(zakaz().TextMatrix(0, 1), QStringLiteral("Заказ №2"));

    // Shown again: lines with positions, blank and totals without, every name cell white.
    LoadKlientZakaz(key);
    EXPECT_EQ(main->Text1->text(), QStringLiteral("Иванов"));
    EXPECT_EQ(main->Text8->text(), QStringLiteral("049205"));
    EXPECT_EQ(main->Text9->text(), QStringLiteral("Дата - 15.11.2003      Время - 12:30:00"));
    EXPECT_EQ(main->Text10->toPlainText(), QStringLiteral("звонить\nпосле обеда"));
    EXPECT_EQ(ZakazDate(), QStringLiteral("15.11.2003"));
    ASSERT_EQ(zakaz().Rows(), 6);
    EXPECT_EQ(zakazRow(0)[1], QStringLiteral("Заказ №1"));
    // The positions 1 and 2 are counted anew while loading, since the file does not hold them.
    EXPECT_EQ(zakazRow(2), (QStringList{"1", "Процессор", "2", "3000 p.", "3150 p."}));
    EXPECT_EQ(zakazRow(3), (QStringList{"2", "Мышь", "1", "300 p.", "315 p."}));
    EXPECT_EQ(zakazRow(4), QStringList(5));
    EXPECT_EQ(zakazRow(5), (QStringList{"", "Итого", "", "3300 p.", "3465 p."}));
    // This line came from the warehouse, and a fresh view gives such names a colour of their own.
    // The saved row keeps text but not the source of a line, so after loading the cell is white.
    EXPECT_EQ(zakaz().cellBackColor(3, 1), zakaz::kWhite);
    EXPECT_TRUE(zakaz().cellFontBold(5, 1));
    EXPECT_EQ(zakaz().cellAlignment(5, 1), flex::RightCenter);
    EXPECT_EQ(zakaz().cellBackColor(5, 1), zakaz::kGrey);
    // Reading changes nothing in the file.
    EXPECT_EQ(klient(), rows);
}

// The two clients share one key but differ in name and order number, so the texts on show tell
// which pair was read.
TEST_F(SavedOrderFile, KeysMatchExactlyAndTheFirstOfTwoEqualKeysWins)
{
    writeKlient({{kHeader},
                 ClientRow("Петров    [Заказ №1 от 01.01.2004]", "Петров"), OrderRow("Заказ №1"),
                 ClientRow("Петров    [Заказ №1 от 01.01.2004]", "Петров-второй"),
                 OrderRow("Заказ №9")});
    ViewZakaz();
    // The first variant differs by the case of one letter, the second by a trailing space. Neither
    // may find the saved order.
    for (const char* other : {"петров    [Заказ №1 от 01.01.2004]",
                              "Петров    [Заказ №1 от 01.01.2004] "}) {
        // A text left in the box beforehand proves that a failed lookup clears the client fields
        // and does not merely leave them alone.
        main->Text1->setText(QStringLiteral("было"));
        LoadKlientZakaz(QString::fromUtf8(other));
        EXPECT_EQ(main->Text1->text(), QString()) << other;
        // Numbers 1 and 9 are saved, so 2 is the lowest free number and the title is that of a new
        // order.
        EXPECT_EQ(zakaz().TextMatrix(0, 1), QStringLiteral("Заказ №2")) << other;
    }
    LoadKlientZakaz(QStringLiteral("Петров    [Заказ №1 от 01.01.2004]"));
    EXPECT_EQ(main->Text1->text(), QStringLiteral("Петров"));
    EXPECT_EQ(zakaz().TextMatrix(0, 1), QStringLiteral("Заказ №1"));
    // The list shows both.
    LoadKlientList();
    // Equal keys are not merged in the list, although a lookup by that key reaches just the first
    // pair.
    EXPECT_EQ(main->Combo3->count(), 2);
}

TEST_F(SavedOrderFile, OrderRowWithoutItsEndMarkerShowsUpToTheEndOfThatRowOnly)
{
    QStringList cut = OrderRow("Заказ №5", {{"Процессор", "1", "100 p.", "105 p."}});
    // Thirteen cells are the "#" and three grid rows of four.
    cut = cut.mid(0, 13);  // title, column titles, one line; no blank, totals or marker
    // The next pair holds a line of its own, "Чужая строка", which would turn up in the grid if
    // reading ran past the end of the cut row.
    writeKlient({{kHeader}, ClientRow("обрыв"), cut, ClientRow("следующий", "Сидоров"),
                 OrderRow("Заказ №6", {{"Чужая строка", "1", "1 p.", "1 p."}})});
    const Rows before = klient();
    LoadKlientZakaz(QStringLiteral("обрыв"));
    EXPECT_EQ(main->Text1->text(), QStringLiteral("Иванов"));
    // Title, column titles and the one line. The blank and totals rows come from the file and are
    // not made up when it lacks them.
    ASSERT_EQ(zakaz().Rows(), 3);
    EXPECT_EQ(zakazRow(2), (QStringList{"1", "Процессор", "1", "100 p.", "105 p."}));

    // A client row followed by another client row shows no lines at all.
    writeKlient({{kHeader}, ClientRow("без заказа"), ClientRow("следующий", "Сидоров"),
                 OrderRow("Заказ №6", {{"Чужая строка", "1", "1 p.", "1 p."}})});
    LoadKlientZakaz(QStringLiteral("без заказа"));
    // The row after the client is not an order row, so just the title and column titles remain.
    // The order of the client after it is not borrowed.
    EXPECT_EQ(zakaz().Rows(), 2);
    EXPECT_EQ(klient().size(), 4);
    Q_UNUSED(before);
}

// Three obstacles in turn: a file with foreign content, no file at all, and a folder without write
// permission. The order and client prepared at the top are used for all three saves.
TEST_F(SavedOrderFile, SaveIsAllOrNothingAndTheOperatorIsTold)
{
    ViewZakaz();
    newKlient(QStringLiteral("Иванов"));

    // Not a record file: refused, the file stays as it was.
    ASSERT_TRUE(WriteFile(klientFile(), "garbage"));
    EXPECT_FALSE(SaveKlientZakaz());
    EXPECT_EQ(ReadFile(klientFile()), QByteArray("garbage"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("не сохранён"))) << messages()[0].toStdString();

    // A missing file is made, with its header row first.
    QFile::remove(klientFile());
    // Forgets the refusal above, so that the next check sees just the messages of the save that
    // follows.
    dialogs.clear();
    EXPECT_TRUE(SaveKlientZakaz());
    EXPECT_TRUE(messages().isEmpty());
    Rows rows = klient();
    ASSERT_EQ(rows.size(), 3);
    // The header's wording is left open. What matters is that its first cell is not "$", which
    // would make it a client row.
    EXPECT_NE(rows[0].value(0), QStringLiteral("$"));
    EXPECT_EQ(rows[1].value(0), QStringLiteral("$"));

    // A folder that cannot be written: nothing half written.
    const QString dir = folder.file(QStringLiteral("baza"));
    // Both the folder and the file lose their write permission, so neither a change in place nor a
    // new file beside it can succeed.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(klientFile(), QFileDevice::ReadOwner);
    // The superuser can write regardless of these permission bits, and then the save may well
    // succeed. The checks below are skipped in that case.
    const bool rootCanWrite = QFileInfo(klientFile()).isWritable();
    const bool saved = SaveKlientZakaz();
    // The permissions come back before anything is checked, so a failed check cannot leave a
    // locked folder behind.
    QFile::setPermissions(klientFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!rootCanWrite) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(klient(), rows);
    }
}

TEST_F(SavedOrderFile, AnOrderTooLongForOneRowIsRefusedWithoutWritingAnything)
{
    writeKlient({{kHeader}});
    std::vector<GoodsLine> lines;
    // This is four lines too many: the title, column titles, blank and totals rows also count
    // towards MaxSavedGridRows().
    for (int i = 0; i < MaxSavedGridRows(); ++i)
        lines.push_back({QStringLiteral("Товар %1").arg(i), "10 p.", "11 p.", QStringLiteral("Заказ"), "1"});
    setPrice(lines);
    ViewZakaz();
    newKlient(QStringLiteral("Иванов"));
    EXPECT_FALSE(SaveKlientZakaz());
    ASSERT_EQ(messages().size(), 1);
    // The message names the largest number of goods lines that fits, not the number of grid rows.
    EXPECT_TRUE(messages()[0].contains(QString::number(MaxSavedGridRows() - 4)));
    // The header row is still alone, so the client row was not written without its order.
    EXPECT_EQ(klient().size(), 1);

    // The longest order that fits is saved whole.
    lines.resize(size_t(MaxSavedGridRows() - 4));
    setPrice(lines);
    ViewZakaz();
    EXPECT_TRUE(SaveKlientZakaz());
    const Rows rows = klient();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].back(), QStringLiteral("<End Data>"));
}

// Seven rows to start with: the header and three pairs. Removing the middle pair shows that both
// of its rows go and that the pairs on either side stay together.
TEST_F(SavedOrderFile, DeleteRemovesThePairOfTheKeyLookedUpLast)
{
    writeKlient({{kHeader},
                 ClientRow("Первый"), OrderRow("Заказ №1"),
                 ClientRow("Второй"), OrderRow("Заказ №2"),
                 ClientRow("Третий"), OrderRow("Заказ №3")});
    // "No" changes nothing.
    KlientKey() = QStringLiteral("Второй");
    dialogs.push(DialogAnswer::press(vbNo));
    // The answer "No" also returns true, so the return value alone does not tell whether anything
    // was removed. The row count does.
    EXPECT_TRUE(DeleteKlientZakaz());
    EXPECT_EQ(klient().size(), 7);

    // The box now names a different client from KlientKey(). The pair of "Второй" is still the one
    // that goes, so text typed but not looked up cannot redirect a deletion.
    main->Combo3->setEditText(QStringLiteral("Третий"));
    dialogs.push(DialogAnswer::press(vbYes));
    EXPECT_TRUE(DeleteKlientZakaz());
    const Rows rows = klient();
    ASSERT_EQ(rows.size(), 5);
    // The third pair has moved up from rows 5 and 6 to rows 3 and 4.
    EXPECT_EQ(rows[3].value(1), QStringLiteral("Третий"));
    EXPECT_EQ(rows[4].value(1), QStringLiteral("Заказ №3"));
    EXPECT_EQ(KlientKey(), QString());
    EXPECT_EQ(main->Combo3->currentText(), QString());
    EXPECT_EQ(main->Combo3->count(), 2);
    // The freed number is given again.
    EXPECT_EQ(zakaz().TextMatrix(0, 1), QStringLiteral("Заказ №2"));
    ASSERT_FALSE(dialogs.calls().empty());
    EXPECT_EQ(dialogs.calls().back().text, QStringLiteral("Удалить текущую запись клиента!"));
    EXPECT_EQ(dialogs.calls().back().title, QStringLiteral("Внимание"));
}

// By plain character codes the capitals would come before all small letters and "ё" would come
// after "я". The expected list ignores case and puts "ё" between "е" and "ж".
TEST_F(SavedOrderFile, ListIsInRussianOrderAndCompletionIgnoresLetterCase)
{
    writeKlient({{kHeader},
                 ClientRow("ёлка"), OrderRow("Заказ №1"),
                 ClientRow("Яблоко"), OrderRow("Заказ №2"),
                 ClientRow("еда"), OrderRow("Заказ №3"),
                 ClientRow("Жук"), OrderRow("Заказ №4"),
                 ClientRow("Ежевика"), OrderRow("Заказ №5"),
                 ClientRow("абвгд"), OrderRow("Заказ №6"),
                 ClientRow("Абвжз"), OrderRow("Заказ №7")});
    LoadKlientList();
    EXPECT_EQ(ComboItems(main->Combo3), (QStringList{"абвгд", "Абвжз", "еда", "Ежевика", "ёлка", "Жук",
                                         "Яблоко"}));


    // Keys as the keyboard gives them, each press and release to the box itself.
    showClientsTab();
    // Two keys begin with "аб" in either case, and the first in the list is taken; the fourth
    // letter of "АбвЖ" then picks the second. The saved key's own spelling replaces the typed
    // letters, and "ю" stays as typed because nothing matches.
    const struct {
        const char* typed;
        const char* completed;
    } cases[] = {{"аб", "абвгд"}, {"АБ", "абвгд"}, {"АбвЖ", "Абвжз"}, {"ЁЛ", "ёлка"},
                 {"я", "Яблоко"}, {"ю", "ю"}};
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        main->Combo3->clearEditText();
        TypeText(main->Combo3, typed);
        EXPECT_EQ(main->Combo3->currentText(), QString::fromUtf8(c.completed)) << c.typed;
        // Without a completion there is no added tail, so there is no selection to check.
        if (typed != QString::fromUtf8(c.completed)) {
            // The selection covers just the letters that were added, so the next key typed
            // replaces them and the operator can go on typing a different key.
            EXPECT_EQ(main->Combo3->lineEdit()->selectionStart(), typed.size()) << c.typed;
            EXPECT_EQ(main->Combo3->lineEdit()->selectedText(),
                      QString::fromUtf8(c.completed).mid(typed.size())) << c.typed;
        }
    }

    // Backspace removes the completed tail and does not complete again; Delete removes it
    // and the key's release completes again.
    main->Combo3->clearEditText();
    TypeText(main->Combo3, QStringLiteral("аб"));
    // The text was "абвгд" with "вгд" selected. Backspace takes the selection and leaves the typed
    // "аб".
    QTest::keyClick(main->Combo3, Qt::Key_Backspace);
    EXPECT_EQ(main->Combo3->currentText(), QStringLiteral("аб"));
    main->Combo3->clearEditText();
    TypeText(main->Combo3, QStringLiteral("аб"));
    QTest::keyClick(main->Combo3, Qt::Key_Delete);
    EXPECT_EQ(main->Combo3->currentText(), QStringLiteral("абвгд"));
    EXPECT_EQ(main->Combo3->lineEdit()->selectedText(), QStringLiteral("вгд"));
}

TEST_F(SavedOrderFile, EnterOnTheTypedKeyShowsThatOrderAndDeleteRemovesIt)
{
    writeKlient({{kHeader},
                 ClientRow("Первый", "Петров"), OrderRow("Заказ №1"),
                 ClientRow("Второй", "Сидоров"), OrderRow("Заказ №2"),
                 ClientRow("Третий", "Смирнов"), OrderRow("Заказ №3")});
    LoadKlientList();
    showClientsTab();
    TypeText(main->Combo3, QStringLiteral("вт"));
    EXPECT_EQ(main->Combo3->currentText(), QStringLiteral("Второй"));
    QTest::keyClick(main->Combo3, Qt::Key_Return);
    // Enter merely starts the timer. The key is still empty here, and the lookup happens when the
    // timer fires.
    EXPECT_TRUE(main->Timer5->isActive());
    EXPECT_EQ(KlientKey(), QString());
    // Waits for the timer to stop, for two seconds at most, so a slow machine does not fail the
    // test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->Timer5->isActive(); }, 2000));
    EXPECT_EQ(KlientKey(), QStringLiteral("Второй"));
    EXPECT_EQ(main->Text1->text(), QStringLiteral("Сидоров"));
    EXPECT_EQ(zakaz().TextMatrix(0, 1), QStringLiteral("Заказ №2"));

    // "Удалить" removes the order on show, and only it.
    dialogs.push(DialogAnswer::press(vbYes));
    // The answer was queued before the click, because the question is asked while the click is
    // being handled.
    ASSERT_TRUE(Click(main->Command3));
    const Rows rows = klient();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1].value(1), QStringLiteral("Первый"));
    EXPECT_EQ(rows[3].value(1), QStringLiteral("Третий"));
    EXPECT_EQ(ComboItems(main->Combo3), (QStringList{"Первый", "Третий"}));
}

// Leaving the box after typing a saved order's whole key shows no order: only Enter and a pick
// from the list do (Qt would announce the named item as a pick).
TEST_F(SavedOrderFile, LeavingTheBoxShowsNoOrder)
{
    writeKlient({{kHeader}, ClientRow("Первый", "Петров"), OrderRow("Заказ №1"),
                 ClientRow("Второй", "Сидоров"), OrderRow("Заказ №2")});
    LoadKlientList();
    showClientsTab();
    main->Combo3->setFocus();
    TypeText(main->Combo3, QStringLiteral("Второй"));
    // The box names a saved order in full here, the one situation in which leaving it could be
    // taken for a pick.
    ASSERT_EQ(main->Combo3->currentText(), QStringLiteral("Второй"));
    QTest::keyClick(main->Combo3, Qt::Key_Tab);
    ASSERT_FALSE(main->Combo3->hasFocus());
    // Longer than the 300 ms of Timer5, so a lookup started by leaving the box would have shown
    // itself by now.
    QTest::qWait(450);
    EXPECT_FALSE(main->Timer5->isActive());
    EXPECT_EQ(KlientKey(), QString());
    EXPECT_TRUE(main->Text1->text().isEmpty());

    // A pick from the list still shows its order.
    main->Combo3->setFocus();
    // Alt+Down opens the list as an operator would. The click needs the popup on screen, hence the
    // waits for it to be visible and exposed.
    QTest::keyClick(main->Combo3, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = main->Combo3->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex first = list->model()->index(0, 0);
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the view itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    // The expected key is read from the list, so the check does not depend on which client sorts
    // first.
    const QString picked = first.data().toString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return KlientKey() == picked; }, 2000)) << picked.toStdString();
}

TEST_F(SavedOrderFile, EnterLoadsTheTypedKeyAfterThePauseAndResetClearsTheClient)
{
    writeKlient({{kHeader}, ClientRow("Первый"), OrderRow("Заказ №1")});
    LoadKlientList();
    showClientsTab();
    TypeText(main->Combo3, QStringLiteral("Перв"));
    QTest::keyClick(main->Combo3, Qt::Key_Return);
    EXPECT_TRUE(main->Timer5->isActive());
    // The other waits in this file are chosen to fit this interval.
    EXPECT_EQ(main->Timer5->interval(), 300);
    QTest::qWait(450);
    EXPECT_FALSE(main->Timer5->isActive());
    EXPECT_EQ(KlientKey(), QStringLiteral("Первый"));
    EXPECT_EQ(main->Text1->text(), QStringLiteral("Иванов"));

    // Clears the looked-up key, the client fields and the box text. The list of saved orders and
    // the order grid are not touched.
    ASSERT_TRUE(Click(main->Command4));
    EXPECT_EQ(KlientKey(), QString());
    EXPECT_EQ(main->Text1->text(), QString());
    EXPECT_EQ(main->Combo3->currentText(), QString());
    EXPECT_EQ(ComboItems(main->Combo3), QStringList{"Первый"});
    // The order on show stays.
    EXPECT_EQ(zakaz().TextMatrix(0, 1), QStringLiteral("Заказ №1"));
}

TEST_F(SavedOrderFile, ClientsTabOnScreenWithTheSampleOrders)
{
    // The sample data's saved orders, as the program ships them.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VENDARO_SEED_DIR "/klient.vdb"), klientFile()));
    LoadKlientList();
    // The sample data may change, so the test takes whichever key comes first and checks no
    // particular client.
    ASSERT_GT(main->Combo3->count(), 0);
    const QString key = main->Combo3->itemText(0);
    main->Combo3->setEditText(key);
    KlientKey() = key;
    LoadKlientZakaz(key);
    EXPECT_FALSE(main->Text1->text().isEmpty());
    // An order without goods has four rows, so more than four means at least one line was loaded.
    EXPECT_GT(zakaz().Rows(), 4);
    main->resize(Px(12000), Px(8600));
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabKlient);
    QCoreApplication::processEvents();
    // The pictures are saved for people to look at. The test checks that they could be written,
    // not what they show.
    ASSERT_TRUE(main->grab().toImage().save(screenshotPath(QStringLiteral("orders_klient_tab"))));
    main->SSTab1->setCurrentIndex(Main::TabZakaz);
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->grab().toImage().save(screenshotPath(QStringLiteral("orders_saved_order"))));
}

TEST_F(SavedOrderFile, MailboxCommandsResetTheOrderAndReloadTheClient)
{
    // The orders' commands are registered before the first ExecDDE call below.
    RegisterOrders(program);
    writeKlient({{kHeader}, ClientRow("Первый"), OrderRow("Заказ №1")});
    setPrice({{"Процессор", "1500 p.", "1575 p.", QStringLiteral("Заказ"), "2"}});
    // The key is set without a lookup, so the box, the client and the order seen after
    // "Klient_Update" all come from that command.
    KlientKey() = QStringLiteral("Первый");
    EXPECT_EQ(ExecDDE(QStringLiteral("Klient_Update")), QStringLiteral("Завершено"));
    EXPECT_EQ(main->Combo3->currentText(), QStringLiteral("Первый"));
    EXPECT_EQ(main->Text1->text(), QStringLiteral("Иванов"));
    EXPECT_EQ(zakaz().TextMatrix(0, 1), QStringLiteral("Заказ №1"));

    // "Price_Reset" clears the marks and rebuilds the order; the client stays.
    EXPECT_EQ(ExecDDE(QStringLiteral("Price_Reset")), QStringLiteral("Завершено"));
    EXPECT_EQ(price().TextMatrix(1, price::ColZakaz), QString());
    // No goods are marked any more, so the title, column titles, blank row and totals are left.
    // The title takes number 2 because order 1 is still in the file.
    EXPECT_EQ(zakaz().Rows(), 4);
    EXPECT_EQ(zakaz().TextMatrix(0, 1), QStringLiteral("Заказ №2"));
    EXPECT_EQ(KlientKey(), QStringLiteral("Первый"));

    // "Zakaz_Reset" resets the client too.
    EXPECT_EQ(ExecDDE(QStringLiteral("Zakaz_Reset")), QStringLiteral("Завершено"));
    EXPECT_EQ(KlientKey(), QString());
    EXPECT_EQ(main->Text1->text(), QString());
    // Resetting the client does not delete anything: the saved order is still offered.
    EXPECT_EQ(ComboItems(main->Combo3), QStringList{"Первый"});
}

// An empty file (a full disk, a tool that truncated it) is a missing one: the first save
// makes a record file in its place, with its header row, and nothing is told.
TEST_F(SavedOrderFile, EmptyFileIsAMissingOneAndTheFirstSaveMakesIt)
{
    // The file exists with a length of zero, unlike in the tests that remove it.
    ASSERT_TRUE(WriteFile(klientFile(), QByteArray()));
    LoadKlientList();
    EXPECT_EQ(GetZakazNumber(), QStringLiteral("1"));
    ViewZakaz();
    newKlient(QStringLiteral("Иванов"));
    EXPECT_TRUE(SaveKlientZakaz());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    const Rows rows = klient();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_NE(rows[0].value(0), QStringLiteral("$"));
    EXPECT_EQ(rows[1].value(0), QStringLiteral("$"));
    EXPECT_EQ(rows[2].value(0), QStringLiteral("#"));
    EXPECT_EQ(GetZakazNumber(), QStringLiteral("2"));
}

// A damaged file is told once a run, at the first read, and never written over; a
// missing or empty one is silent.
TEST_F(SavedOrderFile, DamagedFileIsToldOnceAtTheFirstReadAndLeftAsItIs)
{
    // The silent cases come first. Were the damaged file read before them, its message would have
    // used up the one telling and their silence would prove nothing.
    QFile::remove(klientFile());
    EXPECT_EQ(GetZakazNumber(), QStringLiteral("1"));
    LoadKlientList();
    ASSERT_TRUE(WriteFile(klientFile(), QByteArray()));
    EXPECT_EQ(GetZakazNumber(), QStringLiteral("1"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();

    // The text begins like an SQLite file header but is not a database, so a look at the first
    // letters alone would not find the damage.
    ASSERT_TRUE(WriteFile(klientFile(), "SQLite format 3, but cut"));
    // Building the view asks for a free number, and that makes it the first read of the damaged
    // file.
    ViewZakaz();
    ASSERT_EQ(messages().size(), 1);
    // The warning about equal numbers follows from how such a file is treated: it reads as empty,
    // so numbering starts again at 1.
    EXPECT_EQ(messages()[0],
              QStringLiteral("Файл сохранённых заказов не удалось прочитать:\r\n") +
                  QFileInfo(klientFile()).absoluteFilePath() +
                  QStringLiteral("\r\nНомера новых заказов могут совпасть с номерами сохранённых. "
                                 "Файл оставлен как есть."));
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Внимание"));
    // Later reads of the same run say nothing more.
    LoadKlientList();
    LoadKlientZakaz(QStringLiteral("кто-то"));
    ViewZakaz();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(ReadFile(klientFile()), QByteArray("SQLite format 3, but cut"));
}
